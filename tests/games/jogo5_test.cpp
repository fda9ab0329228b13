// The pet words game played through the runner with the real design.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/engine.h"
#include "game_plays.h"
#include "game_test.h"
#include "support/scenario.h"

using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// The words of phases 11 to 18, found at k - 11. Here the whole word is typed, so the number of
// slots equals its length.
const std::vector<std::string> kWords = {"DOG", "RABBIT", "FISH", "HAMSTER", "TORTOISE", "CAT", "IGUANA", "FROG"};

// Phases 2 to 10 are choices and phases 11 to 18 are typed words. Both choose and the check in
// playWrong wait past the one-second reset, so the next call finds the next phase showing. Step i
// of the shared play belongs to phase i + 2.
struct Jogo5 : GameTest {
    Jogo5() : GameTest("jogo5") {}
    // The right option's name starts with c. The first child on the asked side is taken, so
    // repeated calls for one phase return the same option.
    std::string option(int k, bool right) {
        engine::Node& row = *phase(k).find("respostas");
        for (int i = 0; i < row.childCount(); ++i)
            if ((row.child(i)->name()[0] == 'c') == right) return row.child(i)->name();
        return "?";
    }
    // The path gives the phase and the option but not the row between them.
    std::string choose(int k, bool right) {
        return s.more("tap fase" + std::to_string(k) + "/" + option(k, right) + "\nwait 1.05\n");
    }
    std::string type(const std::string& letters) {
        std::string script;
        for (char c : letters) script += std::string("tap teclado/") + c + "\n";
        return s.more(script);
    }
    // Reads the slots of a typing phase in order, before or after the game has corrected them.
    std::string slotText(int k) {
        std::string out;
        engine::Node& row = *phase(k).child(1);
        for (int i = 0; i < row.childCount(); ++i) out += row.child(i)->text();
        return out;
    }
    // Every choice wrong, every word checked with nothing typed.
    std::string playWrong() {
        std::string out;
        // Nine wrong choices and eight empty words cost 170 points.
        for (int k = 2; k <= 10; ++k) out += choose(k, false);
        for (int k = 11; k <= 18; ++k) out += s.more("tap verificar\nwait 1.05\n");
        return out;
    }
    // The shared all-right steps: nine choices (phases 2 to 10), eight typed words.
    const std::vector<game_plays::Play> steps = game_plays::allRightSteps(5);
    std::string playSteps(size_t from, size_t to = size_t(-1)) { return game_plays::playSteps(steps, s, from, to); }
};

// Checks the design without playing it: one right option per choice, tap operations that agree
// with the option names, and clips that say what is printed or has to be typed.
TEST_F(Jogo5, DesignContentAgreesWithTheAnswerKey) {
    for (int k = 2; k <= 10; ++k) {
        SCOPED_TRACE("phase " + std::to_string(k));
        engine::Node& row = *phase(k).find("respostas");
        int rights = 0;
        for (int i = 0; i < row.childCount(); ++i) {
            bool right = row.child(i)->name()[0] == 'c';
            rights += right;
            EXPECT_EQ(row.child(i)->binding(engine::Event::Tap)->op, right ? "ClickCerto" : "ClickErrado");
        }
        EXPECT_EQ(rights, 1);
        // The clip must say the same text as the question shown, so hearing and reading lead to
        // one answer.
        EXPECT_EQ(phase(k).find("ouvir")->sound->clip.text, phase(k).find("pergunta")->find("texto")->text());
    }
    for (int k = 11; k <= 18; ++k) {
        SCOPED_TRACE("phase " + std::to_string(k));
        std::string word = kWords[size_t(k - 11)];
        EXPECT_EQ(phase(k).child(1)->childCount(), int(word.size()));
        std::string said = phase(k).find("ouvir")->sound->clip.text;
        // The clips hold the word in small letters with a full stop, so DOG is compared as "dog.".
        for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(said, word + ".");
    }
}

