// The describing-words game played through the runner with the real design.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/engine.h"
#include "game_plays.h"
#include "record/functions_class.h"
#include "game_test.h"
#include "support/scenario.h"

using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// The word for typing phase k is at k / 2, so phase 15 uses entry 7. The lengths matter as well:
// the content test holds each one against the number of letter slots.
const std::vector<std::string> kTyped = {"ongurplerown", "onglackreen",  "ongluelue",  "ongrownray",
                                         "allhubbymall", "allhinig",     "horthubbylack", "allhinrange"};

// Even phases pick pictures and odd phases type words. The helpers reach into a phase by child
// index, so reordering the children in the design breaks them even when the names stay.
struct Jogo1 : GameTest {
    Jogo1() : GameTest("jogo1") {}
    // Child 1 holds the slots for typed letters; its sibling, child 0, holds the cells with the
    // printed letters.
    engine::Node& slots(int k) { return *phase(k).child(0)->child(1); }
    engine::Node& continueButton(int k) { return *phase(k).child(3); }
    // A leading 'c' marks a right card, so the calls with true and false split the row with no
    // card in both.
    std::vector<std::string> cards(int k, bool right) {
        std::vector<std::string> out;
        engine::Node& row = *phase(k).child(1);
        for (int i = 0; i < row.childCount(); ++i)
            if ((row.child(i)->name()[0] == 'c') == right) out.push_back(row.child(i)->name());
        return out;
    }
    std::string pick(int k, const std::string& card) { return s.more("tap fase" + std::to_string(k) + "/" + card + "\n"); }
    std::string type(const std::string& letters) {
        std::string script;
        for (char c : letters) script += std::string("tap teclado/") + char(std::toupper(c)) + "\n";
        return s.more(script);
    }
    // Hidden slots are skipped: an empty result means that no slot shows a letter, and a
    // half-typed word reads as its first letters.
    std::string shownLetters(int k) {
        std::string out;
        for (int i = 0; i < slots(k).childCount(); ++i)
            if (slots(k).child(i)->activeSelf()) out += slots(k).child(i)->text();
        return out;
    }
    // A picking phase with both right cards, the continue tap after the badge reset.
    std::string pickBoth(int k) {
        std::string out;
        for (const std::string& c : cards(k, true)) out += pick(k, c);
        return out + s.more("wait 1.05\ntap fase" + std::to_string(k) + "/continuar\n");
    }
    // Right: the shared all-right play. Wrong: each word typed wrong once, then right.
    std::string play(bool right) {
        if (right) return game_plays::allRight(1)(s);
        std::string out;
        for (int k = 0; k < 16; k += 2) {
            out += pickBoth(k);
            // As many z's as there are slots, so the last one triggers the judgement without a
            // check tap. The wrong word empties the slots, which lets the right word follow at
            // once.
            out += type(std::string(slots(k + 1).childCount(), 'z'));
            out += type(kTyped[size_t(k / 2)]);
            out += s.more("wait 1.05\n");
        }
        return out;
    }
};

TEST_F(Jogo1, DesignContentAgreesWithTheAnswerKey) {
    for (int k = 0; k < 16; k += 2) {
        SCOPED_TRACE("phase " + std::to_string(k));
        EXPECT_EQ(cards(k, true).size(), 2u);
        EXPECT_EQ(cards(k, false).size(), 2u);
        engine::Node& row = *phase(k).child(1);
        for (int i = 0; i < row.childCount(); ++i)
            EXPECT_EQ(row.child(i)->binding(engine::Event::Tap)->op,
                      row.child(i)->name()[0] == 'c' ? "ClickCerto" : "ClickErrado");
        ASSERT_TRUE(continueButton(k).button);
        // Locked at the start; the second right pick unlocks it.
        EXPECT_FALSE(continueButton(k).button->interactable);
        EXPECT_EQ(continueButton(k).binding(engine::Event::Tap)->op, "BtnSegue");
        // The voice names the word shown.
        std::string word = phase(k).find("palavra")->text();
        // A substring search, as the clip's text may hold more than the word.
        EXPECT_NE(phase(k).find("ouvir")->sound->clip.text.find(word), std::string::npos);
    }
    for (int k = 1; k < 16; k += 2) {
        SCOPED_TRACE("phase " + std::to_string(k));
        const std::string& typed = kTyped[size_t(k / 2)];
        // Typing is judged when the last slot fills, so one slot too many would leave the word
        // unjudged and one too few would judge it early.
        EXPECT_EQ(slots(k).childCount(), int(typed.size()));
        // The printed first letters with the typed letters spell the voiced words.
        std::string said = phase(k).find("ouvir")->sound->clip.text, spelled;
        engine::Node& cells = *phase(k).child(0)->child(0);
        size_t t = 0;
        // Walks the cells in order. A printed cell starts a new word, with a comma before all but
        // the first; any other cell takes the next typed letter. In phase 1, "ong", "urple" and
        // "rown" each follow a printed letter.
        for (int i = 0; i < cells.childCount(); ++i) {
            bool printed = cells.child(i)->name()[0] == 'p';
            if (printed && i > 0) spelled += ", ";
            spelled += printed ? cells.child(i)->text() : std::string(1, typed[t++]);
        }
        EXPECT_EQ(spelled + ".", said);
    }
}

