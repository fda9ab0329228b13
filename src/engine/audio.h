#pragma once
#include <string>
#include <vector>

#include "engine/clip.h"

namespace engine {

// Plays clips. Backends: silent (headless, tests) and the desktop mixer.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(const SoundSource& source, const Clip& clip) = 0;
    virtual void stop(const SoundSource& source) = 0;
    // Prepares a clip ahead of time (speech synthesis), so playing it later never waits.
    virtual void prepare(const Clip& /*clip*/) {}
};

class SilentAudio : public AudioBackend {
public:
    void play(const SoundSource&, const Clip&) override {}
    void stop(const SoundSource&) override {}
};

// What the components call. Every play is recorded by field name for the runner.
class Sound {
public:
    explicit Sound(AudioBackend& backend) : backend_(&backend) {}
    void setBackend(AudioBackend& backend) { backend_ = &backend; }
    AudioBackend& backend() { return *backend_; }

    void play(SoundSource* source);                          // its own clip
    void playOnce(SoundSource* source, const Clip& clip);    // a given clip, once
    void stop(SoundSource* source);
    std::vector<std::string> takePlays();

private:
    AudioBackend* backend_;
    std::vector<std::string> plays_;
};

}  // namespace engine
