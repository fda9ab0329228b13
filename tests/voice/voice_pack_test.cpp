// The voice pack this build made: every text any screen says, as the game builds the
// screen, is in it, and every clip is at the one level, unclipped, with the short pauses.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/backend/clip_level.h"
#include "engine/backend/ogg_vorbis.h"
#include "engine/backend/voices.h"
#include "engine/node.h"
#include "engine/screen.h"
#include "engine/voice_pack.h"
#include "shell/screen_order.h"
#include "support/scenario.h"

namespace {

namespace level = engine::clip_level;
const std::string kPack = MARVINDO_VOICE_PACK_DIR;

// A manifest that does not parse is recorded as a failure, yet the pack is still returned, so the
// calling test goes on to its own checks.
engine::VoicePack loadPack() {
    engine::VoicePack pack;
    std::string text = testing_support::readText(kPack + "/" + engine::VoicePack::kManifest);
    if (auto e = engine::VoicePack::parseManifest(text, pack)) ADD_FAILURE() << kPack << ": " << *e;
    return pack;
}

// Opens each designed screen in a real program and looks up the speech of its node tree in the
// manifest, so texts filled in while the screen is built are checked in their final form.
TEST(VoicePack, SaysEveryTextOfEveryScreenAsTheGameBuildsIt) {
    const engine::VoicePack pack = loadPack();
    EXPECT_EQ(pack.voice, engine::kDefaultVoice);
    EXPECT_EQ(pack.pipeline, engine::kVoicePipeline);
    std::vector<std::string> missing;
    int screens = 0;
    for (const std::string& name : testing_support::screensWithDesigns()) {
        // A new scenario for each screen has its own data folder, so nothing saved on one screen
        // can change what the next one says.
        testing_support::Scenario scenario;
        scenario.play("open " + name + "\n");
        engine::Screen* screen = scenario.program().engine().screen();
        if (!screen || screen->name() != name) {
            ADD_FAILURE() << name << " did not open";
            continue;
        }
        // Counted so that an empty list of screens fails below instead of passing with nothing
        // checked.
        ++screens;
        screen->root().forEach([&](engine::Node& n) {
            if (!n.sound || n.sound->clip.kind != engine::Clip::Kind::Speech) return;
            const std::string& text = n.sound->clip.text;
            // The lookup is by exact text: a difference in one space or punctuation mark counts as
            // missing.
            auto file = pack.speech.find(text);
            if (file == pack.speech.end()) missing.push_back(name + " (" + n.path() + "): \"" + text + "\"");
            else if (file->second != engine::VoicePack::speechFile(text) ||
                     !std::filesystem::exists(kPack + "/" + file->second))
                missing.push_back(name + ": \"" + text + "\" has no file " + file->second);
        });
    }
    EXPECT_GT(screens, 0);
    // Gathered into one failure, so a single run names every missing text.
    std::string list;
    for (const std::string& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " texts the screens say are not in the pack:" << list;
}

// Decodes each speech and effect clip of the pack and measures it as stored, after the codec. A
// failed ASSERT ends the whole test, so later clips are then not measured.
TEST(VoicePack, EveryClipIsAtOneLevelUnclippedWithShortPauses) {
    const engine::VoicePack pack = loadPack();
    std::vector<std::pair<std::string, std::string>> clips(pack.speech.begin(), pack.speech.end());
    clips.insert(clips.end(), pack.effects.begin(), pack.effects.end());
    ASSERT_FALSE(pack.effects.empty());
    for (const auto& [what, file] : clips) {
        SCOPED_TRACE(file + " (\"" + what + "\")");
        std::vector<uint8_t> bytes;
        std::string error;
        std::string text = testing_support::readText(kPack + "/" + file);
        bytes.assign(text.begin(), text.end());
        std::vector<int16_t> pcm;
        int rate = 0;
        ASSERT_TRUE(engine::decodeOggVorbis(bytes, pcm, rate, error)) << error;
        std::vector<float> x(pcm.size());
        float peak = 0;
        // The pauses: where the clip rises above and last falls below -50 dBFS.
        const float heard = std::pow(10.0f, -50.0f / 20.0f);
        // Starting at the size marks "nothing heard yet"; the check after the loop relies on it.
        size_t first = x.size(), last = 0;
        for (size_t i = 0; i < pcm.size(); ++i) {
            x[i] = float(pcm[i]) / 32768.0f;
            peak = std::max(peak, std::fabs(x[i]));
            // Both assignments belong to the if. The threshold is about 0.00316, so a 16-bit
            // sample counts as heard from 104 up, on either side of zero.
            if (std::fabs(x[i]) > heard) first = std::min(first, i), last = i;
        }
        ASSERT_LT(first, x.size()) << "silent";
        // The sound between the pauses is at the one level (the codec moves it a little).
        const size_t leadIn = size_t(level::kLeadPause * rate), tailOut = size_t(level::kTailPause * rate);
        // Without this, the two cuts below could meet or cross and give an invalid range.
        ASSERT_GT(x.size(), leadIn + tailOut);
        // Cut by the nominal pauses, not by first and last, so the loudness does not depend on the
        // -50 dBFS threshold.
        std::vector<float> sound(x.begin() + long(leadIn), x.end() - long(tailOut));
        EXPECT_NEAR(level::loudness(sound, rate), level::kLoudness, 0.5);
        // The codec may overshoot the ceiling a little; nothing reaches full scale.
        EXPECT_LT(20 * std::log10(peak), level::kPeakCeiling + 1.0);
        // Pauses in seconds: at 16000 Hz, 16000 samples with the last heard one at 14399 leave
        // 1600 after it, a tail of 0.1 s.
        const double lead = double(first) / rate, tail = double(pcm.size() - 1 - last) / rate;
        EXPECT_GT(lead, level::kLeadPause - 0.02);
        // The upper limits are looser than the lower ones because a quiet start or fading end
        // below the threshold is measured as part of the pause.
        EXPECT_LT(lead, level::kLeadPause + 0.04);
        EXPECT_GT(tail, level::kTailPause - 0.03);
        EXPECT_LT(tail, level::kTailPause + 0.08);
    }
}

}  // namespace
