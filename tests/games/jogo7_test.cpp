// The listen-drag-and-order game played through the runner with the real design.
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

// Plays the screen "jogo7" by script: first four recordings whose items are dragged to targets,
// then four sentences built from tiles and checked. Drops and checks score at once, but the change
// of phase comes later through timed calls, so the tests wait around those moments and also make
// two calls overlap. The shared steps bring a test quickly to the sentences, which come after four
// judged drops, right or wrong. The result is read from the score, the screens showing, the log,
// the sounds and the learner record.
struct Jogo7 : GameTest {
    Jogo7() : GameTest("jogo7") {}
    std::vector<std::string> sounds() { return linesStartingWith(s.more("sounds\n"), "sound "); }
    // The phase on screen: 1, or 2 to 5 by the sentence screen shown; -1 at the end.
    int shownPhase() {
        // This version hides the one in GameTest, because the sentence phases are not direct
        // children of "telas": they sit inside fase2. Sentence screen 0 is phase 2, so the index
        // is shifted by two.
        if (node("telas/fase1").activeSelf()) return 1;
        if (!node("telas/fase2").activeSelf()) return -1;
        engine::Node& screens = node("telas/fase2/frases");
        int shown = -1;
        for (int i = 0; i < screens.childCount(); ++i)
            if (screens.child(i)->activeSelf()) shown = shown == -1 ? i + 2 : -2;
        return shown;
    }
    // A drop is judged in the frame after it, so one frame runs before the caller looks at score
    // or marks.
    std::string drop(int item, int target) {
        std::string out = s.more("drag fase1/itens/" + std::to_string(item) + " fase1/alvos/" + std::to_string(target) + "\n");
        return out + s.more("frames 1\n");
    }
    // Phase 2 holds frase1 and phase 5 holds frase4, one less than the phase number.
    std::string sentence(int k) { return "frase" + std::to_string(k - 1); }
    // Taps the tiles of phase k's sentence in the given order.
    void order(int k, const std::vector<int>& tiles) {
        // Each tap moves a tile out of area_resposta, so the same number twice in one call would
        // not find it there again.
        for (int t : tiles) s.more("tap " + sentence(k) + "/area_resposta/" + std::to_string(t) + "\n");
    }
    std::string check(int k) { return s.more("tap " + sentence(k) + "/verificar\n"); }
    // The shared all-right steps: four drops (the last waits for the sentences), four sentences.
    const std::vector<game_plays::Play> steps = game_plays::allRightSteps(7);
    // Steps 0 to 3 are the drops and step 4 is the first sentence. The value is the exclusive end
    // for the drops and the start for the sentences, so both helpers split at the same place.
    static constexpr size_t kSentenceStep = 4;
    void dropAllRight() { game_plays::playSteps(steps, s, 0, kSentenceStep); }
    std::string sentencesRight() { return game_plays::playSteps(steps, s, kSentenceStep); }
};

TEST_F(Jogo7, AllRightStoresSlotGOnce) {
    EXPECT_EQ(shownPhase(), 1);
    dropAllRight();
    EXPECT_EQ(score(), "40");
    ASSERT_EQ(shownPhase(), 2);
    EXPECT_TRUE(node("title").child(2)->activeSelf());
    std::string out = sentencesRight();
    EXPECT_EQ(score(), "80");
    EXPECT_EQ(shownPhase(), -1);
    EXPECT_FALSE(node("title").activeSelf());
    EXPECT_EQ(learner().games_pontosG, 80);
    EXPECT_EQ(learner().games_feitas, 1);
    EXPECT_NEAR(learner().games_tempoG, engine().time() - 0.05 - openedAt, 1.0);
    auto logs = linesStartingWith(out, "log: ");
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "log: FIM!"), 1);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "log: RESPOSTA >>12345"), logs.end());
}

