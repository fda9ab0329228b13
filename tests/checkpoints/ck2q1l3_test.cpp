// ck2q1l3 played through the runner with the real design.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "checkpoints/ck2q1l3.h"
#include "engine/engine.h"
#include "activity/activity_table.h"
#include "support/scenario.h"

using testing_support::lastLineStartingWith;
using testing_support::countLines;
using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// The right button for each of the seven questions of part 1, indexed by phase.
const std::vector<std::string> kPart1 = {"B", "A", "B", "A", "B", "B", "A"};
const std::vector<std::string> kWords = {"TALL", "THIN", "LONG", "SMALL"};
// The letter buttons (by child index) that spell each word right, and a wrong try. The sets are
// mixed (LOTSAL, NIATEH, NOGAIL, MALTOLS), so that their order does not spell the word.
const std::vector<std::vector<int>> kSpell = {{2, 4, 0, 5}, {3, 5, 1, 0}, {5, 1, 0, 2}, {6, 0, 1, 2, 5}};
// Each wrong try has as many letters as its word, because a word is judged only when its length is
// reached. They spell TALS, TEHI, LING and SMALT.
const std::vector<std::vector<int>> kMisspell = {{2, 4, 0, 3}, {3, 4, 5, 1}, {5, 4, 0, 2}, {6, 0, 1, 2, 3}};

// Includes the wait for the next question to show, so answers can be chained. Tests that must look
// at the state right after a tap write the tap out themselves.
std::string answer(int phase, const std::string& button) {
    return "tap grp1/#" + std::to_string(phase) + "/" + button + "\nwait 1.6\n";
}
// Works only for the two-button questions of part 1.
std::string wrongOf(const std::string& right) { return right == "A" ? "B" : "A"; }

// Buttons are addressed by index because a set can hold the same letter twice: TALL needs both L
// buttons of LOTSAL, 0 and 5, as a used button is disabled.
std::string letters(int word, const std::vector<int>& buttons) {
    std::string s;
    for (int b : buttons) s += "tap botoes2/#" + std::to_string(word) + "/#" + std::to_string(b) + "\n";
    return s;
}

// Part 1 with `wrong` answers in the phases given; part 2 with `tries` wrong tries per word.
std::string visit(const std::vector<int>& wrongPhases = {}, const std::map<int, int>& tries = {}) {
    std::string s = "open ck2q1l3\n";
    for (int k = 0; k < 7; ++k) {
        bool wrong = std::find(wrongPhases.begin(), wrongPhases.end(), k) != wrongPhases.end();
        // A wrong answer moves on just like a right one, so each phase gets exactly one answer and
        // the same wait.
        s += answer(k, wrong ? wrongOf(kPart1[size_t(k)]) : kPart1[size_t(k)]);
    }
    for (int w = 0; w < 4; ++w) {
        // Words missing from the map get no wrong try; the count test also keeps at() from
        // throwing. A wrong try is cleared at once and needs no wait, so the length of a visit
        // does not depend on the number of tries.
        for (int t = 0; t < (tries.count(w) ? tries.at(w) : 0); ++t) s += letters(w, kMisspell[size_t(w)]);
        // Seven answers at 1.6 s and four words at 2.9 s add up to 22.8 s, which the tests expect
        // to be stored as 23.
        s += letters(w, kSpell[size_t(w)]) + "wait 2.9\n";
    }
    return s + "state\n";
}

struct Ck2q1l3Test : ::testing::Test {
    Scenario scenario;
    engine::Node& node(const std::string& path) { return scenario.node(path); }
    // Valid only while the ck2q1l3 screen is open, since the component is looked up on the current
    // screen and dereferenced.
    checkpoints::ck2q1l3& activity() {
        return *scenario.program().engine().screen()->get<checkpoints::ck2q1l3>("ck2q1l3");
    }
    // The letters entered so far for word k, as shown on its panel.
    std::string word(int k) { return node("grp2/#" + std::to_string(k) + "/#1").text(); }
};

