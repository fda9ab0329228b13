// ck2q4l3 (jobs sentence choice) played through the runner with the real design.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "activity/activity_table.h"
#include "checkpoints/ck2q4l3.h"
#include "engine/engine.h"
#include "group4_support.h"

using namespace group4;
using testing_support::Scenario;

namespace {

// Indexed by phase; each value is the position, 0 to 3, of the right button among that phase's
// four.
const std::vector<int> kRight = {1, 0, 2, 3, 2, 0, 1};

// Nodes are addressed by position: the phase within telas, its third child, then the button.
// Reordering the design breaks these paths even if the names stay.
std::string tapIn(int phase, int button) {
    return "tap telas/#" + std::to_string(phase) + "/#2/#" + std::to_string(button) + "\n";
}

// A whole visit: the right sentence in every phase except those given, where the next
// button is tapped instead.
std::string visit(const std::set<int>& wrong = {}) {
    std::string s = "open ck2q4l3\n";
    // A wrong phase taps the next button round, so phase 3 taps (3 + 1) % 4 = 0. The wait outlasts
    // the 1 s reset; a shorter one would send the next tap to a phase that is not open yet.
    for (int k = 0; k < 7; ++k) s += tapIn(k, wrong.count(k) ? (kRight[size_t(k)] + 1) % 4 : kRight[size_t(k)]) + "wait 1.05\n";
    return s + "state\n";
}

struct Ck2q4l3Test : ::testing::Test {
    Scenario scenario;
    engine::Node& node(const std::string& path) { return scenario.node(path); }
    // Gives the lowest active phase, or -1 when none is active, as after the finish.
    int shownPhase() {
        for (int k = 0; k < 7; ++k)
            if (node("telas").child(k)->activeSelf()) return k;
        return -1;
    }
};

TEST_F(Ck2q4l3Test, AllRightStores70InSlotQOnceAndShowsTheEndView) {
    std::string out = scenario.play("set matricula \"5678\"\n" + visit() + "sounds\n");
    auto state = lastState(out);
    EXPECT_EQ(state["cp_pontosQ"], 70);
    EXPECT_EQ(state["cp_pontosQ"], activity::findActivity("ck2q4l3")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    // Seven waits of 1.05 s make 7.35 s of play, expected in the slot as 7.
    EXPECT_EQ(state["cp_tempoQ"], 7);
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
    EXPECT_EQ(countLines(out, "log: FIM!"), 1);
    EXPECT_EQ(countLines(out, "log: CERTO!"), 7);
    EXPECT_EQ(saves(out), 1);
    EXPECT_TRUE(std::filesystem::exists(scenario.dataDir() + "/userMV02_5678.dat"));
    std::vector<std::string> expected;
    for (int k = 1; k <= 7; ++k) expected.insert(expected.end(), {"sound audio" + std::to_string(k), "sound certo"});
    expected.push_back("sound vitoria");
    EXPECT_EQ(sounds(out), expected) << "each tap plays its phase's recording, then certo";
    EXPECT_EQ(shownPhase(), -1);
    EXPECT_FALSE(node("title").activeSelf());
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
    EXPECT_TRUE(node("fim").activeInHierarchy());
}

TEST_F(Ck2q4l3Test, EachWrongSentenceCostsTenAndStillMovesOn) {
    struct Case {
        std::set<int> wrong;
        int points;
    };
    // A right answer adds 10 and a wrong one takes 10, so w mistakes give 10 * (7 - 2w): 50 for
    // one, 10 for three, -70 for seven.
    for (const Case& c : std::vector<Case>{{{0}, 50}, {{1, 3, 6}, 10}, {{0, 1, 2, 3, 4, 5, 6}, -70}}) {
        Scenario fresh;
        std::string out = fresh.play(visit(c.wrong));
        EXPECT_EQ(lastState(out)["cp_pontosQ"], c.points);
        EXPECT_EQ(countLines(out, "log: ERRADO..."), int(c.wrong.size()));
    }
}

TEST_F(Ck2q4l3Test, AWrongTapMarksTheRightSentenceByItsTextAndPlaysTheRecording) {
    // Button 1 is right in phase 0, so 3 is a mistake. No time passes after the tap, so the mark
    // and score are read before the reset. The earlier sounds command shows that opening plays
    // nothing.
    std::string out = scenario.play("open ck2q4l3\nsounds\n" + tapIn(0, 3) + "sounds\n");
    EXPECT_EQ(sounds(out), (std::vector<std::string>{"sound audio1", "sound errado"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(node("telas/#0/#2/#" + std::to_string(i) + "/#0").activeSelf(), i == 1) << "mark on button " << i;
    EXPECT_EQ(countLines(out, "log: 1) =====> AQUI CERTO!!!"), 1);
    EXPECT_EQ(countLines(out, "log: I’m a teacher. <=> I’m a vet."), 1);
    EXPECT_EQ(node("placar").text(), "-10");
}

TEST_F(Ck2q4l3Test, ASecondTapDuringTheResetIsScoredButSkipsNoPhase) {
    // The first tap is right, the second wrong. The checks fall at 0.95 s, 1.05 s and 1.65 s:
    // before the first reset, after it, and after 1.5 s, when the late tap's own reset would come.
    scenario.play("open ck2q4l3\n" + tapIn(0, 1) + "wait 0.5\n" + tapIn(0, 0));
    EXPECT_EQ(node("placar").text(), "0") << "+10, then -10 for the late tap";
    scenario.more("wait 0.45\n");
    EXPECT_EQ(shownPhase(), 0);
    scenario.more("wait 0.1\n");
    EXPECT_EQ(shownPhase(), 1);
    scenario.more("wait 0.6\n");
    EXPECT_EQ(shownPhase(), 1) << "the late tap's reset leaves nothing";
    EXPECT_EQ(node("telas/#1/#2/#0/#1").text(), "I’m a chef.");
}

TEST_F(Ck2q4l3Test, MenuButtonDuringPlayStoresNothing) {
    // Two right answers are given before the menu tap, the second with its reset still pending, so
    // the zeros show that leaving early stores no points.
    std::string out = scenario.play("set matricula \"5678\"\nopen ck2q4l3\n" + tapIn(0, 1) + "wait 1.05\n" + tapIn(1, 0) +
                                    "tap btnMenu\nwait 0.5\nstate\nscreen\n");
    auto state = lastState(out);
    EXPECT_EQ(state["cp_feitas"], 0);
    EXPECT_EQ(state["cp_pontosQ"], 0);
    EXPECT_EQ(saves(out), 0);
    EXPECT_EQ(lastScreen(out), "screen checkpoint_menu4 20");
}

TEST_F(Ck2q4l3Test, ASecondFinishAddsSecondsReplacesPointsAndCountsOnce) {
    auto first = lastState(scenario.play(visit()));
    // The scenario goes on, so the slot still holds the first result. Five right and two wrong
    // give 50 - 20 = 30, which replaces 70.
    auto second = lastState(scenario.more(visit({2, 4})));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosQ"], 30);
    EXPECT_EQ(second["cp_tempoQ"], first["cp_tempoQ"].get<int>() + 7);
}

TEST_F(Ck2q4l3Test, EachPhaseShowsTheJobItsRecordingSays) {
    scenario.play("open ck2q4l3\n");
    auto* activity = scenario.program().engine().screen()->get<checkpoints::ck2q4l3>("ck2q4l3");
    ASSERT_NE(activity, nullptr);
    // The sizes are asserted first because the loop indexes recordings and screens with k
    // unchecked.
    ASSERT_EQ(activity->audio.size(), 7u);
    ASSERT_EQ(node("telas").childCount(), 7);
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE("phase " + std::to_string(k));
        std::string right = activity->rightSentence(k);
        // "I’m a vet." -> "vet"; the recording says the sentence with a plain apostrophe.
        std::string job = right.substr(right.find(' ', right.find(' ') + 1) + 1);
        // The cut after the second space leaves "vet."; this drops the full stop.
        job.pop_back();
        engine::Node& screen = *node("telas").child(k);
        EXPECT_EQ(screen.child(0)->name(), job) << "the picture shows the job";
        EXPECT_EQ(activity->audio[size_t(k)]->clip.text, "I'm " + right.substr(right.find(' ') + 1));
        EXPECT_EQ(screen.activeSelf(), k == 0) << "the design shows phase 0 only";
        ASSERT_EQ(screen.child(2)->childCount(), 4);
    }
}

}  // namespace
