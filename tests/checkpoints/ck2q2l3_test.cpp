// ck2q2l3, letter guessing, played through the runner with the real design.
#include <gtest/gtest.h>

#include <set>

#include "checkpoints/ck2q2l3.h"
#include "engine/engine.h"
#include "activity/activity_table.h"
#include "support/scenario.h"

using testing_support::lastSound;
using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// In phase order. The words have 9, 8, 4, 9, 5, 8 and 5 letters, 48 positions in all, and at 10
// points a position that gives the full score of 480.
const std::vector<std::string> kWords = {"FLAVOURED", "POWDERED", "ICED", "CHOCOLATE", "FRUIT", "TEASPOON", "GLASS"};

// The distinct letters of a word in order, each tapped once with time for its positions.
std::string solve(const std::string& word) {
    std::string s;
    std::set<char> seen;
    for (char c : word) {
        // A key can be used once per word, and one tap finds all positions of its letter, so
        // repeated letters are skipped.
        if (!seen.insert(c).second) continue;
        int n = int(std::count(word.begin(), word.end(), c));
        // Positions appear one per second, so the wait grows with the count: C stands twice in
        // CHOCOLATE and gets 2.05 s, H once and gets 1.05 s.
        s += std::string("tap teclado/") + c + "\nwait " + std::to_string(n) + ".05\n";
    }
    // Leaves time for the completed word to give way to the next one before its letters are
    // tapped.
    return s + "wait 5.1\n";
}
// The letters must not occur in the current word. A miss has no positions to show, so a short wait
// is enough.
std::string misses(const std::string& letters) {
    std::string s;
    for (char c : letters) s += std::string("tap teclado/") + c + "\nwait 0.2\n";
    return s;
}

struct Ck2q2l3Test : ::testing::Test {
    Scenario s;
    checkpoints::ck2q2l3& activity() { return *s.program().engine().screen()->get<checkpoints::ck2q2l3>("ck2q2l3"); }
    // Gives the index of the first active picture of the glass, or -1 when none shows. It starts
    // at 0 and moves on with the misses.
    int shownGlass(int word) {
        engine::Node& glass = *s.node("grpTelas").child(word)->child(1);
        for (int j = 0; j < glass.childCount(); ++j)
            if (glass.child(j)->activeSelf()) return j;
        return -1;
    }
};

