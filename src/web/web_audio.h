#pragma once
#include "engine/audio.h"

namespace web {

// Plays clips with Web Audio: effects and speech from the voice pack built with the page
// (sounds/, the desktop's pack), recordings named by designs from the designs folder. A
// text whose file is missing is said by the browser's speech synthesis, where it has one;
// any other missing file plays silently. The page logs each missing file once.
class WebAudio : public engine::AudioBackend {
public:
    void play(const engine::SoundSource& source, const engine::Clip& clip) override;
    void stop(const engine::SoundSource& source) override;
    void prepare(const engine::Clip& clip) override;

    // The file a clip plays, relative to the page; empty for an empty clip.
    static std::string fileOf(const engine::Clip& clip);
};

}  // namespace web
