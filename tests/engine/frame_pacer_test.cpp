#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/frame_pacer.h"

namespace {

// A window loop on a virtual clock: each frame works for `work(frame)` seconds, presents
// (with vertical sync, the present returns at the next refresh of the display), then waits
// what the pacer says, plus `oversleep` (a real wait never ends exactly on time).
struct Display {
    double rate = 60;  // refresh rate the pacer is told
    bool vsync = false;
    double actualRate = 0;  // refresh rate the display really has (0: `rate`)
    double jitter = 0;      // a present returns up to this late after the refresh
};

struct Frames {
    std::vector<double> presents;
    double waited = 0;
};

Frames simulate(const Display& d, double seconds, const std::function<double(int)>& work, double oversleep = 0) {
    engine::FramePacer pacer(d.rate);
    double refresh = 1.0 / (d.actualRate > 0 ? d.actualRate : d.rate);
    Frames run;
    double now = 0;
    for (int frame = 0; now < seconds; ++frame) {
        double began = now;
        now += work(frame);
        if (d.vsync) now = (std::floor(now / refresh) + 1) * refresh + d.jitter * ((frame * 7919) % 17) / 16;
        run.presents.push_back(now);
        double wait = pacer.afterPresent(began, now);
        EXPECT_GE(wait, 0);
        EXPECT_LE(wait, pacer.period() + 1e-9) << "frame " << frame;
        if (wait > 0) now += wait + oversleep;
        run.waited += wait;
    }
    return run;
}

// Frames presented in [from, to).
int framesBetween(const Frames& run, double from, double to) {
    int n = 0;
    for (double t : run.presents) n += t >= from && t < to;
    return n;
}

// Whatever the renderer claims, frames that come faster than the display can show are
// paced to 60 a second; with vertical sync the display paces them and the pacer never waits.
TEST(FramePacerTest, FramesComeAtTheDisplayRateOrAtSixty) {
    struct Case {
        const char* what;
        Display display;
        double work;
        double oversleep;
        double perSecond;
        bool waits;
    };
    const Case cases[] = {
        {"no vsync, light frames", {60, false}, 0.001, 0, 60, true},
        {"no vsync, waits that oversleep", {60, false}, 0.002, 0.0012, 60, true},
        {"no vsync, unknown display rate", {0, false}, 0.001, 0, 60, true},
        {"no vsync, a fast display", {144, false}, 0.001, 0, 60, true},
        {"no vsync, frames that take nearly a period", {60, false}, 0.0159, 0, 60, true},
        {"no vsync, frames slower than 60", {60, false}, 0.020, 0, 50, false},
        {"vsync at 60", {60, true}, 0.004, 0, 60, false},
        {"vsync at 60, presents returning late by up to 2 ms", {60, true, 0, 0.002}, 0.004, 0, 60, false},
        {"vsync at 60, frames that take nearly a period", {60, true}, 0.0159, 0, 60, false},
        {"vsync at 144", {144, true}, 0.002, 0, 144, false},
        {"vsync at 50", {50, true}, 0.004, 0, 50, false},
        {"vsync on a display a little slower than it says", {60, true, 59.94}, 0.004, 0, 59.94, false},
    };
    for (const Case& c : cases) {
        Frames run = simulate(c.display, 12, [&c](int) { return c.work; }, c.oversleep);
        // Ten seconds after the first two, which settle the decision.
        EXPECT_NEAR(framesBetween(run, 2, 12), c.perSecond * 10, 1.5) << c.what;
        if (c.waits) EXPECT_GT(run.waited, 0.05) << c.what;
        else EXPECT_LT(run.waited, 0.1) << c.what << ": presenting paces the frames, the pacer hardly waits";
    }
}

// A frame that runs late is caught up by the next, so slow frames now and then cost no
// time overall; a stall longer than a frame is not made up by a burst of frames.
TEST(FramePacerTest, LateFramesCatchUpButAStallIsNotRushed) {
    Display noVsync{60, false};
    auto everyTenthSlow = [](int frame) { return frame % 10 == 9 ? 0.025 : 0.001; };
    Frames late = simulate(noVsync, 6, everyTenthSlow);
    EXPECT_NEAR(framesBetween(late, 1, 6), 300, 1.5);

    auto stall = [](int frame) { return frame == 120 ? 0.5 : 0.001; };
    Frames stalled = simulate(noVsync, 6, stall);
    double stallEnd = stalled.presents[120];
    EXPECT_NEAR(framesBetween(stalled, stallEnd, stallEnd + 1), 60, 1.5) << "no burst after the stall";
    for (size_t i = 122; i < stalled.presents.size(); ++i)
        EXPECT_GT(stalled.presents[i] - stalled.presents[i - 1], 0.9 / 60) << "frame " << i;
}

// Frames that are not drawn (their picture did not change) still step at the display's
// rate, on the clock alone; drawing again afterwards goes on as before, with or without
// vertical sync.
TEST(FramePacerTest, FramesNotDrawnStepAtTheDisplayRateOnTheClock) {
    struct Case {
        const char* what;
        Display display;
    };
    for (const Case& c : {Case{"vsync 60", {60, true}}, Case{"vsync 144", {144, true}}, Case{"no vsync", {60, false}},
                          Case{"no vsync, 144 claimed", {144, false}}}) {
        engine::FramePacer pacer(c.display.rate);
        const double refresh = 1.0 / c.display.rate;
        const double expected = c.display.vsync ? c.display.rate : 60;
        std::vector<double> starts;
        double now = 0;
        // One second drawn, two idle (not drawn), one drawn again.
        for (int frame = 0; now < 4; ++frame) {
            double began = now;
            starts.push_back(began);
            now += 0.0005;
            bool draw = began < 1 || began >= 3;
            double wait = 0;
            if (draw) {
                now += 0.001;
                if (c.display.vsync) now = (std::floor(now / refresh) + 1) * refresh;
                wait = pacer.afterPresent(began, now);
            } else {
                wait = pacer.afterSkip(began, now);
                EXPECT_GT(wait, 0) << c.what << " frame " << frame;
            }
            now += wait;
        }
        auto stepsBetween = [&](double from, double to) {
            int n = 0;
            for (double t : starts) n += t >= from && t < to;
            return n;
        };
        EXPECT_NEAR(stepsBetween(1.2, 2.2), expected, 1.5) << c.what << ": idle frames";
        EXPECT_NEAR(stepsBetween(3.2, 3.95), expected * 0.75, 1.5) << c.what << ": drawn again";
        EXPECT_EQ(pacer.displayPaces(), c.display.vsync) << c.what;
    }
}

}  // namespace
