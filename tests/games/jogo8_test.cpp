// The pairs and answer-slot game played through the runner with the real design.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/engine.h"
#include "game_plays.h"
#include "game_test.h"
#include "support/scenario.h"

using testing_support::saves;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// Plays the screen "jogo8" by script: phase 1 asks for three pairs of cards, and phases 2 to 5 for
// items dragged onto answer slots. A drop is judged one frame later and may open a hidden picture;
// when a phase has what it needs, a reset about a second later brings the next one. The tests send
// taps and drags through the helpers, wait just past that reset, and read the score, the slots and
// the learner record. Some act again before a reset is due, to show that a late one skips no phase
// and stores nothing twice.
struct Jogo8 : GameTest {
    Jogo8() : GameTest("jogo8") {}
    bool slotOpen(int k, char slot) {
        // The local s is the slot's node and hides the scenario of the same name inside this
        // method.
        engine::Node& s = *phase(k).child(1)->child(slot == 'A' ? 0 : 1);
        // The hidden picture is the slot's first child, except in slot B of phase 2, where it is
        // the second.
        return s.child(slot == 'B' && k == 2 ? 1 : 0)->activeSelf();
    }
    // Cards are judged two by two in tap order: "162345" plays the pairs 1-6, 2-3 and 4-5, which
    // are the three right ones.
    std::string tapCards(const std::string& cards) {
        std::string script;
        for (char c : cards) script += std::string("tap fase1/") + c + "\n";
        return s.more(script);
    }
    // Drops `item` of phase k on `target`; the drop is judged in the next frame.
    std::string drop(int k, const std::string& item, const std::string& target) {
        std::string p = "fase" + std::to_string(k);
        return s.more("drag " + p + "/itens/" + item + " " + p + "/espacos/" + target + "\nframes 1\n");
    }
    // The shared all-right steps: the pairs, then phases 2 to 5.
    const std::vector<game_plays::Play> steps = game_plays::allRightSteps(8);
    std::string playRight() { return game_plays::playSteps(steps, s); }
};

TEST_F(Jogo8, AllRightStoresSlotHOnceAndShowsTheEndView) {
    EXPECT_EQ(shownPhase(), 1);
    std::string out = playRight();
    // Three pairs, two drops in each of phases 2 and 3, and one in each of phases 4 and 5 make
    // nine right answers at 10 points.
    EXPECT_EQ(score(), "90");
    EXPECT_EQ(learner().games_pontosH, 90);
    EXPECT_EQ(learner().games_feitas, 1);
    EXPECT_NEAR(learner().games_tempoH, engine().time() - 0.05 - openedAt, 1.0);
    EXPECT_TRUE(std::filesystem::exists(s.dataDir() + "/userMV02_ana01.dat"));
    auto logs = linesStartingWith(out, "log: ");
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "log: FIM!"), 1);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "log: Limpei tudo na fase=5"), logs.end());
    EXPECT_NE(std::find(logs.begin(), logs.end(), "log: a1 was dropped on a1"), logs.end());
    EXPECT_EQ(shownPhase(), -1);
    EXPECT_FALSE(node("title").activeSelf());
    EXPECT_EQ(node("placar_inteiro").worldPosition().y, 400);
}

TEST_F(Jogo8, WrongAnswersGiveTheirPointsAndAReplayCountsOnce) {
    playRight();
    const int firstSeconds = learner().games_tempoH;
    openGame();
    EXPECT_EQ(score(), "0");
    EXPECT_EQ(shownPhase(), 1);
    tapCards("12");
    // Cards take no taps while a wrong pair shakes, so the right pairs must wait until that is
    // over.
    s.more("wait 0.45\n");
    tapCards("162345");
    s.more("wait 1.05\n");
    ASSERT_EQ(shownPhase(), 2) << "wrong pairs do not count towards the three";
    drop(2, "x1", "b1");
    EXPECT_TRUE(slotOpen(2, 'A')) << "a distracting item opens the next hidden picture";
    drop(2, "x2", "a1");
    EXPECT_TRUE(slotOpen(2, 'B'));
    s.more("wait 1.05\n");
    ASSERT_EQ(shownPhase(), 3);
    drop(3, "a1", "b1");  // the right item on the wrong target
    EXPECT_TRUE(slotOpen(3, 'A'));
    EXPECT_FALSE(slotOpen(3, 'B'));
    // A wrong drop also fills a slot, so the phase completes without a right answer. The score
    // runs from 20 after the pairs to 0, -20, -30 and -40 through phases 2 to 5.
    drop(3, "x1", "a1");
    s.more("wait 1.05\n");
    drop(4, "x1", "a1");
    EXPECT_TRUE(slotOpen(4, 'A')) << "a wrong drop shows the answer";
    s.more("wait 1.05\n");
    drop(5, "x2", "a1");
    s.more("wait 1.05\n");
    EXPECT_EQ(score(), "-40");
    EXPECT_EQ(learner().games_pontosH, -40) << "the latest finish replaces the points";
    EXPECT_EQ(learner().games_feitas, 1);
    EXPECT_GT(learner().games_tempoH, firstSeconds);
}

