// ck2q1l5 played through the runner with the real design.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "checkpoints/ck2q1l5.h"
#include "engine/engine.h"
#include "activity/activity_table.h"
#include "support/scenario.h"

using testing_support::lastLineStartingWith;
using testing_support::countLines;
using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// The right button of each phase, indexed by phase number: phase 2 expects "2" and phase 3 expects
// "1". The scripts below are built from this list, and the last test compares it with the
// activity's Resposta, so a change to the activity's answers has to be made here too.
const std::vector<std::string> kKey = {"2", "3", "2", "1", "3", "1"};

// Phase screens are addressed by child index (#0 to #5) under grpTelas, while the buttons inside
// are found by name, so button(0, "2") is grpTelas/#0/2.
std::string button(int phase, const std::string& name) { return "grpTelas/#" + std::to_string(phase) + "/" + name; }

// One phase: the wrong buttons first, then the right one, then the change-over.
std::string phaseScript(int phase, const std::vector<std::string>& wrongFirst = {}) {
    std::string s;
    for (auto& w : wrongFirst) s += "tap " + button(phase, w) + "\n";
    // The wait must outlast the change-over. The next phase screen is showing 1.6 s after a right
    // tap, and a tap sent earlier would still be judged as a wrong one.
    return s + "tap " + button(phase, kKey[size_t(phase)]) + "\nwait 1.6\n";
}

std::string visit(const std::map<int, std::vector<std::string>>& wrong = {}) {
    std::string s = "open ck2q1l5\n";
    // The map lists just the phases that get wrong taps. It is const, so operator[] is
    // unavailable, and at() would throw for a missing phase; count() guards it and an empty vector
    // stands in.
    for (int k = 0; k < 6; ++k) s += phaseScript(k, wrong.count(k) ? wrong.at(k) : std::vector<std::string>{});
    return s + "state\n";
}

struct Ck2q1l5Test : ::testing::Test {
    Scenario scenario;
    engine::Node& node(const std::string& path) { return scenario.node(path); }
};

TEST_F(Ck2q1l5Test, OnlyPhaseScreenZeroShowsAtTheStart) {
    scenario.play("open ck2q1l5\n");
    engine::Node& phases = node("grpTelas");
    ASSERT_EQ(phases.childCount(), 6);
    // The index is streamed into the failure message, so a failing run names the screen in the
    // wrong state.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(phases.child(k)->activeSelf(), k == 0) << k;
}

TEST_F(Ck2q1l5Test, AllRightStores60InSlotEWithThePhaseRecordings) {
    std::string out = scenario.play("set matricula \"3131\"\n" + visit() + "sounds\n");
    auto state = lastState(out);
    EXPECT_EQ(state["cp_pontosE"], 60);
    EXPECT_EQ(state["cp_pontosE"], activity::findActivity("ck2q1l5")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    // Six waits of 1.6 s make 9.6 s, and the stored value is the whole number 10. A change to the
    // wait in phaseScript shifts this value.
    EXPECT_EQ(state["cp_tempoE"], 10) << "six change-overs of 1.6 s";
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
    auto sounds = linesStartingWith(out, "sound ");
    // The whole list is compared in order, so an extra sound, a missing one or a swapped pair
    // fails the test.
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound som1", "sound som2", "sound som3", "sound som4", "sound som5",
                                                "sound som6", "sound vitoria"}))
        << "the phase's recording in place of certo";
    for (const char* hidden : {"frase", "grpTelas/#5"}) EXPECT_FALSE(node(hidden).activeSelf()) << hidden;
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
    EXPECT_TRUE(node("fim").activeInHierarchy());
}

TEST_F(Ck2q1l5Test, WrongTapsCostTenEachAndStayDisabled) {
    // Taps 1, 3 and then 2 in phase 0: -10, -20, then the right one brings -10.
    scenario.play("open ck2q1l5\n");
    // Each pair is the button tapped and the running score expected after it; the score may go
    // below zero, and a right tap adds 10 to whatever is there.
    const std::vector<std::pair<std::string, std::string>> taps = {{"1", "-10"}, {"3", "-20"}, {"2", "-10"}};
    for (const auto& [b, shown] : taps) {
        scenario.more("tap " + button(0, b) + "\n");
        EXPECT_EQ(node("placar").text(), shown) << "after " << b;
    }
    for (const char* b : {"1", "3"}) EXPECT_FALSE(node(button(0, b)).button->interactable) << b;
    EXPECT_TRUE(node("grpTelas/#0/#0").activeSelf() && node("grpTelas/#0/#4").activeSelf()) << "the marks show";

    struct Case {
        std::map<int, std::vector<std::string>> wrong;
        int points;
    };
    // Six right taps bring 60 and each wrong one takes 10: two wrong taps in phase 0 leave 40,
    // while two in phase 3 and one in phase 5 leave 30.
    for (const Case& c : std::vector<Case>{{{{0, {"1", "3"}}}, 40}, {{{3, {"2", "3"}}, {5, {"2"}}}, 30}}) {
        // A new Scenario for each case keeps the stored points of one case out of the next.
        Scenario fresh;
        EXPECT_EQ(lastState(fresh.play(visit(c.wrong)))["cp_pontosE"], c.points);
    }
}

