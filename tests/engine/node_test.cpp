/*
 * Checks node trees built by hand, with no engine running: lookup, canvas rectangles, moving
 * between parents, row and grid layouts, and cloning. Parents own their children, and addChild
 * hands back a plain pointer that the tests use while the root lives. Layouts act only when
 * applyLayouts is called, so the tests call it after a change to the children and before reading
 * their rectangles.
 */
#include <gtest/gtest.h>

#include "engine/node.h"

using engine::Node;
using engine::Vec2;

namespace {

// With anchors and pivot at zero, the position is the offset of the box's top-left corner from its
// parent's, and sizeDelta is its plain size. That keeps the expected numbers in the tests easy to
// work out.
std::unique_ptr<Node> box(const std::string& name, Vec2 pos, Vec2 size) {
    auto n = std::make_unique<Node>(name);
    n->anchorMin = n->anchorMax = n->pivot = {0, 0};
    n->position = pos;
    n->sizeDelta = size;
    return n;
}

TEST(NodeTree, FindIsDepthFirstInChildOrderAndPathsUseChildIndexes) {
    Node root("root");
    Node* a = root.addChild(box("a", {0, 0}, {10, 10}));
    Node* deep = a->addChild(box("x", {0, 0}, {1, 1}));
    root.addChild(box("x", {0, 0}, {1, 1}));
    // The other x is a direct child of the root, so a search level by level would have returned
    // that one instead.
    EXPECT_EQ(root.find("x"), deep) << "the first in depth-first child order";
    EXPECT_EQ(engine::findPath(root, "a/#0"), deep);
    std::string error;
    // A path that leads nowhere gives null and, if a string is passed, the reason in it.
    EXPECT_EQ(engine::findPath(root, "a/#5", &error), nullptr);
    EXPECT_NE(error.find("no child #5"), std::string::npos);
    // A path may also begin with the name of the node the search starts from.
    EXPECT_EQ(engine::findPath(root, "root/a"), a);
}

TEST(NodeGeometry, AnchorsPivotsAndScaleGiveCanvasRectangles) {
    Node root("root");
    root.anchorMin = {0, 0};
    root.anchorMax = {1, 1};
    root.sizeDelta = {0, 0};
    auto centred = std::make_unique<Node>("c");
    centred->sizeDelta = {200, 100};
    Node* c = root.addChild(std::move(centred));
    engine::Rect r = c->worldRect();
    // The node keeps its default anchors and sits in the middle: 540 + 200 / 2 = 640 and 350 + 100
    // / 2 = 400, half of a 1280 by 800 canvas.
    EXPECT_FLOAT_EQ(r.x, 540);
    EXPECT_FLOAT_EQ(r.y, 350);
    // Scaling works about the pivot in the middle, so the node becomes 400 wide and its left edge
    // moves from 540 to 440. The child's offset of 10 and width of 20 double as well, giving x 460
    // and width 40.
    c->scale = {2, 2};
    Node* inner = c->addChild(box("in", {10, 10}, {20, 20}));
    r = inner->worldRect();
    EXPECT_FLOAT_EQ(r.w, 40);
    EXPECT_FLOAT_EQ(r.x, 440 + 20);
}

TEST(NodeTree, MovingUnderAnotherParentKeepsTheOnScreenPosition) {
    Node root("root");
    root.anchorMin = {0, 0};
    root.anchorMax = {1, 1};
    root.sizeDelta = {0, 0};
    Node* a = root.addChild(box("a", {100, 100}, {300, 300}));
    Node* b = root.addChild(box("b", {700, 50}, {300, 300}));
    // The half scale makes the move more than a subtraction. The item is at (120, 130) on the
    // canvas, so under b, at (700, 50), its local position has to become (-580 / 0.5, 80 / 0.5) =
    // (-1160, 160).
    b->scale = {0.5f, 0.5f};
    Node* item = a->addChild(box("item", {20, 30}, {50, 50}));
    Vec2 before = item->worldPosition();
    item->setParent(b);
    EXPECT_EQ(item->parent(), b);
    EXPECT_NEAR(item->worldPosition().x, before.x, 1e-3);
    EXPECT_NEAR(item->worldPosition().y, before.y, 1e-3);
    item->setParent(item);  // a cycle is refused
    EXPECT_EQ(item->parent(), b);
}

TEST(NodeLayout, RowPlacesActiveChildrenInChildOrder) {
    Node root("root");
    root.anchorMin = {0, 0};
    root.anchorMax = {1, 1};
    root.sizeDelta = {0, 0};
    Node* row = root.addChild(box("row", {0, 0}, {1000, 100}));
    row->layout = std::make_unique<engine::Layout>();
    row->layout->center = false;
    row->layout->spacing = {10, 10};
    // The layout overrides this position: the test expects x 0, not 500.
    Node* a = row->addChild(box("a", {500, 500}, {100, 100}));
    Node* hidden = row->addChild(box("h", {0, 0}, {100, 100}));
    hidden->setActive(false);
    Node* b = row->addChild(box("b", {0, 0}, {100, 100}));
    engine::applyLayouts(root);
    EXPECT_FLOAT_EQ(a->worldRect().x, 0);
    // 100 for a plus 10 of spacing. The inactive child between them takes no place, or b would be
    // at 220.
    EXPECT_FLOAT_EQ(b->worldRect().x, 110);
    b->setSiblingIndex(0);
    // The new child order shows in the rectangles only once the layouts are applied again.
    engine::applyLayouts(root);
    EXPECT_FLOAT_EQ(b->worldRect().x, 0);
    EXPECT_FLOAT_EQ(a->worldRect().x, 110);
}

TEST(NodeLayout, CentredGridCentresItsShortLastRow) {
    Node root("root");
    root.anchorMin = {0, 0};
    root.anchorMax = {1, 1};
    root.sizeDelta = {0, 0};
    Node* grid = root.addChild(box("grid", {0, 0}, {1000, 400}));
    grid->layout = std::make_unique<engine::Layout>();
    grid->layout->kind = engine::LayoutKind::Grid;
    grid->layout->columns = 3;
    grid->layout->cell = {100, 100};
    grid->layout->spacing = {50, 20};
    std::vector<Node*> cells;
    for (int k = 0; k < 5; ++k) cells.push_back(grid->addChild(box("c" + std::to_string(k), {0, 0}, {10, 10})));
    engine::applyLayouts(root);
    // A full row is 3 * 100 + 2 * 50 = 400 wide. Cells then follow every 150, which puts the third
    // at 300 + 300 = 600.
    EXPECT_FLOAT_EQ(cells[0]->worldRect().x, 300);  // (1000 - 400) / 2
    EXPECT_FLOAT_EQ(cells[2]->worldRect().x, 600);
    // The last row has two cells, 2 * 100 + 50 = 250 wide, and is centred by itself. It starts one
    // cell and one gap down, at 100 + 20 = 120, and its second cell is at 375 + 150 = 525.
    EXPECT_FLOAT_EQ(cells[3]->worldRect().x, 375);  // (1000 - 250) / 2
    EXPECT_FLOAT_EQ(cells[3]->worldRect().y, 120);
    EXPECT_FLOAT_EQ(cells[4]->worldRect().x, 525);
}

struct GridFit {
    const char* what;
    float cellWidth, spacing;
    std::vector<float> rows;  // each child's y
};

class GridWithoutAColumnCount : public ::testing::TestWithParam<GridFit> {};

// A grid without "columns" fits as many cells as its width holds, whatever the cells.
TEST_P(GridWithoutAColumnCount, FitsItsCellsInItsWidth) {
    Node root("root");
    Node* grid = root.addChild(box("grid", {0, 0}, {1000, 400}));
    grid->layout = std::make_unique<engine::Layout>();
    grid->layout->kind = engine::LayoutKind::Grid;
    grid->layout->center = false;
    grid->layout->cell = {GetParam().cellWidth, 50};
    grid->layout->spacing = {GetParam().spacing, 10};
    for (int k = 0; k < 3; ++k) grid->addChild(box("c" + std::to_string(k), {0, 0}, {10, 10}));
    engine::applyLayouts(root);
    std::vector<float> rows;
    // Measured from the grid's own top, because this root isn't stretched over the canvas and the
    // grid's place on it doesn't matter here.
    for (int k = 0; k < 3; ++k) rows.push_back(grid->child(k)->worldRect().y - grid->worldRect().y);
    EXPECT_EQ(rows, GetParam().rows);
}

// Two cells of 400 with a gap of 50 take 850 of the 1000, and a third would need 1300, so it goes
// to the next row at 50 + 10 = 60. For the thin cells, 1000 / 1e-7 is about 1e10, beyond the
// roughly 2.1e9 of a 32-bit int, yet all three must stay in the first row.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridWithoutAColumnCount,
    ::testing::Values(GridFit{"two a row", 400, 50, {0, 0, 60}},
                      GridFit{"cells so thin that more fit than an int counts", 1e-7f, 0, {0, 0, 0}},
                      GridFit{"cells of no width fit once", 0, 0, {0, 60, 120}},
                      GridFit{"cells of less than no width fit once", -50, 0, {0, 60, 120}}),
    [](const auto& info) {
        // GoogleTest wants names of letters, digits and underscores, so "two a row" becomes
        // "two_a_row". The cast is needed because isalnum is undefined for negative char values.
        std::string n = info.param.what;
        for (char& c : n)
            if (!isalnum((unsigned char)c)) c = '_';
        return n;
    });

TEST(NodeClone, CopiesWidgetsChildrenAndBindings) {
    Node n("btn");
    n.button = std::make_unique<engine::Button>();
    n.addChild(std::make_unique<Node>("label"))->setText("Ana");
    n.bind(engine::Event::Tap, nullptr, "chamaUser", 2);
    auto copy = n.clone();
    EXPECT_TRUE(copy->button);
    EXPECT_EQ(copy->child(0)->text(), "Ana");
    // std::get throws if the argument is not held as an int, so this checks its type along with
    // its value.
    EXPECT_EQ(std::get<int>(copy->binding(engine::Event::Tap)->arg), 2);
    // Changing the copy's child must leave the original's alone, which shows that children are
    // cloned and not shared.
    copy->child(0)->setText("Bia");
    EXPECT_EQ(n.child(0)->text(), "Ana");
}

}  // namespace