TEST_F(Jogo1, AllRightStoresSlotAOnce) {
    std::string out = play(true);
    EXPECT_EQ(score(), "240");
    EXPECT_EQ(learner().games_pontosA, 240);
    EXPECT_EQ(learner().games_feitas, 1);
    // The game ends about a second after the last letter, while the play waits 1.05, so 0.05 is
    // taken off the clock.
    EXPECT_NEAR(learner().games_tempoA, engine().time() - 0.05 - openedAt, 1.0);
    auto logs = linesStartingWith(out, "log: ");
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "log: FIM!"), 1);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "log: Limpei tudo na fase=15"), logs.end());
    EXPECT_EQ(shownPhase(), -1);
    for (const char* hidden : {"title", "teclado", "fundo_teclado"}) EXPECT_FALSE(node(hidden).activeSelf()) << hidden;
    EXPECT_EQ(node("placar_inteiro").worldPosition().y, 400);
    EXPECT_TRUE(std::filesystem::exists(s.dataDir() + "/userMV02_ana01.dat"));
}

TEST_F(Jogo1, PickingCostsTenPerWrongTapAndUnlocksAtTheSecondRightPick) {
    std::vector<std::string> right = cards(0, true), wrong = cards(0, false);
    // The score after each tap in this test: -10, -20, then -10 with the first right pick, still
    // -10 after its repeat, -20, and -10 with the second right pick.
    pick(0, wrong[0]);
    pick(0, wrong[0]);  // a wrong picture stays tappable
    pick(0, right[0]);
    EXPECT_FALSE(continueButton(0).button->interactable);
    pick(0, right[0]);  // a right picture is closed: the second tap changes nothing
    EXPECT_EQ(score(), "-10");
    pick(0, wrong[1]);
    pick(0, right[1]);
    EXPECT_EQ(score(), "-10") << "three wrong taps and two right picks";
    EXPECT_TRUE(continueButton(0).button->interactable);
    engine::Node& picked = *phase(0).child(1)->find(right[1]);
    EXPECT_EQ(picked.color.r, 255);
    EXPECT_EQ(picked.color.b, 0) << "a right pick turns yellow";
    // Well beyond the one-second badge reset, so a phase change caused by that reset would show
    // here.
    s.more("wait 3\n");
    EXPECT_EQ(shownPhase(), 0) << "nothing happens before the continue button is pressed";
    EXPECT_TRUE(node("title").activeSelf());
    EXPECT_FALSE(node("teclado").activeSelf());
    s.more("tap fase0/continuar\n");
    EXPECT_EQ(shownPhase(), 1);
    EXPECT_FALSE(node("title").activeSelf());
    EXPECT_TRUE(node("teclado").activeSelf());
    EXPECT_EQ(shownLetters(1), "") << "the letter slots start hidden";
}

TEST_F(Jogo1, ContinueTapWithinTheSecondAfterThePickLeavesTheTypingPhaseInPlace) {
    std::vector<std::string> right = cards(0, true);
    pick(0, right[0]);
    pick(0, right[1]);
    // The continue tap lands half a second after the pick, and the next wait ends at 1.1 seconds,
    // just past the pick's badge reset.
    s.more("wait 0.5\ntap fase0/continuar\nwait 0.6\n");
    EXPECT_EQ(shownPhase(), 1) << "the pick's badge reset does not skip the typing phase";
    s.more("wait 2\n");
    EXPECT_EQ(shownPhase(), 1);
}

