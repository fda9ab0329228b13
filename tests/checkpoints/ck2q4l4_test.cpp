// ck2q4l4 (road safety rules) played through the runner with the real design.
#include <gtest/gtest.h>

#include <set>

#include "activity/activity_table.h"
#include "checkpoints/ck2q4l4.h"
#include "engine/engine.h"
#include "group4_support.h"

using namespace group4;
using testing_support::Scenario;

namespace {

// Indexed by phase, with the position of the right rule's button as the value.
const std::vector<int> kRight = {0, 2, 1, 0, 3};

// Here the buttons hang under the phase's second child, so the path has #1 before the button
// position.
std::string tapIn(int phase, int button) {
    return "tap telas/#" + std::to_string(phase) + "/#1/#" + std::to_string(button) + "\n";
}

std::string visit(const std::set<int>& wrong = {}) {
    std::string s = "open ck2q4l4\n";
    // The next phase opens 1.5 s after the answer, so 1.55 s is the wait that lets the following
    // tap reach its own phase. A wrong phase 4 taps (3 + 1) % 4 = 0.
    for (int k = 0; k < 5; ++k) s += tapIn(k, wrong.count(k) ? (kRight[size_t(k)] + 1) % 4 : kRight[size_t(k)]) + "wait 1.55\n";
    return s + "state\n";
}

struct Ck2q4l4Test : ::testing::Test {
    Scenario scenario;
    engine::Node& node(const std::string& path) { return scenario.node(path); }
    int shownPhase() {
        for (int k = 0; k < 5; ++k)
            if (node("telas").child(k)->activeSelf()) return k;
        return -1;
    }
};

TEST_F(Ck2q4l4Test, AllRightStores50InSlotRAndPlaysTheClipsInTheirOrder) {
    std::string out = scenario.play(visit() + "sounds\n");
    auto state = lastState(out);
    EXPECT_EQ(state["cp_pontosR"], 50);
    EXPECT_EQ(state["cp_pontosR"], activity::findActivity("ck2q4l4")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    // Five waits of 1.55 s make 7.75 s, expected in the slot as 8.
    EXPECT_EQ(state["cp_tempoR"], 8);
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
    EXPECT_EQ(countLines(out, "log: Cliquei na palavra :Don’t walk in the road."), 1) << "the fifth phase is played";
    std::vector<std::string> expected;
    // The recordings are not numbered in phase order: phase 2 plays audio4, phase 3 audio5 and
    // phase 4 audio3.
    for (int clip : {1, 2, 4, 5, 3}) expected.insert(expected.end(), {"sound audio" + std::to_string(clip), "sound certo"});
    expected.push_back("sound vitoria");
    EXPECT_EQ(sounds(out), expected);
    EXPECT_EQ(shownPhase(), -1);
    EXPECT_FALSE(node("title").activeSelf());
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
}

TEST_F(Ck2q4l4Test, TheNextPhaseOpensHalfASecondAfterTheBadgeReset) {
    // Two steps follow an answer: the badge goes at 1 s and the phase changes at 1.5 s. The checks
    // at 1.02 s, 1.47 s and 1.52 s close in on both, so a change in either delay shows up here.
    scenario.play("open ck2q4l4\n" + tapIn(0, 0) + "wait 1.02\n");
    EXPECT_FALSE(node("plus10").activeSelf()) << "the badge is reset at 1 s";
    EXPECT_EQ(shownPhase(), 0);
    scenario.more("wait 0.45\n");  // 1.47 s
    EXPECT_EQ(shownPhase(), 0);
    scenario.more("frames 3\n");  // 1.52 s
    EXPECT_EQ(shownPhase(), 1);
    EXPECT_EQ(node("telas/#1/#1/#2/#1").text(), "Look before you cross the road.");
}

TEST_F(Ck2q4l4Test, WrongRulesCostTenEachAndTapsDuringTheWaitSkipNothing) {
    struct Case {
        std::set<int> wrong;
        int points;
    };
    // With five phases, one mistake gives 40 - 10 = 30 and five give -50.
    for (const Case& c : std::vector<Case>{{{2}, 30}, {{0, 1, 2, 3, 4}, -50}}) {
        Scenario fresh;
        EXPECT_EQ(lastState(fresh.play(visit(c.wrong)))["cp_pontosR"], c.points);
    }
    // A second tap 1.2 s after the first (between the reset and the next phase) is
    // judged against the same phase, and the next phase is still phase 1.
    scenario.play("open ck2q4l4\n" + tapIn(0, 0) + "wait 1.2\n" + tapIn(0, 2) + "wait 1.0\n");
    EXPECT_EQ(node("placar").text(), "0");
    EXPECT_EQ(shownPhase(), 1);
    scenario.more("wait 1.0\n");
    EXPECT_EQ(shownPhase(), 1);
    // The late tap was judged in phase 0, so phase 1 must open without marks.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(node("telas/#1/#1/#" + std::to_string(i) + "/#0").activeSelf());
}

TEST_F(Ck2q4l4Test, AWrongRuleStillMarksTheRightOne) {
    // Phase 1 has its right rule on button 2, so tapping 3 is a mistake, and the marks are read
    // before the reset.
    scenario.play("open ck2q4l4\n" + tapIn(0, 0) + "wait 1.55\n" + tapIn(1, 3));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(node("telas/#1/#1/#" + std::to_string(i) + "/#0").activeSelf(), i == 2) << i;
}

TEST_F(Ck2q4l4Test, MenuButtonDuringPlayStoresNothingAndASecondFinishCountsOnce) {
    // The menu is tapped straight after a right answer, before its reset, so 10 points are dropped
    // unsaved.
    std::string out = scenario.play("open ck2q4l4\n" + tapIn(0, 0) + "tap btnMenu\nwait 0.5\nstate\nscreen\n");
    EXPECT_EQ(lastState(out)["cp_pontosR"], 0);
    EXPECT_EQ(saves(out), 0);
    EXPECT_EQ(lastScreen(out), "screen checkpoint_menu4 20");

    auto first = lastState(scenario.more(visit()));
    // Three right and two wrong give 30 - 20 = 10, which replaces the 50 of the first finish,
    // while the seconds add up.
    auto second = lastState(scenario.more(visit({0, 1})));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosR"], 10);
    EXPECT_EQ(second["cp_tempoR"], first["cp_tempoR"].get<int>() + 8);
}

TEST_F(Ck2q4l4Test, EachPhasesRecordingSaysItsRightRule) {
    scenario.play("open ck2q4l4\n");
    auto* activity = scenario.program().engine().screen()->get<checkpoints::ck2q4l4>("ck2q4l4");
    ASSERT_NE(activity, nullptr);
    ASSERT_EQ(activity->audio.size(), 5u);
    // Clip numbers start at 1 and audio positions at 0, hence the - 1 below: phase 2 has clip 4,
    // which is audio[3].
    const std::vector<int> clip = {1, 2, 4, 5, 3};
    std::set<std::string> rights;
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE("phase " + std::to_string(k));
        std::string right = activity->rightSentence(k);
        rights.insert(right);
        std::string said = activity->audio[size_t(clip[size_t(k)] - 1)]->clip.text;
        std::string typographic = said;
        // The recordings' text has a plain apostrophe and the buttons a typographic one. Only the
        // first is replaced, and a rule without one stays as it is.
        if (auto at = typographic.find('\''); at != std::string::npos) typographic.replace(at, 1, "’");
        EXPECT_EQ(typographic, right);
        // The picture is named by its rule, in lower case with "do not" for "Don’t".
        std::string name = node("telas").child(k)->child(0)->name();
        // Compares the last four letters only. For a rule ending in "road." the five last
        // characters are taken without the full stop, giving "road", then put in lower case to
        // match the picture's name.
        EXPECT_EQ(name.substr(name.size() - 4), [&] { std::string r = right.substr(right.size() - 5, 4); for (char& c : r) c = char(std::tolower(c)); return r; }());
    }
    // The set drops duplicates, so five entries mean that no rule is right in two phases.
    EXPECT_EQ(rights.size(), 5u) << "each rule is the answer once";
}

}  // namespace
