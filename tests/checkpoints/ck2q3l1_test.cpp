// ck2q3l1 (component ch2q3l1) played through the runner with the real design.
#include <gtest/gtest.h>

#include <set>

#include "activity/activity_table.h"
#include "checkpoints/ck2q3l1.h"
#include "engine/engine.h"
#include "support/scenario.h"

using testing_support::lastLineStartingWith;
using testing_support::lastSound;
using testing_support::countLines;
using testing_support::saves;
using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;
using testing_support::lowerCaseWords;

namespace {

// The button bound to ClickCerto in each phase of the design.
const char* const kRight[] = {"btn01", "btn02", "btn02", "btn01", "btn02"};

// Each phase has just these two answers, so the one that is not right is the wrong one.
std::string other(const std::string& b) { return b == "btn01" ? "btn02" : "btn01"; }

// One phase: listen, answer (right or wrong), the 1-s badge and a little more.
std::string phase(int k, bool right) {
    // Child 1 is the listen button. It must be tapped before the answer because the answers are
    // locked until then, and a tap on a locked one does nothing.
    std::string screen = "telas/#" + std::to_string(k) + "/";
    return "tap " + screen + "#1\ntap " + screen + (right ? kRight[k] : other(kRight[k])) + "\nwait 1.1\n";
}

// `wrong` holds the indices of the phases to answer wrongly. Each phase is left after one answer
// of either kind, so the script has the same length and timing whatever the set.
std::string visit(const std::set<int>& wrong = {}) {
    std::string s = "open ck2q3l1\n";
    for (int k = 0; k < 5; ++k) s += phase(k, !wrong.count(k));
    return s + "state\n";
}

// GoogleTest builds a new fixture for each test, so every test starts with its own Scenario and no
// stored values from another.
struct Ck2q3l1Test : ::testing::Test {
    Scenario scenario;
    engine::Node& node(const std::string& path) { return scenario.node(path); }
};

TEST_F(Ck2q3l1Test, AllRightStores50InSlotKOnceAndShowsTheEndView) {
    std::string out = scenario.play("set matricula \"5678\"\n" + visit() + "sounds\n");
    auto state = lastState(out);
    EXPECT_EQ(state["cp_pontosK"], 50);
    EXPECT_EQ(state["cp_pontosK"], activity::findActivity("ck2q3l1")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    // Five phases of 1.1 s make 5.5 s, which is stored as 6 whole seconds.
    EXPECT_EQ(state["cp_tempoK"], 6);
    EXPECT_EQ(countLines(out, "log: CERTO!"), 5);
    EXPECT_EQ(countLines(out, "log: FIM!"), 1);
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
    EXPECT_EQ(saves(out), 1);
    EXPECT_EQ(countLines(out, "log: acertou 10"), 0) << "groups 3 and 4 write no feedback lines";
    auto sounds = linesStartingWith(out, "sound ");
    EXPECT_EQ(lastSound(out), "sound vitoria");
    // One sound for each right answer; the five recordings are separate lines in the same list.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound certo"), 5);
    // The last phase is hidden too once the game has ended, so that only the end view is left.
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(node("telas/#" + std::to_string(k)).activeSelf()) << k;
    EXPECT_EQ(node("placar").text(), "50");
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
    EXPECT_TRUE(node("fim").activeInHierarchy());
    EXPECT_EQ(scenario.program().engine().screen()->name(), "ck2q3l1");
}

TEST_F(Ck2q3l1Test, WrongAnswersMoveOnAndCostTenEach) {
    struct Case {
        std::set<int> wrong;
        int points;
        const char* label;
    };
    // Each right answer gives 10 and each wrong one takes 10. Phases 1 and 3 wrong: 30 - 20 = 10.
    // Only phase 4 wrong: 40 - 10 = 30.
    const Case cases[] = {{{0, 1, 2, 3, 4}, -50, "-50"}, {{1, 3}, 10, "10"}, {{4}, 30, "30"}};
    for (const Case& c : cases) {
        // A scenario of its own for each case, so the log lines and points of one do not mix with
        // the next.
        Scenario fresh;
        std::string out = fresh.play(visit(c.wrong));
        EXPECT_EQ(lastState(out)["cp_pontosK"], c.points);
        EXPECT_EQ(fresh.node("placar").text(), c.label);
        EXPECT_EQ(countLines(out, "log: ERRADO!"), int(c.wrong.size()));
        EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1) << "a wrong answer never holds a phase back";
    }
}

TEST_F(Ck2q3l1Test, TheAnswersWaitForTheRecordingAndTheMarkShowsOnTheRightButton) {
    // The right answer is tapped without listening first, so a score of 10 here would mean that
    // the lock did not hold.
    scenario.play("open ck2q3l1\ntap telas/#0/btn01\n");
    EXPECT_EQ(node("placar").text(), "0") << "a locked answer takes no tap";
    // The recording may be heard again: both taps play it and both are logged, and the answers are
    // unlocked afterwards.
    std::string out = scenario.more("tap telas/#0/btnAudio1\ntap telas/#0/btnAudio1\nsounds\n");
    EXPECT_EQ(countLines(out, "log: PLAY Audio!"), 2);
    EXPECT_EQ(countLines(out, "log: btnAudio1"), 2);
    EXPECT_EQ(linesStartingWith(out, "sound "), (std::vector<std::string>{"sound audio1", "sound audio1"}));
    EXPECT_TRUE(node("telas/#0/btn01").button->interactable);
    EXPECT_TRUE(node("telas/#0/btn02").button->interactable);
    EXPECT_FALSE(node("telas/#1/btn01").button->interactable) << "the next phase stays locked";

    // Phase 1's right answer is btn02, child 3: its mark shows, btn01's does not.
    scenario.more("tap telas/#0/btn01\nwait 1.1\ntap telas/#1/#1\ntap telas/#1/btn02\n");
    // Child 1 of an answer button is its mark, and child 3 of the phase is btn02, so this path is
    // the mark of the right answer.
    EXPECT_TRUE(node("telas/#1/#3/#1").activeSelf());
    EXPECT_FALSE(node("telas/#1/#2/#1").activeSelf());
    // A wrong answer shows no mark.
    scenario.more("wait 1.1\ntap telas/#2/#1\ntap telas/#2/btn01\n");
    EXPECT_FALSE(node("telas/#2/#2/#1").activeSelf());
    EXPECT_FALSE(node("telas/#2/#3/#1").activeSelf());
}

TEST_F(Ck2q3l1Test, TapsDuringTheBadgeAreScoredButLeaveThePhaseOnce) {
    std::string s = "open ck2q3l1\n";
    // Four right phases bring the score to 40 before the last one.
    for (int k = 0; k < 4; ++k) s += phase(k, true);
    // Both answers of the last phase, then the right one again, all within the badge.
    s += "tap telas/#4/#1\ntap telas/#4/btn02\nwait 0.3\ntap telas/#4/btn01\nwait 0.3\ntap telas/#4/btn02\nwait 2\nstate\n";
    std::string out = scenario.play(s);
    EXPECT_EQ(lastState(out)["cp_pontosK"], 50) << "40, then +10, -10 and +10 for the three taps of the last phase";
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
    EXPECT_EQ(countLines(out, "log: FIM!"), 1) << "the end runs once";
    EXPECT_EQ(saves(out), 1);
    EXPECT_EQ(node("placar").text(), "50");
}

TEST_F(Ck2q3l1Test, MenuButtonDuringPlayStoresNothingAndBackKeyGoesToTheCheckpoints) {
    // One right and one wrong answer bring the score back to 0, so it is the finish count, the
    // seconds and the number of saves that tell whether anything was stored.
    std::string out = scenario.play("set matricula \"5678\"\nopen ck2q3l1\n" + phase(0, true) + phase(1, false) +
                                    "tap btnMenu\nwait 2\nstate\nscreen\n");
    auto state = lastState(out);
    EXPECT_EQ(state["cp_feitas"], 0);
    EXPECT_EQ(state["cp_pontosK"], 0);
    EXPECT_EQ(state["cp_tempoK"], 0);
    EXPECT_EQ(saves(out), 0);
    // rfind with position 0 matches only at the start of the line. The space after the name keeps
    // a longer screen name from matching.
    EXPECT_EQ(lastLineStartingWith(out, "screen ").rfind("screen checkpoint_menu3 ", 0), 0u);
}

TEST_F(Ck2q3l1Test, ASecondFinishAddsSecondsReplacesPointsAndCountsOnce) {
    auto first = lastState(scenario.play("set matricula \"5678\"\n" + visit()));
    ASSERT_EQ(first["cp_pontosK"], 50);
    // Two right and three wrong answers give 20 - 30 = -10. It replaces the earlier 50, so even a
    // lower or negative result overwrites a better one, while the finish still counts once.
    auto second = lastState(scenario.more(visit({0, 2, 3})));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosK"], -10);
    // Seconds add up over visits: 6 from the first and 6 more from this one make 12.
    EXPECT_EQ(second["cp_tempoK"], first["cp_tempoK"].get<int>() + 6);
}

TEST_F(Ck2q3l1Test, EachRecordingNamesThePictureOfTheRightButtonOnly) {
    scenario.play("open ck2q3l1\n");
    // The component is looked up under its own name, ch2q3l1, which differs from the screen's
    // name, ck2q3l1.
    auto* activity = scenario.program().engine().screen()->get<checkpoints::ch2q3l1>("ch2q3l1");
    ASSERT_NE(activity, nullptr);
    ASSERT_EQ(activity->audio.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE("phase " + std::to_string(k));
        engine::Node& screen = node("telas/#" + std::to_string(k));
        ASSERT_NE(activity->audio[size_t(k)], nullptr);
        // The recording's text as a set of lower-case words, so a picture's name is matched as a
        // whole word and not as part of a longer one.
        std::set<std::string> said = lowerCaseWords(activity->audio[size_t(k)]->clip.text);
        EXPECT_EQ(screen.child(1)->binding(engine::Event::Tap)->op, "ClickAudio");
        EXPECT_EQ(screen.child(2)->name(), "btn01");
        // Children 2 and 3 are the two answers. In each, child 0 is the picture, whose node name
        // is the word looked for, and child 1 is the mark.
        for (int i : {2, 3}) {
            engine::Node& b = *screen.child(i);
            bool right = b.name() == kRight[k];
            EXPECT_EQ(b.binding(engine::Event::Tap)->op, right ? "ClickCerto" : "ClickErrado") << b.name();
            EXPECT_FALSE(b.button->interactable) << "locked until the recording";
            EXPECT_FALSE(b.child(1)->activeSelf()) << "the mark rests hidden";
            // Works both ways: the right button's picture must be named in the recording, and the
            // wrong button's must not, or both answers would fit.
            EXPECT_EQ(said.count(b.child(0)->name()) == 1, right) << b.child(0)->name();
        }
    }
}

}  // namespace
