// Runner commands that bring the games to their typing phases, shared by the keyboard
// look test and the layout test.
#pragma once
#include <string>

namespace typing_plays {

inline std::string repeated(const std::string& commands, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += commands;
    return out;
}

// jogo3's first stage: each food heard and tapped, then on to the writing stage.
inline std::string foodPicturesHeard() {
    std::string out;
    for (const char* w : {"CHEES", "COFFE", "ORANGJUIC", "BREA", "CEREA", "MIL", "PANCAKE", "APPL"})
        out += std::string("tap fase1/ouvir\ntap fase1/") + w + "\nwait 1.05\n";
    return out + "tap seguir\n";
}

}  // namespace typing_plays
