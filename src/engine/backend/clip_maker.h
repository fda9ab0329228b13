#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/mixer_chunk.h"
#include "engine/backend/posix_storage.h"
#include "engine/backend/voices.h"
#include "engine/clip.h"
#include "engine/voice_pack.h"

namespace engine {

// Makes the samples a clip plays, on a worker thread of its own, so that nothing on the
// frame loop waits for a file, a decoder or a synthesizer. Speech comes from the voice
// pack when the pack speaks the chosen voice and has the text; else from what an earlier
// run kept in the data folder; else the chosen voice says it now (and it is kept), and
// when that voice cannot, espeak-ng does. Effects come from the pack, else they are
// synthesized; both are levelled as the pack's clips are.
class ClipMaker {
public:
    // How soon a clip is wanted: a play waits for it, the open screen has it, or a screen
    // not yet open will (made and kept in the data folder only, nothing held in memory).
    enum class Need { Now, Soon, Ahead };

    struct Made {
        std::string key;
        bool ok = false;
        bool keptOnly = false;  // asked Ahead: no samples
        std::vector<int16_t> samples;
        int rate = 0;
        std::string error;
        std::vector<std::string> notes;  // log lines, for the thread that takes this
        MixChunkPtr chunk;               // the samples in the mixer's format, when finished
    };
    // Run on the worker over each clip it made (not those asked Ahead): the mixer's
    // conversion, so that the frame thread takes a chunk ready to play.
    using Finish = std::function<void(Made&)>;

    // `packDir` empty: no pack. Without `worker`, ask() only queues (tests take their
    // time with make()).
    ClipMaker(std::string designsDir, std::string dataDir, std::string packDir, const std::string& voice,
              bool worker = true, Finish finish = {});
    ~ClipMaker();
    ClipMaker(const ClipMaker&) = delete;
    ClipMaker& operator=(const ClipMaker&) = delete;

    static std::string keyOf(const Clip& clip) { return clip.describe() + "|" + clip.file; }
    // A line about the pack for the log (none missing, a pack of another voice), or "".
    const std::string& packNote() const { return packNote_; }
    // The pack says this text in the chosen voice.
    bool packSays(const std::string& text) const;
    // Where speech the chosen voice made is kept in the data folder.
    std::string speechFile(const std::string& text) const;

    // Queues a clip (once; asked again sooner, it moves up).
    void ask(const Clip& clip, Need need);
    // What the worker has made since the last call.
    std::vector<Made> takeMade();
    // Hands back a clip made while finishing could not be done (before the mixer opened),
    // to be finished on the worker before anything else; takeMade() returns it then.
    void finishLater(Made made);
    // Blocks until every clip asked for is made (tests; never the frame loop).
    void waitUntilIdle();
    // Makes clips on the caller's thread.
    std::vector<Made> make(const std::vector<Clip>& clips, bool keptOnly = false);

private:
    struct Job {
        Clip clip;
        Need need;
    };
    void work();
    bool wantsSynthesis(const Clip& clip) const;
    bool fromFiles(const Clip& clip, bool keptOnly, Made& made);
    void synthesize(const std::vector<Clip>& clips, bool keptOnly, std::vector<Made*>& made);
    bool keep(const std::string& file, const std::vector<int16_t>& samples, int rate, std::string& error);

    std::string designsDir_, packDir_;
    PosixStorage files_;
    VoiceInfo voice_;
    VoicePack pack_;
    bool packOfVoice_ = false;
    std::string packNote_;

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;  // Now first, then Soon, then Ahead
    std::deque<Made> unfinished_;  // handed back by finishLater(), before the queue
    Finish finish_;
    std::vector<Made> made_;
    bool busy_ = false, stopping_ = false;
    std::thread worker_;  // last: it starts when the rest is ready
};

}  // namespace engine