TEST_F(Jogo5, AllRightStoresSlotEOnceAndTheKeyboardComesWithPhase11) {
    // Steps 0 to 7 are phases 2 to 9, so phase 10, the last choice, is showing and the keyboard
    // must still be hidden.
    playSteps(0, 8);
    EXPECT_FALSE(node("teclado").activeSelf());
    EXPECT_TRUE(node("title").child(2)->activeSelf());
    playSteps(8, 9);
    EXPECT_EQ(shownPhase(), 11);
    EXPECT_TRUE(node("teclado").activeSelf());
    // The search starts at the root because a null result is what is wanted here.
    EXPECT_EQ(s.program().engine().screen()->root().find("fundo_teclado"), nullptr) << "no keyboard background";
    EXPECT_FALSE(node("title").child(2)->activeSelf());
    EXPECT_TRUE(node("title").child(3)->activeSelf());
    std::string out;
    for (int k = 11; k <= 18; ++k) {
        // Plays exactly one phase: for k = 11 the range is 9 to 10, for k = 18 it is 16 to 17.
        out += playSteps(size_t(k - 2), size_t(k - 1));
        // The keyboard has to stay between two words. After phase 18 the game has ended and hidden
        // it, so that round is left out.
        if (k < 18) EXPECT_TRUE(node("teclado").activeSelf());
    }
    // Nine choices and eight words at ten points each.
    EXPECT_EQ(score(), "170");
    EXPECT_EQ(learner().games_pontosE, 170);
    EXPECT_EQ(learner().games_feitas, 1);
    EXPECT_NEAR(learner().games_tempoE, engine().time() - 0.05 - openedAt, 1.0);
    auto logs = linesStartingWith(out, "log: ");
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "log: FIM!"), 1);
    EXPECT_EQ(shownPhase(), -1);
    EXPECT_FALSE(node("title").activeSelf());
    EXPECT_FALSE(node("teclado").activeSelf());
}

TEST_F(Jogo5, WrongChoiceMovesOnWithoutASecondTry) {
    choose(2, false);
    EXPECT_EQ(score(), "-10");
    EXPECT_EQ(shownPhase(), 3);
}

TEST_F(Jogo5, TortoiseTypedWrongIsShownCorrectedAndCostsTen) {
    // Thirteen right steps, phases 2 to 14, give 130 points.
    playSteps(0, 13);  // up to phase 15
    ASSERT_EQ(shownPhase(), 15);
    // Eight letters fill all eight slots, and just the last one differs from TORTOISE.
    type("TORTOISA");
    std::string out = s.more("tap verificar\n");
    EXPECT_NE(std::find(linesStartingWith(out, "log: ").begin(), linesStartingWith(out, "log: ").end(), "log: TORTOISE"),
              linesStartingWith(out, "log: ").end());
    EXPECT_EQ(slotText(15), "TORTOISE");
    // 130 less ten for the wrong word.
    EXPECT_EQ(score(), "120");
    s.more("wait 1.05\n");
    EXPECT_EQ(shownPhase(), 16);
}

TEST_F(Jogo5, SecondTapDuringTheBadgeResetDoesNotSkipAPhase) {
    std::string right = option(2, true);
    // The second tap lands 0.5 s into the first one's reset. At 1.05 s the first reset has run and
    // the second is still to come.
    s.more("tap fase2/" + right + "\nwait 0.5\ntap fase2/" + right + "\nwait 0.55\n");
    EXPECT_EQ(shownPhase(), 3);
    // This passes one second after the second tap, when its reset would have moved the game to
    // phase 4.
    s.more("wait 0.6\n");
    EXPECT_EQ(shownPhase(), 3) << "the second tap's reset leaves no phase";
}

TEST_F(Jogo5, ReplayAddsSecondsReplacesPointsAndCountsOnce) {
    playSteps(0);
    int first = learner().games_tempoE;
    // The first time must be above zero, or the difference below would not show that the seconds
    // were added.
    ASSERT_GT(first, 0);
    openGame();
    EXPECT_EQ(score(), "0");
    EXPECT_EQ(shownPhase(), 2);
    playWrong();
    // The lower total of the second play takes the place of the 170 points stored by the first.
    EXPECT_EQ(learner().games_pontosE, -170);
    EXPECT_EQ(learner().games_feitas, 1);
    EXPECT_NEAR(learner().games_tempoE - first, engine().time() - 0.05 - openedAt, 1.0);
}

TEST_F(Jogo5, MenusOpenAndLeaveTheGame) {
    // One answered phase gives the visit some playing time, so the zero below shows that leaving
    // by the menu button stores none of it.
    choose(2, true);
    std::string out = s.more("tap btnMenu\nscreen\n");
    EXPECT_NE(out.find("screen menu_jogos"), std::string::npos) << out;
    EXPECT_EQ(learner().games_tempoE, 0);
    EXPECT_EQ(learner().games_feitas, 0);
    EXPECT_FALSE(std::filesystem::exists(s.dataDir() + "/userMV02_ana01.dat"));
    out = s.more("tap btnJogo5\nscreen\nback\nscreen\n");
    // The script asks for the screen twice, once inside the game and once after going back, so
    // exactly two lines are expected before they are indexed.
    auto screens = linesStartingWith(out, "screen ");
    ASSERT_EQ(screens.size(), 2u) << out;
    EXPECT_EQ(screens[0].rfind("screen jogo5", 0), 0u);
    EXPECT_EQ(screens[1].rfind("screen menu_jogos", 0), 0u);
}

}  // namespace