TEST_F(Jogo1, TypedWordIsJudgedWhenTheLastSlotFills) {
    pickBoth(0);
    std::string out = type("ONGURPLEROW");
    EXPECT_TRUE(linesStartingWith(out, "log: CERTO!").empty()) << "eleven letters judge nothing";
    EXPECT_EQ(shownLetters(1), "ongurplerow") << "capital keys type lower-case letters";
    out = type("N");
    EXPECT_EQ(linesStartingWith(out, "log: CERTO!").size(), 1u);
    // Two right pictures and one right word, ten points each.
    EXPECT_EQ(score(), "30");
    // The two waits, 0.9 and then 0.15, close in on the phase change at about one second after the
    // judgement.
    s.more("wait 0.9\n");
    EXPECT_EQ(shownPhase(), 1);
    s.more("wait 0.15\n");
    EXPECT_EQ(shownPhase(), 2);
    EXPECT_TRUE(node("title").activeSelf());
    EXPECT_FALSE(node("teclado").activeSelf());
}

TEST_F(Jogo1, WrongWordIsClearedAndTypedAgain) {
    struct Case {
        const char* what;
        std::string keys;
        bool check;
    };
    // The first case fills all twelve slots and is judged by itself; the second leaves nine empty,
    // so it needs the check button.
    const Case cases[] = {{"twelve other letters", "ONGURPLEROWX", false}, {"check after three letters", "ONG", true}};
    pickBoth(0);
    // The two right pictures give 20. The wrong answers bring it to 10 and then 0, and the right
    // word ends it at 10.
    int expected = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        type(c.keys);
        std::string out = c.check ? s.more("tap verificar\n") : "";
        expected -= 10;
        EXPECT_EQ(score(), std::to_string(expected));
        EXPECT_EQ(shownLetters(1), "") << "the slots are emptied";
        s.more("wait 1.05\n");
        EXPECT_EQ(shownPhase(), 1) << "the phase stays";
    }
    type(kTyped[0]);
    s.more("wait 1.05\n");
    EXPECT_EQ(shownPhase(), 2);
    EXPECT_EQ(score(), "10");
}

TEST_F(Jogo1, ReplayAddsSecondsReplacesPointsAndCountsOnce) {
    play(true);
    // Copied before the second play, because the same learner stays loaded and the field grows.
    int first = learner().games_tempoA;
    ASSERT_GT(first, 0);
    // Also resets openedAt, so the time compared at the end covers the second play alone.
    openGame();
    EXPECT_EQ(score(), "0");
    EXPECT_EQ(shownPhase(), 0);
    play(false);
    EXPECT_EQ(learner().games_pontosA, 160) << "one wrong word per typing phase: 240 - 8 x 10";
    EXPECT_EQ(learner().games_feitas, 1);
    EXPECT_NEAR(learner().games_tempoA - first, engine().time() - 0.05 - openedAt, 1.0);
}

TEST_F(Jogo1, SecondCheckInTheLastPhaseEndsOnce) {
    // Steps 0 to 14 leave phase 15 showing with its word still to type.
    game_plays::playSteps(game_plays::allRightSteps(1), s, 0, 15);  // up to the last typing phase
    type(kTyped[7]);
    // The check falls inside the second between judgement and end, while the right word is still
    // in the slots, so it scores again: 240 + 10. The 1.2 seconds after it outlast the delays of
    // both judgements.
    std::string out = s.more("wait 0.5\ntap verificar\nwait 1.2\n");
    EXPECT_EQ(score(), "250") << "both judgements count";
    auto logs = linesStartingWith(out, "log: ");
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "log: FIM!"), 1);
    EXPECT_EQ(learner().games_pontosA, 250);
    EXPECT_EQ(learner().games_feitas, 1);
    s.more("tap teclado/A\ntap verificar\n");
    EXPECT_EQ(score(), "250") << "nothing is judged after the end";
}

TEST_F(Jogo1, MenusOpenAndLeaveTheGame) {
    // Leaves the game unfinished in phase 1, with points scored but nothing to store.
    pickBoth(0);
    std::string out = s.more("tap btnMenu\nscreen\n");
    EXPECT_NE(out.find("screen menu_jogos"), std::string::npos) << out;
    EXPECT_EQ(learner().games_tempoA, 0);
    EXPECT_EQ(learner().games_feitas, 0);
    EXPECT_FALSE(std::filesystem::exists(s.dataDir() + "/userMV02_ana01.dat"));
    out = s.more("tap btnJogo1\nscreen\nback\nscreen\n");
    auto screens = linesStartingWith(out, "screen ");
    ASSERT_EQ(screens.size(), 2u) << out;
    // rfind with position 0 tests for a prefix, so whatever follows the screen name on the line is
    // ignored.
    EXPECT_EQ(screens[0].rfind("screen jogo1", 0), 0u);
    EXPECT_EQ(screens[1].rfind("screen menu_jogos", 0), 0u);
}

}  // namespace
