#pragma once
#include <string>
#include <vector>

#include "engine/audio.h"

// An audio backend that writes down what each sound source was asked to play, as
// "field: clip text", so that a test knows which word was said, not only by whom.
struct Said : engine::AudioBackend {
    std::vector<std::string> clips;
    void play(const engine::SoundSource& source, const engine::Clip& clip) override {
        clips.push_back(source.field + ": " + clip.text);
    }
    void stop(const engine::SoundSource&) override {}
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(clips);
        return out;
    }
};
