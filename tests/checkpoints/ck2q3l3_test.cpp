// ck2q3l3 played through the runner with the real design.
#include <gtest/gtest.h>

#include <set>

#include "activity/activity_table.h"
#include "checkpoints/ck2q3l3.h"
#include "engine/engine.h"
#include "support/scenario.h"

using testing_support::lastLineStartingWith;
using testing_support::lastSound;
using testing_support::countLines;
using testing_support::saves;
using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// The tiles of the right sentence of each phase, in order.
const std::vector<std::vector<int>> kOrder = {
    {1, 0, 2}, {2, 0, 1}, {0, 2, 3, 1}, {2, 1, 3, 0}, {2, 1, 3, 0}, {1, 0, 3, 2}, {4, 3, 2, 1, 0}, {1, 0, 2, 4, 3}, {0, 2, 1, 4, 3},
};

// Child 4 of a phase holds its tiles, taken by position. The whole script is built beforehand, so
// a tapped tile has to keep its index for the later taps to hit the right ones.
std::string tiles(int k, const std::vector<int>& order) {
    std::string s;
    for (int i : order) s += "tap telas/#" + std::to_string(k) + "/#4/#" + std::to_string(i) + "\n";
    return s;
}

// A phase: its tiles (right, or the first tile only), the check, the badge, the recording, 3 s.
std::string phase(int k, bool right) {
    // The first tile alone is a correct beginning but an incomplete sentence, so it is judged
    // wrong. The wait ends just after the change-over, about 4 s after the check, whichever way
    // the phase was answered.
    return tiles(k, right ? kOrder[size_t(k)] : std::vector<int>{kOrder[size_t(k)][0]}) + "tap btnCheck\nwait 4.05\n";
}

// `wrong` lists the phases to answer wrongly. They take as long as right ones, so every full visit
// lasts the same time.
std::string visit(const std::set<int>& wrong = {}) {
    std::string s = "open ck2q3l3\n";
    for (int k = 0; k < 9; ++k) s += phase(k, !wrong.count(k));
    return s + "state\nsounds\n";
}

// Nine phases of 4.05 s, as the stopwatch counts them.
constexpr int kVisitSeconds = 37;

struct Ck2q3l3Test : ::testing::Test {
    Scenario scenario;
    engine::Node& node(const std::string& path) { return scenario.node(path); }
    // Child 2 of a phase is the line in which the tapped tiles build the sentence.
    std::string line(int k) { return node("telas/#" + std::to_string(k) + "/#2").text(); }
};

