// The two-pictures game played through the runner with the real design.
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

// Plays six phases of two pictures each by sending scripted taps and waits to the runner, then
// checks score, sounds, phase on screen and the learner's stored figures. `button` looks up which
// button carries the wanted answer, `answer` taps it, and `answerBoth` and `playWrong` build whole
// phases and games from that. An answer is followed about 1 s later by a reset, which moves to the
// next phase once both pictures are answered, so tests wait 1.05 s before they look. Several cases
// place a second answer inside that second to check overlapping resets and shakes.
struct Jogo6 : GameTest {
    Jogo6() : GameTest("jogo6") {}
    engine::Node& picture(int k, int p) { return *phase(k).child(p - 1); }
    // The button of picture p that gives the right (or wrong) answer.
    std::string button(int k, int p, bool right) {
        // The operation bound to a button tells its meaning: for picture 2 and a right answer this
        // looks for "RespostaCerta2" on `sim`, then on `nao`, and returns a path such as
        // "fase1/figura2/nao". The bindings decide, so tests need no table of answers.
        std::string op = std::string(right ? "RespostaCerta" : "RespostaErrada") + std::to_string(p);
        for (const char* b : {"sim", "nao"})
            if (picture(k, p).find(b)->binding(engine::Event::Tap)->op == op)
                return "fase" + std::to_string(k) + "/figura" + std::to_string(p) + "/" + b;
        // No button carries the operation. The first test checks for this mark in all twelve
        // pictures.
        return "?";
    }
    std::string answer(int k, int p, bool right) { return s.more("tap " + button(k, p, right) + "\n"); }
    // Reading the list also empties it, so a bare `sounds()` call in a test throws away earlier
    // sounds and the next call shows only what came after.
    std::vector<std::string> sounds() { return linesStartingWith(s.more("sounds\n"), "sound "); }
    // Both pictures of phase k, then the badge reset.
    std::string answerBoth(int k, bool right) {
        std::string out = answer(k, 1, right);
        out += answer(k, 2, right);
        return out + s.more("wait 1.05\n");
    }
    // Twelve wrong answers at -10 each, so a full run ends at -120.
    std::string playWrong() {
        std::string out;
        for (int k = 1; k <= 6; ++k) out += answerBoth(k, false);
        return out;
    }
    // The shared all-right steps: one a picture, the second of a phase with its wait.
    const std::vector<game_plays::Play> steps = game_plays::allRightSteps(6);
};

// Checks the design itself, without a tap: the answer operations, the hidden marks and the
// recordings must agree for each picture.
TEST_F(Jogo6, EveryPictureHasOneRightAndOneWrongButtonAndItsClip) {
    for (int k = 1; k <= 6; ++k)
        for (int p = 1; p <= 2; ++p) {
            SCOPED_TRACE("phase " + std::to_string(k) + " picture " + std::to_string(p));
            EXPECT_NE(button(k, p, true), "?");
            EXPECT_NE(button(k, p, false), "?");
            EXPECT_FALSE(picture(k, p).child(3)->activeSelf()) << "the answered mark is hidden at rest";
            // The clip tells the answer: "Yes!" for a fitting sentence (right is ✔).
            const std::string& clip = node("som" + std::to_string(2 * k - 2 + p)).sound->clip.text;
            // Clips are numbered through the phases: phase 1 picture 1 is som1, and phase 6
            // picture 2 is 2 * 6 - 2 + 2 = som12. A picture whose right button is `sim` needs a
            // clip text that begins with "Yes!", otherwise "No!".
            bool fits = button(k, p, true).ends_with("sim");
            EXPECT_EQ(clip.rfind(fits ? "Yes!" : "No!", 0), 0u) << clip;
        }
}

// Twelve right answers at 10 points give 120. The first step is played alone so that its sound can
// be checked before the rest follow.
TEST_F(Jogo6, AllRightStoresSlotFOnce) {
    sounds();
    game_plays::playSteps(steps, s, 0, 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound som1"}) << "the picture's clip, no right-answer sound";
    std::string out = game_plays::playSteps(steps, s, 1);
    EXPECT_EQ(score(), "120");
    EXPECT_EQ(learner().games_pontosF, 120);
    EXPECT_EQ(learner().games_feitas, 1);
    // The time counts from the opening of the game to the last reset; 0.05 is the part of the
    // final 1.05 s wait that runs after it.
    EXPECT_NEAR(learner().games_tempoF, engine().time() - 0.05 - openedAt, 1.0);
    auto logs = linesStartingWith(out, "log: ");
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "log: FIM!"), 1);
    EXPECT_EQ(shownPhase(), -1);
    EXPECT_FALSE(node("title").activeSelf());
}

