#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"

struct Mix_Chunk;

namespace engine {

class Log;
class Storage;

// Plays clips with SDL2_mixer. Speech is synthesized with espeak-ng once per text and
// kept as a WAV file in the data folder; a recording file named by the design replaces
// it when present; effects are synthesized tones. Without an audio device every play is
// silent (one log line says why), never a failure.
class MixerAudio : public AudioBackend {
public:
    // `designsDir` is where recording files named by designs are looked up. With
    // `openNow` false the device opens at openDevice(): a window opens it after its first
    // frame, as probing for a sound card can take a tenth of a second.
    MixerAudio(Log& log, Storage& storage, std::string designsDir, std::string voice, bool openNow = true);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool deviceOpen() const { return open_; }
    // Opens the device (once); clips asked for before then start now. False, logged,
    // without a device.
    bool openDevice();
    void play(const SoundSource& source, const Clip& clip) override;
    void stop(const SoundSource& source) override;
    // Queues a clip; pump() makes it ready between frames.
    void prepare(const Clip& clip) override;
    // Readies queued clips for at most about `budget` seconds.
    void pump(double budget);
    bool hasQueued() const { return !pending_.empty(); }
    bool playing(const SoundSource& source) const;

    // The samples a clip plays (22 kHz-ish mono), from the cache, a file or synthesis.
    bool samples(const Clip& clip, std::vector<int16_t>& out, int& rate, std::string& error);
    // Where the speech of `text` is kept.
    std::string speechFile(const std::string& text) const;

    // Memory of mixer-ready sound kept at most: a play-through kept every clip it had
    // said, some 250 MB. The clips used longest ago go first, never one that is playing;
    // speech comes back from its WAV file when asked for again. A clip holds about four
    // times its sound (the mixer keeps its conversion buffer), so this is some 4 s.
    static constexpr size_t kKeptClipBytes = size_t(3) << 20;
    static constexpr size_t kHeldPerByte = 4;

private:
    Mix_Chunk* chunk(const Clip& clip);
    void keepClipsWithin(size_t bytes, const std::string& keep);

    Log& log_;
    Storage& storage_;
    std::string designsDir_, voice_;
    bool open_ = false;
    bool tried_ = false;  // openDevice() has run
    std::vector<std::pair<const SoundSource*, Clip>> waiting_;  // plays asked for before the device opened
    std::map<std::string, Mix_Chunk*> chunks_;         // by clip
    std::map<std::string, uint64_t> usedAt_;           // by clip: when chunk() last gave it
    uint64_t uses_ = 0;
    size_t chunkBytes_ = 0;
    std::map<std::string, bool> failed_;               // clips already reported
    std::map<const SoundSource*, int> channels_;       // last channel of each source
    std::deque<Clip> pending_;
};

}  // namespace engine
