// The game in a window makes the speech that the voice pack lacks in its spare frames, before
// the screen that says it opens: a designs folder with one text changed after the build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backend/voices.h"
#include "support/temp_dir.h"

using testing_support::TempDir;

namespace {

TEST(SpeechAhead, AWindowMakesTheTextsThePackLacksBeforeTheirScreenOpens) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is missing";
    if (!engine::voiceInstalled(engine::voiceNamed(engine::kDefaultVoice))) GTEST_SKIP() << "flite is missing";
    TempDir dir;
    namespace fs = std::filesystem;
    fs::copy(MARVINDO_DESIGNS_DIR, dir.file("designs"), fs::copy_options::recursive);
    // One text of a game the first screens never open, changed after the pack was made. The
    // window runs on the real clock for 15 s: spare frames expand the designs, then go
    // through their texts.
    std::string design = testing_support::readText(dir.file("designs/jogo1.json"));
    // The first text written out in full (template arguments' defaults and placeholders
    // such as "$say" are filled in elsewhere).
    size_t say = design.find("\"say\": \"");
    while (say != std::string::npos && (design[say + 8] == '$' || design[say + 8] == '"'))
        say = design.find("\"say\": \"", say + 1);
    ASSERT_NE(say, std::string::npos);
    design.insert(say + 8, "Listen again. ");
    testing_support::writeText(dir.file("designs/jogo1.json"), design);
    const std::string log = dir.file("game.log");
    std::string run = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout -k 5 120 xvfb-run -a -s '-screen 0 1280x800x24' " +
                      std::string(MARVINDO_BINARY) + " --data-dir " + dir.file("data") + " --set designs_dir=" +
                      dir.file("designs") + " --frames 900 --log " + log + " > " +
                      dir.file("out") + " 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << testing_support::readText(dir.file("out"));
    const std::string lines = testing_support::readText(log);
    size_t said = lines.find("speech not in the voice pack, said by " + std::string(engine::kDefaultVoice) +
                             ": \"Listen again. ");
    EXPECT_NE(said, std::string::npos) << "no line names the changed text";
    // Made once, kept in the data folder; every other text came from the pack.
    EXPECT_EQ(lines.find("speech not in the voice pack", said + 1), std::string::npos);
    int kept = 0;
    if (fs::exists(dir.file("data/voices")))
        for (const auto& f : fs::directory_iterator(dir.file("data/voices"))) kept += f.path().extension() == ".wav";
    EXPECT_EQ(kept, 1);
}

}  // namespace
