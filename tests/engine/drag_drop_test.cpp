/*
 * Drives drag and drop the way a player would: pointer events are queued at canvas positions,
 * frames are run, and the tests then look at which cell holds which item. One JSON design supplies
 * the cells, and each test starts from it freshly opened. The helpers find nodes by path on the
 * current screen, so a path such as "a/x" is valid only while x is in cell a. Rules and callbacks
 * are set straight on the nodes after opening, and what the probe component records ends up in a
 * shared trace.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "probe.h"
#include "render/draw_list.h"
#include "support/test_engine.h"

using engine::InputEvent;
using engine::Node;
using engine::Vec2;
using testing_support::TestEngine;

namespace {

// A row of cells (a source, three swap cells, a fruit box) with items in them, an item
// lying loose, and a row laid out by a layout whose first child is draggable.
const char* kDesign = R"({"components": ["Probe"], "root": {"children": [
  {"name": "src", "anchor": "top-left", "pos": [0, 0], "size": [150, 150], "drop_cell": {"kind": "drag"},
   "children": [{"name": "apple", "size": [100, 100], "drag": {"kind": "fruit"}, "shape": true, "components": ["Probe"]}]},
  {"name": "a", "anchor": "top-left", "pos": [200, 0], "size": [150, 150], "drop_cell": true,
   "children": [{"name": "x", "size": [100, 100], "drag": {"kind": "fruit"}}]},
  {"name": "b", "anchor": "top-left", "pos": [400, 0], "size": [150, 150], "drop_cell": {"kind": "swap"},
   "children": [{"name": "y", "size": [100, 100], "drag": {"kind": "veg"}}]},
  {"name": "c", "anchor": "top-left", "pos": [600, 0], "size": [150, 150], "drop_cell": true},
  {"name": "box", "anchor": "top-left", "pos": [800, 0], "size": [150, 150], "drop_cell": {"kind": "drop", "accepts": "fruit"}},
  {"name": "loose", "anchor": "top-left", "pos": [0, 300], "size": [80, 80], "drag": true},
  {"name": "row", "anchor": "top-left", "pos": [0, 500], "size": [600, 120], "layout": {"type": "row", "spacing": 10, "center": false},
   "children": [
     {"name": "r0", "size": [100, 100], "drag": true, "shape": true, "on": {"endDrag": "EndDrag"}},
     {"name": "r1", "size": [100, 100], "shape": true},
     {"name": "r2", "size": [100, 100], "shape": true}]}
]}})";

// The trace is declared before the engine, so it is destroyed after the engine whose registry was
// given a reference to it.
struct DragDropTest : ::testing::Test {
    Trace trace;
    TestEngine t;
    void SetUp() override {
        defineProbe(t.registry, trace);
        t.addScreen("first", kDesign);
        t.start();
        t.open("first");
        // Drops what opening the screen recorded, so a test can compare the whole list or count
        // only the events its own drags cause.
        trace.events.clear();
    }
    // Looks the screen up on each call because opening a design again builds new nodes; a Node
    // pointer found before t.open must not be used after it.
    Node& root() { return t.engine().screen()->root(); }
    Node* find(const std::string& path) { return engine::findPath(root(), path); }
    void queue(InputEvent::Kind k, Vec2 at) { t.engine().input().queue({k, at, {}, 0}); }
    // Presses on `from`, moves in steps to `to` (one frame each) and keeps holding.
    void hold(Node* from, Vec2 to) {
        // The centre is read before the press, since the item moves with the pointer and its
        // rectangle would no longer give the starting point.
        Vec2 a = from->worldRect().center();
        queue(InputEvent::Kind::PointerDown, a);
        t.frames(1);
        // The moves go to 1/4, 2/4, 3/4 and 4/4 of the way, so the last lands on the target
        // itself. The cast to float matters: in whole numbers i / 4 would be 0 until the last
        // step.
        for (int i = 1; i <= 4; ++i) {
            queue(InputEvent::Kind::PointerMove, a + (to - a) * (float(i) / 4));
            t.frames(1);
        }
    }
    // Releases at the point the last move reached and runs one more frame, so the drop has been
    // handled when this returns.
    void drag(Node* from, Vec2 to) {
        hold(from, to);
        queue(InputEvent::Kind::PointerUp, to);
        t.frames(1);
    }
    void drag(Node* from, Node* onto) { drag(from, onto->worldRect().center()); }
    // The name of the item a cell holds ("" for none), and how many it holds.
    std::string held(const std::string& cell) {
        // The cell must exist on the current screen. Only direct children with a drag part count,
        // and two items would read "x,y", so comparing with a single name also shows that nothing
        // else is in the cell.
        Node* c = find(cell);
        std::string names;
        for (int i = 0; i < c->childCount(); ++i)
            if (c->child(i)->drag) names += (names.empty() ? "" : ",") + c->child(i)->name();
        return names;
    }
    // Walks the whole tree, so an item left outside the cells is counted too; each comparison adds
    // 0 or 1.
    int count(const std::string& name) {
        int n = 0;
        root().forEach([&](Node& x) { n += x.name() == name; });
        return n;
    }
};

TEST_F(DragDropTest, ADraggedItemFollowsThePointerOverEverythingAndKeepsItsPlaceInTheRow) {
    Node* r0 = find("r0");
    // Copied as numbers, because the rectangle changes as soon as the item is dragged.
    Vec2 start{r0->worldRect().x, r0->worldRect().y};
    hold(r0, r0->worldRect().center() + Vec2{300, 100});
    // The layout placed the row again after the move: the item still follows the finger.
    EXPECT_FLOAT_EQ(r0->worldRect().x, start.x + 300);
    EXPECT_FLOAT_EQ(r0->worldRect().y, start.y + 100);
    EXPECT_EQ(r0->parent(), find("row"));
    EXPECT_EQ(r0->siblingIndex(), 0) << "child order stays as the code reads it";
    engine::DrawList list;
    engine::buildDrawList(root(), &t.engine().input(), 0, list);
    // Stops the test here if nothing is drawn, as back() on an empty list is undefined.
    ASSERT_FALSE(list.items.empty());
    EXPECT_FLOAT_EQ(list.items.back().rect.x, start.x + 300) << "drawn last, over r1 and r2";
    // Nothing takes it: it goes home and the layout has it where it was.
    queue(InputEvent::Kind::PointerUp, r0->worldRect().center());
    t.frames(1);
    // Comparing the whole list shows that the drag ended once and that nothing else was recorded.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"end"}));
    EXPECT_FLOAT_EQ(r0->worldRect().x, start.x);
    EXPECT_FLOAT_EQ(r0->worldRect().y, start.y);
}

TEST_F(DragDropTest, ItemsOutsideCellsAndRefusedItemsGoBackHome) {
    Node* loose = find("loose");
    const engine::Rect before = loose->worldRect();
    // The point is clear of the cells, which end at x 950 and y 150, and of the row, which ends at
    // x 600.
    drag(loose, Vec2{1100, 600});  // onto nothing
    EXPECT_FLOAT_EQ(loose->worldRect().x, before.x);
    EXPECT_FLOAT_EQ(loose->worldRect().y, before.y);
    drag(find("y"), find("box"));  // a vegetable: the fruit box refuses it
    EXPECT_EQ(held("b"), "y");
    EXPECT_EQ(held("box"), "");
}

TEST_F(DragDropTest, CellKindsTradeItemsByTheirRules) {
    // The item is a path looked up when the step begins, so a later step names it by its new cell:
    // "a/x" becomes "box/x" once the box has taken it. Cells missing from `after` are not checked.
    struct Step {
        const char* item;
        const char* onto;
        std::map<std::string, std::string> after;  // cell -> items it holds
    };
    // Steps of one case run on the same screen, each starting from what the one before left
    // behind.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"swap cells swap their items", {{"a/x", "b", {{"a", "y"}, {"b", "x"}}}}},
        {"an empty swap cell takes an item", {{"a/x", "c", {{"a", ""}, {"c", "x"}}}}},
        {"an item dropped on its own cell stays", {{"a/x", "a", {{"a", "x"}}}}},
        {"a loose item swaps with a held one", {{"loose", "a", {{"a", "loose"}}}}},
        {"a source gives copies without end",
         {{"src/apple", "c", {{"src", "apple"}, {"c", "apple"}}}, {"src/apple", "b", {{"src", "apple"}, {"b", "apple"}}}}},
        {"a source takes nothing back", {{"a/x", "src", {{"src", "apple"}, {"a", "x"}}}}},
        {"a drop-only cell takes what it accepts and keeps it",
         {{"a/x", "box", {{"a", ""}, {"box", "x"}}}, {"box/x", "c", {{"box", "x"}, {"c", ""}}}}},
        {"a drop-only cell replaces its item", {{"a/x", "box", {{"box", "x"}}}, {"src/apple", "box", {{"box", "apple"}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening again puts the items back where the design has them, so cases don't depend on
        // their order.
        t.open("first");
        for (const Step& s : c.steps) {
            Node* item = find(s.item);
            // Ends the whole test, later cases included, because drag would use the null pointer.
            ASSERT_NE(item, nullptr) << s.item;
            drag(item, find(s.onto));
            for (auto& [cell, items] : s.after) EXPECT_EQ(held(cell), items) << cell << " after " << s.item << " on " << s.onto;
        }
    }
    // A copy that nobody takes goes away; the source's own item stays.
    t.open("first");
    Node* apple = find("src/apple");
    drag(apple, Vec2{1100, 600});
    EXPECT_EQ(count("apple"), 1);
    // Comparing pointers, not names, shows that the node left in the source is the original and
    // not the copy.
    EXPECT_EQ(find("src/apple"), apple);
    // A replaced item is removed, not left lying about.
    drag(find("a/x"), find("box"));
    drag(find("src/apple"), find("box"));
    // Counted over the whole tree, so x has not merely moved to another parent.
    EXPECT_EQ(count("x"), 0);
}

TEST_F(DragDropTest, AComponentsRuleDecidesAndBothCellsOfASwapMustAgree) {
    std::vector<std::string> placed;
    auto onlyVeg = [](Node&, Node& item) { return item.drag->kind == "veg"; };
    Node* box = find("box");
    box->cell->rule = onlyVeg;  // overrides "accepts": fruit
    // One callback is copied into both cells, and both copies append to the same vector.
    find("a")->cell->placed = find("b")->cell->placed = [&](Node& cell, Node& item) {
        placed.push_back(cell.name() + ":" + item.name());
    };
    drag(find("a/x"), box);
    EXPECT_EQ(held("a"), "x") << "the rule refused the fruit";
    drag(find("b/y"), box);
    EXPECT_EQ(held("box"), "y");

    t.open("first");
    // The new screen's cells have none of the rules and callbacks set above, so the callbacks are
    // set again below.
    placed.clear();
    find("a")->cell->placed = find("b")->cell->placed = [&](Node& cell, Node& item) {
        placed.push_back(cell.name() + ":" + item.name());
    };
    find("b")->cell->rule = onlyVeg;  // b would have to take the fruit x back in a swap
    drag(find("b/y"), find("a"));
    EXPECT_EQ(held("a"), "x");
    EXPECT_EQ(held("b"), "y");
    // A refused swap calls neither callback, not even for cell a, which could have taken y.
    EXPECT_TRUE(placed.empty());
    // Without the rule the same drag goes through, so the rule alone had stopped it.
    find("b")->cell->rule = nullptr;
    drag(find("b/y"), find("a"));
    EXPECT_EQ(held("a"), "y");
    EXPECT_EQ(held("b"), "x");
    // The cell dropped on reports first, then the one that gets the other item in return.
    EXPECT_EQ(placed, (std::vector<std::string>{"a:y", "b:x"}));
    // A rule that throws refuses, and the failure is logged.
    find("c")->cell->rule = [](Node&, Node&) -> bool { throw std::runtime_error("broken rule"); };
    // Cell a holds y since the swap above, and c is an empty swap cell that would otherwise take
    // it.
    drag(find("a/y"), find("c"));
    EXPECT_EQ(held("a"), "y");
}

TEST_F(DragDropTest, ACopyFromASourceHasItsOwnCopiesOfTheItemsComponents) {
    Node* original = find("src/apple");
    ASSERT_EQ(original->components.size(), 1u);
    drag(original, find("c"));
    Node* copy = find("c/apple");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->components.size(), 1u);
    // A shared component would still point at the original's node, so both the pointer and its
    // owner are checked.
    EXPECT_NE(copy->components[0], original->components[0]);
    EXPECT_EQ(copy->components[0]->node(), copy);
    EXPECT_EQ(std::count(trace.events.begin(), trace.events.end(), "opened"), 1) << "the copy's component was opened";
}

TEST_F(DragDropTest, ADesignWithABadDragKeyDoesNotOpen) {
    // The three designs fail on an unknown cell kind, an unknown key inside "drag" and a negative
    // radius.
    for (const char* bad : {R"({"root": {"children": [{"name": "n", "drop_cell": {"kind": "bin"}}]}})",
                            R"({"root": {"children": [{"name": "n", "drag": {"colour": 1}}]}})",
                            R"({"root": {"children": [{"name": "n", "collider": {"radius": -4}}]}})"}) {
        t.addScreen("third", bad);
        t.engine().open("third");
        // Carries out the requested open at once, without running a frame; the failed design must
        // leave the current screen in place.
        t.engine().applyPendingOpen();
        EXPECT_EQ(t.engine().screen()->name(), "first") << bad;
    }
}

}  // namespace
