#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>

#include "engine/backend/sdl_window.h"
#include "support/temp_dir.h"

using testing_support::TempDir;

namespace {

bool haveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// Mean difference per channel between two pictures of the same size (255: all different).
double meanDifference(SDL_Surface* a, SDL_Surface* b) {
    SDL_Surface* x = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* y = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ARGB8888, 0);
    double sum = 0;
    for (int row = 0; row < x->h; ++row)
        for (int col = 0; col < x->w; ++col) {
            uint32_t p = ((uint32_t*)((uint8_t*)x->pixels + row * x->pitch))[col];
            uint32_t q = ((uint32_t*)((uint8_t*)y->pixels + row * y->pitch))[col];
            for (int s = 0; s < 24; s += 8) sum += std::abs(int((p >> s) & 255) - int((q >> s) & 255));
        }
    double mean = sum / (3.0 * x->w * x->h);
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
    return mean;
}

// The window under a virtual X display shows the frame that the headless runner renders
// offscreen after the same frames on the same clock.
TEST(WindowTest, TheWindowShowsTheSameFrameAsTheOffscreenRender) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is missing";
    TempDir dir;
    std::string game = MARVINDO_BINARY;
    std::string common = " --data-dir " + dir.file("data") + " --seed 7 --frame-time 0.0166666667";
    std::string offscreen = dir.file("offscreen.png");
    testing_support::writeText(dir.file("script"), "start\nframes 100\nscreenshot " + offscreen + "\n");
    std::string headless = "env -u DISPLAY " + game + common + " --headless --script " + dir.file("script") + " > " +
                           dir.file("headless.log") + " 2>&1";
    ASSERT_EQ(std::system(headless.c_str()), 0) << testing_support::readText(dir.file("headless.log"));
    SDL_Surface* b = IMG_Load(offscreen.c_str());
    ASSERT_TRUE(b) << IMG_GetError();
    for (const char* renderer : {"software", "gpu"}) {
        std::string window = dir.file(std::string(renderer) + ".png"), log = dir.file(std::string(renderer) + ".log");
        // The X and D-Bus client libraries keep a few allocations until exit; under the
        // sanitizer build that would read as our leak, so the windowed run skips leak checks
        // (the headless and offscreen runs above keep them).
        std::string run = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x800x24' " +
                          game + common +
                          " --renderer " + renderer + " --log - --frames 100 --window-shot " + window + " > " + log + " 2>&1";
        ASSERT_EQ(std::system(run.c_str()), 0) << testing_support::readText(log);
        EXPECT_NE(testing_support::readText(log).find("first frame drawn after"), std::string::npos) << renderer;
        SDL_Surface* a = IMG_Load(window.c_str());
        ASSERT_TRUE(a) << renderer << ": " << IMG_GetError();
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        EXPECT_LT(meanDifference(a, b), 1.0) << renderer;
        SDL_FreeSurface(a);
    }
    SDL_FreeSurface(b);
}

// In a window the per-frame log goes to a file in the data folder (the terminal's first line
// says where), to the file `--log FILE` names, or to the terminal with `--log -`.
TEST(WindowTest, TheLogGoesToItsFileAndTheTerminalSaysWhere) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is missing";
    TempDir dir;
    const std::string data = dir.file("data"), chosen = dir.file("chosen.log");
    const struct {
        std::string option, file;  // file "": the terminal
    } cases[] = {{"", data + "/marvindo.log"}, {" --log " + chosen, chosen}, {" --log -", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const std::string terminal = dir.file("terminal");
        const std::string run = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x800x24' " +
                                std::string(MARVINDO_BINARY) + " --data-dir " + data + " --renderer software --frames 20" +
                                c.option + " > " + terminal + " 2>&1";
        ASSERT_EQ(std::system(run.c_str()), 0) << testing_support::readText(terminal);
        const std::string out = testing_support::readText(terminal);
        if (c.file.empty()) {
            EXPECT_NE(out.find("first frame drawn after"), std::string::npos) << out;
            continue;
        }
        EXPECT_EQ(out.rfind("marvindo: the log goes to " + c.file + " (--log - shows it here)\n", 0), 0u) << out;
        EXPECT_EQ(out.find("first frame drawn"), std::string::npos) << "the frames' lines stay off the terminal\n" << out;
        EXPECT_NE(testing_support::readText(c.file).find("first frame drawn after"), std::string::npos);
    }
}

}  // namespace

namespace {

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event key(SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

// A window 1000 x 900 points on a screen with two pixels per point: the canvas fills the
// width and sits in the middle.
TEST(WindowInputTest, DeviceEventsBecomeCanvasEvents) {
    engine::WindowInput in;
    in.setMapping(engine::CanvasMapping::fit(2000, 1800), {2, 2});
    engine::InputEvent out;
    using K = engine::InputEvent::Kind;

    EXPECT_FALSE(in.translate(mouse(SDL_MOUSEMOTION, 10, 10), out)) << "moving without a press is nothing";
    ASSERT_TRUE(in.translate(mouse(SDL_MOUSEBUTTONDOWN, 500, 450), out));
    EXPECT_EQ(out.kind, K::PointerDown);
    EXPECT_NEAR(out.at.x, 640, 0.01);
    EXPECT_NEAR(out.at.y, 400, 0.01);
    ASSERT_TRUE(in.translate(mouse(SDL_MOUSEMOTION, 0, 137), out));
    EXPECT_EQ(out.kind, K::PointerMove);
    EXPECT_NEAR(out.at.x, 0, 0.01);
    EXPECT_NEAR(out.at.y, 0, 1);  // the top of the canvas, below the letterbox
    ASSERT_TRUE(in.translate(mouse(SDL_MOUSEBUTTONUP, 1000, 763), out));
    EXPECT_EQ(out.kind, K::PointerUp);
    EXPECT_NEAR(out.at.x, 1280, 0.01);
    EXPECT_NEAR(out.at.y, 800, 1);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;  // towards the learner
    ASSERT_TRUE(in.translate(wheel, out));
    EXPECT_EQ(out.kind, K::Wheel);
    EXPECT_GT(out.wheel, 0) << "the content scrolls up";

    for (SDL_Keycode back : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        ASSERT_TRUE(in.translate(key(back), out));
        EXPECT_EQ(out.kind, K::Back);
        EXPECT_FALSE(in.translate(key(back, true), out)) << "a held key is one press";
    }
    // Typing reaches the game only while a field has the focus.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "É");
    EXPECT_FALSE(in.translate(text, out));
    EXPECT_FALSE(in.translate(key(SDLK_BACKSPACE), out));
    in.setTextInput(true);
    ASSERT_TRUE(in.translate(text, out));
    EXPECT_EQ(out.kind, K::Text);
    EXPECT_EQ(out.text, "É");
    ASSERT_TRUE(in.translate(key(SDLK_BACKSPACE), out));
    EXPECT_EQ(out.kind, K::Submit);
    EXPECT_EQ(out.text, "\b");
    ASSERT_TRUE(in.translate(key(SDLK_RETURN), out));
    EXPECT_EQ(out.text, "");
}

}  // namespace
