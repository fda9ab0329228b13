#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace web {

// Where the page keeps the sound of a clip: effects and speech are synthesized when the
// page is built (the browser has no speech synthesizer of ours) and shipped as WAV files.
inline std::string effectSoundFile(const std::string& name) { return "sounds/effect-" + name + ".wav"; }

inline std::string speechSoundFile(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[40];
    std::snprintf(out, sizeof out, "sounds/say-%016llx.wav", (unsigned long long)h);
    return out;
}

}  // namespace web
