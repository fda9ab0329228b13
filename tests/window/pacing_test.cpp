// These runs take real time: they measure how fast a real window shows its frames.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "support/temp_dir.h"

using testing_support::TempDir;

namespace {

bool haveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

struct Timed {
    std::string output;
    int status = -1;
    // Seconds on this test's clock from the first frame's log line to the closing line.
    std::optional<double> firstToClose;
};

// Runs `command`, noting when each line of its output arrives.
Timed runTimed(const std::string& command) {
    using Clock = std::chrono::steady_clock;
    Timed t;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return t;
    std::optional<Clock::time_point> first;
    char line[4096];
    while (std::fgets(line, sizeof line, p)) {
        auto now = Clock::now();
        std::string text = line;
        t.output += text;
        if (!first && text.find("first frame drawn after") != std::string::npos) first = now;
        if (first && text.find("window closed after") != std::string::npos)
            t.firstToClose = std::chrono::duration<double>(now - *first).count();
    }
    t.status = pclose(p);
    return t;
}

// On a virtual X display nothing waits for a refresh (and SDL's software renderer still
// claims vertical sync), so the window paces itself: 300 frames take five seconds with
// either renderer. Both run at once, each on its own display.
TEST(WindowPacingTest, ThreeHundredFramesTakeFiveSecondsWithEitherRenderer) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is missing";
    TempDir dir;
    const char* renderers[] = {"software", "gpu"};
    Timed runs[2];
    std::thread threads[2];
    for (int i = 0; i < 2; ++i) {
        // The X client libraries keep allocations until exit (see the window test).
        std::string run = std::string("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ") +
                          "xvfb-run -a -s '-screen 0 1280x800x24' " + MARVINDO_BINARY + " --data-dir " +
                          dir.file(renderers[i]) + " --renderer " + renderers[i] + " --log - --frames 300 2>&1";
        threads[i] = std::thread([&runs, i, run] { runs[i] = runTimed(run); });
    }
    for (auto& t : threads) t.join();
    for (int i = 0; i < 2; ++i) {
        const Timed& r = runs[i];
        EXPECT_EQ(r.status, 0) << renderers[i] << "\n" << r.output;
        ASSERT_TRUE(r.firstToClose) << renderers[i] << ": no first-frame or closing line\n" << r.output;
        EXPECT_NEAR(*r.firstToClose, 5.0, 0.5) << renderers[i] << "\n" << r.output;
    }
}

// With no display at all, SDL would fall back to drawing into memory and the game would
// play on unseen; it says there is no display, points to --headless and fails instead.
TEST(WindowPacingTest, WithoutADisplayTheGameSaysSoAndSuggestsHeadless) {
    TempDir dir;
    std::string log = dir.file("log");
    std::string run = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR SDL_AUDIODRIVER=dummy ") +
                      MARVINDO_BINARY + " --data-dir " + dir.file("data") + " --frames 5 > " + log + " 2>&1";
    int status = std::system(run.c_str());
    std::string out = testing_support::readText(log);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    EXPECT_NE(out.find("no display to open a window on: DISPLAY and WAYLAND_DISPLAY are not set"), std::string::npos)
        << out;
    EXPECT_NE(out.find("use --headless to run without one"), std::string::npos) << out;
    EXPECT_EQ(out.rfind("marvindo: no display to open a window on", 0), 0u) << "the game's own words come first\n" << out;
    EXPECT_EQ(out.find("XDG_RUNTIME_DIR"), std::string::npos) << "SDL is not even started\n" << out;
    EXPECT_EQ(out.find("first frame drawn"), std::string::npos) << "no frame is drawn where nobody sees it\n" << out;
}

}  // namespace
