#pragma once
#include "engine/audio.h"

namespace web {

// Plays clips with Web Audio: effects and speech from the WAV files built with the page,
// recordings named by designs from the designs folder. A clip whose file is missing plays
// silently (the page logs it once).
class WebAudio : public engine::AudioBackend {
public:
    void play(const engine::SoundSource& source, const engine::Clip& clip) override;
    void stop(const engine::SoundSource& source) override;
    void prepare(const engine::Clip& clip) override;

    // The file a clip plays, relative to the page; empty for an empty clip.
    static std::string fileOf(const engine::Clip& clip);
};

}  // namespace web
