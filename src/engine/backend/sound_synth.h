#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// 16-bit mono PCM in a RIFF WAVE file.
std::vector<uint8_t> wavBytes(const std::vector<int16_t>& samples, int rate);
// Reads the samples of a 16-bit PCM WAVE file; false when it is not one.
bool readWav(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, int& rate);

// The effects, as gentle synthesized tones: "right" (a rising chime), "wrong" (a soft low
// buzz), "victory" (a short fanfare), "takeoff" (a rising whoosh) and "tap" (a soft click).
// False for an unknown name.
bool synthesizeEffect(const std::string& name, int rate, std::vector<int16_t>& out);

// Speech from English text with espeak-ng, synthesized in the calling thread (one text at a
// time in the process). Initialized once per process; unavailable (and logged by the
// caller) when espeak-ng has no data. The last resort when the chosen voice cannot speak.
class Speech {
public:
    static Speech& get();
    bool available() const { return rate_ > 0; }
    int rate() const { return rate_; }
    // `voice` like "en-us" or "en-us+f3"; `wordsPerMinute` slow for children.
    bool say(const std::string& text, const std::string& voice, int wordsPerMinute, std::vector<int16_t>& out,
             std::string& error);

private:
    Speech();
    int rate_ = 0;
    std::string voice_;
};

}  // namespace engine
