/*
 * Pins down the timing of the frame loop: when waits and delayed calls fall due, in which order
 * the steps of a frame run, and when a screen switch takes effect. Tests start operations of the
 * probe by name, advance the clock by a chosen number of frames of a chosen length, and read the
 * shared trace. Routines still suspended are counted through the trace's live objects.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "probe.h"
#include "support/test_engine.h"

using testing_support::TestEngine;

namespace {

struct LoopTest : ::testing::Test {
    Trace trace;
    TestEngine t;
    // Belongs to the screen "first", so call() may be used only while that screen is open.
    Probe* probe = nullptr;
    void SetUp() override {
        defineProbe(t.registry, trace);
        t.addScreen("first", R"({"components": ["Probe"], "root": {"children": [{"name": "btn", "button": true, "on": {"tap": "Tap"}}]}})");
        t.addScreen("second", R"({"components": ["Probe"]})");
        t.start();
        auto& s = t.open("first");
        probe = s.get<Probe>("Probe");
        trace.events.clear();
    }
    bool has(const std::string& e) const {
        return std::find(trace.events.begin(), trace.events.end(), e) != trace.events.end();
    }
    void call(const std::string& op) { t.engine().screen()->run(*probe, op, {}); }
};

TEST_F(LoopTest, WaitIsDueAtItsTimeNotBefore) {
    call("WaitOne");  // started at t = 0
    t.frames(99, 0.01);
    for (auto& e : trace.events) EXPECT_EQ(e.rfind("resumed", 0), std::string::npos) << "a 1 s wait resumed before 1 s";
    EXPECT_EQ(trace.alive, 1);
    // The clock goes from 0.99 s to about 1.01 s. The stamp has to read 1000 ms, so a routine that
    // resumed one frame late, at 1010, would fail.
    t.frames(2, 0.01);
    EXPECT_TRUE(has("resumed:one@1000"));
    EXPECT_EQ(trace.alive, 0);
}

TEST_F(LoopTest, TwoRoutinesPendingAtOnceBothResume) {
    call("WaitTwoAtOnce");
    EXPECT_EQ(t.engine().screen()->scheduler().pending(), 2u);
    t.runFor(0.6);
    std::vector<std::string> resumed;
    for (auto& e : trace.events)
        if (e.rfind("resumed:", 0) == 0) resumed.push_back(e.substr(0, 10));
    EXPECT_EQ(resumed, (std::vector<std::string>{"resumed:a@", "resumed:b@"}));
}

TEST_F(LoopTest, ScreenSwitchEndsPendingRoutinesWithoutResuming) {
    call("WaitOne");
    call("WaitTwoAtOnce");
    // One routine from WaitOne and two from WaitTwoAtOnce, each holding one counted object while
    // suspended.
    EXPECT_EQ(trace.alive, 3);
    t.open("second");
    EXPECT_EQ(trace.alive, 0) << "the old screen's routines are destroyed with it";
    t.runFor(2);
    for (auto& e : trace.events) EXPECT_EQ(e.find("resumed"), std::string::npos) << e;
}

TEST_F(LoopTest, CodeAfterOpenStillRunsAndTheSwitchWaitsForTheFrameEnd) {
    call("OpenAndContinue");
    EXPECT_TRUE(has("after open"));
    EXPECT_EQ(t.engine().screen()->name(), "first") << "open only queues";
    t.frames(1);
    EXPECT_EQ(t.engine().screen()->name(), "second");
}

TEST_F(LoopTest, DelayedCallByName) {
    call("CallLater");
    t.runFor(1.99, 0.01);
    EXPECT_FALSE(has("later"));
    t.frames(2, 0.01);
    EXPECT_TRUE(has("later"));
}

TEST_F(LoopTest, FrameStepsRunInTheirFixedOrder) {
    probe->traceFrames = true;
    call("CallLater");
    // Brings the clock to 1.99 s, so that the next frame, ending at 2.04 s, is the one in which
    // the 2 s call falls due. What this frame traced is cleared afterwards.
    t.frames(1, 1.99);  // the delayed call is not due yet
    trace.events.clear();
    // One frame of 0.05 s: two physics steps, then the tap, the per-frame step, the delayed call.
    engine::Vec2 at = t.engine().screen()->root().find("btn")->worldRect().center();
    t.engine().input().queue({engine::InputEvent::Kind::PointerDown, at, {}, 0});
    t.engine().input().queue({engine::InputEvent::Kind::PointerUp, at, {}, 0});
    t.frames(1, 0.05);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"fixed", "fixed", "tap:btn", "update", "later"}));
}

TEST_F(LoopTest, WaitRegisteredInAFrameNeverResumesInTheSameFrame) {
    auto& sched = t.engine().screen()->scheduler();
    int resumed = 0;
    struct Z : engine::Component {
        int* count;
        engine::Routine R() {
            co_await engine::seconds(0);
            ++*count;
        }
    };
    // The routine reaches its counter through this object, so z has to live until the routine has
    // finished, which it does in the single frame below.
    Z z;
    z.count = &resumed;
    sched.start(z.R());
    // A wait of zero seconds still suspends: the counter stays at 0 after start and moves in the
    // next frame.
    EXPECT_EQ(resumed, 0);
    t.frames(1);
    EXPECT_EQ(resumed, 1);
}

}  // namespace
