// The window draws and presents a frame only when its picture changed: these tests step
// the engine as the window does and ask its gate which frames it would draw.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/backend/sdl_offscreen.h"
#include "render/picture_gate.h"
#include "support/scenario.h"
#include "support/test_engine.h"
#include "window_support.h"

using testing_support::TestEngine;

namespace {

// Steps the engine one frame at a time and notes whether each would be drawn.
struct Loop {
    engine::Engine& e;
    engine::PictureGate gate;
    engine::DrawList list;
    // Nothing is rendered here: the frame is advanced, its draw list built and the gate asked. A
    // true answer also makes this list the one later frames are compared with, so each frame is
    // asked about once.
    bool step() {
        e.frame(1.0 / 60);
        engine::buildFrame(e, list);
        return gate.needsDrawing(list, 1280, 800);
    }
    int drawnOf(int frames) {
        int n = 0;
        for (int i = 0; i < frames; ++i) n += step() ? 1 : 0;
        return n;
    }
};

struct IdleFramesTest : ::testing::Test {
    std::vector<std::string> notes;
    TestEngine t;
    engine::Node* button = nullptr;
    engine::Node* badge = nullptr;
    // The motion and the component are registered before the screen that names them is added and
    // opened. The motion is keyed to anima being 1 and the badge starts at 0, so it stays still
    // until a test changes the parameter.
    void SetUp() override {
        defineTapNotes(t.registry, notes);
        ASSERT_FALSE(t.designs.motions().add(nlohmann::json::parse(R"({"pop": {"param": "anima", "values": {"1":
          {"keys": [{"t": 0, "scale": 0}, {"t": 0.5, "scale": 1.2, "ease": "linear"}, {"t": 1, "scale": 1}]}}}})"),
                                             "test.json"));
        t.addScreen("first", R"({"components": ["TapNotes"], "root": {"children": [
          {"name": "fundo", "anchor": "fill", "color": "#ffffff", "shape": true},
          {"name": "alvo", "anchor": "top-left", "pos": [900, 560], "size": [120, 100], "color": "#ff00ff",
           "shape": {"radius": 20}, "button": true, "on": {"tap": "Tap"}},
          {"name": "plus10", "size": [200, 100], "color": "#00ff00", "shape": true,
           "animator": {"motion": "pop", "params": {"anima": 0}}}]}})");
        t.start();
        engine::Node& root = t.open("first").root();
        // These point into the opened screen's node tree and are good only while that screen
        // lives.
        button = root.find("alvo");
        badge = root.find("plus10");
    }
};

TEST_F(IdleFramesTest, AnIdleScreenStopsDrawingAndATapDrawsTheNextFrame) {
    Loop loop{t.engine()};
    EXPECT_TRUE(loop.step()) << "the first frame is drawn";
    // 120 frames are two seconds of engine time.
    EXPECT_EQ(loop.drawnOf(120), 0) << "nothing changes, nothing is drawn";

    engine::Vec2 at = button->worldRect().center();
    t.engine().input().queue({engine::InputEvent::Kind::PointerDown, at, {}, 0});
    EXPECT_TRUE(loop.step()) << "the pressed look shows at once";
    EXPECT_EQ(loop.drawnOf(30), 0) << "held still: nothing more to draw";
    t.engine().input().queue({engine::InputEvent::Kind::PointerUp, at, {}, 0});
    EXPECT_TRUE(loop.step()) << "the released look shows at once";
    EXPECT_EQ(notes, std::vector<std::string>{"alvo"});
    EXPECT_EQ(loop.drawnOf(60), 0);
}

TEST_F(IdleFramesTest, AMotionDrawsEveryFrameWhileItRunsThenTheScreenRests) {
    Loop loop{t.engine()};
    loop.drawnOf(60);
    badge->animator->params["anima"] = 1;
    EXPECT_TRUE(loop.step()) << "the frame the motion starts";
    // With the starting frame this makes 51 frames, or 0.85 s, which is inside the one-second
    // motion. The 30 after it reach 1.35 s, past its end.
    EXPECT_EQ(loop.drawnOf(50), 50) << "every frame of the motion";
    loop.drawnOf(30);  // the motion ends
    EXPECT_EQ(loop.drawnOf(60), 0) << "at rest again";
}

TEST_F(IdleFramesTest, ALostPictureOrANewSizeDrawsAgain) {
    Loop loop{t.engine()};
    loop.drawnOf(10);
    // The list stays the same here, so only the invalidation can make the next step draw; the step
    // after that is quiet again.
    loop.gate.invalidate();
    EXPECT_TRUE(loop.step());
    EXPECT_FALSE(loop.step());
    t.engine().frame(1.0 / 60);
    // The list is not rebuilt after the frame above, so the size is the only thing that differs.
    // Asking again with the same size gives false.
    EXPECT_TRUE(loop.gate.needsDrawing(loop.list, 900, 900));
    EXPECT_FALSE(loop.gate.needsDrawing(loop.list, 900, 900));
}

// Real screens come to rest once their opening motions are done, so a child reading the
// screen costs no drawing.
TEST(IdleFramesDesignsTest, TheMenusComeToRest) {
    testing_support::Scenario s;
    for (const char* screen : {"select_users", "menu", "menu_jogos", "ar-menu"}) {
        int code = 0;
        std::string out = s.play(std::string("start\nopen ") + screen + "\n", &code);
        ASSERT_EQ(code, 0) << out;
        ASSERT_TRUE(s.program().engine().screen());
        // Checks that the wanted screen is really showing; otherwise a different, still screen
        // could pass the test in its place.
        ASSERT_EQ(s.program().engine().screen()->name(), screen) << out;
        Loop loop{s.program().engine()};
        // Gives opening motions five seconds (300 frames) to finish; the next two seconds must
        // then draw nothing.
        loop.drawnOf(5 * 60);
        EXPECT_EQ(loop.drawnOf(120), 0) << screen;
    }
}

}  // namespace
