// The shared checkpoint steps, on a two-phase activity built only for these tests.
#include <gtest/gtest.h>

#include <algorithm>

#include "checkpoints/frame.h"
#include "engine/engine.h"
#include "record/record_components.h"
#include "support/test_engine.h"

using checkpoints::CheckpointFrame;
using testing_support::TestEngine;

namespace {

// Two phases; a right answer moves on, a wrong one stays. Slot B, menu "second".
class two_phases : public CheckpointFrame {
public:
    // lastPhase counts from 0, so 1 means two phases.
    two_phases(record::DataModel& learner, const activity::ActivityInfo& info)
        : CheckpointFrame(learner, info, {.lastPhase = 1}) {}
    // Acertou gives the points and the badge, then NovaFase moves fase on at once and leaves the
    // change of screen for later.
    void Right() {
        Acertou();
        NovaFase();
    }
    // Without NovaFase the phase stays, so a test can add as many wrong answers as it needs.
    void Wrong() { Errou(); }
    // A right answer whose move on comes a second later, for the phase playing now.
    void RightLater() {
        Acertou();
        // The playing phase is read now, at the time of the answer, and handed to the routine.
        // Read after the wait, it could already be the next phase.
        startRoutine(LeaveLater(cursor().playing()));
    }
    // The number is taken by value, so the suspended routine keeps its own copy. After a second
    // NovaFase can compare it with the phase then playing and ignore a move on from one already
    // left.
    engine::Routine LeaveLater(int32_t answered) {
        co_await engine::seconds(1);
        NovaFase(answered);
    }
    // Asks for the end view without another answer, so that a test can reach the end twice in one
    // visit.
    void EndAgain() { showEnd(fase - 1); }
    const std::vector<std::string> table = {"first answer", "second answer"};

protected:
    // One answer per phase, in order. The pointer leads to a member of this object, so it stays
    // valid as long as the activity does.
    const std::vector<std::string>* answers() const override { return &table; }
};

// A small design with the node names that the tests look up. p1 starts hidden and both badges
// start inactive with anima at 0, so each change seen in a test comes from the shared steps.
const char* kDesign = R"({
  "components": ["two_phases", "FunctionsClass"],
  "root": {"children": [
    {"name": "grpTelas", "children": [{"name": "p0"}, {"name": "p1", "active": false}]},
    {"name": "right", "pos": [-300, 0], "button": true, "on": {"tap": "Right"}},
    {"name": "wrong", "pos": [300, 0], "button": true, "on": {"tap": "Wrong"}},
    {"name": "placar_inteiro", "anchor": "top-right", "pos": [-40, 30], "size": [300, 100],
     "children": [{"name": "placar", "label": "0"}]},
    {"name": "plus10", "active": false, "animator": {"params": {"anima": 0}}},
    {"name": "minus10", "active": false, "animator": {"params": {"anima": 0}}},
    {"name": "loading", "active": false},
    {"name": "certo", "sound": {"effect": "right"}},
    {"name": "erro", "sound": {"effect": "wrong"}},
    {"name": "vitoria", "sound": {"effect": "victory"}}
  ]}
})";

// Members are destroyed in reverse order: the log capture goes before the engine it listens to,
// and the learner, which the registered components were given, outlives both.
struct FrameTest : ::testing::Test {
    record::DataModel learner;
    TestEngine t;
    std::unique_ptr<engine::LogCapture> capture;