TEST_F(Jogo7, WrongAnswersGiveTheirPointsAndAReplayCountsOnce) {
    game_plays::playSteps(steps, s);
    const int firstSeconds = learner().games_tempoG;
    openGame();
    EXPECT_EQ(score(), "0");
    // Item 3 on target 2: mark 2 shows, -10, and the item is gone for good.
    s.more("tap btnSom\n");
    sounds();
    drop(3, 2);
    EXPECT_TRUE(node("fase1/marcas").child(2)->activeSelf());
    EXPECT_FALSE(node("fase1/itens/3").activeSelf());
    EXPECT_EQ(score(), "-10");
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound errado"});
    // The remaining three items go on their own targets. They give 30 points after the -10, so the
    // sentences start from 20 and four empty checks end at -20.
    for (int k : {1, 2, 4}) {
        s.more("wait 1.05\n");
        drop(k, k);
    }
    // The sentences open 3 s after the last drop, not after the shorter reset that separates the
    // drops.
    s.more("wait 3.05\n");
    ASSERT_EQ(shownPhase(), 2);
    for (int k = 2; k <= 5; ++k) {
        check(k);  // nothing in the answer row
        s.more("wait 3.05\n");
    }
    EXPECT_EQ(score(), "-20");
    EXPECT_EQ(learner().games_pontosG, -20);
    EXPECT_EQ(learner().games_feitas, 1);
    EXPECT_GT(learner().games_tempoG, firstSeconds);
}

TEST_F(Jogo7, EachJudgedDropShowsAMarkThatSaysRightOrWrong) {
    // One right and one wrong drop leave both marks on screen together, so their pictures can be
    // compared.
    drop(1, 1);
    drop(3, 2);
    engine::Node& right = node("fase1/marcas/#0");
    engine::Node& wrong = node("fase1/marcas/#2");
    EXPECT_TRUE(right.activeSelf() && wrong.activeSelf()) << "every judged drop shows its mark";
    ASSERT_TRUE(right.image && wrong.image);
    EXPECT_EQ(right.image->picture, "✅");
    EXPECT_EQ(wrong.image->picture, "❌") << "a wrong drop's mark does not read as right";
}

TEST_F(Jogo7, TwoDropsHalfASecondApartLeavePhaseTwoInPlace) {
    drop(1, 1);
    s.more("wait 1.05\n");
    drop(2, 2);
    s.more("wait 1.05\n");
    drop(3, 3);
    // Noted once the third drop has been judged. The later wait is worked out from this time, so
    // frames spent in the fourth drop do not shift the check at 2.95 s.
    const double third = engine().time();
    s.more("wait 0.5\n");
    // By the third drop's reset, 1 s after it, this item has been judged too, so that reset
    // already starts the change to phase 2. The fourth drop's own reset starts a second change,
    // due about half a second later, which must not move on to phase 3.
    drop(4, 4);
    s.more("wait " + std::to_string(third + 2.95 - engine().time()) + "\n");
    EXPECT_EQ(shownPhase(), 1) << "phase 2 opens 3 s after the drop whose reset found all four judged";
    s.more("wait 0.1\n");
    ASSERT_EQ(shownPhase(), 2);
    s.more("wait 1\n");  // the fourth drop's CallNext is due now
    EXPECT_EQ(shownPhase(), 2);
    EXPECT_EQ(score(), "40");
}

TEST_F(Jogo7, TheSoundButtonPlaysTheNextRecordingAndWaitsForAJudgedDrop) {
    engine::Node& button = node("btnSom");
    EXPECT_FALSE(node("depois/dica").activeSelf());
    s.more("tap btnSom\n");
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound som1"});
    EXPECT_TRUE(node("depois/dica").activeSelf());
    // The button locks itself when tapped and opens again after the reset that follows a judged
    // drop, not at the drop itself.
    EXPECT_FALSE(button.button->interactable);
    s.more("tap btnSom\n");
    EXPECT_TRUE(sounds().empty()) << "locked until the next drop is judged";
    drop(1, 1);
    s.more("wait 1.05\n");
    EXPECT_TRUE(button.button->interactable);
    for (int k = 2; k <= 4; ++k) {
        // Clears the feedback sound of the drop before, so the recording is the one entry expected
        // after the tap.
        sounds();
        s.more("tap btnSom\n");
        EXPECT_EQ(sounds(), std::vector<std::string>{"sound som" + std::to_string(k)});
        drop(k, k);
        s.more("wait 1.05\n");
    }
    sounds();
    s.more("tap btnSom\n");
    EXPECT_TRUE(sounds().empty()) << "after four recordings nothing plays";
}

