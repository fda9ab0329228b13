// The choice and word-order game played through the runner with the real design.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine.h"
#include "game_plays.h"
#include "game_test.h"
#include "support/scenario.h"

using testing_support::saves;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// Plays the twelve phases of the screen "jogo2" by script and checks score, phase changes and what
// the learner record keeps. Even phases are choices, judged on the tap; odd ones are sentences
// built from tiles and judged by a separate check. Each scenario taps through the helpers, then
// waits just past the game's delay (one second after a right answer, two after a wrong one) before
// it looks at the phase. The learner record belongs to the scenario, so a second openGame() in one
// test sees the first visit's result.
const int kTiles[] = {2, 3, 3, 3, 2, 4};  // tiles of the order phases 1, 3, ..., 11

struct Jogo2 : GameTest {
    Jogo2() : GameTest("jogo2") {}
    std::string p(int k) { return "fase" + std::to_string(k); }
    // The option of choice phase k bound to the right or a wrong answer.
    std::string option(int k, bool right) {
        // The answer is found by the operation bound to its tap, so the options may change place
        // or name in the design. Children without a tap binding are passed over, and "?" makes the
        // later tap path match no real option.
        engine::Node& q = *phase(k).child(0);
        for (int i = 0; i < q.childCount(); ++i)
            if (const engine::Binding* b = q.child(i)->binding(engine::Event::Tap))
                if (b->op == (right ? "CliqueCerto" : "CliqueErrado")) return q.child(i)->name();
        return "?";
    }
    std::string choose(int k, bool right) { return s.more("tap " + p(k) + "/pergunta/" + option(k, right) + "\n"); }
    void order(int k, bool right) {
        // Order phases are odd, so (k - 1) / 2 gives the index: phase 1 reads entry 0, phase 11
        // entry 5. An even k would silently read a neighbour's count.
        int n = kTiles[(k - 1) / 2];
        for (int t = 1; t <= n; ++t) {
            // With three tiles the wrong order is 2, 3, 1. It still uses each tile once, so a
            // wrong answer differs from a right one in order alone.
            int tile = right ? t : (t % n) + 1;  // wrong: 2, 3, ..., 1
            s.more("tap " + p(k) + "/Panel/" + std::to_string(tile) + "\n");
        }
    }
    std::string check(int k) { return s.more("tap " + p(k) + "/verificar\n"); }
    // Right: the shared all-right play. Wrong: every answer wrong.
    std::string play(bool right) {
        if (right) return game_plays::allRight(2)(s);
        std::string out;
        for (int k = 0; k <= 11; ++k) {
            if (k % 2 == 0) {
                out += choose(k, false);
            } else {
                order(k, false);
                out += check(k);
            }
            // The wait passes the two-second delay after a wrong answer; a shorter one would send
            // the next phase's taps to a screen not yet showing.
            out += s.more("wait 2.05\n");
        }
        return out;
    }
};

TEST_F(Jogo2, AllRightStoresSlotBOnce) {
    EXPECT_EQ(shownPhase(), 0);
    EXPECT_TRUE(node("title").child(0)->activeSelf());
    std::string out = play(true);
    // Twelve right answers at 10 points each.
    EXPECT_EQ(score(), "120");
    EXPECT_EQ(shownPhase(), -1);
    EXPECT_FALSE(node("title").activeSelf());
    EXPECT_EQ(learner().games_pontosB, 120);
    EXPECT_EQ(learner().games_feitas, 1);
    EXPECT_NEAR(learner().games_tempoB, engine().time() - 0.05 - openedAt, 1.0);
    auto logs = linesStartingWith(out, "log: ");
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "log: FIM!"), 1);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "log: Ordem Resposta: 1234"), logs.end());
    EXPECT_NE(std::find(logs.begin(), logs.end(), "log: Limpei tudo na fase=11"), logs.end());
}

TEST_F(Jogo2, OnlyWrongGivesMinus120AndAReplayCountsOnce) {
    play(true);
    // Copied before the replay, because the second finish adds its seconds to the same field.
    const int firstSeconds = learner().games_tempoB;
    openGame();
    EXPECT_EQ(score(), "0");
    play(false);
    EXPECT_EQ(score(), "-120");
    EXPECT_EQ(learner().games_pontosB, -120) << "the latest finish replaces the points";
    EXPECT_EQ(learner().games_feitas, 1);
    EXPECT_GT(learner().games_tempoB, firstSeconds);
}

