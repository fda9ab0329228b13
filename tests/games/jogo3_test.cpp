// The food words game played through the runner with the real design.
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

// The letters a player types for each word, which are also the names of the pictures. The letters
// left out are printed in the design: CHEES lacks its last E, and ORANGJUIC lacks the E that ends
// each of its two parts. Word w is typed in phase w + 2, and its clips are som(w + 1) for
// listening and som(w + 9) for typing.
const std::vector<std::string> kWords = {"CHEES", "COFFE", "ORANGJUIC", "BREA", "CEREA", "MIL", "PANCAKE", "APPL"};

// Phase 1 holds all eight pictures, and phases 2 to 9 hold one typed word each. The listening half
// goes through listen, where a word has to be asked before a picture counts, and a tap on seguir
// leads to the typing half. The helpers return runner output so that tests can look for sounds and
// log lines in it.
struct Jogo3 : GameTest {
    Jogo3() : GameTest("jogo3") {}
    engine::Node& picture(int word) { return *phase(1).child(3)->child(word); }
    // Tests also call this and drop the result just before the action they study, so that the next
    // call lists the sounds of that action alone.
    std::vector<std::string> sounds() { return linesStartingWith(s.more("sounds\n"), "sound "); }
    // The press on ouvir asks the next word and the tap answers it. The 1.05 s lets the reset
    // after an answer finish before the next word is asked.
    std::string listen(const std::string& tapped) {
        std::string out = s.more("tap fase1/ouvir\n");
        return out + s.more("tap fase1/" + tapped + "\nwait 1.05\n");
    }
    // Wrong taps pick the next word's picture; the last word's picture is then the
    // only one still open, so it is tapped right.
    std::string listenAllWrong() {
        std::string out;
        // For w = 0 this taps COFFE while CHEES is asked, and so on up to w = 6. At w = 7 the min
        // turns index 8 into 7, which keeps it inside the list and taps APPL.
        for (size_t w = 0; w < kWords.size(); ++w) out += listen(kWords[std::min(w + 1, kWords.size() - 1)]);
        return out + s.more("tap seguir\n");
    }
    // One tap per letter with no wait, so the letters go to whichever typing phase is showing.
    std::string type(const std::string& letters) {
        std::string script;
        for (char c : letters) script += std::string("tap teclado/") + c + "\n";
        return s.more(script);
    }
    // Reads the letter slots of a typing phase from left to right. Before a check this gives what
    // was typed, afterwards what the game put there.
    std::string slotText(int k) {
        std::string out;
        engine::Node& row = *phase(k).child(1);
        for (int i = 0; i < row.childCount(); ++i) out += row.child(i)->text();
        return out;
    }
    // Every word checked with nothing typed.
    std::string typeAllWrong() {
        std::string out;
        // The wait after each check brings up the next phase, so the same button judges a new word
        // each time round.
        for (int k = 2; k <= 9; ++k) out += s.more("tap verificar\nwait 1.05\n");
        return out;
    }
    // The shared all-right steps: eight pictures, the step to typing, eight words.
    const std::vector<game_plays::Play> steps = game_plays::allRightSteps(3);
    // Steps 0 to 7 are the pictures and step 8 moves on to typing, so step 9 is the first typed
    // word.
    static constexpr size_t kTypingStep = 9;
};

