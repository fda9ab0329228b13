// ck2q2l1, typing food words, played through the runner with the real design.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "activity/activity_table.h"
#include "support/scenario.h"

using testing_support::lastSound;
using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// Listed in phase order and in capitals, because each letter also names the key node that is
// tapped.
const std::vector<std::string> kWords = {"APPLE", "BREAD", "CEREAL", "CHEESE", "COFFEE", "MILK", "ORANGEJUICE", "PANCAKES"};

std::string typed(const std::string& letters) {
    std::string s;
    for (char c : letters) s += std::string("tap teclado/") + c + "\n";
    return s;
}
// The wait covers the change to the next word, so that the following letters land in the next
// word's fields.
std::string rightWord(int k) { return typed(kWords[size_t(k)]) + "tap btn1\nwait 2.8\n"; }
// The input fields are children of the third child (#2) of a phase screen; f picks one, which
// matters for phase 6 with its two fields.
std::string field(int k, int f) { return "grpTelas/#" + std::to_string(k) + "/#2/#" + std::to_string(f); }

// The first word's script can be replaced so a test can put wrong checks in front. A replacement
// must end with word 1 on the screen, since the loop goes on from there. The last wait lets the
// finish be stored before the state is read.
std::string visit(const std::string& phase0 = rightWord(0)) {
    std::string s = "open ck2q2l1\n" + phase0;
    for (int k = 1; k < 8; ++k) s += rightWord(k);
    return s + "wait 1.6\nstate\n";
}

