/*
 * Derives clip file names from texts and effect names, and turns a pack into manifest JSON and
 * back. Speech clips are named by a hash of the text, effects by their plain name. parseManifest
 * checks each entry before it hands over a pack.
 */
#include "engine/voice_pack.h"

#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace engine {

std::string textHash(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    // Unsigned, so that a byte of 0x80 or more, as in accented letters, changes only the low eight
    // bits in the XOR on platforms where char is signed.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", (unsigned long long)h);
    return out;
}

std::string VoicePack::speechFile(const std::string& text) { return "say-" + textHash(text) + ".ogg"; }

// The name goes in unhashed, so one with a slash gives a file name that parseManifest refuses.
std::string VoicePack::effectFile(const std::string& name) { return "effect-" + name + ".ogg"; }

std::string VoicePack::manifestText() const {
    nlohmann::json j = {{"voice", voice}, {"pipeline", pipeline}, {"speech", speech}, {"effects", effects}};
    return j.dump(1) + "\n";
}

std::optional<std::string> VoicePack::parseManifest(const std::string& text, VoicePack& out) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "not JSON";
    if (!j.contains("voice") || !j["voice"].is_string() || !j.contains("pipeline") ||
        !j["pipeline"].is_number_integer())
        return "no \"voice\" or \"pipeline\"";
    // Filled apart from `out`, which therefore stays as it was on every error return.
    VoicePack pack;
    pack.voice = j["voice"].get<std::string>();
    pack.pipeline = j["pipeline"].get<int>();
    for (const char* part : {"speech", "effects"}) {
        // A missing part is accepted and leaves its map empty.
        if (!j.contains(part)) continue;
        if (!j[part].is_object()) return std::string("\"") + part + "\" is not an object";
        auto& into = std::string(part) == "speech" ? pack.speech : pack.effects;
        for (auto& [key, file] : j[part].items()) {
            // Names only: a manifest never points outside its folder.
            if (!file.is_string()) return "the file of \"" + key + "\" is not a text";
            std::string name = file.get<std::string>();
            if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
                return "the file of \"" + key + "\" is not a name in the folder";
            into[key] = name;
        }
    }
    out = std::move(pack);
    return std::nullopt;
}

}  // namespace engine
