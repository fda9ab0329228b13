// ck2q2l5, sentences ordered from word tiles with one check each, through the runner.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "activity/activity_table.h"
#include "support/scenario.h"

using testing_support::lastSound;
using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// Each digit is the name of a tile, in the order of the right sentence. Sentence 3, "12342", holds
// two tiles named 2, so a name alone does not identify a tile.
const std::vector<std::string> kOrder = {"12345", "12345", "123456", "12342", "123456", "12345", "12345", "1234567"};

// Taps the tiles of sentence k into the answer line in the right order (the tile at
// `swapRepeated` first where two tiles share a name), then checks.
std::string rightSentence(Scenario& s, int k, bool otherTwin = false) {
    engine::Node& origin = *s.node("grp_frases").child(k)->child(1);
    // Remembers child indices, not names, so the second 2 of "12342" picks the tile that the first
    // one left.
    std::vector<int> used;
    std::string script;
    for (char c : kOrder[size_t(k)]) {
        std::vector<int> candidates;
        for (int i = 0; i < origin.childCount(); ++i)
            if (origin.child(i)->name() == std::string(1, c) && std::find(used.begin(), used.end(), i) == used.end())
                candidates.push_back(i);
        // With `otherTwin` the first 2 of "12342" takes the later tile and the second 2 gets the
        // earlier one, the reverse of the default choice.
        int pick = otherTwin && candidates.size() > 1 ? candidates.back() : candidates.front();
        used.push_back(pick);
    }
    // Tapping moves the tile out of the origin area, so name them by a stable path first.
    std::vector<engine::Node*> nodes;
    // Pointers are collected before the first tap, while the indices in `used` still match the
    // children of the origin area.
    for (int i : used) nodes.push_back(origin.child(i));
    for (engine::Node* n : nodes) {
        // The index is read again before each tap because the tiles behind a removed one move up:
        // once #0 has gone, the former #1 is #0. For the same reason each tap is run at once
        // instead of being gathered into one script.
        int idx = n->siblingIndex();
        script += "tap grp_frases/#" + std::to_string(k) + "/#1/#" + std::to_string(idx) + "\n";
        s.more(script);
        script.clear();
    }
    // The wait runs just past the second that a check takes to move on, so the next sentence is
    // showing on return.
    return s.more("tap botao2\nwait 1.1\n");
}

std::string visit(Scenario& s, int wrongPhase = -1, bool fresh = true) {
    std::string out = fresh ? s.play("set matricula \"5555\"\nopen ck2q2l5\n") : s.more("open ck2q2l5\n");
    // In the wrong phase the check is tapped with an empty answer line, which is judged wrong and
    // still moves on. The default -1 matches no phase.
    for (int k = 0; k < 8; ++k) out += k == wrongPhase ? s.more("tap botao2\nwait 1.1\n") : rightSentence(s, k);
    return out + s.more("state\nsounds\n");
}