TEST_F(Ck2q2l3Test, AllLettersStore480Once) {
    std::string script = "set matricula \"2222\"\nopen ck2q2l3\n";
    for (const std::string& w : kWords) script += solve(w);
    std::string out = s.play(script + "wait 1.6\nstate\nsounds\n");
    auto state = lastState(out);
    EXPECT_EQ(state["cp_pontosH"], 480);
    EXPECT_EQ(state["cp_pontosH"], activity::findActivity("ck2q2l3")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    EXPECT_EQ(linesStartingWith(out, "log: GAME OVER WIN!").size(), 1u);
    auto sounds = linesStartingWith(out, "sound ");
    EXPECT_EQ(lastSound(out), "sound vitoria");
    // Each word's recording is played once, also for words with repeated letters, so completion is
    // not announced per position.
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound som" + std::to_string(k)), 1) << k;
    EXPECT_EQ(s.node("placar_total").worldPosition().x, 640.f);
    for (const char* hidden : {"teclado", "fundoteclado", "frase", "grpTelas/#6"}) EXPECT_FALSE(s.node(hidden).activeSelf()) << hidden;
}

TEST_F(Ck2q2l3Test, TwoQuickRightLettersScoreBothAndChargeNoMiss) {
    // CHOCOLATE: C at 0, 3; O at 2, 4. C and O tapped 0.1 s apart.
    std::string script = "open ck2q2l3\n";
    for (int k = 0; k < 3; ++k) script += solve(kWords[size_t(k)]);
    // O is tapped while the second C is still to come, so the two letters' positions appear in
    // overlapping time. Neither may be taken for a miss.
    s.play(script + "tap teclado/C\nwait 0.1\ntap teclado/O\nwait 2.5\n");
    // The first three words have 9 + 8 + 4 = 21 positions, which is 210; two Cs and two Os add 40.
    EXPECT_EQ(s.node("placar").text(), "250") << "210 before, four positions now";
    EXPECT_EQ(activity().copo, 0) << "no miss charged";
    EXPECT_EQ(shownGlass(3), 0);
    for (int i : {0, 2, 3, 4}) EXPECT_TRUE(s.node("grpTelas/#3/#0").child(i)->activeSelf()) << i;
    // A real miss right after a found letter is still charged.
    s.more("tap teclado/H\nwait 0.1\ntap teclado/Z\nwait 1.5\n");
    EXPECT_EQ(activity().copo, 1);
    EXPECT_EQ(shownGlass(3), 1);
}

TEST_F(Ck2q2l3Test, AGivenUpWordAndTheNextWordCompletesWhenItsLastPositionShows) {
    // F earns 10 and nine misses cost 90, which leaves -80. None of the nine letters is in
    // FLAVOURED, and the ninth miss gives the word up.
    std::string out = s.play("open ck2q2l3\ntap teclado/F\nwait 1.1\n" + misses("BCGIJKMNP") + "wait 2.6\n");
    EXPECT_EQ(s.node("placar").text(), "-80");
    EXPECT_EQ(shownGlass(0), 8);
    EXPECT_TRUE(s.node("grpTelas/#1").activeSelf()) << "given up: the next word shows 2.5 s after the ninth miss";
    // The F found in the lost word must not carry over, or POWDERED would count as complete one
    // position early.
    EXPECT_EQ(activity().Acertos, 0);
    // POWDERED: seven positions found, the last D completes it.
    out = s.more("tap teclado/P\nwait 1.05\ntap teclado/O\nwait 1.05\ntap teclado/W\nwait 1.05\ntap teclado/E\nwait 2.05\ntap teclado/R\nwait 1.05\n");
    EXPECT_TRUE(linesStartingWith(out, "log: acerto = tamanho resposta").empty());
    out = s.more("tap teclado/D\nwait 0.5\nsounds\n");
    EXPECT_TRUE(linesStartingWith(out, "log: acerto = tamanho resposta").empty()) << "one D of two shown";
    // By now 1.1 s have passed since the tap on D, so its second position has appeared and the
    // word completes exactly once.
    out = s.more("wait 0.6\nsounds\n");
    EXPECT_EQ(linesStartingWith(out, "log: acerto = tamanho resposta").size(), 1u);
    EXPECT_EQ(linesStartingWith(out, "sound som2").size(), 1u);
    EXPECT_FALSE(s.node("teclado/A").button->interactable) << "a complete word stops the keyboard";
}

TEST_F(Ck2q2l3Test, ATenthMissKeepsTheLastGlassAndAKeyIsUsedOncePerWord) {
    // The tenth miss falls into the pause after the ninth, before the next word shows. It still
    // costs 10, but the glass stays on its last picture, index 8, instead of running past the end.
    s.play("open ck2q2l3\n" + misses("BCGIJKMNP") + "tap teclado/Q\nwait 0.1\n");
    EXPECT_EQ(shownGlass(0), 8);
    EXPECT_EQ(s.node("placar").text(), "-100");
    EXPECT_FALSE(s.node("teclado/B").button->interactable);
    // The wait passes the 2.5 s after which a given-up word makes room for the next.
    s.more("wait 3\n");
    EXPECT_TRUE(s.node("teclado/B").button->interactable) << "keys come back with the next word";
    EXPECT_EQ(activity().fase, 1);
}

TEST_F(Ck2q2l3Test, MenuButtonStoresNothingAndASecondFinishCountsOnce) {
    auto midway = lastState(s.play("set matricula \"2222\"\nopen ck2q2l3\n" + solve(kWords[0]) + "tap btnMenu\nwait 2\nstate\n"));
    EXPECT_EQ(midway["cp_feitas"], 0);
    EXPECT_EQ(s.program().engine().screen()->name(), "checkpoint_menu2");
    std::string play = "open ck2q2l3\n";
    for (const std::string& w : kWords) play += solve(w);
    auto first = lastState(s.more(play + "wait 1.6\nstate\n"));
    EXPECT_EQ(first["cp_pontosH"], 480);
    // The opening line is cut from play so that the two misses can go in front of the first word
    // within the same visit. B and Z are not in FLAVOURED, so the result is 480 - 20 = 460.
    auto second = lastState(s.more("open ck2q2l3\n" + misses("BZ") + play.substr(std::string("open ck2q2l3\n").size()) + "wait 1.6\nstate\n"));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosH"], 460);
    EXPECT_GT(second["cp_tempoH"].get<int>(), first["cp_tempoH"].get<int>());
}

}  // namespace
