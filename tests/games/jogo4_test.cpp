// The rising numbers game played through the runner with the real designs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "engine/engine.h"
#include "game_plays.h"
#include "game_test.h"
#include "record/functions_class.h"
#include "support/scenario.h"

using testing_support::saves;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// The letters typed in phases 9 to 16: each number word without the first letter of its parts.
const std::vector<std::string> kExpected = {"EVENTYIVE", "ORTYIX",  "IFTYIVE",  "INETY",
                                            "IGHTYNE",   "IXTYOUR", "NEUNDRED", "IFTYHREE"};

// "seventy-five" -> 75, "one hundred" -> 100; -1 for anything else.
int numberFromWords(std::string text) {
    // Only lower-case words are known. "hundred" is missing here because it multiplies what came
    // before it, while these words add to the total.
    static const std::map<std::string, int> words = {
        {"one", 1},      {"two", 2},        {"three", 3},     {"four", 4},     {"five", 5},     {"six", 6},
        {"seven", 7},    {"eight", 8},      {"nine", 9},      {"ten", 10},     {"eleven", 11},  {"twelve", 12},
        {"thirteen", 13}, {"fourteen", 14}, {"fifteen", 15},  {"sixteen", 16}, {"seventeen", 17}, {"eighteen", 18},
        {"nineteen", 19}, {"twenty", 20},   {"thirty", 30},   {"forty", 40},   {"fifty", 50},   {"sixty", 60},
        {"seventy", 70}, {"eighty", 80},    {"ninety", 90}};
    // Hyphens and full stops become spaces, so "seventy-five" is read as two words, 70 + 5.
    for (char& c : text)
        if (c == '-' || c == '.') c = ' ';
    std::istringstream in(text);
    int total = 0;
    for (std::string w; in >> w;) {
        // The instruction word in a phase's text is skipped, so the written text and the spoken
        // clip can go through the same parser.
        if (w == "Find") continue;
        // "one hundred" first makes the total 1, then 1 * 100. A bare "hundred" counts as 100
        // because a total of 0 is taken as 1.
        if (w == "hundred") total = (total == 0 ? 1 : total) * 100;
        else if (words.count(w)) total += words.at(w);
        else return -1;
    }
    return total;
}

// Helpers for a game whose phases are numbered from 1 to 16, the same as their index under
// "telas". In phases 1 to 8 the player taps one number of a rising group; in phases 9 to 16 the
// player types a word on the shared keyboard and taps check.
struct Jogo4 : GameTest {
    Jogo4() : GameTest("jogo4") {}
    engine::Node& group(int k) { return *phase(k).child(0); }
    // Right options have names that start with 'c'. The design test below proves that this letter
    // agrees with the operation bound to the tap, so the other tests can rely on the name.
    std::string option(int k, bool right) {
        for (int i = 0; i < group(k).childCount(); ++i) {
            const std::string& name = group(k).child(i)->name();
            if ((name[0] == 'c') == right) return name;
        }
        return "?";
    }
    // The list holds what has played since the previous call, which is why tests call this and
    // drop the result just before the step they want to hear.
    std::vector<std::string> sounds() { return linesStartingWith(s.more("sounds\n"), "sound "); }

    // The wait goes just past the one second between an answer and the phase change, so calls for
    // successive phases can follow one another directly.
    std::string answer(int k, bool right) {
        return s.more("tap fase" + std::to_string(k) + "/respostas/" + option(k, right) + "\nwait 1.05\n");
    }
    // Taps one key per letter and does not check the word; check() must follow for it to be
    // judged.
    std::string type(const std::string& letters) {
        std::string script;
        for (char c : letters) script += std::string("tap teclado/") + c + "\n";
        return s.more(script);
    }
    std::string check() { return s.more("tap verificar\nwait 1.05\n"); }
    // The shared all-right steps: the start, eight numbers, eight typed words (step k
    // plays phase k).
    const std::vector<game_plays::Play> steps = game_plays::allRightSteps(4);
    // The end index is exclusive: playSteps(0, 9) plays the start and phases 1 to 8 and leaves
    // phase 9 on screen. The default end is the largest size_t, which means all the remaining
    // steps.
    std::string playSteps(size_t from, size_t to = size_t(-1)) { return game_plays::playSteps(steps, s, from, to); }
};

