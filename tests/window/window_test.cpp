#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>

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
        std::string run = "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24' " + game + common +
                          " --renderer " + renderer + " --frames 100 --window-shot " + window + " > " + log + " 2>&1";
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

}  // namespace