TEST_F(Ck2q1l3Test, AllRightStores110InSlotC) {
    std::string out = scenario.play("set matricula \"3333\"\n" + visit() + "sounds\n");
    auto state = lastState(out);
    // Seven questions and four words at 10 points each.
    EXPECT_EQ(state["cp_pontosC"], 110);
    EXPECT_EQ(state["cp_pontosC"], activity::findActivity("ck2q1l3")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    EXPECT_EQ(state["cp_tempoC"], 23);
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
    std::vector<std::string> expected(7, "sound certo");
    for (const char* s : {"sound som9", "sound som10", "sound som11", "sound som12", "sound vitoria"}) expected.push_back(s);
    EXPECT_EQ(linesStartingWith(out, "sound "), expected) << "certo in part 1, the word's recording in part 2";
    EXPECT_FALSE(node("fase2").activeSelf());
    EXPECT_FALSE(node("fase1").activeSelf());
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
    EXPECT_TRUE(node("fim").activeInHierarchy());
}

TEST_F(Ck2q1l3Test, PatternsOfWrongAnswersGiveTheirPoints) {
    // The first two fields are passed straight to visit(), and points is the total expected in
    // slot C.
    struct Case {
        std::vector<int> wrongPhases;
        std::map<int, int> tries;
        int points;
    };
    // From the full 110, a wrong phase costs 20 (10 lost and 10 not gained) and a wrong try costs
    // 10, since the word can still be spelled right. The last case gives 110 - 40 - 10 = 60.
    const std::vector<Case> cases = {
        {{0, 1, 2, 3, 4, 5, 6}, {}, -30},  // part 1 all wrong, part 2 all right
        {{3}, {}, 90},
        {{}, {{0, 2}, {3, 1}}, 80},
        {{0, 6}, {{1, 1}}, 60},
    };
    for (const Case& c : cases) {
        // A separate scenario for each case keeps the stored result of one from reaching the next.
        Scenario fresh;
        EXPECT_EQ(lastState(fresh.play(visit(c.wrongPhases, c.tries)))["cp_pontosC"], c.points);
    }
}

TEST_F(Ck2q1l3Test, AOneTryPhaseMovesOnAndAlsoTappingTheOtherButtonSkipsNothing) {
    // The tap is written without answer()'s wait, so the checks below see the moment when the
    // phase index has moved but the old question is still on screen.
    std::string out = scenario.play("open ck2q1l3\ntap grp1/#0/A\n");
    EXPECT_EQ(node("placar").text(), "-10");
    EXPECT_EQ(activity().fase, 1) << "a wrong answer moves on too";
    EXPECT_FALSE(node("grp1/#0/#2").activeSelf()) << "the right answer is never shown";
    scenario.more("wait 0.5\ntap grp1/#0/B\n");
    EXPECT_EQ(node("placar").text(), "0") << "judged against the finished phase: right";
    // Now 1.6 s after the first tap, so its change of question is complete, while the second tap's
    // would be due later.
    scenario.more("wait 1.1\n");
    EXPECT_TRUE(node("grp1/#1").activeSelf());
    EXPECT_FALSE(node("grp1/#0").activeSelf());
    EXPECT_EQ(activity().resposta, "A");
    // Only the sound button of the current question may be usable.
    EXPECT_TRUE(node("som2").button->interactable);
    EXPECT_FALSE(node("som1").button->interactable);
    // Long enough for anything the second tap started to have run. The index staying at 1 shows
    // that two taps on one question advance only once.
    scenario.more("wait 1.6\n");
    EXPECT_EQ(activity().fase, 1) << "phase 1 waits for its answer";
    EXPECT_TRUE(node("grp1/#1").activeSelf());
}

TEST_F(Ck2q1l3Test, PartTwoBeginsAtOnceAndItsPanelOneSecondLater) {
    std::string script = "open ck2q1l3\n";
    for (int k = 0; k < 6; ++k) script += answer(k, kPart1[size_t(k)]);
    // The seventh answer is a bare tap, because answer() would wait past the second in which part
    // 2 is already active while the panel of part 1 still shows.
    std::string out = scenario.play(script + "tap grp1/#6/A\n");
    EXPECT_EQ(activity().grupofase, 2);
    EXPECT_EQ(activity().fase, 0);
    EXPECT_EQ(activity().resposta, "TALL");
    EXPECT_TRUE(node("fase1").activeSelf());
    // The other button of the last question, during that second: judged against the
    // first word (wrong), and it moves part 2 on by nothing.
    scenario.more("wait 0.5\ntap grp1/#6/B\n");
    // Seven right answers gave 70 and the late tap takes 10 away.
    EXPECT_EQ(node("placar").text(), "60");
    EXPECT_EQ(activity().fase, 0);
    // Brackets the one second delay: 0.95 s after the last answer here, 1.05 s after the next
    // wait.
    scenario.more("wait 0.45\n");
    EXPECT_TRUE(node("fase1").activeSelf());
    scenario.more("wait 0.1\n");
    EXPECT_FALSE(node("fase1").activeSelf());
    EXPECT_TRUE(node("fase2").activeSelf());
    EXPECT_TRUE(node("grp2/#0").activeInHierarchy() && node("botoes2/#0").activeInHierarchy());
    EXPECT_FALSE(node("grp2/#1").activeSelf());
    scenario.more(letters(0, kSpell[0]) + "wait 2.9\n");
    EXPECT_EQ(activity().fase, 1);
    EXPECT_EQ(activity().resposta, "THIN");
}

TEST_F(Ck2q1l3Test, AWordIsJudgedAtItsLengthAndAWrongOneIsClearedForAnotherTry) {
    std::string script = "open ck2q1l3\n";
    for (int k = 0; k < 7; ++k) script += answer(k, kPart1[size_t(k)]);
    // Buttons 2, 4 and 0 enter T, A and L. One letter short of the word, nothing is judged and the
    // score keeps the 70 of part 1.
    scenario.play(script + "wait 1\n" + letters(0, {2, 4, 0}));
    EXPECT_EQ(word(0), "TAL");
    EXPECT_EQ(node("placar").text(), "70");
    scenario.more(letters(0, {3}));
    EXPECT_EQ(word(0), "") << "TALS is wrong: cleared";
    EXPECT_EQ(node("placar").text(), "60");
    for (int i = 0; i < node("botoes2/#0").childCount(); ++i)
        EXPECT_TRUE(node("botoes2/#0").child(i)->button->interactable) << "every letter usable again";
    // Enters L, L, A using both L buttons, which also shows that the letters of the cleared try
    // can be used again.
    scenario.more(letters(0, {5, 0, 4}));
    EXPECT_EQ(word(0), "LLA");
    EXPECT_FALSE(node("botoes2/#0/#0").button->interactable);
    scenario.more(letters(0, {2}));
    EXPECT_EQ(node("placar").text(), "50") << "LLAT is wrong";
    // The third try is right and earns the full 10, so earlier mistakes cost their own 10 each but
    // do not lower the reward.
    scenario.more(letters(0, kSpell[0]));
    EXPECT_EQ(word(0), "TALL");
    EXPECT_EQ(node("placar").text(), "60");
    // Letters left on the finished set count for nothing, neither now nor once the
    // phase index has moved to the next word (1.3 s later).
    scenario.more("wait 0.5\ntap botoes2/#0/#1\nwait 1\ntap botoes2/#0/#3\ncall ClickResposta2\n");
    EXPECT_EQ(word(0), "TALL");
    // Three seconds after the right spelling the next panel is up. An empty word there shows that
    // the late letters did not leak into it.
    scenario.more("wait 1.5\n");
    EXPECT_TRUE(node("grp2/#1").activeSelf());
    EXPECT_EQ(word(1), "") << "the next word starts empty";
    EXPECT_EQ(node("placar").text(), "60");
}

TEST_F(Ck2q1l3Test, MenuButtonDuringPlayStoresNothing) {
    std::string out = scenario.play("open ck2q1l3\n" + answer(0, "B") + "tap btnMenu\nwait 1\nstate\nscreen\n");
    auto state = lastState(out);
    EXPECT_EQ(state["cp_feitas"], 0);
    // The answer given before leaving was right and worth 10, so a zero means that nothing is
    // stored without finishing.
    EXPECT_EQ(state["cp_pontosC"], 0);
    EXPECT_EQ(state["cp_tempoC"], 0);
    EXPECT_EQ(lastLineStartingWith(out, "screen ").rfind("screen checkpoint_menu1 ", 0), 0u);
}

TEST_F(Ck2q1l3Test, ASecondFinishAddsSecondsReplacesPointsAndCountsOnce) {
    auto first = lastState(scenario.play(visit()));
    ASSERT_EQ(first["cp_pontosC"], 110);
    // Phases 1 and 2 wrong and one wrong try at LONG: 50 - 20 + 40 - 10 = 60. That differs from
    // both the first 110 and the sum of 170, so the stored value shows that points are replaced.
    auto second = lastState(scenario.more(visit({1, 2}, {{2, 1}})));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosC"], 60);
    EXPECT_EQ(second["cp_tempoC"], first["cp_tempoC"].get<int>() + 23);
}

std::string lower(std::string s) {
    // The cast matters because std::tolower is undefined for negative values other than EOF, which
    // a plain char may hold.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Without a space rfind returns npos, and npos + 1 wraps to 0, so a single word comes back whole.
std::string lastWord(const std::string& s) { return s.substr(s.rfind(' ') + 1); }

// Whether `text` has `word` as a whole word.
bool saysWord(const std::string& text, const std::string& word) {
    std::string spaced = " ";
    // Turning everything but letters into spaces, with a space at both ends, lets words beside
    // punctuation or at the edges match. Looking for "tall" finds it in "it is tall." but not in
    // "taller". Case is compared as given, so callers pass lowered text.
    for (char c : text) spaced += std::isalpha(static_cast<unsigned char>(c)) ? c : ' ';
    return (spaced + " ").find(" " + word + " ") != std::string::npos;
}

TEST_F(Ck2q1l3Test, TheContentAgreesWithTheAnswerKey) {
    scenario.play("open ck2q1l3\n");
    checkpoints::ck2q1l3& a = activity();
    // The lists must match exactly before the loops, as the key constants are then used to index
    // nodes and clips.
    ASSERT_EQ(a.Resposta1, kPart1);
    ASSERT_EQ(a.Resposta2, kWords);
    ASSERT_EQ(a.som.size(), 12u);
    ASSERT_EQ(node("grp1").childCount(), 7);
    ASSERT_EQ(node("botoes1").childCount(), 7);
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE("question " + std::to_string(k));
        engine::Node& screen = *node("grp1").child(k);
        EXPECT_EQ(screen.activeSelf(), k == 0);
        ASSERT_GE(screen.childCount(), 3);
        EXPECT_EQ(screen.child(0)->name(), "A");
        EXPECT_EQ(screen.child(1)->name(), "B");
        EXPECT_FALSE(screen.child(2)->activeSelf());
        // Looks up the card by its button name, A or B, so the mark and the recording are checked
        // against the key and not against a fixed side.
        engine::Node& right = *screen.find(kPart1[size_t(k)]);
        engine::Node& wrong = *screen.find(wrongOf(kPart1[size_t(k)]));
        EXPECT_EQ(screen.child(2)->worldPosition(), right.worldPosition()) << "the mark is on the right card";
        const std::string said = lower(node("botoes1").child(k)->sound->clip.text);
        EXPECT_EQ(node("botoes1").child(k)->name(), "som" + std::to_string(k + 1)) << "its sound button plays som" << k + 1;
        EXPECT_TRUE(saysWord(said, lastWord(right.child(0)->name()))) << said << " / " << right.child(0)->name();
        // The recording must not name the wrong card too, or the question would have no clear
        // answer.
        EXPECT_FALSE(saysWord(said, lastWord(wrong.child(0)->name()))) << said << " / " << wrong.child(0)->name();
    }
    for (int w = 0; w < 4; ++w) {
        SCOPED_TRACE(kWords[size_t(w)]);
        EXPECT_EQ(word(w), "");
        // Collects the button names in child order, so that the indices in kSpell can be applied
        // to it directly.
        std::string offered;
        for (int i = 0; i < node("botoes2").child(w)->childCount(); ++i) {
            engine::Node& b = *node("botoes2").child(w)->child(i);
            EXPECT_EQ(b.binding(engine::Event::Tap)->op, "ClickResposta2");
            // A name of exactly one letter keeps position i in `offered` equal to button i.
            EXPECT_TRUE(b.name().size() == 1 && std::isupper(static_cast<unsigned char>(b.name()[0]))) << b.name();
            offered += b.name();
        }
        std::string spelled;
        for (int i : kSpell[size_t(w)]) spelled += offered[size_t(i)];
        EXPECT_EQ(spelled, kWords[size_t(w)]);
        EXPECT_GT(offered.size(), kWords[size_t(w)].size()) << "a few distractors";
        // The word recordings are the last four of the twelve clips: word 0 uses som[8], which the
        // sound list calls som9.
        EXPECT_NE(lower(a.som[size_t(8 + w)]->clip.text).find(lower(kWords[size_t(w)])), std::string::npos);
    }
}

}  // namespace