// Reads the design without playing it. In the number phases the spoken clip, the written text and
// the label of the single right option must name the same number; in the word phases the clip, the
// number shown, the slot count and the expected letters must agree.
TEST_F(Jogo4, DesignContentAgreesWithTheAnswerKey) {
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE("phase " + std::to_string(k));
        int rights = 0;
        std::string rightLabel;
        for (int i = 0; i < group(k).childCount(); ++i) {
            engine::Node* o = group(k).child(i);
            bool right = o->name()[0] == 'c';
            rights += right;
            // Stops the test here if an option has no tap binding, since the next line reads
            // through that pointer.
            ASSERT_TRUE(o->binding(engine::Event::Tap));
            EXPECT_EQ(o->binding(engine::Event::Tap)->op, right ? "RespostaCerta" : "RespostaErrada") << o->name();
            if (right) rightLabel = o->find("texto")->text();
        }
        EXPECT_EQ(rights, 1);
        engine::Node* prompt = phase(k).find("ouvir");
        ASSERT_TRUE(prompt && prompt->sound);
        EXPECT_EQ(std::to_string(numberFromWords(prompt->sound->clip.text)), rightLabel);
        EXPECT_EQ(std::to_string(numberFromWords(phase(k).find("numero")->text())), rightLabel);
    }
    for (int k = 9; k <= 16; ++k) {
        SCOPED_TRACE("phase " + std::to_string(k));
        const std::string& expected = kExpected[size_t(k - 9)];
        EXPECT_EQ(phase(k).child(1)->childCount(), int(expected.size()));
        // The clips are numbered from 1 while the word phases start at 9, so phase 9 uses som1 and
        // phase 16 uses som8.
        std::string word = node("som" + std::to_string(k - 8)).sound->clip.text;
        std::string rest;  // the word without the first letter of each part
        // A letter is kept unless it opens the word or follows a hyphen or space. "seventy-five"
        // loses its s and f and becomes EVENTYIVE; "one hundred" becomes NEUNDRED.
        for (size_t i = 0; i < word.size(); ++i)
            if (word[i] != '-' && word[i] != ' ' && i > 0 && word[i - 1] != '-' && word[i - 1] != ' ')
                rest += char(std::toupper(static_cast<unsigned char>(word[i])));
        EXPECT_EQ(rest, expected) << word;
        EXPECT_EQ(std::to_string(numberFromWords(word)), phase(k).find("numero")->text());
    }
}

TEST_F(Jogo4, AllRightStoresSlotDOnceAndShowsTheEndView) {
    EXPECT_EQ(shownPhase(), 1);
    playSteps(0, 2);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound certo"});
    playSteps(2, 9);
    EXPECT_TRUE(node("teclado").activeSelf());
    EXPECT_FALSE(node("title").child(1)->activeSelf());
    EXPECT_TRUE(node("title").child(2)->activeSelf());
    // Clears the sounds of phases 2 to 8, so the next list holds just those of phase 9.
    sounds();
    playSteps(9, 10);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound som1"}) << "the number clip is the only sound of a check";
    std::string out = playSteps(10);
    double endedAt = engine().time() - 0.05;  // the end runs 1 s after the last check

    // Sixteen right answers at 10 points; the start step scores nothing.
    EXPECT_EQ(score(), "160");
    EXPECT_EQ(learner().games_pontosD, 160);
    EXPECT_EQ(learner().games_feitas, 1);
    EXPECT_NEAR(learner().games_tempoD, endedAt - openedAt, 1.0);
    EXPECT_TRUE(std::filesystem::exists(s.dataDir() + "/userMV02_ana01.dat"));
    auto logs = linesStartingWith(out, "log: ");
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "log: FIM!"), 1);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "log: Limpei tudo na fase=16"), logs.end());
    EXPECT_NE(std::find(logs.begin(), logs.end(), "log: CERTO!"), logs.end());

    EXPECT_EQ(shownPhase(), -1);
    for (const char* hidden : {"title", "teclado", "fundo_teclado", "plus10", "minus10"})
        EXPECT_FALSE(node(hidden).activeSelf()) << hidden;
    engine::Vec2 board = node("placar_inteiro").worldPosition();
    EXPECT_EQ(board.x, 640);
    EXPECT_EQ(board.y, 400);
    // The counter flag is read from the screen's own component, since the stored seconds alone
    // would not show whether counting goes on behind the end view.
    auto* functions = engine().screen()->get<record::FunctionsClass>("FunctionsClass");
    EXPECT_FALSE(functions->StartCount) << "the seconds after the end view are not counted";
}