TEST_F(Jogo8, AWrongPairShakesThenBothCardsGoBackToTheirOwnPlaces) {
    engine::Node& one = node("fase1/1");
    engine::Node& two = node("fase1/2");
    // Both places are copied before the first tap, since the cards themselves move during the
    // shake.
    const engine::Vec2 home1 = one.worldPosition(), home2 = two.worldPosition();
    // If the highlight shared the card's centre, a card sent back to the highlight's place would
    // look the same as one sent back to its own.
    ASSERT_NE(one.child(0)->worldPosition().x, home1.x) << "the highlight sits off the card's centre";
    tapCards("1");
    EXPECT_TRUE(one.child(0)->activeSelf());
    tapCards("2");
    EXPECT_EQ(score(), "-10");
    EXPECT_FALSE(one.child(0)->activeSelf()) << "all highlights hide";
    EXPECT_FALSE(two.child(0)->activeSelf());
    s.more("wait 0.2\n");
    EXPECT_FALSE(node("fase1/6").button->interactable);
    tapCards("6");
    EXPECT_FALSE(node("fase1/6").child(0)->activeSelf()) << "no card takes a tap during the shake";
    const engine::Vec2 shaken = one.worldPosition();
    EXPECT_LE(std::abs(shaken.x - home1.x), 6.f);
    EXPECT_TRUE(shaken.x != home1.x || shaken.y != home1.y) << "the card shakes";
    // The two short waits bracket the end of the shake: cards still locked before it, back in
    // place and open to taps after it.
    s.more("wait 0.12\n");  // 0.35 s after the wrong pair
    EXPECT_FALSE(one.button->interactable);
    s.more("wait 0.07\n");  // 0.42 s
    EXPECT_EQ(one.worldPosition().x, home1.x);
    EXPECT_EQ(one.worldPosition().y, home1.y);
    EXPECT_EQ(two.worldPosition().x, home2.x);
    EXPECT_EQ(two.worldPosition().y, home2.y);
    EXPECT_TRUE(one.button->interactable);
    // The same card twice is a wrong pair too.
    tapCards("33");
    EXPECT_EQ(score(), "-20");
}

TEST_F(Jogo8, PhaseTwoOpensSlotsByTheItemAloneAndADropIsJudgedNextFrame) {
    tapCards("162345");
    s.more("wait 1.05\n");
    ASSERT_EQ(shownPhase(), 2);
    EXPECT_TRUE(node("title").child(2)->activeSelf());
    engine::Node& item = node("fase2/itens/b1");
    const engine::Vec2 home = item.worldPosition();
    // The drag is sent without the frame that drop() adds, so the test can look between the drop
    // and its judging.
    s.more("drag fase2/itens/b1 fase2/espacos/a1\n");  // any target in phase 2
    EXPECT_FALSE(slotOpen(2, 'B')) << "judged in the frame after the drop";
    EXPECT_EQ(item.worldPosition().x, home.x) << "the item goes back home";
    EXPECT_EQ(item.worldPosition().y, home.y);
    s.more("frames 1\n");
    EXPECT_TRUE(slotOpen(2, 'B'));
    EXPECT_EQ(score(), "40");
    s.more("wait 1.05\n");
    EXPECT_EQ(shownPhase(), 2) << "one slot of two does not complete the phase";
    // Item a1 on target b1 is right here, because phase 2 looks at the item and not at the target.
    // It opens the second slot and so completes the phase.
    std::string out = drop(2, "a1", "b1");
    auto logs = linesStartingWith(out, "log: ");
    EXPECT_NE(std::find(logs.begin(), logs.end(), "log: entrou aqui"), logs.end());
    // A drop during the change-over is judged, but its late reset does not leave phase 3.
    s.more("wait 0.5\n");
    // Made half a second into the change-over, this drop's reset falls due after phase 3 has
    // opened. The 0.6 s wait below runs past it.
    drop(2, "a1", "a1");
    EXPECT_EQ(score(), "60");
    s.more("wait 0.5\n");
    ASSERT_EQ(shownPhase(), 3);
    s.more("wait 0.6\n");
    EXPECT_EQ(shownPhase(), 3);
    drop(3, "a1", "a1");
    drop(3, "b1", "b1");
    s.more("wait 1.05\n");
    EXPECT_EQ(shownPhase(), 4);
}

TEST_F(Jogo8, ADoubleFinalDropStoresOnce) {
    game_plays::playSteps(steps, s, 0, 4);  // up to phase 5
    std::string out = drop(5, "a1", "a1");
    out += s.more("wait 0.3\n");
    // The wrong drop comes before the end runs, so it still counts: 80 from the earlier phases,
    // plus 10, minus 10, gives the stored 80.
    out += drop(5, "x1", "a1");
    out += s.more("wait 2\n");
    auto logs = linesStartingWith(out, "log: ");
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "log: FIM!"), 1);
    EXPECT_EQ(saves(out), 1);
    EXPECT_EQ(learner().games_pontosH, 80);
    EXPECT_EQ(learner().games_feitas, 1);
}

TEST_F(Jogo8, TheGamesMenuOpensItAndItsMenuButtonStoresNothing) {
    std::string out = s.more("open menu_jogos\ntap btnJogo8\nscreen\n");
    EXPECT_NE(out.find("screen jogo8"), std::string::npos) << out;
    // A right pair scores before the game is left, so the zeros below are not just those of an
    // untouched game.
    tapCards("16");
    out = s.more("tap btnMenu\nscreen\n");
    EXPECT_NE(out.find("screen menu_jogos"), std::string::npos) << out;
    EXPECT_EQ(learner().games_tempoH, 0);
    EXPECT_EQ(learner().games_pontosH, 0);
    EXPECT_EQ(learner().games_feitas, 0);
}

}  // namespace