// One right and one wrong answer bring the score back to 0. The waits after the wrong answer add
// up to 0.3 s (shaking), 0.55 s (home again, still phase 1) and 1.05 s (phase 2).
TEST_F(Jogo6, WrongAnswerShakesThePictureHalfASecondAndTheBothAnsweredPhaseMovesOn) {
    answer(1, 1, true);
    engine::Vec2 home = picture(1, 2).worldPosition();
    sounds();
    answer(1, 2, false);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound som2"});
    EXPECT_EQ(score(), "0");
    EXPECT_TRUE(picture(1, 2).child(3)->activeSelf());
    s.more("wait 0.3\n");
    engine::Vec2 moved = picture(1, 2).worldPosition();
    EXPECT_TRUE(moved.x != home.x || moved.y != home.y) << "the picture shakes";
    s.more("wait 0.25\n");
    EXPECT_EQ(picture(1, 2).worldPosition().x, home.x);
    EXPECT_EQ(picture(1, 2).worldPosition().y, home.y);
    EXPECT_EQ(shownPhase(), 1) << "the first answer's reset came while picture 2 was open";
    s.more("wait 0.5\n");
    EXPECT_EQ(shownPhase(), 2) << "1 s after the second answer";
}

TEST_F(Jogo6, OnlyOnePictureAnsweredKeepsThePhase) {
    answer(1, 2, true);
    s.more("wait 3\n");
    EXPECT_EQ(shownPhase(), 1);
    std::string out = s.more("tap fase1/figura2/nao\n");
    EXPECT_EQ(score(), "10") << "the answered mark covers the picture's buttons";
}

// The first answer falls at 0 s and the second at 0.9 s. The first reset, at 1 s, finds both
// pictures answered and opens phase 2 while the shake still runs. By 1.6 s the shake is over, and
// it must have put back picture 2 of phase 1 without moving anything in phase 2.
TEST_F(Jogo6, WrongAnswerJustBeforeThePhaseChangeLeavesTheNextPicturesInPlace) {
    engine::Vec2 next1 = picture(2, 1).worldPosition(), next2 = picture(2, 2).worldPosition();
    engine::Vec2 home = picture(1, 2).worldPosition();
    answer(1, 1, true);
    s.more("wait 0.9\n");
    answer(1, 2, false);
    s.more("wait 0.2\n");
    ASSERT_EQ(shownPhase(), 2);
    s.more("wait 0.5\n");
    EXPECT_EQ(picture(2, 1).worldPosition().x, next1.x);
    EXPECT_EQ(picture(2, 1).worldPosition().y, next1.y);
    EXPECT_EQ(picture(2, 2).worldPosition().x, next2.x);
    EXPECT_EQ(picture(2, 2).worldPosition().y, next2.y);
    EXPECT_EQ(picture(1, 2).worldPosition().x, home.x) << "the answered picture is back at its own place";
    EXPECT_EQ(picture(1, 2).worldPosition().y, home.y);
    // Carries the clock to 2.6 s, past the second answer's own reset at 1.9 s, which must not skip
    // to phase 3.
    s.more("wait 1\n");
    EXPECT_EQ(shownPhase(), 2) << "the second answer's reset leaves nothing";
}

// On a second finish the three stored figures behave differently: seconds are added to the earlier
// ones, points are replaced (120 becomes -120), and the count of finished games stays at 1.
TEST_F(Jogo6, ReplayAddsSecondsReplacesPointsAndCountsOnce) {
    game_plays::playSteps(steps, s);
    int first = learner().games_tempoF;
    ASSERT_GT(first, 0);
    openGame();
    EXPECT_EQ(score(), "0");
    playWrong();
    EXPECT_EQ(learner().games_pontosF, -120);
    EXPECT_EQ(learner().games_feitas, 1);
    EXPECT_NEAR(learner().games_tempoF - first, engine().time() - 0.05 - openedAt, 1.0);
}

// Leaving after one answer stores neither time nor count and writes no data file, as storing
// belongs to the end of the game.
TEST_F(Jogo6, MenusOpenAndLeaveTheGame) {
    answer(1, 1, true);
    std::string out = s.more("tap btnMenu\nscreen\n");
    EXPECT_NE(out.find("screen menu_jogos"), std::string::npos) << out;
    EXPECT_EQ(learner().games_tempoF, 0);
    EXPECT_EQ(learner().games_feitas, 0);
    EXPECT_FALSE(std::filesystem::exists(s.dataDir() + "/userMV02_ana01.dat"));
    out = s.more("tap btnJogo6\nscreen\nback\nscreen\n");
    auto screens = linesStartingWith(out, "screen ");
    ASSERT_EQ(screens.size(), 2u) << out;
    EXPECT_EQ(screens[0].rfind("screen jogo6", 0), 0u);
    EXPECT_EQ(screens[1].rfind("screen menu_jogos", 0), 0u);
}

}  // namespace
