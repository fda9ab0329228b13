// ck2q3l2 played through the runner with the real design.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "activity/activity_table.h"
#include "checkpoints/ck2q3l2.h"
#include "engine/engine.h"
#include "support/scenario.h"

using testing_support::lastLineStartingWith;
using testing_support::lastSound;
using testing_support::countLines;
using testing_support::saves;
using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;
using testing_support::upperCaseWords;

namespace {

// One row per phase, with the words in the order of their letter groups. The first row has four
// words and the other six have three: 4 + 18 = 22 words, worth 220 points.
const std::vector<std::vector<std::string>> kWords = {
    {"WILD", "PAWS", "MANE", "LION"}, {"LEGS", "TAIL", "HORSE"},     {"TRUNK", "EARS", "ELEPHANT"},
    {"LEGS", "MOUTH", "ALLIGATOR"},   {"WINGS", "FEATHERS", "DUCK"}, {"FINS", "SCALES", "FISH"},
    {"FUR", "TAIL", "TIGER"},
};

struct Ck2q3l2Test : ::testing::Test {
    Scenario scenario;
    engine::Node& node(const std::string& path) { return scenario.node(path); }
    // Groups are numbered from 1 while words are counted from 0, so word w is spelled with group w
    // + 1.
    engine::Node& group(int k, int g) { return node("telas/#" + std::to_string(k) + "/btns" + std::to_string(g)); }