TEST_F(Jogo4, ReplayAddsSecondsReplacesPointsAndCountsOnce) {
    playSteps(0);
    int firstSeconds = learner().games_tempoD;
    ASSERT_GT(firstSeconds, 0);
    openGame();
    EXPECT_EQ(score(), "0");
    EXPECT_EQ(shownPhase(), 1);
    // The option can be answered although the start control was not tapped on this visit; the
    // start only sets the group rising.
    answer(1, false);
    EXPECT_EQ(score(), "-10");
    answer(2, false);
    EXPECT_EQ(score(), "-20");
    for (int k = 3; k <= 8; ++k) answer(k, false);
    // Nothing is typed, so these eight checks are wrong. With the eight wrong options before them
    // the score falls to -160.
    for (int k = 9; k <= 16; ++k) check();
    // Measures the second visit alone, from the reopening to the end. It is compared with the
    // growth of the stored seconds, which proves that they add up over visits.
    double secondVisit = engine().time() - 0.05 - openedAt;

    EXPECT_EQ(learner().games_pontosD, -160) << "the latest finish replaces the points, also when lower";
    EXPECT_EQ(learner().games_feitas, 1);
    EXPECT_NEAR(learner().games_tempoD - firstSeconds, secondVisit, 1.0);
}

TEST_F(Jogo4, GroupRisesOnlyAfterTheStartAndPassesTheLineUnanswered) {
    // A smaller y is higher on the screen, so the later comparisons with "less than" mean that the
    // group has risen.
    float y0 = group(1).worldPosition().y;
    s.more("wait 3\n");
    EXPECT_EQ(group(1).worldPosition().y, y0) << "phase 1 waits for its start control";

    EXPECT_TRUE(node("comecar").activeSelf());
    // The rule is a height 50 above the scoreboard's position. The drawn line is measured at its
    // middle, y + h / 2, so that its thickness does not count.
    const engine::Rect line = phase(1).find("linha")->worldRect();
    EXPECT_FLOAT_EQ(line.y + line.h / 2, node("placar_inteiro").worldPosition().y - 50) << "the line drawn is the rule";
    s.more("tap comecar\nwait 10\n");
    EXPECT_FALSE(phase(1).find("comecar")->activeSelf()) << "the start button goes once tapped";
    EXPECT_EQ(shownPhase(), 1) << "a child has at least ten seconds to answer";
    EXPECT_LT(group(1).worldPosition().y, y0);
    // Fifteen seconds after the start the group has passed the line. The phase moves on with the
    // score still 0 and neither badge showing, so no answer is not a wrong answer.
    s.more("wait 5\n");
    EXPECT_EQ(shownPhase(), 2);
    EXPECT_EQ(score(), "0");
    EXPECT_FALSE(node("plus10").activeSelf());
    EXPECT_FALSE(node("minus10").activeSelf());

    float y2 = group(2).worldPosition().y;
    s.more("wait 1\n");
    EXPECT_LT(group(2).worldPosition().y, y2) << "later phases rise as soon as they show";
    // Calls the game's own operation with false to stop the rise, then compares two heights a
    // second apart.
    s.more("call SobeResposta false\n");
    float stopped = group(2).worldPosition().y;
    s.more("wait 1\n");
    EXPECT_EQ(group(2).worldPosition().y, stopped);
}

