// Writes the sounds of the browser build: the effects, and the speech of every text the
// designs say (templates and repeats worked out), synthesized as the desktop does, as WAV files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "design/design.h"
#include "design/spoken_texts.h"
#include "engine/backend/posix_storage.h"
#include "engine/backend/sound_synth.h"
#include "web/sound_names.h"

namespace {

// Loads the designs, gathers their texts, then writes the effects and after them the speech as WAV
// files. Problems in the designs or a missing espeak-ng end the run with code 1, while a single
// sound that fails is reported and counted, and the rest are still made. Effects are written anew
// on each run; speech is only added where its file does not exist yet.
constexpr int kEffectRate = 22050;
constexpr int kWordsPerMinute = 135;  // as the desktop speaks

// A stream that failed to open stays failed through the write, so the one test at the end covers
// both.
bool write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: web_sounds DESIGNS_DIR OUTPUT_DIR\n");
        return 2;
    }
    engine::PosixStorage storage(argv[1]);
    engine::DesignLibrary designs;
    if (auto e = designs.loadFolder(storage, argv[1])) {
        std::fprintf(stderr, "web_sounds: %s\n", e->c_str());
        return 1;
    }
    std::set<std::string> problems;
    const std::set<std::string> texts = engine::spokenTexts(designs, problems);
    for (const std::string& p : problems) std::fprintf(stderr, "web_sounds: %s\n", p.c_str());
    // Reached after the whole list is printed, so one run shows every problem; no sound is written
    // then.
    if (!problems.empty()) return 1;
    // The sound names are joined to the parent of OUTPUT_DIR, not to OUTPUT_DIR itself: for
    // "site/sounds" the base is "site".
    const std::filesystem::path site = std::filesystem::path(argv[2]).parent_path();
    std::error_code ec;
    std::filesystem::create_directories(argv[2], ec);
    int failures = 0, written = 0;
    for (const char* name : {"right", "wrong", "victory", "takeoff", "tap"}) {
        std::vector<int16_t> samples;
        if (!engine::synthesizeEffect(name, kEffectRate, samples) ||
            !write(site / web::effectSoundFile(name), engine::wavBytes(samples, kEffectRate))) {
            std::fprintf(stderr, "web_sounds: cannot make the effect %s\n", name);
            ++failures;
        }
    }
    // Asked for only after the effects, so those are on disk even when there is no speech.
    engine::Speech& speech = engine::Speech::get();
    if (!speech.available()) {
        std::fprintf(stderr, "web_sounds: espeak-ng is not available; the page has no speech\n");
        return 1;
    }
    for (const std::string& text : texts) {
        std::filesystem::path file = site / web::speechSoundFile(text);
        // Only the file name is looked at, and it depends on the text alone: after a change of
        // speed or voice, delete the old files to have them spoken again.
        if (std::filesystem::exists(file)) continue;  // made by an earlier build
        std::vector<int16_t> samples;
        std::string error;
        // Speech is written at the rate the synthesizer reports, not at kEffectRate; a wrong rate
        // in the WAV would change pitch and speed.
        if (!speech.say(text, "en-us", kWordsPerMinute, samples, error) ||
            !write(file, engine::wavBytes(samples, speech.rate()))) {
            std::fprintf(stderr, "web_sounds: cannot say \"%s\": %s\n", text.c_str(), error.c_str());
            ++failures;
            continue;
        }
        ++written;
    }
    std::printf("web_sounds: %d speech files written\n", written);
    return failures ? 1 : 0;
}
