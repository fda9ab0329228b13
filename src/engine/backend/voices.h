#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The voices speech can be made with: the `voice` setting names one. Each is spoken by a
// synthesizer Debian ships: flite and festival as programs (one run for many texts where
// the program allows it), espeak-ng in this process.
struct VoiceInfo {
    enum class Engine { Flite, Festival, Espeak };
    std::string name;   // as the setting names it
    Engine engine = Engine::Espeak;
    std::string id;     // flite's voice, festival's voice function, espeak-ng's voice name
    double pace = 1;    // how much longer than the voice's own pace it speaks (flite, festival)
    std::string program;  // "flite", "festival"; empty for espeak-ng
    std::string about;    // for --help: the language and the package that brings it
};

// The voice the game speaks with unless the setting names another, and that the voice
// pack is made with.
constexpr const char* kDefaultVoice = "rms";
// The version of the way clips are made (synthesis settings, levels, encoding): a clip
// made by another version is made again.
constexpr int kVoicePipeline = 3;
// espeak-ng's pace, slow and clear for young learners.
constexpr int kEspeakWordsPerMinute = 135;
// The voice that speaks when the chosen one cannot.
constexpr const char* kLastResortVoice = "en-us";

// The voices of the table (flite's and festival's).
const std::vector<VoiceInfo>& voiceTable();
// The voice of that name: one of the table, or any other name as an espeak-ng voice
// (espeak-ng says whether it has it).
VoiceInfo voiceNamed(const std::string& name);
// Whether the voice's program (and for festival its voice data) is on this machine.
bool voiceInstalled(const VoiceInfo& voice);
// What a text said by this voice is known by: its voice, pace, the pipeline and the text.
std::string voiceKey(const VoiceInfo& voice, const std::string& text);
// The voices there are, for --help.
std::string voicesHelp();

struct Spoken {
    bool ok = false;
    std::vector<int16_t> samples;  // as the synthesizer made them (not yet levelled)
    int rate = 0;
    std::string error;
};

// Says each text with the voice, on this thread: festival reads them all in one run,
// flite is run once a text, espeak-ng speaks in this process. `texts` and the result line up.
std::vector<Spoken> speak(const VoiceInfo& voice, const std::vector<std::string>& texts);

}  // namespace engine