// Compares the design with kWords and the clips without playing, so a changed picture, clip or
// cell shows up here with the word it belongs to.
TEST_F(Jogo3, DesignContentAgreesWithTheAnswerKey) {
    for (int w = 0; w < 8; ++w) {
        SCOPED_TRACE(kWords[size_t(w)]);
        EXPECT_EQ(picture(w).name(), kWords[size_t(w)]);
        EXPECT_FALSE(picture(w).child(0)->activeSelf());
        // The typed letters with the printed ones spell the word both clips say.
        std::string said = node("som" + std::to_string(w + 1)).sound->clip.text;
        EXPECT_EQ(said, node("som" + std::to_string(w + 9)).sound->clip.text);
        std::string spelled, typed = kWords[size_t(w)];
        engine::Node& cells = *phase(w + 2).child(0)->find("celulas");
        size_t t = 0;
        for (int i = 0; i < cells.childCount(); ++i) {
            // A gap of more than 100 units between neighbouring cells stands for the space between
            // two words, as in orange juice. The first cell has no left neighbour to measure from.
            if (i > 0 && cells.child(i)->worldPosition().x - cells.child(i - 1)->worldPosition().x > 100) spelled += ' ';
            // A cell whose name starts with p shows a printed letter. Any other cell takes the
            // next typed letter, so t advances only there.
            spelled += cells.child(i)->name()[0] == 'p' ? cells.child(i)->text() : std::string(1, typed[t++]);
        }
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values.
        for (char& c : spelled) c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(spelled + ".", said);
        // One slot per typed letter: with fewer, a fully typed word could not fit.
        EXPECT_EQ(phase(w + 2).child(1)->childCount(), int(typed.size()));
    }
    // Hidden at the start; the same node is expected to show once the eighth picture is answered.
    EXPECT_FALSE(phase(1).child(4)->activeSelf());
}

TEST_F(Jogo3, AllRightStoresSlotCOnce) {
    // Empties the list of sounds, so that the first step's own two sounds can be compared exactly.
    sounds();
    // Ranges exclude their end, so 0 to 1 plays the first picture and 1 to 8 the other seven.
    game_plays::playSteps(steps, s, 0, 1);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound som1", "sound certo"}));
    game_plays::playSteps(steps, s, 1, 8);
    EXPECT_EQ(shownPhase(), 1) << "the eighth picture's reset does not change the screen";
    EXPECT_TRUE(phase(1).child(4)->activeSelf());
    game_plays::playSteps(steps, s, 8, kTypingStep);
    EXPECT_EQ(shownPhase(), 2);
    EXPECT_TRUE(node("teclado").activeSelf());
    EXPECT_TRUE(node("fundo_teclado").activeSelf());
    std::string out = game_plays::playSteps(steps, s, kTypingStep);
    // Eight pictures and eight words at ten points each.
    EXPECT_EQ(score(), "160");
    EXPECT_EQ(learner().games_pontosC, 160);
    EXPECT_EQ(learner().games_feitas, 1);
    EXPECT_NEAR(learner().games_tempoC, engine().time() - 0.05 - openedAt, 1.0);
    auto logs = linesStartingWith(out, "log: ");
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "log: FIM!"), 1);
    EXPECT_EQ(shownPhase(), -1);
    for (const char* hidden : {"title", "teclado", "fundo_teclado"}) EXPECT_FALSE(node(hidden).activeSelf()) << hidden;
}

TEST_F(Jogo3, PictureTappedBeforeItsSoundDoesNothing) {
    // The wait is longer than the reset after an answer, so a delayed effect of this tap would
    // show in the checks that follow.
    std::string out = s.more("tap fase1/CHEES\nwait 1.1\n");
    EXPECT_EQ(score(), "0");
    EXPECT_FALSE(picture(0).child(0)->activeSelf());
    EXPECT_TRUE(linesStartingWith(out, "log: acertou").empty());
    sounds();
    s.more("tap fase1/ouvir\ntap fase1/ouvir\n");
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound som1"}) << "the second press waits for a picture";
}

// CHEES is asked and COFFE is tapped. The asked word's picture is marked and closed, while the
// tapped one stays open because its own word comes next.
TEST_F(Jogo3, WrongPictureClosesTheAskedWordsPicture) {
    sounds();
    listen("COFFE");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound som1", "sound errado"}));
    EXPECT_EQ(score(), "-10");
    EXPECT_TRUE(picture(0).child(0)->activeSelf()) << "the picture of CHEES is marked";
    EXPECT_FALSE(picture(0).button->interactable);
    EXPECT_FALSE(picture(1).child(0)->activeSelf());
    EXPECT_TRUE(picture(1).button->interactable);
    // The next press asks the second word, which shows that the missed word is not asked again.
    s.more("tap fase1/ouvir\n");
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound som2"});
}