TEST(Ck2q2l1, AllEightWordsStore80Once) {
    Scenario s;
    std::string out = s.play("set matricula \"1111\"\n" + visit() + "sounds\n");
    auto state = lastState(out);
    // Eight words at 10 points each.
    EXPECT_EQ(state["cp_pontosF"], 80);
    EXPECT_EQ(state["cp_pontosF"], activity::findActivity("ck2q2l1")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    EXPECT_EQ(linesStartingWith(out, "log: GAME OVER WIN!").size(), 1u);
    auto sounds = linesStartingWith(out, "sound ");
    // Checks that each recording was played, not in which order or how often.
    for (int k = 1; k <= 8; ++k) EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sound som" + std::to_string(k)), sounds.end());
    EXPECT_EQ(lastSound(out), "sound vitoria");
    for (const char* hidden : {"frase", "teclado", "fundo_teclado", "botao1", "botao2", "grpTelas/#7"})
        EXPECT_FALSE(s.node(hidden).activeSelf()) << hidden;
    EXPECT_EQ(s.node("placar_completo").worldPosition().x, 640.f);
}

TEST(Ck2q2l1, PhaseSixTypesTwoFieldsAndScores) {
    Scenario s;
    std::string script = "open ck2q2l1\n";
    for (int k = 0; k < 6; ++k) script += rightWord(k);
    // All eleven letters are typed without a break: ORANGE fills the first field and the rest goes
    // on in the second. That field's text holds two spaces, so it counts 7 characters, and 6 + 7
    // gives the 13 at which the keyboard stops.
    s.play(script + typed("ORANGEJUICE"));
    EXPECT_EQ(s.node(field(6, 0)).text(), "ORANGE");
    EXPECT_EQ(s.node(field(6, 1)).text(), "JU I CE");
    EXPECT_TRUE(s.node("btn1").button->interactable);
    EXPECT_FALSE(s.node("teclado/A").button->interactable) << "13 characters: the keyboard stops";
    s.more("tap btn1\n");
    // Six words before this one brought 60, and the two fields together count as one right word.
    EXPECT_EQ(s.node("placar").text(), "70");
    EXPECT_TRUE(s.node("grpTelas/#6/#0").activeSelf());
}

TEST(Ck2q2l1, CheckButtonLengthRuleWrongChecksAndTheShownWord) {
    Scenario s;
    // One letter short of APPLE, to show that the check button waits for the full length and not
    // for the right letters; APPLX turns it on just as well.
    s.play("open ck2q2l1\n" + typed("APPL"));
    EXPECT_FALSE(s.node("btn1").button->interactable) << "four of five letters";
    s.more(typed("X"));
    EXPECT_TRUE(s.node("btn1").button->interactable);
    s.more("tap btn1\n");  // APPLX: wrong, cleared
    EXPECT_EQ(s.node("placar").text(), "-10");
    EXPECT_EQ(s.node(field(0, 0)).text(), "");
    EXPECT_TRUE(s.node("btn1").button->interactable) << "after a first check the button stays on";
    s.more(typed("AP") + "tap btn1\n");  // a partial word costs 10
    EXPECT_EQ(s.node("placar").text(), "-20");
    // Checking an empty field after earlier wrong checks costs nothing. It reveals the word and
    // moves on, which the single "segue" line and the second screen confirm.
    std::string out = s.more("tap btn1\nwait 1.6\n");  // empty: the word shows and the next follows
    EXPECT_EQ(s.node("placar").text(), "-20");
    EXPECT_EQ(linesStartingWith(out, "log: segue").size(), 1u);
    EXPECT_TRUE(s.node("grpTelas/#1").activeSelf());
    EXPECT_FALSE(s.node("btn1").button->interactable);
    // A case-blind check of a lower-case field.
    s.node(field(1, 0)).setText("bread");
    // Nothing was typed for this word, so btn1 is still off and a tap would not do; the handler is
    // called directly instead. The right word lifts the score from -20 to -10.
    s.more("call btnCheck\n");
    EXPECT_EQ(s.node("placar").text(), "-10");
}

TEST(Ck2q2l1, StoredPointsFollowThePatternOfWrongChecks) {
    struct Case {
        std::string phase0;
        int points;
    };
    // From a full 80, one wrong check leaves 70 and two leave 60. In the third case the wrong
    // check costs 10 and the revealed word earns none of its own 10, which gives 60 as well.
    const std::vector<Case> cases = {
        {typed("APPLX") + "tap btn1\n" + rightWord(0), 70},
        {typed("APPLX") + "tap btn1\n" + typed("A") + "tap btn1\n" + rightWord(0), 60},
        {typed("APPLX") + "tap btn1\ntap btn1\nwait 1.6\n", 60},  // the word shown: no points for it
    };
    for (const Case& c : cases) {
        Scenario s;
        EXPECT_EQ(lastState(s.play(visit(c.phase0)))["cp_pontosF"], c.points);
    }
}

TEST(Ck2q2l1, ASecondRightCheckCountsAgainButLeavesTheWordOnce) {
    Scenario s;
    // The second check comes 0.3 s after the first, while APPLE is still in the field, so both are
    // judged right and the score reaches 20. The long wait then shows whether the word was left
    // twice.
    std::string out = s.play("open ck2q2l1\n" + typed("APPLE") + "tap btn1\nwait 0.3\ntap btn1\nwait 3\n");
    EXPECT_EQ(s.node("placar").text(), "20");
    EXPECT_TRUE(s.node("grpTelas/#1").activeSelf());
    EXPECT_FALSE(s.node("grpTelas/#2").activeSelf()) << "no word skipped";
    // A check during the change-over is not judged against the next word's fields.
    s.more(typed("BREAD") + "tap btn1\nwait 1.4\ntap btn1\nwait 2\n");
    EXPECT_EQ(s.node("placar").text(), "30");
    EXPECT_TRUE(s.node("grpTelas/#2").activeSelf());
}

TEST(Ck2q2l1, MenuButtonStoresNothingAndASecondFinishCountsOnce) {
    Scenario s;
    auto midway = lastState(s.play("set matricula \"1111\"\nopen ck2q2l1\n" + rightWord(0) + "tap btnMenu\nwait 2\nstate\n"));
    EXPECT_EQ(midway["cp_feitas"], 0);
    EXPECT_EQ(midway["cp_pontosF"], 0);
    EXPECT_EQ(s.program().engine().screen()->name(), "checkpoint_menu2");
    auto first = lastState(s.more(visit()));
    // One wrong check makes this finish worth 70, less than the first one's 80, so the test shows
    // that the latest result is kept and not the best.
    auto second = lastState(s.more(visit(typed("APPLX") + "tap btn1\n" + rightWord(0))));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosF"], 70);
    EXPECT_GT(second["cp_tempoF"].get<int>(), first["cp_tempoF"].get<int>());
}

}  // namespace