TEST_F(Jogo4, WrongTapLeavesOnlyTheRightOptionRisingThenMovesOn) {
    s.more("tap comecar\nwait 1\n");
    sounds();
    s.more("tap fase1/respostas/" + option(1, false) + "\n");
    // After the wrong tap, exactly the options whose names start with 'c' may still be active.
    for (int i = 0; i < group(1).childCount(); ++i)
        EXPECT_EQ(group(1).child(i)->activeSelf(), group(1).child(i)->name()[0] == 'c') << group(1).child(i)->name();
    EXPECT_EQ(score(), "-10");
    EXPECT_TRUE(node("minus10").activeSelf());
    EXPECT_EQ(node("minus10").animator->get("anima"), 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound errado"});

    float y = group(1).worldPosition().y;
    // The two waits add up to 1.05 s and bracket the one-second delay: still phase 1 at 0.9 s,
    // with the badge gone and phase 2 open after the second wait.
    s.more("wait 0.9\n");
    EXPECT_LT(group(1).worldPosition().y, y) << "an answer does not stop the rising";
    EXPECT_EQ(shownPhase(), 1);
    s.more("wait 0.15\n");
    EXPECT_EQ(shownPhase(), 2);
    EXPECT_FALSE(node("minus10").activeSelf());
    EXPECT_EQ(node("minus10").animator->get("anima"), 0);
}

TEST_F(Jogo4, SecondTapDuringTheBadgeResetDoesNotSkipAPhase) {
    s.more("tap comecar\n");
    std::string right = option(1, true);
    // The first tap's reset falls at 1 s and opens phase 2. The second tap's reset falls at 1.5 s,
    // when phase 2 is already showing, and must not open phase 3.
    s.more("tap fase1/respostas/" + right + "\nwait 0.5\ntap fase1/respostas/" + right + "\nwait 0.55\n");
    EXPECT_EQ(shownPhase(), 2);
    s.more("wait 0.6\n");
    EXPECT_EQ(shownPhase(), 2) << "the second tap's reset leaves no phase";
    EXPECT_EQ(score(), "20") << "every tap is judged";
}

TEST_F(Jogo4, SecondCheckInTheLastPhaseFinishesOnce) {
    playSteps(0, 16);
    ASSERT_EQ(shownPhase(), 16);
    type(kExpected[7]);
    // The fifteen answers before this give 150 points and the two checks 10 each. The end runs 1 s
    // after the first check, so the points of the second, at 0.5 s, are already in the score.
    std::string out = s.more("tap verificar\nwait 0.5\ntap verificar\nwait 0.55\n");
    EXPECT_EQ(score(), "170") << "both checks are judged";
    int32_t seconds = learner().games_tempoD;
    out += s.more("wait 0.6\n");  // the second check's badge reset is due now
    auto logs = linesStartingWith(out, "log: ");
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "log: FIM!"), 1);
    EXPECT_EQ(saves(out), 1) << "the result is stored once";
    EXPECT_EQ(learner().games_tempoD, seconds);
    EXPECT_EQ(learner().games_pontosD, 170) << "the score when the end ran, the second check included";
    EXPECT_EQ(learner().games_feitas, 1);
}

TEST_F(Jogo4, WrongWordIsShownCorrectedAndTheGameMovesOn) {
    playSteps(0, 9);
    check();  // phase 9 with nothing typed
    std::string shown;
    // Phase 9 has already been left, but its slots keep their text, so the corrected word can
    // still be read one letter per slot.
    for (int i = 0; i < phase(9).child(1)->childCount(); ++i) shown += phase(9).child(1)->child(i)->text();
    EXPECT_EQ(shown, "EVENTYIVE");
    // This check and the next fail phases 10 and 11. Three wrong words take the 80 points of the
    // number phases down to 50.
    check();
    check();
    ASSERT_EQ(shownPhase(), 12);
    EXPECT_EQ(score(), "50");

    type("ABCDEF");  // five slots: the sixth letter changes nothing
    engine::Node& slots = *phase(12).child(1);
    // Taken as a copy before the check, because the correction changes the colour on the same
    // label.
    const engine::Color typedColour = slots.child(0)->label->color;
    std::string typed;
    for (int i = 0; i < slots.childCount(); ++i) typed += slots.child(i)->text();
    EXPECT_EQ(typed, "ABCDE");
    sounds();
    s.more("tap verificar\n");
    std::string corrected;
    for (int i = 0; i < slots.childCount(); ++i) {
        EXPECT_TRUE(slots.child(i)->activeSelf());
        corrected += slots.child(i)->text();
    }
    EXPECT_EQ(corrected, "INETY");
    EXPECT_FALSE(slots.child(0)->label->color == typedColour) << "the game's letters look unlike typed ones";
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound som4"});
    EXPECT_EQ(score(), "40");
    s.more("wait 1.05\n");
    EXPECT_EQ(shownPhase(), 13);
    EXPECT_EQ(slots.child(0)->text(), "I") << "the corrected word stays on the left phase";
}

TEST_F(Jogo4, GamesMenuOpensTheGame) {
    std::string out = s.more("open menu_jogos\ntap btnJogo4\nscreen\n");
    EXPECT_NE(out.find("screen jogo4"), std::string::npos) << out;
}

TEST_F(Jogo4, MenuButtonDuringPlayStoresNothing) {
    s.more("tap comecar\n");
    // Two right answers put points on the board, so the zeros and the absent data file below show
    // that leaving early stores nothing.
    answer(1, true);
    answer(2, true);
    std::string out = s.more("tap btnMenu\nscreen\n");
    EXPECT_NE(out.find("screen menu_jogos"), std::string::npos) << out;
    EXPECT_EQ(learner().games_tempoD, 0);
    EXPECT_EQ(learner().games_pontosD, 0);
    EXPECT_EQ(learner().games_feitas, 0);
    EXPECT_FALSE(std::filesystem::exists(s.dataDir() + "/userMV02_ana01.dat"));
}

}  // namespace
