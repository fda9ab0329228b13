/*
 * Checks that drawing, pointer hits and collider overlap agree on where a turned node is, and that
 * contact callbacks come at the right physics steps. The first two tests build small node trees by
 * hand and call the engine's functions directly, with no engine running. The last one runs a
 * TestEngine: one component turns a wheel and counts the step, another notes who touched the
 * needle under that count, and both write to one shared record. Turns are in degrees, and as y
 * grows downward a positive one is clockwise.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics.h"
#include "render/draw_list.h"
#include "support/test_engine.h"

using engine::Node;
using engine::Vec2;
using testing_support::TestEngine;

namespace {

// Both anchors sit on one corner of the parent, so position is measured from that corner and
// sizeDelta is the whole size. The position is where the pivot goes, so it is the box's middle
// only while the pivot is (0.5, 0.5).
std::unique_ptr<Node> box(const std::string& name, Vec2 centre, Vec2 size, float rotation = 0) {
    auto n = std::make_unique<Node>(name);
    n->anchorMin = n->anchorMax = {0, 0};
    n->position = centre;
    n->sizeDelta = size;
    n->rotation = rotation;
    return n;
}

struct Canvas {
    Node root{"root"};
    Canvas() {
        root.anchorMin = {0, 0};
        root.anchorMax = {1, 1};
        root.sizeDelta = {0, 0};
    }
};

TEST(WorldTransform, TheDrawnPlaceTheHitAndTheColliderAreTheSame) {
    Canvas c;
    Node* arm = c.root.addChild(box("arm", {400, 400}, {300, 40}, 90));
    arm->pivot = {0, 0.5f};  // turns about its left end
    arm->anchorMin = arm->anchorMax = {0, 0};
    // Counted from the unturned arm's top left corner at (400, 380), this puts the tip's centre at
    // (650, 400). The arm's quarter turn about (400, 400) carries the offset (250, 0) to (0, 250),
    // which gives (400, 650).
    Node* tip = arm->addChild(box("tip", {250, 20}, {20, 20}, 45));
    tip->pivot = {0.5f, 0.5f};
    tip->shape = std::make_unique<engine::Shape>();
    tip->catchesPointer = true;
    // The arm points down from (400, 400); the tip's centre lies 250 px along it.
    Vec2 at = tip->worldTransform().apply(tip->worldRect().center());
    EXPECT_NEAR(at.x, 400, 1e-3);
    EXPECT_NEAR(at.y, 650, 1e-3);
    engine::DrawList list;
    engine::buildDrawList(c.root, nullptr, 0, list);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_NEAR(list.items[0].rect.center().x, at.x, 1e-3);
    EXPECT_NEAR(list.items[0].rect.center().y, at.y, 1e-3);
    // The parent's turn adds to the node's own: 90 + 45.
    EXPECT_NEAR(list.items[0].rotate, 135, 1e-3);
    EXPECT_EQ(engine::Input::hit(c.root, at), tip);
    EXPECT_EQ(engine::Input::hit(c.root, tip->worldRect().center()), nullptr) << "not where it would be unturned";
    auto probe = std::make_unique<Node>("probe");
    probe->anchorMin = probe->anchorMax = probe->pivot = {0, 0};
    probe->position = at - Vec2{2, 2};
    probe->sizeDelta = {4, 4};
    Node* p = c.root.addChild(std::move(probe));
    p->collider = std::make_unique<engine::Collider>();
    tip->collider = std::make_unique<engine::Collider>();
    EXPECT_TRUE(engine::collidersOverlap(*tip, *p));
}

TEST(TriggerAreas, OverlapFollowsTurnsAndShapes) {
    using Shape = engine::Collider::Shape;
    struct Case {
        const char* name;
        Vec2 aCentre, aSize;
        float aTurn;
        Shape aShape;
        Vec2 bCentre, bSize;
        float bTurn;
        Shape bShape;
        bool overlap;
    };
    // A shared edge is no overlap. The square turned by 45 degrees has a half diagonal of 70.7, so
    // its corner reaches x = 170 - 70.7 = 99.3, just inside the other's edge at 100. The circle at
    // (108, 108) is 11.3 away from the corner at (100, 100), more than its radius of 10, although
    // the bounding boxes overlap.
    const Case cases[] = {
        {"squares apart", {50, 50}, {100, 100}, 0, Shape::Rect, {170, 50}, {100, 100}, 0, Shape::Rect, false},
        {"a turned corner reaches in", {50, 50}, {100, 100}, 0, Shape::Rect, {170, 50}, {100, 100}, 45, Shape::Rect, true},
        {"edges touching", {50, 50}, {100, 100}, 0, Shape::Rect, {150, 50}, {100, 100}, 0, Shape::Rect, false},
        {"circle beside a bar", {500, 400}, {200, 20}, 0, Shape::Rect, {500, 480}, {20, 20}, 0, Shape::Circle, false},
        {"circle on an upright bar", {500, 400}, {200, 20}, 90, Shape::Rect, {500, 480}, {20, 20}, 0, Shape::Circle, true},
        {"circle near a square's corner", {50, 50}, {100, 100}, 0, Shape::Rect, {108, 108}, {20, 20}, 0, Shape::Circle, false},
        {"circles touching", {100, 100}, {20, 20}, 0, Shape::Circle, {120, 100}, {20, 20}, 0, Shape::Circle, false},
        {"circles overlapping", {100, 100}, {20, 20}, 0, Shape::Circle, {119, 100}, {20, 20}, 30, Shape::Circle, true},
    };
    for (const Case& k : cases) {
        Canvas c;
        Node* a = c.root.addChild(box("a", k.aCentre, k.aSize, k.aTurn));
        Node* b = c.root.addChild(box("b", k.bCentre, k.bSize, k.bTurn));
        for (Node* n : {a, b}) n->pivot = {0.5f, 0.5f};
        // With 0 here a circle takes half its size as radius: 20 px gives 10, which the circle
        // pairs 20 and 19 px apart pin down.
        a->collider = std::make_unique<engine::Collider>(engine::Collider{k.aShape, 0, true});
        b->collider = std::make_unique<engine::Collider>(engine::Collider{k.bShape, 0, true});
        EXPECT_EQ(engine::collidersOverlap(*a, *b), k.overlap) << k.name;
        EXPECT_EQ(engine::collidersOverlap(*b, *a), k.overlap) << k.name;
    }
}

// A wheel that turns 5 degrees counter-clockwise every physics step, with two small
// round segments on its rim, under a fixed round needle at the top.
struct Roulette {
    int steps = 0;  // physics steps the wheel has taken
    std::vector<std::pair<int, std::string>> contacts;
};

struct Wheel : engine::Component {
    Roulette* r = nullptr;
    void fixedUpdate(float) override {
        node()->rotation -= 5;
        ++r->steps;
    }
};

struct Needle : engine::Component {
    Roulette* r = nullptr;
    void onTrigger(Node& self, Node& other) override {
        EXPECT_EQ(&self, node());
        r->contacts.emplace_back(r->steps, other.name());
    }
};

TEST(TriggerContacts, ATurningWheelTouchesTheNeedleAtTheStepsItShould) {
    // Declared before the engine so that it is destroyed after it; the components hold plain
    // pointers to it.
    Roulette roulette;
    TestEngine t;
    t.registry.define<Wheel>("Wheel", [&] {
        auto w = std::make_unique<Wheel>();
        w->r = &roulette;
        return w;
    });
    t.registry.define<Needle>("Needle", [&] {
        auto n = std::make_unique<Needle>();
        n->r = &roulette;
        return n;
    });
    t.addScreen("first", R"({"root": {"children": [
      {"name": "wheel", "size": [400, 400], "components": ["Wheel"], "children": [
        {"name": "east", "pos": [200, 0], "size": [20, 20], "collider": {"shape": "circle"}},
        {"name": "south", "pos": [0, 200], "size": [20, 20], "collider": {"shape": "circle", "radius": 10}}]},
      {"name": "needle", "pos": [0, -200], "size": [20, 20], "collider": {"shape": "circle"}, "components": ["Needle"]}
    ]}})");
    t.start();
    t.open("first");
    // Segment and needle (radius 10 each, 200 from the centre) overlap while their
    // angles differ by less than 2 asin(0.05) = 5.73 degrees: the east segment (0 deg)
    // reaches the needle (-90 deg) after 17, 18, 19 steps and again 72 steps later;
    // the south one (90 deg) after 35, 36, 37.
    const std::vector<std::pair<int, std::string>> expected = {
        {17, "east"}, {18, "east"}, {19, "east"}, {35, "south"}, {36, "south"},
        {37, "south"}, {89, "east"}, {90, "east"}, {91, "east"}};
    // The guard ends the loop should the steps stop coming. 100 steps are 500 degrees: enough for
    // the east segment's second pass, but short of the south one's, which would begin at step 107.
    for (int guard = 0; roulette.steps < 100 && guard < 1000; ++guard) {
        t.frames(1, engine::Engine::kFixedStep);
        // Within each step the wheel turns first, then the contacts of that step come.
        std::vector<std::pair<int, std::string>> due;
        // Comparing with the part of the list due so far makes a contact that is early, late or
        // doubled fail at its own step.
        for (auto& e : expected)
            if (e.first <= roulette.steps) due.push_back(e);
        ASSERT_EQ(roulette.contacts, due) << "after step " << roulette.steps;
    }
    EXPECT_EQ(roulette.steps, 100);
}

}  // namespace
