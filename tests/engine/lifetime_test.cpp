/*
 * Checks what happens to a node, its children, its component and its pending work when the node is
 * destroyed while input is using it. Removal has two stages that the tests tell apart: destroy
 * marks the node and its descendants, which stop taking events, and the end of the frame, or a
 * direct removeDestroyed call, takes them out of the tree. Evidence comes from the probe's trace,
 * its count of live routines, and lookups by name.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "probe.h"
#include "support/test_engine.h"

using engine::InputEvent;
using engine::Node;
using testing_support::TestEngine;

namespace {

// "item" carries a component of its own; dropping it on "bin" removes it.
const char* kDesign = R"({"components": ["Probe"], "root": {"children": [
  {"name": "item", "anchor": "top-left", "pos": [0, 400], "size": [100, 100], "drag": true,
   "components": ["Probe"], "on": {"beginDrag": "BeginDrag", "endDrag": "EndDrag"},
   "children": [{"name": "badge", "size": [20, 20], "catch": true, "on": {"tap": "Tap"}}]},
  {"name": "bin", "anchor": "top-left", "pos": [600, 400], "size": [150, 150], "on": {"drop": "DropAndDestroy"}},
  {"name": "ok", "anchor": "top-left", "pos": [0, 0], "size": [100, 100], "button": true, "on": {"tap": "Tap"}}
]}})";

struct LifetimeTest : ::testing::Test {
    Trace trace;
    TestEngine t;
    // The screen owns this component. The pointer is good until the item is removed or the screen
    // is opened again.
    Probe* itemProbe = nullptr;
    void SetUp() override {
        defineProbe(t.registry, trace);
        t.addScreen("first", kDesign);
        t.start();
        engine::Screen& s = t.open("first");
        // The design also gives the screen itself a Probe, so the item's one is picked by node
        // name, after a check that the component has a node. The cast holds because Probe is the
        // one component class registered here.
        for (auto& c : s.components())
            if (c->node() && c->node()->name() == "item") itemProbe = static_cast<Probe*>(c.get());
        // A fatal failure in SetUp keeps the test body from running, so tests may dereference
        // itemProbe without a check.
        ASSERT_NE(itemProbe, nullptr);
        trace.events.clear();
    }
    engine::Screen& screen() { return *t.engine().screen(); }
    Node* find(const std::string& name) { return screen().root().find(name); }
    void queue(InputEvent::Kind k, engine::Vec2 at) { t.engine().input().queue({k, at, {}, 0}); }
    bool has(const std::string& e) const {
        return std::find(trace.events.begin(), trace.events.end(), e) != trace.events.end();
    }
};

TEST_F(LifetimeTest, ADropHandlerRemovesTheDraggedItemAndTheDragEndsWithoutIt) {
    screen().run(*itemProbe, "WaitOne", {});   // a routine of the item's component, pending
    screen().run(*itemProbe, "CallLater", {});  // and a delayed call
    ASSERT_EQ(trace.alive, 1);
    const size_t componentsBefore = screen().components().size();
    // The badge sits in the middle of the item, so it is what lies under (50, 450); the drag
    // nevertheless belongs to its parent, the item.
    queue(InputEvent::Kind::PointerDown, {50, 450});
    queue(InputEvent::Kind::PointerMove, {300, 450});
    queue(InputEvent::Kind::PointerMove, {670, 470});
    queue(InputEvent::Kind::PointerUp, {670, 470});
    t.frames(1);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"start:one", "begin", "destroy:item"}))
        << "the item's end of drag is skipped once it is marked";
    EXPECT_EQ(find("item"), nullptr);
    EXPECT_EQ(find("badge"), nullptr);
    EXPECT_EQ(screen().components().size(), componentsBefore - 1) << "the item's component ended with it";
    EXPECT_EQ(trace.alive, 0) << "its pending routine was destroyed, not resumed";
    EXPECT_EQ(t.engine().input().dragged(), nullptr);
    // Three seconds outlast both the 1 s wait and the 2 s delayed call, so a missing entry means
    // the call is gone, not merely early.
    t.runFor(3);
    EXPECT_FALSE(has("later")) << "its delayed call was dropped";
    // The rest of the screen works on.
    trace.events.clear();
    engine::Vec2 at = find("ok")->worldRect().center();
    queue(InputEvent::Kind::PointerDown, at);
    queue(InputEvent::Kind::PointerUp, at);
    t.frames(1);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"tap:ok"}));
}

TEST_F(LifetimeTest, AnObjectRemovedDuringADragOrAPressTakesNoMoreEvents) {
    struct Row {
        const char* name;
        const char* pressedNode;  // where the finger goes down
        bool drag;
    };
    // Both rows press the same point, as the badge shares the item's centre. The move of 200 px is
    // what makes the first row a drag.
    for (const Row& row : {Row{"item while dragged", "item", true}, Row{"child of the pressed control", "badge", false}}) {
        SCOPED_TRACE(row.name);
        Node* pressed = find(row.pressedNode);
        ASSERT_NE(pressed, nullptr);
        // Kept as a value because the node behind "pressed" is gone by the time the release is
        // queued.
        engine::Vec2 at = pressed->worldRect().center();
        queue(InputEvent::Kind::PointerDown, at);
        if (row.drag) queue(InputEvent::Kind::PointerMove, {at.x + 200, at.y});
        t.frames(1);
        trace.events.clear();
        screen().destroy(find("item"));
        // Marked: still there until the frame ends, but deaf.
        ASSERT_NE(find("item"), nullptr);
        EXPECT_TRUE(find("item")->beingDestroyed());
        EXPECT_TRUE(find("badge")->beingDestroyed());
        t.frames(1);
        EXPECT_EQ(find("item"), nullptr);
        queue(InputEvent::Kind::PointerMove, {670, 470});
        // A dragged item is let go over the bin, where a drag still in progress would run
        // DropAndDestroy and log it; the plain press is let go where it began.
        queue(InputEvent::Kind::PointerUp, row.drag ? engine::Vec2{670, 470} : at);
        t.frames(1);
        // The streamed message is evaluated only when the check fails, and then the vector has a
        // front element.
        EXPECT_TRUE(trace.events.empty()) << trace.events.front();
        // Set the screen up again for the next row.
        t.open("first");
        trace.events.clear();
    }
}

TEST_F(LifetimeTest, RemovalRefusesTheRootAndToleratesRepeats) {
    screen().destroy(&screen().root());
    screen().destroy(nullptr);
    Node* item = find("item");
    screen().destroy(find("badge"));
    screen().destroy(item);
    screen().destroy(item);  // twice, and with a marked descendant
    // The badge was marked first and on its own, yet it goes as part of the item's subtree, so the
    // count is 1 and not 2.
    EXPECT_EQ(screen().removeDestroyed(), 1);
    EXPECT_EQ(find("item"), nullptr);
    EXPECT_NE(find("bin"), nullptr);
    EXPECT_EQ(screen().removeDestroyed(), 0);
}

}  // namespace
