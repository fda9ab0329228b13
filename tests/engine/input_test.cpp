/*
 * Drives the engine's pointer input on one test screen and compares what reaches a probe component
 * with exact event lists. The fixture registers the probe, opens the screen and clears the trace;
 * a test then queues pointer events, runs a frame so that they are handled, and reads the trace or
 * the dropdown's state. Positions are canvas pixels, taken from a node's rectangle or written out
 * to match the design.
 */
#include <gtest/gtest.h>

#include "probe.h"
#include "support/test_engine.h"

using testing_support::TestEngine;

namespace {

// Buttons laid out left to right; "cover" lies over "under".
const char* kDesign = R"({"components": ["Probe"], "root": {"children": [
  {"name": "ok", "anchor": "top-left", "pos": [0, 0], "size": [100, 100], "button": true, "on": {"tap": "Tap"}},
  {"name": "off", "anchor": "top-left", "pos": [200, 0], "size": [100, 100], "button": {"interactable": false}, "on": {"tap": "Tap"}},
  {"name": "hidden", "anchor": "top-left", "pos": [400, 0], "size": [100, 100], "active": false, "button": true, "on": {"tap": "Tap"}},
  {"name": "under", "anchor": "top-left", "pos": [600, 0], "size": [100, 100], "button": true, "on": {"tap": "Tap"}},
  {"name": "cover", "anchor": "top-left", "pos": [550, 0], "size": [200, 200], "catch": true},
  {"name": "see-through", "anchor": "top-left", "pos": [800, 0], "size": [100, 100], "button": true, "on": {"tap": "Tap"},
   "children": [{"name": "icon", "size": [50, 50], "catch": false}]},
  {"name": "item", "anchor": "top-left", "pos": [0, 400], "size": [100, 100], "on": {"beginDrag": "BeginDrag", "endDrag": "EndDrag"}},
  {"name": "slot", "anchor": "top-left", "pos": [600, 400], "size": [150, 150], "on": {"drop": "Drop"}},
  {"name": "list", "anchor": "top-left", "pos": [0, 600], "size": [300, 100], "dropdown": {"options": ["A", "B", "C"]}, "on": {"change": "Pick"}}
]}})";

struct InputTest : ::testing::Test {
    // Stands before the engine because members are destroyed in reverse order: probes keep a
    // reference to the trace, so it has to outlive them.
    Trace trace;
    TestEngine t;
    void SetUp() override {
        defineProbe(t.registry, trace);
        t.addScreen("first", kDesign);
        t.start();
        t.open("first");
        // Opening the screen has already logged "opened", which would break the exact comparisons
        // in the tests.
        trace.events.clear();
    }
    void tapAt(engine::Vec2 p) {
        t.engine().input().queue({engine::InputEvent::Kind::PointerDown, p, {}, 0});
        t.engine().input().queue({engine::InputEvent::Kind::PointerUp, p, {}, 0});
        // A single frame handles both queued events, so a press and its release need no frame
        // between them.
        t.frames(1);
    }
    void tapNode(const std::string& name) { tapAt(t.engine().screen()->root().find(name)->worldRect().center()); }
};

TEST_F(InputTest, TapsGoWhereAFingerWould) {
    struct Row {
        const char* node;
        std::vector<std::string> expected;
    };
    // "under" has its centre at (650, 50), inside "cover", which spans x 550 to 750 and takes the
    // touch without a tap handler. "icon" does not catch, so the touch goes to its parent,
    // "see-through".
    for (const Row& row : {Row{"ok", {"tap:ok"}}, Row{"off", {}}, Row{"under", {}}, Row{"icon", {"tap:see-through"}}}) {
        trace.events.clear();
        tapNode(row.node);
        EXPECT_EQ(trace.events, row.expected) << row.node;
    }
    trace.events.clear();
    tapAt({450, 50});  // where the inactive button would be
    EXPECT_TRUE(trace.events.empty());
}

TEST_F(InputTest, DragFromItemToTargetDropsThenEnds) {
    auto& in = t.engine().input();
    in.queue({engine::InputEvent::Kind::PointerDown, {50, 450}, {}, 0});
    // This move leaves the item (x 0 to 100) and starts the drag. The next one reaches the slot,
    // which spans x 600 to 750 and y 400 to 550, so the release at (670, 470) drops on it.
    in.queue({engine::InputEvent::Kind::PointerMove, {300, 450}, {}, 0});
    in.queue({engine::InputEvent::Kind::PointerMove, {670, 470}, {}, 0});
    in.queue({engine::InputEvent::Kind::PointerUp, {670, 470}, {}, 0});
    t.frames(1);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"begin", "drop:item", "end"}));
}

TEST_F(InputTest, OnlyALearnersChoiceRunsTheChangeHandler) {
    engine::Node* list = t.engine().screen()->root().find("list");
    list->dropdown->value = 2;  // code sets the value: no handler
    EXPECT_TRUE(trace.events.empty());
    tapNode("list");  // opens the options over the screen
    ASSERT_TRUE(list->dropdown->open);
    tapAt(engine::Input::optionRect(*list, 1).center());
    EXPECT_EQ(list->dropdown->value, 1);
    // The trace was not cleared after the assignment of 2, so a lone "pick:1" also shows that the
    // assignment logged nothing in the frames since.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"pick:1"}));
}

TEST_F(InputTest, ALongListOpensInColumnsThatStayOnTheScreen) {
    engine::Node* list = t.engine().screen()->root().find("list");
    list->dropdown->options.clear();
    for (int k = 0; k < 30; ++k) list->dropdown->options.push_back("city " + std::to_string(k));
    const engine::Rect screen{0, 0, engine::kCanvasWidth, engine::kCanvasHeight};
    for (int a = 0; a < 30; ++a) {
        engine::Rect r = engine::Input::optionRect(*list, a);
        EXPECT_TRUE(r.x >= screen.x && r.y >= screen.y && r.x + r.w <= screen.w && r.y + r.h <= screen.h) << a;
        // Checking a centre against the earlier rectangles shows that a tap there cannot choose an
        // earlier option.
        for (int b = 0; b < a; ++b) EXPECT_FALSE(engine::Input::optionRect(*list, b).contains(r.center())) << a << b;
    }
    tapNode("list");
    tapAt(engine::Input::optionRect(*list, 25).center());
    EXPECT_EQ(list->dropdown->value, 25);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"pick:25"}));
}

}  // namespace
