#pragma once
#include <string>
#include <utility>

namespace engine {

// What a sound source plays: speech synthesised from an English text, a file of ours,
// or a synthesised effect tone ("right", "wrong", "victory", "takeoff", "tap").
struct Clip {
    enum class Kind { None, Speech, File, Effect };
    Kind kind = Kind::None;
    std::string text;  // the spoken text, the file path or the effect name
    std::string file;  // a recording that replaces synthesised speech when present

    // Speech of `text`, as a design's {"say": ...} gives it.
    static Clip speech(std::string text) {
        Clip c;
        c.kind = Kind::Speech;
        c.text = std::move(text);
        return c;
    }

    bool empty() const { return kind == Kind::None; }
    std::string describe() const;
};

class SoundSource {
public:
    Clip clip;
    std::string field;  // the component field it is bound to ("certo", "audio3")
};

}  // namespace engine