TEST_F(Jogo7, SentenceChecksJudgeTheOrderAndADoubleFinalCheckStoresOnce) {
    dropAllRight();
    // Phase 2 starts with four tiles. After the round trip all four must be back in the area, or
    // the full order below could not be tapped.
    order(2, {1});  // a tile tapped twice goes to the answer row and back
    EXPECT_EQ(node(sentence(2) + "/linha").childCount(), 1);
    const std::string tap = s.more("tap " + sentence(2) + "/linha/1\n");
    EXPECT_EQ(linesStartingWith(tap, "log: CLICOU"), std::vector<std::string>{"log: CLICOU 1 parent: linha (Layout)"});
    EXPECT_EQ(node(sentence(2) + "/linha").childCount(), 0);
    EXPECT_EQ(node(sentence(2) + "/area_resposta").childCount(), 4);
    order(2, {1, 2, 3, 4});
    check(2);
    s.more("wait 3.05\n");
    order(3, {1, 2, 3, 4});
    check(3);
    s.more("wait 3.05\n");
    ASSERT_EQ(shownPhase(), 4);
    // Tiles 1 and 2 are swapped, so the check is wrong and the score goes from 60 back to 50.
    order(4, {2, 1, 3, 4, 5});
    sounds();
    check(4);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound som3"}) << "only the recording, no feedback sound";
    EXPECT_EQ(score(), "50");
    engine::Node& area = node(sentence(4) + "/area_resposta");
    EXPECT_EQ(node(sentence(4) + "/linha").childCount(), 0);
    ASSERT_EQ(area.childCount(), 5);
    // The tiles return to the area but stay hidden, leaving the correct sentence to be read in
    // their place.
    for (int i = 0; i < area.childCount(); ++i) EXPECT_FALSE(area.child(i)->activeSelf());
    EXPECT_TRUE(node(sentence(4) + "/frase_certa").activeSelf());
    s.more("wait 2.9\n");
    EXPECT_EQ(shownPhase(), 4);
    s.more("wait 0.15\n");
    ASSERT_EQ(shownPhase(), 5);

    order(5, {1, 2, 3, 4, 5});
    std::string out = check(5);
    out += s.more("wait 0.5\n");
    // The second check comes before the end, which runs 3 s after the first, so it still scores:
    // 50 + 10 + 10. The four-second wait covers the delays of both checks.
    out += check(5);
    out += s.more("wait 4\n");
    EXPECT_EQ(score(), "70") << "both checks are judged";
    auto logs = linesStartingWith(out, "log: ");
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "log: FIM!"), 1);
    EXPECT_EQ(saves(out), 1);
    EXPECT_EQ(learner().games_pontosG, 70) << "the score when the end ran, the second check included";
    EXPECT_EQ(learner().games_feitas, 1);
    check(5);
    EXPECT_EQ(score(), "70") << "the check does nothing after the end";
}

TEST_F(Jogo7, TheGamesMenuOpensItAndItsMenuButtonStoresNothing) {
    std::string out = s.more("open menu_jogos\ntap btnJogo7\nscreen\n");
    EXPECT_NE(out.find("screen jogo7"), std::string::npos) << out;
    // A right drop gives points that must not reach the learner record when the game is left.
    drop(1, 1);
    out = s.more("tap btnMenu\nscreen\n");
    EXPECT_NE(out.find("screen menu_jogos"), std::string::npos) << out;
    EXPECT_EQ(learner().games_tempoG, 0);
    EXPECT_EQ(learner().games_pontosG, 0);
    EXPECT_EQ(learner().games_feitas, 0);
}

}  // namespace
