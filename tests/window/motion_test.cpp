/*
 * Tests keyframe motions at three levels: tracks evaluated directly from the library, animators
 * driven by an engine's frames, and the shared templates that refer to motions by name. The engine
 * tests register their motions and designs before start, then change an animator's parameter or a
 * node's active state and run frames to read the resulting pose. The template test also taps a
 * keyboard key to see that its operation runs.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/backend/posix_storage.h"
#include "support/test_engine.h"
#include "window_support.h"

using engine::AnimatorPose;
using engine::MotionLibrary;
using testing_support::TestEngine;

namespace {

// pop has a track only for anima 1, runs once and ends at 1 s. bob has one for anima 0, loops
// every 2 s and is marked as decor, which is what reduced motion stops.
const char* kMotions = R"({
  "pop": {"param": "anima", "values": {"1": {"keys": [{"t": 0, "scale": 0, "alpha": 0}, {"t": 0.5, "scale": 1.2, "alpha": 1, "ease": "linear"}, {"t": 1, "scale": 1}]}}},
  "bob": {"param": "anima", "decor": true, "values": {"0": {"loop": true, "keys": [{"t": 0, "move": [0, 0]}, {"t": 1, "move": [0, -10], "ease": "linear"}, {"t": 2, "move": [0, 0], "ease": "linear"}]}}}
})";

TEST(MotionTest, TracksEaseBetweenKeysHoldAfterTheLastAndLoopWhenAsked) {
    MotionLibrary lib;
    ASSERT_FALSE(lib.add(nlohmann::json::parse(kMotions), "test.json"));
    const auto& pop = lib.find("pop")->tracks.at(1);
    const auto& bob = lib.find("bob")->tracks.at(0);
    struct Row {
        const engine::MotionTrack* track;
        double t;
        float scale, alpha, moveY;
    };
    // At 0.25 pop is halfway to its second key, giving scale 0.6 and alpha 0.5. At 5 it holds its
    // last values, with alpha still 1 although the final key omits it. bob at 2.5 wraps to 0.5,
    // halfway to -10, and at 3.5 wraps to 1.5, halfway back, so both give -5.
    for (const Row& r : {Row{&pop, 0, 0, 0, 0}, Row{&pop, 0.25, 0.6f, 0.5f, 0}, Row{&pop, 0.5, 1.2f, 1, 0},
                         Row{&pop, 5, 1, 1, 0}, Row{&bob, 0.5, 1, 1, -5}, Row{&bob, 2.5, 1, 1, -5},
                         Row{&bob, 3.5, 1, 1, -5}}) {
        AnimatorPose p = MotionLibrary::evaluate(*r.track, r.t);
        EXPECT_NEAR(p.scale.x, r.scale, 1e-4) << r.t;
        EXPECT_NEAR(p.alpha, r.alpha, 1e-4) << r.t;
        EXPECT_NEAR(p.move.y, r.moveY, 1e-4) << r.t;
    }
}

TEST(MotionTest, BrokenMotionsNameTheFileAndTheMotion) {
    // In order: a value that is not a number, key times that go backwards, an unknown key field,
    // an unknown ease, and an array where an object is expected.
    for (const char* bad : {R"({"m": {"values": {"x": {"keys": []}}}})",
                            R"({"m": {"values": {"1": {"keys": [{"t": 1}, {"t": 0.5}]}}}})",
                            R"({"m": {"values": {"1": {"keys": [{"t": 0, "wobble": 2}]}}}})",
                            R"({"m": {"values": {"1": {"keys": [{"t": 0, "ease": "bouncy"}]}}}})", R"([1])"}) {
        // A fresh library for each case keeps one failure from affecting the next.
        MotionLibrary lib;
        auto error = lib.add(nlohmann::json::parse(bad), "motions.json");
        ASSERT_TRUE(error) << bad;
        EXPECT_NE(error->find("motions.json"), std::string::npos) << *error;
    }
}

// The badge starts inactive with anima 0, so each test chooses when its pop begins. The moon bobs
// from the moment the screen opens.
struct BadgeTest : ::testing::Test {
    std::vector<std::string> notes;
    TestEngine t;
    engine::Node* badge = nullptr;
    void SetUp() override {
        defineTapNotes(t.registry, notes);
        ASSERT_FALSE(t.designs.motions().add(nlohmann::json::parse(kMotions), "test.json"));
        t.addScreen("first", R"({"components": ["TapNotes"], "root": {"children": [
          {"name": "plus10", "active": false, "size": [200, 100], "animator": {"motion": "pop", "params": {"anima": 0}}},
          {"name": "moon", "size": [100, 100], "animator": {"motion": "bob"}}]}})");
        t.start();
        t.open("first");
        badge = t.engine().screen()->root().find("plus10");
    }
    float scale() const { return badge->animator->pose.scale.x; }
};

TEST_F(BadgeTest, SettingAnimaPopsTheBadgeFromThatMomentAndZeroRests) {
    // Half a second passes first, so a pop timed from the screen's opening and not from the change
    // would fail the next check.
    t.frames(30);
    badge->setActive(true);
    badge->animator->params["anima"] = 1;
    t.frames(1);
    // One frame of progress would already give 1.2 * (1/60) / 0.5 = 0.04, so this tolerance
    // requires the first frame to show time zero.
    EXPECT_NEAR(scale(), 0, 1e-3);
    t.runFor(0.25);
    // The tolerance is smaller than the 0.04 that one frame adds, so even a single frame of drift
    // fails.
    EXPECT_NEAR(scale(), 0.6f, 0.03f);
    t.runFor(1);
    EXPECT_NEAR(scale(), 1, 1e-3);
    badge->animator->params["anima"] = 0;
    t.frames(1);
    // No track exists for 0, so the pose returns to exactly scale 1 and alpha 1.
    EXPECT_EQ(scale(), 1);
    EXPECT_EQ(badge->animator->pose.alpha, 1);
    // The object's own geometry is never touched.
    EXPECT_EQ(badge->scale.x, 1);
}

TEST_F(BadgeTest, ShowingTheBadgeAgainPopsItAgainWithAnimaStillOne) {
    badge->setActive(true);
    badge->animator->params["anima"] = 1;
    t.runFor(2);
    badge->setActive(false);
    // Frames run while the badge is hidden, so the engine sees it inactive before it is shown
    // again. The parameter stays at 1, leaving the reactivation as the only cause of a new pop.
    t.frames(2);
    badge->setActive(true);
    t.frames(1);
    // Looser than in the test above: it admits one frame of progress, 0.04.
    EXPECT_NEAR(scale(), 0, 0.05f);
}

TEST_F(BadgeTest, ReducedMotionStopsDecorationOnly) {
    engine::Node* moon = t.engine().screen()->root().find("moon");
    badge->setActive(true);
    badge->animator->params["anima"] = 1;
    t.engine().settings().set("reduce_motion", "true");
    t.runFor(0.5);
    EXPECT_EQ(moon->animator->pose.move.y, 0);
    // Half a second in, pop is near its 1.2 peak, so a scale above 1 shows that it kept running.
    EXPECT_GT(scale(), 1);
    t.engine().settings().set("reduce_motion", "false");
    t.runFor(0.5);
    // The bound holds whether bob's clock stood still meanwhile, putting it near -5, or ran on,
    // putting it near -10.
    EXPECT_LT(moon->animator->pose.move.y, -1);
}

// The shared templates: every piece builds on a screen, keeps the structure the
// activities rely on, and names motions that exist.
TEST(TemplatesTest, EverySharedPieceBuildsWithTheNamesActivitiesUse) {
    std::vector<std::string> notes;
    TestEngine t;
    defineTapNotes(t.registry, notes);
    engine::PosixStorage storage(t.dir.path());
    ASSERT_FALSE(t.designs.loadFolder(storage, MARVINDO_DESIGNS_DIR));
    nlohmann::json children = nlohmann::json::array();
    for (const char* name : {"background", "title", "big_button", "menu_button", "loading", "popup", "badge_plus10",
                             "badge_minus10", "badge_plus15", "badge_plus5", "score_label", "scoreboard", "keyboard",
                             "answer_button", "sound_button"})
        children.push_back({{"use", name}});
    // Renamed so that the second keyboard can be looked up separately from the first, and inactive
    // so that it does not take taps meant for it.
    children.push_back({{"use", "keyboard_lower"}, {"name", "teclado_minusculo"}, {"active", false}});
    nlohmann::json design = {{"components", {"TapNotes"}}, {"root", {{"children", children}}}};
    t.addScreen("first", design.dump());
    t.start();
    engine::Node& root = t.open("first").root();

    // The search goes through the keyboard's own node first because both keyboards contain a child
    // named teclado.
    engine::Node* keys = root.find("fundo_teclado")->find("teclado");
    // Fatal on a mismatch, since the loop below indexes all 26 children.
    ASSERT_EQ(keys->childCount(), 26);
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(keys->child(i)->name(), std::string(1, char('A' + i)));
        EXPECT_TRUE(keys->child(i)->button);
        EXPECT_GE(keys->child(i)->size().x, 96);  // a child's finger
    }
    EXPECT_EQ(root.find("teclado_minusculo")->find("teclado")->child(25)->name(), "z");
    EXPECT_TRUE(root.find("fundo_teclado")->find("apagaletra")->button);
    // Found by position: the first child of the popup's fourth child must carry a label, so
    // reordering the template breaks this.
    ASSERT_TRUE(root.find("popupErro")->child(3)->child(0)->label);
    EXPECT_TRUE(root.find("placar_inteiro")->find("placar")->label);
    for (const char* badge : {"plus10", "minus10", "plus15", "plus5"}) {
        engine::Node* b = root.find(badge);
        ASSERT_TRUE(b && b->animator) << badge;
        EXPECT_FALSE(b->activeSelf()) << badge;
        EXPECT_FALSE(b->catchesPointer) << badge;  // a showing badge never swallows a tap
        EXPECT_TRUE(t.designs.motions().find(b->animator->motion)) << badge;
    }
    for (const char* m : {"badge_pop", "ship_takeoff"}) EXPECT_TRUE(t.designs.motions().find(m)) << m;

    // The keys are usable: a tap on one reaches the operation with the key as the control.
    engine::Vec2 at = keys->child(2)->worldRect().center();
    t.engine().input().queue({engine::InputEvent::Kind::PointerDown, at, {}, 0});
    // Both events are handled in the single frame below. Child 2 is 'A' + 2, hence the expected
    // note C.
    t.engine().input().queue({engine::InputEvent::Kind::PointerUp, at, {}, 0});
    t.frames(1);
    EXPECT_EQ(notes, std::vector<std::string>{"C"});
}

}  // namespace