    void SetUp() override {
        learner.matricula = std::string("4321");
        record::registerRecordComponents(t.registry, learner);
        const activity::ActivityInfo info{.screen = "first", .component = "two_phases",
                                          .family = record::Family::Checkpoint, .slot = 'B', .menu = "second"};
        // The names given to op are those that run() and the design's tap bindings use, so a new
        // step must be listed here before a test can run it.
        checkpoints::defineActivity<two_phases>(t.registry, learner, info)
            .op("Right", &two_phases::Right)
            .op("Wrong", &two_phases::Wrong)
            .op("RightLater", &two_phases::RightLater)
            .op("EndAgain", &two_phases::EndAgain);
        t.addScreen("first", kDesign);
        t.addScreen("second", R"({"root": {}})");
        t.start();
        // The capture starts after the engine but before the screen opens, so the counts include
        // what opening logs and nothing from the start.
        capture = std::make_unique<engine::LogCapture>(t.engine().log());
        t.open("first");
    }
    // Fetched anew on each call, since opening "first" again gives a new visit with its own
    // activity.
    two_phases& activity() { return *t.engine().screen()->get<two_phases>("two_phases"); }
    record::FunctionsClass& functions() { return *t.engine().screen()->get<record::FunctionsClass>("FunctionsClass"); }
    engine::Node& node(const std::string& path) {
        engine::Node* n = engine::findPath(t.engine().screen()->root(), path);
        EXPECT_NE(n, nullptr) << path;
        return *n;
    }
    // Runs a step directly by its name, without a tap and with no arguments, so tests need not
    // depend on button positions.
    void run(const std::string& op) { t.engine().screen()->run(activity(), op, {}); }
    int count(const std::string& line) const {
        int n = 0;
        for (auto& l : capture->lines()) n += l == line;
        return n;
    }
    // Compares only the beginning of each line, so further text after the message does not matter;
    // count() wants the whole line to be equal.
    int saves() const {
        int n = 0;
        for (auto& l : capture->lines()) n += l.rfind("VAMOS SALVAR OS DADOS!!", 0) == 0;
        return n;
    }
    // Plays both phases right, letting the end view come.
    void playToEnd() {
        run("Right");
        t.runFor(1.6, 0.01);
        run("Right");
        t.runFor(1.6, 0.01);
    }
};

TEST_F(FrameTest, OpeningStartsTheStopwatchAndLoadsTheFirstAnswer) {
    EXPECT_TRUE(functions().StartCount);
    EXPECT_EQ(activity().resposta, "first answer");
    EXPECT_EQ(activity().score, 0);
    EXPECT_EQ(activity().fase, 0);
}

TEST_F(FrameTest, BadgeResetAndPhaseChangeHappenAtTheirTimes) {
    run("Right");
    EXPECT_EQ(activity().fase, 1) << "fase moves on at once";
    EXPECT_TRUE(node("plus10").activeSelf());
    EXPECT_EQ(node("plus10").animator->get("anima"), 1);
    EXPECT_EQ(node("placar").text(), "10");

    // The frames add up to 0.99, 1.01, 1.48 and 1.51 s after the answer, one reading on each side
    // of the badge reset at 1 s and of the phase change at 1.5 s.
    t.frames(99, 0.01);  // 0.99 s
    EXPECT_TRUE(node("plus10").activeSelf());
    EXPECT_EQ(count("VOLTA..."), 0);
    t.frames(2, 0.01);  // 1.01 s
    EXPECT_FALSE(node("plus10").activeSelf());
    EXPECT_EQ(node("plus10").animator->get("anima"), 0);
    EXPECT_EQ(count("VOLTA..."), 1);

    t.frames(47, 0.01);  // 1.48 s
    EXPECT_TRUE(node("p0").activeSelf());
    EXPECT_FALSE(node("p1").activeSelf());
    EXPECT_EQ(activity().resposta, "first answer") << "the answer changes only after the wait";
    t.frames(3, 0.01);  // 1.51 s
    EXPECT_FALSE(node("p0").activeSelf());
    EXPECT_TRUE(node("p1").activeSelf());
    EXPECT_EQ(activity().resposta, "second answer");
}

TEST_F(FrameTest, FeedbackPlaysLogsAndScoresBothWays) {
    run("Wrong");
    EXPECT_TRUE(node("minus10").activeSelf());
    EXPECT_EQ(node("placar").text(), "-10");
    // No time runs between the three answers, so all of them fall in phase 0: the score goes -10,
    // -20 and back to -10.
    run("Wrong");
    EXPECT_EQ(node("placar").text(), "-20");
    run("Right");
    EXPECT_EQ(node("placar").text(), "-10");
    EXPECT_EQ(activity().fase, 1);
    EXPECT_EQ(count("errou"), 2);
    EXPECT_EQ(count("acertou 10"), 1);
    EXPECT_EQ(t.engine().sound().takePlays(), (std::vector<std::string>{"erro", "erro", "certo"}));
}

TEST_F(FrameTest, AnEarlierResetAlsoHidesALaterBadge) {
    run("Wrong");
    t.runFor(0.5, 0.01);
    run("Right");
    t.runFor(0.52, 0.01);  // the wrong answer's reset is due, the right one's is not
    EXPECT_FALSE(node("plus10").activeSelf());
    EXPECT_FALSE(node("minus10").activeSelf());
    EXPECT_EQ(node("plus10").animator->get("anima"), 0) << "the reset clears the badge shown last";
}