TEST_F(Ck2q3l3Test, AllRightStores90InSlotMOnce) {
    std::string out = scenario.play("set matricula \"5678\"\n" + visit());
    auto state = lastState(out);
    EXPECT_EQ(state["cp_pontosM"], 90);
    EXPECT_EQ(state["cp_pontosM"], activity::findActivity("ck2q3l3")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    EXPECT_EQ(state["cp_tempoM"], kVisitSeconds);
    EXPECT_EQ(countLines(out, "log: CERTO!"), 9);
    // The line pairs the expected sentence, after its phase index, with the one that was built,
    // here for the last phase, index 8.
    EXPECT_EQ(countLines(out, "log: COMPARA =>8) Hamsters can climb trees, but they can’t fly.<>Hamsters can climb trees, but they can’t fly."), 1);
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
    EXPECT_EQ(saves(out), 1);
    auto sounds = linesStartingWith(out, "sound ");
    EXPECT_EQ(lastSound(out), "sound vitoria");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound audio9"), 1);
    EXPECT_FALSE(node("btnCheck").activeSelf());
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
}

TEST_F(Ck2q3l3Test, WrongOrIncompleteSentencesCostTenAndMoveOn) {
    struct Case {
        std::set<int> wrong;
        int points;
    };
    // All nine wrong give -90. With phases 2 and 7 wrong, seven right answers give 70 and two
    // wrong ones take 20, which leaves 50.
    for (const Case& c : {Case{{0, 1, 2, 3, 4, 5, 6, 7, 8}, -90}, Case{{2, 7}, 50}}) {
        Scenario fresh;
        std::string out = fresh.play(visit(c.wrong));
        EXPECT_EQ(lastState(out)["cp_pontosM"], c.points);
        EXPECT_EQ(countLines(out, "log: ERRADO!"), int(c.wrong.size()));
    }
}

TEST_F(Ck2q3l3Test, TilesJoinWithOneSpaceAndTheTimingIsBadgeThenRecordingThenThreeSeconds) {
    std::string out = scenario.play("open ck2q3l3\nwait 0.01\n");
    // Phases 0 and 1 show three tiles, 2..5 four, 6..8 five.
    auto shownTiles = [&](int k) {
        int n = 0;
        // Each phase has five tile nodes, and those it does not need are hidden. activeSelf() adds
        // 1 for a shown tile and 0 for a hidden one.
        for (int i = 0; i < 5; ++i) n += node("telas/#" + std::to_string(k) + "/#4/#" + std::to_string(i)).activeSelf();
        return n;
    };
    EXPECT_EQ(shownTiles(0), 3);
    EXPECT_EQ(countLines(out, "log: =>can’t // 5"), 1);
    // The last tile of {1, 0, 2} is left out, so the line is a correct beginning that still counts
    // as wrong.
    out = scenario.more(tiles(0, {1, 0}) + "tap btnCheck\nsounds\n");
    EXPECT_EQ(line(0), "Elephants can’t");
    EXPECT_EQ(countLines(out, "log: COMPARA =>0) Elephants can’t jump.<>Elephants can’t"), 1);
    EXPECT_EQ(node("placar").text(), "-10");
    // 1.02 s is just past the 1-s badge, so the recording must have started by now even though the
    // answer was wrong.
    out = scenario.more("wait 1.02\nsounds\n");
    EXPECT_EQ(lastSound(out), "sound audio1") << "the recording follows the badge";
    // 1.02 + 2.95 = 3.97 s after the check, when phase 0 must still be showing; the next 0.1 s
    // carries it over the change at about 4 s.
    scenario.more("wait 2.95\n");
    EXPECT_TRUE(node("telas/#0").activeSelf());
    scenario.more("wait 0.1\n");
    EXPECT_TRUE(node("telas/#1").activeSelf());
    EXPECT_EQ(shownTiles(1), 3);
    // Phases 1 to 5 are played right only to reach phase 6, the first with five tiles.
    for (int k = 1; k < 6; ++k) scenario.more(phase(k, true));
    EXPECT_EQ(shownTiles(6), 5);
    scenario.more(tiles(6, {4, 3, 2, 1}));
    EXPECT_EQ(line(6), "Monkeys can climb, jump") << "punctuation tiles join like any word";
}

TEST_F(Ck2q3l3Test, TapsDuringTheChangeOverNeverSkipAPhase) {
    // The second check comes at 3.9 s, shortly before the first one's change-over, and the script
    // ends at 4.1 s in phase 1. The sentence of phase 0 is still complete, so it scores again: 10
    // + 10 = 20.
    std::string s = "open ck2q3l3\n" + tiles(0, kOrder[0]) + "tap btnCheck\nwait 3.9\ntap btnCheck\nwait 0.2\n";
    scenario.play(s);
    ASSERT_TRUE(node("telas/#1").activeSelf());
    EXPECT_EQ(node("placar").text(), "20") << "the second check is judged against phase 0";
    // Ends 4.2 s after the second check, when a change-over of its own would already have
    // happened.
    scenario.more("wait 4\n");
    EXPECT_TRUE(node("telas/#1").activeSelf()) << "the second check's wait does not leave phase 1";
}

TEST_F(Ck2q3l3Test, FinishingAfterCk2q3l4ReplacesSlotMWithoutCountingAgain) {
    // Sets up the state as an earlier finish in the same slot would leave it. One wrong phase
    // gives 80 - 10 = 70, which replaces the 75; the time becomes 40 + 37 = 77 and the finish
    // count stays at 1.
    std::string out = scenario.play(
        "set matricula \"5678\"\nset cp_tempoM 40\nset cp_pontosM 75\nset cp_feitas 1\n" + visit({0}));
    auto state = lastState(out);
    EXPECT_EQ(state["cp_feitas"], 1);
    EXPECT_EQ(state["cp_pontosM"], 70);
    EXPECT_EQ(state["cp_tempoM"], 40 + kVisitSeconds);
}

TEST_F(Ck2q3l3Test, MenuButtonDuringPlayStoresNothing) {
    // One right phase puts 10 points on the label before the menu is tapped, so the stored 0 is
    // not just an empty score.
    std::string out = scenario.play("set matricula \"5678\"\nopen ck2q3l3\n" + phase(0, true) + "tap btnMenu\nwait 2\nstate\nscreen\n");
    EXPECT_EQ(lastState(out)["cp_pontosM"], 0);
    EXPECT_EQ(lastState(out)["cp_feitas"], 0);
    EXPECT_EQ(saves(out), 0);
    EXPECT_EQ(lastLineStartingWith(out, "screen ").rfind("screen checkpoint_menu3 ", 0), 0u);
}

TEST_F(Ck2q3l3Test, ASecondFinishAddsSecondsReplacesPointsAndCountsOnce) {
    auto first = lastState(scenario.play("set matricula \"5678\"\n" + visit()));
    // Two wrong phases give 70 - 20 = 50 in place of the first visit's 90, and the seconds of both
    // visits are added together.
    auto second = lastState(scenario.more(visit({1, 2})));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosM"], 50);
    EXPECT_EQ(second["cp_tempoM"], first["cp_tempoM"].get<int>() + kVisitSeconds);
}

TEST_F(Ck2q3l3Test, TheRightTilesMakeTheExpectedSentenceWhichTheRecordingSays) {
    scenario.play("open ck2q3l3\n");
    auto* activity = scenario.program().engine().screen()->get<checkpoints::ck2q3l3>("ck2q3l3");
    ASSERT_NE(activity, nullptr);
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE("phase " + std::to_string(k));
        std::string built;
        // Joins the tile texts with one space between them and none in front, as the game's own
        // line does, so kOrder is checked against the activity's data without tapping.
        for (int i : kOrder[size_t(k)]) built += (built.empty() ? "" : " ") + activity->Respostas[size_t(k)][size_t(i)];
        EXPECT_EQ(built, activity->Resp_corretas[size_t(k)]);
        std::string said = activity->audio[size_t(k)]->clip.text;
        std::string expected = activity->Resp_corretas[size_t(k)];
        // The curly apostrophe takes three bytes in UTF-8, hence the length 3. Each one becomes a
        // plain apostrophe as in the recording's text, and the loop ends when none is left.
        for (size_t p; (p = expected.find("’")) != std::string::npos;) expected.replace(p, 3, "'");
        EXPECT_EQ(said, expected);
    }
}

}  // namespace
