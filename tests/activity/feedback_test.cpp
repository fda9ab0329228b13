// The right/wrong feedback and the loading cover, on a small scored screen built only
// for these tests.
#include <gtest/gtest.h>

#include "activity/feedback.h"
#include "activity/loading.h"
#include "activity/scored_activity.h"
#include "engine/engine.h"
#include "record/record_components.h"
#include "support/test_engine.h"

using testing_support::TestEngine;

namespace {

// Exposes the feedback and loading calls as operations the tests can run by name, and records each
// badge reset so that its order and arguments can be checked.
class scored : public activity::ScoredActivity {
public:
    scored(record::DataModel& learner, const activity::ActivityInfo& info)
        : ScoredActivity(learner, info, {.first = 0, .last = 1}) {}
    void Right() { answerFeedback(true, certo); }
    // No sound is given for a wrong answer, so the tests expect no play after it.
    void Wrong() { answerFeedback(false, nullptr); }
    void OpenMissing() { activity::openBehindLoading(*this, loading, "third"); }
    engine::SoundSource* certo = nullptr;
    std::vector<std::pair<bool, int32_t>> resets;

protected:
    void afterBadgeReset(bool right, int32_t phase) override { resets.push_back({right, phase}); }
};

// Only "plus10" comes with an animator. "minus10" has none on purpose, to show that feedback adds
// one when a badge lacks it.
const char* kDesign = R"({
  "components": ["scored", "FunctionsClass"],
  "root": {"children": [
    {"name": "placar", "label": "0"},
    {"name": "plus10", "active": false, "animator": {"params": {"anima": 0}}},
    {"name": "minus10", "active": false},
    {"name": "loading", "active": false},
    {"name": "certo", "sound": {"effect": "right"}}
  ]}
})";

// `learner` is declared before the engine `t` and so is destroyed after it, which matters because
// the components are registered with a reference to it.
struct FeedbackTest : ::testing::Test {
    record::DataModel learner;
    TestEngine t;
    void SetUp() override {
        record::registerRecordComponents(t.registry, learner);
        const activity::ActivityInfo info{.screen = "first", .component = "scored", .slot = 'C', .menu = "second"};
        auto def = activity::defineComponent<scored>(t.registry, learner, info);
        scored::defineShared(def);
        def.sound("certo", &scored::certo)
            .op("Right", &scored::Right)
            .op("Wrong", &scored::Wrong)
            .op("OpenMissing", &scored::OpenMissing);
        // "second" is the menu named in `info`, and "third" is left out so that opening it fails.
        t.addScreen("first", kDesign);
        t.addScreen("second", R"({"root": {}})");
        t.start();
        t.open("first");
    }
    scored& screen() { return *t.engine().screen()->get<scored>("scored"); }
    engine::Node& node(const std::string& name) { return *t.engine().screen()->root().find(name); }
    // Goes through the screen by operation name, so the bindings made in SetUp are tested along
    // with the methods.
    void run(const std::string& op) { t.engine().screen()->run(screen(), op, {}); }
};

TEST_F(FeedbackTest, BadgeShowsForOneSecondWithAnimaThenResets) {
    struct Case {
        const char* op;
        const char* badge;
        const char* label;
        std::vector<std::string> sounds;
    };
    // Both cases run on the same screen, so their order matters: the right answer takes the label
    // from 0 to 10 and the wrong one brings it back to 0.
    for (const Case& c : {Case{"Right", "plus10", "10", {"certo"}}, Case{"Wrong", "minus10", "0", {}}}) {
        SCOPED_TRACE(c.op);
        run(c.op);
        EXPECT_TRUE(node(c.badge).activeSelf());
        ASSERT_NE(node(c.badge).animator, nullptr) << "a badge without an animator gets one";
        EXPECT_EQ(screen().animplus, node(c.badge).animator.get());
        EXPECT_EQ(node(c.badge).animator->get("anima"), 1);
        EXPECT_EQ(node("placar").text(), c.label);
        EXPECT_EQ(t.engine().sound().takePlays(), c.sounds);
        // 98 frames of 0.01 make 0.98 seconds, and the next three reach 1.01. Stopping a little on
        // each side of the second keeps the check clear of rounding in the summed steps.
        t.frames(98, 0.01);
        EXPECT_TRUE(node(c.badge).activeSelf()) << "still showing just before the second is up";
        t.frames(3, 0.01);
        EXPECT_FALSE(node(c.badge).activeSelf());
        EXPECT_EQ(node(c.badge).animator->get("anima"), 0);
    }
    EXPECT_EQ(screen().resets, (std::vector<std::pair<bool, int32_t>>{{true, 0}, {false, 0}}));
}