TEST_F(Ck2q1l5Test, TapsDuringTheChangeOverCountAsWrongAndNeverSkipAPhase) {
    // The right tap gives 10, and the tap on "1" half a second into the change-over takes it back,
    // which leaves 0.
    scenario.play("open ck2q1l5\ntap " + button(0, "2") + "\nwait 0.5\ntap " + button(0, "1") + "\n");
    EXPECT_EQ(node("placar").text(), "0");
    // This completes 1.6 s since the right tap. Phase 1 must then show and phase 2 must not, which
    // proves the late tap started no second change-over.
    scenario.more("wait 1.1\n");
    EXPECT_TRUE(node("grpTelas/#1").activeSelf());
    EXPECT_FALSE(node("grpTelas/#2").activeSelf());
    std::string rest;
    for (int k = 1; k < 5; ++k) rest += phaseScript(k);
    // The score is 0 after phase 0. Phases 1 to 4 add 40, the right tap here adds 10, and the two
    // late taps on "2" and "3" take 20, so 30 is stored. The win is still logged once.
    rest += "tap " + button(5, "1") + "\nwait 0.5\ntap " + button(5, "2") + "\ntap " + button(5, "3") + "\nwait 1.1\nstate\n";
    std::string out = scenario.more(rest);
    EXPECT_EQ(lastState(out)["cp_pontosE"], 30);
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
}

TEST_F(Ck2q1l5Test, MenuButtonDuringPlayStoresNothing) {
    // Phase 0 is finished first, so there are 10 points and some seconds that could be stored by
    // mistake when the menu button leaves the activity.
    std::string out = scenario.play(
        "set matricula \"3131\"\nopen ck2q1l5\n" + phaseScript(0) + "tap btnMenu\nwait 1\nstate\nscreen\n");
    auto state = lastState(out);
    EXPECT_EQ(state["cp_feitas"], 0);
    EXPECT_EQ(state["cp_pontosE"], 0);
    EXPECT_EQ(state["cp_tempoE"], 0);
    // rfind with position 0 tests for a prefix. The space after the name keeps a longer screen
    // name that begins the same way from matching.
    EXPECT_EQ(lastLineStartingWith(out, "screen ").rfind("screen checkpoint_menu1 ", 0), 0u);
}

TEST_F(Ck2q1l5Test, ASecondFinishAddsSecondsReplacesPointsAndCountsOnce) {
    auto first = lastState(scenario.play(visit()));
    // more() goes on in the same program, so the second visit meets the stored values of the
    // first. Its two wrong taps give 60 - 20 = 40, which replaces the 60, while the seconds are
    // added up.
    auto second = lastState(scenario.more(visit({{2, {"1", "3"}}})));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosE"], 40);
    EXPECT_EQ(second["cp_tempoE"], first["cp_tempoE"].get<int>() + 10);
}

TEST_F(Ck2q1l5Test, EachRightButtonShowsWhatItsRecordingSays) {
    scenario.play("open ck2q1l5\n");
    // The live component is read here because the texts of the recordings can't be seen in the
    // runner's output.
    auto* activity = scenario.program().engine().screen()->get<checkpoints::ck2q1l5>("ck2q1l5");
    ASSERT_NE(activity, nullptr);
    ASSERT_EQ(activity->Resposta, kKey);
    ASSERT_EQ(activity->som.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("phase " + std::to_string(k));
        engine::Node& screen = *node("grpTelas").child(k);
        engine::Node* right = screen.find(kKey[size_t(k)]);
        ASSERT_TRUE(right && right->child(0));
        ASSERT_NE(activity->som[size_t(k)], nullptr);
        std::string said = activity->som[size_t(k)]->clip.text;
        std::string shown = right->child(0)->name();
        // Takes the last word of the picture's name. A name without a space works too: rfind
        // returns npos, adding 1 wraps to 0, and the whole name is used.
        std::string word = shown.substr(shown.rfind(' ') + 1);
        EXPECT_NE(said.find(word), std::string::npos) << "\"" << said << "\" and the picture " << shown;
        for (const char* other : {"1", "2", "3"}) {
            if (other == kKey[size_t(k)]) continue;
            ASSERT_NE(screen.find(other), nullptr);
            // The recording must not contain the full name of a wrong card's picture; otherwise a
            // player who listened well could have two fitting answers.
            EXPECT_EQ(said.find(screen.find(other)->child(0)->name()), std::string::npos) << other;
        }
        EXPECT_EQ(screen.child(4)->worldPosition(), right->worldPosition()) << "the ring sits on the right card";
        for (int mark : {0, 4}) EXPECT_FALSE(screen.child(mark)->activeSelf());
    }
}

}  // namespace
