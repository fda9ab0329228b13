#pragma once
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/backend/clip_maker.h"
#include "engine/backend/mixer_chunk.h"

struct Mix_Chunk;

namespace engine {

class Log;
class Storage;

// Plays clips with SDL2_mixer. Their samples are made on a worker (ClipMaker): speech from
// the voice pack, or said by the chosen voice and kept as a WAV file in the data folder; a
// recording file named by the design replaces it when present; effects from the pack or
// synthesized. The worker also turns them into the mixer's format, so the frame thread
// only takes ready chunks. A play whose clip is not made yet starts as soon as it is.
// Without an audio device every play is silent (one log line says why), never a failure.
class MixerAudio : public AudioBackend {
public:
    // `designsDir` is where recording files named by designs are looked up, `packDir` the
    // voice pack's folder (empty: none). With `openNow` false the device opens at
    // openDevice(): a window opens it after its first frame, as probing for a sound card
    // can take a tenth of a second. `convert` turns made samples into a chunk on the
    // worker (a test watches it).
    MixerAudio(Log& log, Storage& storage, std::string designsDir, std::string voice, bool openNow = true,
               std::string packDir = "", MixerConvert convert = mixerChunk);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool deviceOpen() const { return open_; }
    // Opens the device (once); clips asked for before then start now. False, logged,
    // without a device.
    bool openDevice();
    void play(const SoundSource& source, const Clip& clip) override;
    void stop(const SoundSource& source) override;
    // Asks the worker for a clip of the open screen.
    void prepare(const Clip& clip) override;
    // Asks the worker to have the speech of a screen not yet open ready in the data folder,
    // when the pack does not say it.
    void prepareAhead(const Clip& clip);
    // Takes what the worker has made, for at most about `budget` seconds, and starts the
    // plays that waited for it.
    void pump(double budget);
    // Waits for the worker to make everything asked for, then takes it (tests only).
    void settle();
    bool playing(const SoundSource& source) const;

    // The samples a clip plays, made on the caller's thread.
    bool samples(const Clip& clip, std::vector<int16_t>& out, int& rate, std::string& error);
    // Where the speech of `text` is kept when the pack does not say it.
    std::string speechFile(const std::string& text) const { return maker_->speechFile(text); }
    bool packSays(const std::string& text) const { return maker_->packSays(text); }

    // Memory of mixer-ready sound kept at most: a play-through kept every clip it had
    // said, some 250 MB. The clips used longest ago go first, never one that is playing;
    // a clip asked for again comes back from the pack or the kept speech on the worker.
    // Counted in the mixer's own format (its converted sound): room for a screen's clips.
    static constexpr size_t kKeptClipBytes = size_t(2) << 20;
    static constexpr size_t kHeldPerByte = 1;

private:
    Mix_Chunk* ready(const std::string& key) const;
    void keepChunk(const std::string& key, Mix_Chunk* chunk);
    void keepClipsWithin(size_t bytes, const std::string& keep);
    void finishOnWorker(ClipMaker::Made& made);
    void take(ClipMaker::Made& made);
    void start(const SoundSource& source, Mix_Chunk* chunk, const Clip& clip);

    Log& log_;
    std::string designsDir_;
    bool open_ = false;
    std::atomic<bool> mixerOpen_{false};  // open_, for the worker
    MixerConvert convert_;
    bool tried_ = false;  // openDevice() has run
    std::vector<std::pair<const SoundSource*, Clip>> waiting_;  // plays asked for before the device opened
    struct Want {
        Clip clip;
        std::chrono::steady_clock::time_point asked;
    };
    std::map<const SoundSource*, Want> wanted_;    // plays waiting for their clip
    std::map<std::string, Mix_Chunk*> chunks_;     // by clip
    std::map<std::string, uint64_t> usedAt_;       // by clip: when it last started or came
    uint64_t uses_ = 0;
    size_t chunkBytes_ = 0;
    std::map<std::string, bool> failed_;           // clips already reported
    std::map<std::string, bool> asked_;            // clips the worker is making
    std::map<const SoundSource*, int> channels_;   // last channel of each source
    std::deque<ClipMaker::Made> made_;             // made, not yet taken
    std::unique_ptr<ClipMaker> maker_;             // last: its worker stops first
};

}  // namespace engine