// Starting from 0, three wrong answers give -10, -20 and -30, and a right one then gives -20. No
// frames run between them, so the score changes without waiting for a badge reset.
TEST_F(FeedbackTest, ScoreGoesBelowZeroWithoutAFloor) {
    for (const char* expected : {"-10", "-20", "-30"}) {
        run("Wrong");
        EXPECT_EQ(node("placar").text(), expected);
    }
    run("Right");
    EXPECT_EQ(screen().score, -20);
    EXPECT_EQ(node("placar").text(), "-20");
}

TEST_F(FeedbackTest, AnEarlierResetHidesALaterBadgeAndRestsTheLastController) {
    run("Wrong");
    t.runFor(0.5, 0.01);
    run("Right");
    // The wrong answer's reset is due at 1.0 seconds and the right answer's at 1.5. The clock is
    // now at 1.02, so only the first has run: it hid both badges but reset the animator in
    // `animplus`, which by then was that of "plus10".
    t.runFor(0.52, 0.01);
    EXPECT_FALSE(node("plus10").activeSelf());
    EXPECT_FALSE(node("minus10").activeSelf());
    EXPECT_EQ(node("plus10").animator->get("anima"), 0);
    EXPECT_EQ(node("minus10").animator->get("anima"), 1) << "only the controller shown last is reset";
    EXPECT_EQ(screen().resets.size(), 1u);
}

TEST(Feedback, MissingBadgesAndLabelChangeOnlyTheScore) {
    TestEngine t;
    t.start();
    int32_t score = 0;
    engine::Animator* animplus = nullptr;
    // The return value is the change, not the total: the calls return 10, -10 and -10 while the
    // score goes 10, 0, -10.
    EXPECT_EQ(activity::giveFeedback(t.engine(), {}, true, score, animplus), 10);
    EXPECT_EQ(activity::giveFeedback(t.engine(), {}, false, score, animplus), -10);
    EXPECT_EQ(activity::giveFeedback(t.engine(), {}, false, score, animplus), -10);
    EXPECT_EQ(score, -10);
    EXPECT_EQ(animplus, nullptr);
    // With no animator and no badges to hide, the reset must still run without failing.
    activity::resetBadges(t.engine(), animplus, {});
}

TEST_F(FeedbackTest, MenuOpensBehindTheCover) {
    screen().gotoMenu();
    EXPECT_TRUE(node("loading").activeSelf());
    // The cover shows as soon as the menu is asked for; the screen itself changes in the next
    // frame, so the old one can still be inspected above.
    t.frames(1, 0.01);
    EXPECT_EQ(t.engine().screen()->name(), "second");
}

TEST_F(FeedbackTest, CoverIsHiddenAgainWhenTheScreenCannotOpen) {
    run("OpenMissing");  // "third" has no design
    EXPECT_TRUE(node("loading").activeSelf());
    // The failed opening is noticed while frames run, so the cover is up right after the call and
    // gone after these two.
    t.frames(2, 0.01);
    EXPECT_EQ(t.engine().screen()->name(), "first");
    EXPECT_FALSE(node("loading").activeSelf()) << "the screen stays usable";
}

}  // namespace
