#pragma once
#include <map>
#include <optional>
#include <string>

namespace engine {

// The voice pack: every text the designs say and every effect, made once when the game is
// built, as Ogg Vorbis files in one folder with a manifest ("manifest.json"). The desktop
// reads the manifest; the page asks for the files by name, clip by clip.
// A text's 64-bit FNV-1a hash in 16 hex digits: short, stable file names for clips.
std::string textHash(const std::string& text);

struct VoicePack {
    static constexpr const char* kManifest = "manifest.json";

    std::string voice;     // the voice setting's name of the voice that spoke it
    int pipeline = 0;      // the version of the way clips are made (synthesis, levels, encoding)
    std::map<std::string, std::string> speech;   // text -> file name in the folder
    std::map<std::string, std::string> effects;  // effect name -> file name

    // The file a text or an effect has in any pack: the same name on every platform.
    static std::string speechFile(const std::string& text);
    static std::string effectFile(const std::string& name);

    std::string manifestText() const;
    // An error when the text is not a manifest of ours.
    static std::optional<std::string> parseManifest(const std::string& text, VoicePack& out);
};

}  // namespace engine