    // Taps the buttons of `word` in group `g` of phase `k`, one button per letter.
    void spell(int k, int g, const std::string& word) {
        // Indices already taken, so that a repeated letter gets another button: the two L's of
        // ALLIGATOR need two different ones.
        std::set<int> used;
        std::string s;
        for (char c : word) {
            engine::Node& grp = group(k, g);
            int pick = -1;
            for (int i = 0; i < grp.childCount() && pick < 0; ++i)
                if (!used.count(i) && grp.child(i)->name() == std::string(1, c)) pick = i;
            // A fatal assertion needs a function that returns void, which is why this helper
            // returns nothing. It leaves only this function; the calling test runs on.
            ASSERT_GE(pick, 0) << "no button left for " << c << " in " << word;
            used.insert(pick);
            s += "tap telas/#" + std::to_string(k) + "/btns" + std::to_string(g) + "/#" + std::to_string(pick) + "\n";
        }
        // All taps are sent at once. This relies on a used letter button keeping its place in the
        // group, so that the indices gathered above stay valid.
        scenario.more(s);
    }
    // Spells the phase's words (those in `wrong` left out) and checks; returns the output.
    std::string playPhase(int k, const std::set<int>& wrong = {}) {
        // A word left out stays empty, which the check judges as wrong.
        for (int w = 0; w < int(kWords[size_t(k)].size()); ++w)
            if (!wrong.count(w)) spell(k, w + 1, kWords[size_t(k)][size_t(w)]);
        // The next phase comes 7.3 s after the check, so 7.4 s ends just inside it.
        return scenario.more("tap btnCheck\nwait 7.4\n");
    }
    std::string visit(const std::map<int, std::set<int>>& wrong = {}) {
        std::string out = scenario.play("set matricula \"5678\"\nopen ck2q3l2\n");
        // Phases must be played in order, since the check button judges whichever phase is
        // showing.
        for (int k = 0; k < 7; ++k) out += playPhase(k, wrong.count(k) ? wrong.at(k) : std::set<int>{});
        return out + scenario.more("state\nsounds\n");
    }
    // Child 4 of a phase holds its word labels, which can still be read after the phase has been
    // hidden.
    std::string text(int k, int w) { return node("telas/#" + std::to_string(k) + "/#4/#" + std::to_string(w)).text(); }
    engine::Color colour(int k, int w) {
        return node("telas/#" + std::to_string(k) + "/#4/#" + std::to_string(w)).label->color;
    }
};

TEST_F(Ck2q3l2Test, AllRightStores220InSlotLOnce) {
    std::string out = visit();
    auto state = lastState(out);
    EXPECT_EQ(state["cp_pontosL"], 220);
    EXPECT_EQ(state["cp_pontosL"], activity::findActivity("ck2q3l2")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    // One line for each of the 22 right words, so words are scored one by one and not once per
    // phase.
    EXPECT_EQ(countLines(out, "log: CERTO"), 22);
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
    EXPECT_EQ(saves(out), 1);
    EXPECT_FALSE(node("btnCheck").activeSelf());
    EXPECT_FALSE(node("telas/#6").activeSelf());
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
    EXPECT_EQ(lastSound(out), "sound vitoria");
}

TEST_F(Ck2q3l2Test, EachWrongWordCostsTenAndIsCorrectedInGreen) {
    // Two words of phase 0, one of phase 3 and all three of phase 6 are left empty: six in all, so
    // the score is 220 - 120 = 100.
    std::string out = visit({{0, {1, 3}}, {3, {2}}, {6, {0, 1, 2}}});
    EXPECT_EQ(lastState(out)["cp_pontosL"], 220 - 6 * 20) << "six wrong words: each -10 instead of +10";
    // A sample of the six, read after the visit has ended: the corrected text and its colour stay
    // on the labels of phases already left.
    for (auto [k, w] : std::vector<std::pair<int, int>>{{0, 1}, {0, 3}, {3, 2}, {6, 0}}) {
        EXPECT_EQ(text(k, w), kWords[size_t(k)][size_t(w)]) << k << "/" << w;
        EXPECT_EQ(colour(k, w), checkpoints::ck2q3l2::kRight) << k << "/" << w;
    }
}

TEST_F(Ck2q3l2Test, AnEmptyCheckInPhaseZeroCosts40WithCorrectionsAt1sAndTheNextPhaseAt7Point3s) {
    // There is no wait here, so the labels are seen in the wrong-word colour, before the
    // correction replaces it.
    std::string out = scenario.play("open ck2q3l2\ntap btnCheck\n");
    EXPECT_EQ(node("placar").text(), "-40");
    EXPECT_EQ(countLines(out, "log: ERRADO"), 4);
    for (int w = 0; w < 4; ++w) EXPECT_EQ(colour(0, w), checkpoints::ck2q3l2::kWrong) << w;
    // 0.95 s and then 0.1 s more bracket the correction: nothing is shown just before 1 s, and
    // everything is there at 1.05 s.
    scenario.more("wait 0.95\n");
    EXPECT_EQ(text(0, 0), "");
    out = scenario.more("wait 0.1\n");
    EXPECT_EQ(countLines(out, "log: Insere a 1...WILD"), 1);
    for (int w = 0; w < 4; ++w) {
        EXPECT_EQ(text(0, w), kWords[0][size_t(w)]);
        EXPECT_EQ(colour(0, w), checkpoints::ck2q3l2::kRight);
    }
    // 0.95 + 0.1 + 6.15 = 7.2 s after the check, the last moment at which phase 0 must still be
    // showing.
    scenario.more("wait 6.15\n");  // 7.2 s
    EXPECT_TRUE(node("telas/#0").activeSelf());
    EXPECT_FALSE(node("telas/#1").activeSelf());
    scenario.more("wait 0.1\n");  // 7.3 s
    EXPECT_FALSE(node("telas/#0").activeSelf());
    EXPECT_TRUE(node("telas/#1").activeSelf());
    EXPECT_EQ(text(1, 0), "");
}

TEST_F(Ck2q3l2Test, ALetterButtonWorksOncePerPhaseAndExtraLettersMakeTheWordWrong) {
    scenario.play("open ck2q3l2\n");
    spell(0, 1, "WILD");
    // Both taps hit a button that spell() has already used. Had either been accepted, the text
    // would be longer than WILD.
    std::string out = scenario.more("tap telas/#0/btns1/#0\ntap telas/#0/btns1/#0\n");
    EXPECT_EQ(text(0, 0), "WILD") << "a used button adds nothing";
    EXPECT_EQ(countLines(out, "log: WILDD"), 0);
    // PAW lacks its last letter and the two words after it are left empty: 10 for WILD less 3 * 10
    // makes -20.
    spell(0, 2, "PAW");
    scenario.more("tap btnCheck\n");
    EXPECT_EQ(node("placar").text(), "-20") << "WILD right, PAW, MANE and LION wrong";
    EXPECT_EQ(colour(0, 0), checkpoints::ck2q3l2::kRight);
    EXPECT_EQ(colour(0, 1), checkpoints::ck2q3l2::kWrong);
}

TEST_F(Ck2q3l2Test, ACheckRepeatedJustBeforeTheChangeOverGivesNothingAwayInTheNextPhase) {
    // The second check comes at 7.2 s, 0.1 s before the first one's change-over, and the script
    // ends at 7.4 s in phase 1. Both checks find four empty words, hence -80.
    scenario.play("open ck2q3l2\ntap btnCheck\nwait 7.2\ntap btnCheck\nwait 0.2\n");
    ASSERT_TRUE(node("telas/#1").activeSelf());
    EXPECT_EQ(node("placar").text(), "-80") << "the second check is scored too";
    // The second check's correction would be due 1 s after it, at 8.2 s. This wait reaches 8.4 s,
    // so words written into phase 1 by mistake would be visible.
    std::string out = scenario.more("wait 1\n");
    for (int w = 0; w < 3; ++w) EXPECT_EQ(text(1, w), "") << "phase 1's word " << w << " is not shown";
    // Reaches 15.4 s, beyond the 14.5 s at which the second check would make its own change-over.
    scenario.more("wait 7\n");
    EXPECT_TRUE(node("telas/#1").activeSelf()) << "phase 1 is not skipped";
}

TEST_F(Ck2q3l2Test, MenuButtonDuringPlayStoresNothing) {
    scenario.play("set matricula \"5678\"\nopen ck2q3l2\n");
    // Phase 0 played right leaves 40 points on the label, so the stored 0 below shows that leaving
    // by the menu keeps nothing.
    playPhase(0);
    std::string out = scenario.more("tap btnMenu\nwait 2\nstate\nscreen\n");
    EXPECT_EQ(lastState(out)["cp_pontosL"], 0);
    EXPECT_EQ(lastState(out)["cp_feitas"], 0);
    EXPECT_EQ(saves(out), 0);
    EXPECT_EQ(lastLineStartingWith(out, "screen ").rfind("screen checkpoint_menu3 ", 0), 0u);
}

TEST_F(Ck2q3l2Test, ASecondFinishAddsSecondsReplacesPointsAndCountsOnce) {
    auto first = lastState(visit());
    std::string out = scenario.more("open ck2q3l2\n");
    // One wrong word in phase 5 gives 220 - 20 = 200, which replaces the 220 stored before.
    for (int k = 0; k < 7; ++k) out += playPhase(k, k == 5 ? std::set<int>{0} : std::set<int>{});
    auto second = lastState(scenario.more("state\n"));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosL"], 200);
    // Seven phases with a wait of 7.4 s each take 51.8 s, so the added time must be more than 50
    // s.
    EXPECT_GT(second["cp_tempoL"].get<int>(), first["cp_tempoL"].get<int>() + 50);
}

TEST_F(Ck2q3l2Test, EveryWordCanBeSpelledFromItsGroupAndIsSaidInItsRecording) {
    scenario.play("open ck2q3l2\n");
    auto* activity = scenario.program().engine().screen()->get<checkpoints::ck2q3l2>("ck2q3l2");
    ASSERT_NE(activity, nullptr);
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE("phase " + std::to_string(k));
        // Each phase has room for four answers; only phase 0 fills the last one, and in the others
        // it must be empty.
        EXPECT_EQ(activity->Respostas[size_t(k)][3].empty(), k != 0);
        std::set<std::string> said = upperCaseWords(activity->audio[size_t(k)]->clip.text);
        for (int w = 0; w < int(kWords[size_t(k)].size()); ++w) {
            const std::string& word = kWords[size_t(k)][size_t(w)];
            EXPECT_EQ(activity->Respostas[size_t(k)][size_t(w)], word);
            EXPECT_TRUE(said.count(word)) << word;
            // Multisets keep repeated letters, so the comparison below fails on a missing button
            // and on a surplus one alike: the two E's of FEATHERS need exactly two buttons.
            std::multiset<char> letters(word.begin(), word.end()), buttons;
            engine::Node& grp = group(k, w + 1);
            for (int i = 0; i < grp.childCount(); ++i) {
                EXPECT_EQ(grp.child(i)->binding(engine::Event::Tap)->op, "clickLetter");
                buttons.insert(grp.child(i)->name()[0]);
            }
            EXPECT_EQ(buttons, letters) << word;
        }
    }
}

}  // namespace