TEST_F(Jogo3, WrongTypedWordIsShownCorrectedAndCostsTen) {
    game_plays::playSteps(steps, s, 0, kTypingStep);
    type("CHEES");
    s.more("tap verificar\nwait 1.05\n");
    type("COFFE");
    s.more("tap verificar\nwait 1.05\n");
    ASSERT_EQ(shownPhase(), 4);
    // Nine letters fill all nine slots, so the word is wrong by its letters and not by its length:
    // it parts from ORANGJUIC at the sixth.
    type("ORANGEJUI");
    sounds();
    s.more("tap verificar\n");
    // Word index 2 plus 9 gives som11, the typing clip of the third word. It is the one sound of a
    // wrong check.
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound som11"});
    EXPECT_EQ(slotText(4), "ORANGJUIC");
    // Eight pictures and two words make 100, less ten for this word. The empty word that follows
    // takes another ten, to 80.
    EXPECT_EQ(score(), "90");
    s.more("wait 1.05\n");
    EXPECT_EQ(shownPhase(), 5) << "a wrong word is not tried again";
    s.more("tap verificar\n");  // nothing typed
    EXPECT_EQ(slotText(5), "BREA");
    EXPECT_EQ(score(), "80");
}

TEST_F(Jogo3, LetterRightAfterTheLastPictureDoesNotSkipTheFirstWord) {
    for (int w = 0; w < 7; ++w) listen(kWords[size_t(w)]);
    // The player moves on and types C 0.3 s after the last picture, before that picture's reset.
    // The final second lets the reset run while phase 2 is showing.
    s.more("tap fase1/ouvir\ntap fase1/APPL\nwait 0.3\ntap seguir\ntap teclado/C\nwait 1\n");
    EXPECT_EQ(shownPhase(), 2) << "the eighth picture's reset leaves no typing phase";
    EXPECT_EQ(slotText(2), "C");
}

TEST_F(Jogo3, ReplayAddsSecondsReplacesPointsAndCountsOnce) {
    game_plays::playSteps(steps, s);
    int first = learner().games_tempoC;
    // Without a positive first time, adding the seconds and replacing them would give the same
    // number.
    ASSERT_GT(first, 0);
    openGame();
    EXPECT_EQ(score(), "0");
    listenAllWrong();
    typeAllWrong();
    // -70 + 10 - 80 = -140.
    EXPECT_EQ(learner().games_pontosC, -140) << "seven wrong pictures, one right, eight wrong words";
    EXPECT_EQ(learner().games_feitas, 1);
    // The difference is the second visit alone, which holds if the new seconds were added to the
    // stored ones.
    EXPECT_NEAR(learner().games_tempoC - first, engine().time() - 0.05 - openedAt, 1.0);
}

TEST_F(Jogo3, MenusOpenAndLeaveTheGame) {
    listen(kWords[0]);
    std::string out = s.more("tap btnMenu\nscreen\n");
    EXPECT_NE(out.find("screen menu_jogos"), std::string::npos) << out;
    EXPECT_EQ(learner().games_tempoC, 0);
    EXPECT_EQ(learner().games_feitas, 0);
    // Leaving in the middle of a game writes no data file for the learner either.
    EXPECT_FALSE(std::filesystem::exists(s.dataDir() + "/userMV02_ana01.dat"));
    out = s.more("tap btnJogo3\nscreen\nback\nscreen\n");
    auto screens = linesStartingWith(out, "screen ");
    ASSERT_EQ(screens.size(), 2u) << out;
    // With start position 0, rfind can match only at the beginning, so this tests for a prefix and
    // lets the rest of the line vary.
    EXPECT_EQ(screens[0].rfind("screen jogo3", 0), 0u);
    EXPECT_EQ(screens[1].rfind("screen menu_jogos", 0), 0u);
}

}  // namespace