TEST_F(Jogo2, AWrongChoiceMovesOnAtTwoSecondsARightOneAtOne) {
    choose(0, false);
    EXPECT_TRUE(phase(0).child(0)->child(3)->activeSelf()) << "the answer mark shows";
    EXPECT_EQ(score(), "-10");
    // The two waits bracket the two-second delay: still phase 0 just before it, phase 1 just
    // after.
    s.more("wait 1.88\n");
    EXPECT_EQ(shownPhase(), 0) << "1.9 s after a wrong answer";
    s.more("wait 0.15\n");
    ASSERT_EQ(shownPhase(), 1);
    EXPECT_TRUE(node("title").child(1)->activeSelf());
    EXPECT_FALSE(node("title").child(0)->activeSelf());
    order(1, true);
    check(1);
    s.more("wait 0.95\n");
    EXPECT_EQ(shownPhase(), 1);
    s.more("wait 0.1\n");
    EXPECT_EQ(shownPhase(), 2);
    EXPECT_TRUE(node("title").child(0)->activeSelf());
    // A second tap during the change-over is judged but does not skip a phase.
    choose(2, true);
    s.more("wait 0.5\n");
    // The wrong tap comes 0.5 s after the right one, so its own delay ends after phase 3 has
    // opened. The 1.5 s wait below runs past that moment. The score runs -10, 0, 10, 0.
    choose(2, false);
    s.more("wait 0.55\n");
    ASSERT_EQ(shownPhase(), 3);
    s.more("wait 1.5\n");
    EXPECT_EQ(shownPhase(), 3);
    EXPECT_EQ(score(), "0");
}

TEST_F(Jogo2, AWrongOrderGoesBackAndShowsTheSentence) {
    choose(0, true);
    s.more("wait 1.05\n");
    engine::Node& panel = node("fase1/Panel");
    engine::Node& row = node("fase1/resposta");
    const std::string taps = s.more("tap fase1/Panel/1\ntap fase1/resposta/1\n");  // in and out again
    EXPECT_EQ(linesStartingWith(taps, "log: CLICOU"),
              (std::vector<std::string>{"log: CLICOU 1 parent: Panel (Layout)", "log: CLICOU 1 parent: resposta (Layout)"}))
        << "the parent as its name and its type";
    EXPECT_EQ(row.childCount(), 0);
    EXPECT_EQ(panel.childCount(), 2);
    // Tile 2 before tile 1 is the wrong order for this two-tile sentence. The check takes back the
    // 10 points of phase 0 and returns both tiles to the panel.
    s.more("tap fase1/Panel/2\ntap fase1/Panel/1\n");
    std::string out = check(1);
    EXPECT_EQ(row.childCount(), 0);
    EXPECT_EQ(panel.childCount(), 2);
    EXPECT_TRUE(phase(1).child(4)->activeSelf());
    EXPECT_EQ(score(), "0");
    EXPECT_NE(out.find("log: moving object: 1"), std::string::npos);
    s.more("wait 2.05\n");
    ASSERT_EQ(shownPhase(), 2);
    // A tile tapped in a choice phase does not move; an empty answer row is wrong.
    s.more("call CLickPergunta\n");
    choose(2, true);
    s.more("wait 1.05\n");
    ASSERT_EQ(shownPhase(), 3);
    order(3, true);
    // Tapping the three placed tiles sends them back, so the check meets an empty row and costs 10
    // points.
    s.more("tap fase3/resposta/1\ntap fase3/resposta/2\ntap fase3/resposta/3\n");
    check(3);
    EXPECT_EQ(score(), "0");
}

TEST_F(Jogo2, ADoubleFinalCheckStoresOnce) {
    game_plays::playSteps(game_plays::allRightSteps(2), s, 0, 11);
    ASSERT_EQ(shownPhase(), 11);
    order(11, true);
    std::string out = check(11);
    out += s.more("wait 0.5\n");
    // The tiles are still in the right order, so this check scores again before the end runs: 110
    // from phases 0 to 10, plus 20, gives the stored 130. The two-second wait then outlasts the
    // second check's own delay.
    out += check(11);
    out += s.more("wait 2\n");
    auto logs = linesStartingWith(out, "log: ");
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "log: FIM!"), 1);
    EXPECT_EQ(saves(out), 1);
    EXPECT_EQ(learner().games_pontosB, 130);
    EXPECT_EQ(learner().games_feitas, 1);
}

TEST_F(Jogo2, TheGamesMenuOpensItAndItsMenuButtonStoresNothing) {
    std::string out = s.more("open menu_jogos\ntap btnJogo2\nscreen\n");
    EXPECT_NE(out.find("screen jogo2"), std::string::npos) << out;
    // Leaves a right answer behind, so the zeros below show that points of an unfinished game are
    // dropped.
    choose(0, true);
    out = s.more("tap btnMenu\nscreen\n");
    EXPECT_NE(out.find("screen menu_jogos"), std::string::npos) << out;
    EXPECT_EQ(learner().games_tempoB, 0);
    EXPECT_EQ(learner().games_pontosB, 0);
    EXPECT_EQ(learner().games_feitas, 0);
}

}  // namespace