TEST_F(FrameTest, EndViewStoresTheResultOnceAndStopsTheStopwatch) {
    run("Wrong");
    playToEnd();
    EXPECT_FALSE(node("p1").activeSelf());
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
    // One wrong and two right answers: -10 + 20 = 10.
    EXPECT_EQ(learner.cp_pontosB, 10);
    EXPECT_EQ(learner.cp_feitas, 1);
    EXPECT_EQ(learner.cp_tempoB, 3);  // the end view came 3.1 s after the opening
    EXPECT_FALSE(functions().StartCount);
    int32_t reading = functions().MeuTimer;
    t.runFor(5, 0.01);
    // The stopwatch would gain five seconds here if the end view had left it running.
    EXPECT_EQ(functions().MeuTimer, reading) << "time after the end view is not counted";

    run("EndAgain");  // the end a second time in the same visit
    EXPECT_EQ(count("GAME OVER WIN!"), 1);
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(learner.cp_tempoB, 3);
    auto plays = t.engine().sound().takePlays();
    // The second end shows the view and plays its sound again, but the result was stored by the
    // first, so there is still one save and the same time.
    EXPECT_EQ(std::count(plays.begin(), plays.end(), "vitoria"), 2) << "the end view is redrawn";
}

TEST_F(FrameTest, EndWaitsItsTime) {
    run("Right");
    t.runFor(1.6, 0.01);
    run("Right");
    // Stops at 1.49 s, just before the end view is due; two more frames reach 1.51 s.
    t.frames(149, 0.01);
    EXPECT_EQ(count("GAME OVER WIN!"), 0);
    t.frames(2, 0.01);
    EXPECT_EQ(count("GAME OVER WIN!"), 1);
}

TEST_F(FrameTest, SecondFinishAddsSecondsReplacesPointsAndCountsOnce) {
    playToEnd();
    ASSERT_EQ(learner.cp_pontosB, 20);
    int32_t firstSeconds = learner.cp_tempoB;
    // Opening the screen again starts a new score from 0 with the same learner. Three wrong and
    // two right answers then give -30 + 20 = -10.
    t.open("first");
    run("Wrong");
    run("Wrong");
    run("Wrong");
    playToEnd();
    EXPECT_EQ(learner.cp_feitas, 1);
    EXPECT_EQ(learner.cp_pontosB, -10) << "the latest finish replaces the points, also when lower";
    EXPECT_EQ(learner.cp_tempoB, firstSeconds + 3);
}

TEST_F(FrameTest, MenuButtonDuringPlayStoresNothing) {
    run("Wrong");
    run("Right");
    // Taken before leaving, because node() searches the current screen. The change of screen comes
    // with the next frame, so the reference must be read before frames() runs.
    engine::Node& loading = node("loading");
    activity().gotoMenu();
    EXPECT_TRUE(loading.activeSelf());
    t.frames(1, 0.01);
    EXPECT_EQ(t.engine().screen()->name(), "second");
    // Runs well past the 1.5 s after which the right answer would have changed the phase, to show
    // that nothing left over from the closed screen stores a result.
    t.runFor(3, 0.01);
    EXPECT_EQ(learner.cp_feitas, 0);
    EXPECT_EQ(learner.cp_tempoB, 0);
    EXPECT_EQ(learner.cp_pontosB, 0);
    EXPECT_EQ(saves(), 0);
}

}  // namespace

namespace {

TEST_F(FrameTest, ALateMoveOnNeverLeavesThePhaseThatShowsMeanwhile) {
    run("RightLater");
    // The first answer's move on comes at 1 s and its phase change 1.5 s later, at 2.5 s. At 2 s
    // fase already reads 1, but phase 0 is still the one playing.
    t.runFor(2.0, 0.01);  // phase 0 is being left; phase 1 shows at 2.5 s
    EXPECT_EQ(activity().fase, 1);
    run("RightLater");    // judged against phase 0; its move on comes after phase 1 shows
    // Brings the clock to 3.2 s. Phase 1 has shown since 2.5 s when the second move on arrives at
    // 3 s carrying phase 0, so it must be ignored; if it were obeyed, fase would become 2.
    t.runFor(1.2, 0.01);
    EXPECT_TRUE(node("p1").activeSelf());
    EXPECT_EQ(activity().fase, 1) << "phase 1 is still played";
    EXPECT_EQ(count("GAME OVER WIN!"), 0);
    EXPECT_TRUE(std::any_of(capture->lines().begin(), capture->lines().end(),
                            [](const std::string& l) { return l.ends_with("phase 0 is already left"); }));
}

}  // namespace
