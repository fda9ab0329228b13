#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/audio.h"

namespace engine {

class MixerAudio;

// Plays through the mixer and readies the clips a screen will say on a thread of its own:
// synthesizing a new screen's speech took 4 to 10 ms of each of its first frames (four
// times that on a tablet's slower core). The mixer is used by one thread at a time; a
// play that comes while a clip is being made waits for that clip only.
class ClipWorker : public AudioBackend {
public:
    explicit ClipWorker(std::unique_ptr<MixerAudio> mixer);
    ~ClipWorker() override;
    ClipWorker(const ClipWorker&) = delete;
    ClipWorker& operator=(const ClipWorker&) = delete;

    void play(const SoundSource& source, const Clip& clip) override;
    void stop(const SoundSource& source) override;
    // Queues the clip; the worker makes it ready.
    void prepare(const Clip& clip) override;
    // Opens the audio device (see MixerAudio::openDevice).
    bool openDevice();

private:
    void work();

    std::unique_ptr<MixerAudio> mixer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
