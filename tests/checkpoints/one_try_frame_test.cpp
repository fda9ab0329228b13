// The frame of the checkpoint groups 3 and 4 on a three-phase activity built only for
// these tests: one try per phase, the next phase at the badge reset, the end at once.
#include <gtest/gtest.h>

#include <algorithm>

#include "checkpoints/one_try_frame.h"
#include "engine/engine.h"
#include "record/record_components.h"
#include "support/last_of.h"
#include "support/test_engine.h"

using checkpoints::OneTryFrame;
using testing_support::TestEngine;

namespace {

// Makes the frame's two judgements callable as operations and adds no behaviour of its own.
// lastPhase is an index, so 2 means three phases, matching p0 to p2 in the design.
class three_phases : public OneTryFrame {
public:
    three_phases(record::DataModel& learner, const activity::ActivityInfo& info)
        : OneTryFrame(learner, info, {.lastPhase = 2}) {}
    void ClickCerto() { Acertou(); }
    void ClickErrado() { Errou(); }
};

// Only p0 starts active, so the tests can follow the phase by which child is shown. The component
// name must match the one registered in SetUp, and the three sound nodes supply the names that the
// tests compare.
const char* kDesign = R"({
  "components": ["three_phases", "FunctionsClass"],
  "root": {"children": [
    {"name": "grpTelas", "children": [{"name": "p0"}, {"name": "p1", "active": false}, {"name": "p2", "active": false}]},
    {"name": "placar_inteiro", "anchor": "top-right", "pos": [-40, 30], "size": [300, 100],
     "children": [{"name": "placar", "label": "0"}]},
    {"name": "plus10", "active": false, "animator": {"params": {"anima": 0}}},
    {"name": "minus10", "active": false, "animator": {"params": {"anima": 0}}},
    {"name": "loading", "active": false},
    {"name": "certo", "sound": {"effect": "right"}},
    {"name": "errado", "sound": {"effect": "wrong"}},
    {"name": "vitoria", "sound": {"effect": "victory"}}
  ]}
})";

struct OneTryTest : ::testing::Test {
    // Members are destroyed in reverse order: the capture goes before the engine whose log it
    // reads, and the engine before the learner data its components were registered with. Keep this
    // order.
    record::DataModel learner;
    TestEngine t;
    std::unique_ptr<engine::LogCapture> capture;

    // Components and screens are registered before the engine starts and the first screen opens.
    // The capture is created after the start, so it holds only what follows. Slot K makes the
    // results appear in cp_pontosK.
    void SetUp() override {
        learner.matricula = std::string("4321");
        record::registerRecordComponents(t.registry, learner);
        const activity::ActivityInfo info{.screen = "first", .component = "three_phases",
                                          .family = record::Family::Checkpoint, .slot = 'K', .menu = "second"};
        checkpoints::defineActivity<three_phases>(t.registry, learner, info, {.wrongSound = "errado"})
            .op("ClickCerto", &three_phases::ClickCerto)
            .op("ClickErrado", &three_phases::ClickErrado);
        t.addScreen("first", kDesign);
        t.addScreen("second", R"({"root": {}})");
        t.start();
        capture = std::make_unique<engine::LogCapture>(t.engine().log());
        t.open("first");
    }
    three_phases& activity() { return *t.engine().screen()->get<three_phases>("three_phases"); }
    engine::Node& node(const std::string& name) { return *t.engine().screen()->root().find(name); }
    // Runs the operation directly on the component by its registered name, so no button or tap is
    // needed.
    void run(const std::string& op) { t.engine().screen()->run(activity(), op, {}); }
    // Counts whole lines that are equal, not lines that merely contain the text.
    int count(const std::string& line) const {
        return int(std::count(capture->lines().begin(), capture->lines().end(), line));
    }
    // Gives the first active phase, or -1 when the end has hidden all three.
    int shown() {
        for (int k = 0; k < 3; ++k)
            if (node("p" + std::to_string(k)).activeSelf()) return k;
        return -1;
    }
};

TEST_F(OneTryTest, AWrongAnswerMovesOnAtTheBadgeReset) {
    run("ClickErrado");
    EXPECT_EQ(activity().fase, 0) << "the phase changes only at the reset";
    // 99 frames of 0.01 s reach 0.99 s, just before the reset; two more reach 1.01 s, just after
    // it.
    t.frames(99, 0.01);
    EXPECT_EQ(shown(), 0);
    t.frames(2, 0.01);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(activity().fase, 1);
    EXPECT_EQ(node("placar").text(), "-10");
    EXPECT_EQ(count("errou"), 0) << "groups 3 and 4 write no feedback lines";
    EXPECT_EQ(t.engine().sound().takePlays(), std::vector<std::string>{"errado"});
}

TEST_F(OneTryTest, TheEndComesAtOnceAfterTheLastResetAndStoresOnce) {
    // One answer per phase, each followed by 1.02 s so that its reset has run. The stored points
    // are 10 - 10 + 10 = 10.
    for (const char* op : {"ClickCerto", "ClickErrado", "ClickCerto"}) {
        run(op);
        t.runFor(1.02, 0.01);
    }
    EXPECT_EQ(shown(), -1);
    // The end hides the last phase but does not count on to 3, so fase remains a valid index.
    EXPECT_EQ(activity().fase, 2) << "fase stays on the last phase";
    EXPECT_EQ(count("FIM!"), 1);
    EXPECT_EQ(count("GAME OVER WIN!"), 1);
    EXPECT_EQ(count("acertou 10"), 0);
    EXPECT_EQ(learner.cp_pontosK, 10);
    EXPECT_EQ(learner.cp_feitas, 1);
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
    auto plays = t.engine().sound().takePlays();
    // The last sound must be the victory one, after those of the three answers.
    EXPECT_EQ(testing_support::lastOf(plays, "sound played"), "vitoria");
}

// The phase may be left only by the first reset. Both answers still score, so two right ones give
// 20, and the pair in the last phase must produce a single end.
TEST_F(OneTryTest, TwoAnswersInOnePhaseLeaveItOnce) {
    run("ClickCerto");
    t.runFor(0.5, 0.01);
    run("ClickCerto");  // judged (+10), but its reset leaves nothing more
    t.runFor(1.0, 0.01);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(node("placar").text(), "20");
    // Here both answers come without time between them, so their resets fall due together; phase 2
    // must still be shown afterwards, not the end.
    run("ClickErrado");
    run("ClickErrado");
    t.runFor(1.05, 0.01);
    EXPECT_EQ(shown(), 2) << "no phase is skipped unseen";
    run("ClickCerto");
    run("ClickCerto");
    t.runFor(1.05, 0.01);
    EXPECT_EQ(count("FIM!"), 1);
    EXPECT_EQ(count("GAME OVER WIN!"), 1);
}

}  // namespace