TEST(Ck2q2l5, AllRightStores80AndEachSentenceIsHeard) {
    Scenario s;
    std::string out = visit(s);
    auto state = lastState(out);
    EXPECT_EQ(state["cp_pontosJ"], 80);
    EXPECT_EQ(state["cp_pontosJ"], activity::findActivity("ck2q2l5")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    EXPECT_EQ(linesStartingWith(out, "log: GAME OVER WIN!").size(), 1u);
    auto sounds = linesStartingWith(out, "sound ");
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound som" + std::to_string(k)), 1) << k;
    EXPECT_EQ(lastSound(out), "sound vitoria");
    for (const char* hidden : {"frase", "botao1", "botao2", "grp_frases/#7"}) EXPECT_FALSE(s.node(hidden).activeSelf()) << hidden;
    EXPECT_EQ(s.node("placarfinal").worldPosition().x, 640.f);
}

TEST(Ck2q2l5, TheTilesCountTheSentencesWordsAndTheRepeatedWordGoesEitherWay) {
    Scenario s;
    s.play("open ck2q2l5\n");
    // These are the lengths of the strings in kOrder: the repeated word of sentence 3 counts as
    // two tiles, so "12342" needs five.
    const std::vector<int> words = {5, 5, 6, 5, 6, 5, 5, 7};
    for (int k = 0; k < 8; ++k) {
        engine::Node& screen = *s.node("grp_frases").child(k);
        EXPECT_EQ(screen.child(1)->name(), "Panel");
        EXPECT_EQ(screen.child(1)->childCount(), words[size_t(k)]) << k;
        EXPECT_FALSE(screen.child(3)->activeSelf());
    }
    for (int k = 0; k < 3; ++k) rightSentence(s, k);
    // Three right sentences give 30. If the swapped twins were judged wrong the label would read
    // 20 instead of 40.
    rightSentence(s, 3, true);
    EXPECT_EQ(s.node("placar").text(), "40") << "the two tiles of the repeated word swapped";
}

TEST(Ck2q2l5, AWrongCheckShowsTheRightSentenceAndMovesOn) {
    Scenario s;
    // There is no wait after the check, so the assertions below see the screen while the
    // correction is still up.
    std::string out = s.play("open ck2q2l5\ntap grp_frases/#0/#1/#1\ntap botao2\n");
    EXPECT_EQ(linesStartingWith(out, "log: CLICOU"), std::vector<std::string>{"log: CLICOU 1 parent: Panel (Layout)"})
        << "one line: the tile and its container, as its name and its type";
    EXPECT_EQ(s.node("placar").text(), "-10");
    EXPECT_TRUE(s.node("grp_frases/#0/#3").activeSelf());
    engine::Node& origin = *s.node("grp_frases").child(0)->child(1);
    EXPECT_EQ(origin.childCount(), 5) << "the tile came back";
    // After a wrong check the tiles are back in the origin area but hidden, and the answer line
    // (child 0) is empty.
    for (int i = 0; i < origin.childCount(); ++i) EXPECT_FALSE(origin.child(i)->activeSelf());
    EXPECT_EQ(s.node("grp_frases").child(0)->child(0)->childCount(), 0);
    // The second check comes at 0.5 s and this script ends 1.1 s after the first one, so only the
    // first check's move has come due.
    s.more("wait 0.5\ntap botao2\nwait 0.6\n");  // a second check in that second is judged but moves on once
    EXPECT_EQ(s.node("placar").text(), "-20");
    EXPECT_TRUE(s.node("grp_frases/#1").activeSelf());
    // Now 1.1 s have passed since the second check as well, so a move of its own would have shown
    // sentence 2.
    s.more("wait 0.5\n");
    EXPECT_TRUE(s.node("grp_frases/#1").activeSelf()) << "no sentence skipped";

    Scenario t;
    // Seven right sentences give 70 and the wrong one takes 10, which leaves 60.
    EXPECT_EQ(lastState(visit(t, 4))["cp_pontosJ"], 60);
}

TEST(Ck2q2l5, MenuButtonStoresNothingAndASecondFinishCountsOnce) {
    Scenario s;
    // One judged sentence before leaving makes the score -10, so a store on the way out would
    // show.
    auto midway = lastState(s.play("set matricula \"5555\"\nopen ck2q2l5\ntap botao2\nwait 1.1\ntap btnMenu\nwait 2\nstate\n"));
    EXPECT_EQ(midway["cp_feitas"], 0);
    EXPECT_EQ(s.program().engine().screen()->name(), "checkpoint_menu2");
    auto first = lastState(visit(s, -1, false));
    // A wrong first sentence makes this visit worth 60, and that replaces the earlier 80: the
    // latest result is kept, not the best one.
    auto second = lastState(visit(s, 0, false));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosJ"], 60);
    EXPECT_GT(second["cp_tempoJ"].get<int>(), first["cp_tempoJ"].get<int>());
}

}  // namespace
