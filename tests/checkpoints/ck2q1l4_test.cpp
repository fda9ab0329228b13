// ck2q1l4 played through the runner with the real design.
#include <gtest/gtest.h>

#include <algorithm>

#include "checkpoints/ck2q1l4.h"
#include "engine/engine.h"
#include "activity/activity_table.h"
#include "support/scenario.h"

using testing_support::lastLineStartingWith;
using testing_support::countLines;
using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// For each phase, the tile names in the order that builds the sentence. The length is also the
// number of tiles the line needs, so "1234" is a sentence of four tiles.
const std::vector<std::string> kKey = {"12", "1234", "123", "123", "12", "123"};

// The path names the phase and the tile but not the area holding it, so the same string reaches a
// tile in the origin area and in the line.
std::string tile(int phase, char name) { return "grp_frases/#" + std::to_string(phase) + "/" + std::string(1, name); }

// Taps the tiles in the order given, then the check button.
std::string order(int phase, const std::string& names) {
    std::string s;
    // A tap moves a tile to the other area, so the names should be tiles that are not yet in the
    // line. An empty string taps only the check button.
    for (char c : names) s += "tap " + tile(phase, c) + "\n";
    return s + "tap verificar\n";
}

std::string visit() {
    std::string s = "open ck2q1l4\n";
    // The next sentence comes 1 s after a right check, hence 1.1 s. Six rounds take 6.6 s, which
    // the tests expect to be stored as 7.
    for (int k = 0; k < 6; ++k) s += order(k, kKey[size_t(k)]) + "wait 1.1\n";
    return s + "state\n";
}

// Joins the child names in order, so an area holding tiles 3, 1, 4 and 2 reads "3142" and a plain
// string comparison checks both content and order.
std::string names(engine::Node& area) {
    std::string s;
    for (int i = 0; i < area.childCount(); ++i) s += area.child(i)->name();
    return s;
}

struct Ck2q1l4Test : ::testing::Test {
    Scenario scenario;
    engine::Node& node(const std::string& path) { return scenario.node(path); }
    // Needs the ck2q1l4 screen to be open, as the component found on the current screen is
    // dereferenced.
    checkpoints::ck2q1l4& activity() {
        return *scenario.program().engine().screen()->get<checkpoints::ck2q1l4>("ck2q1l4");
    }
    // Child #0 of a sentence is the line being built and #1 the origin area; the last test checks
    // this layout against the component's own fields.
    std::string line(int phase) { return names(node("grp_frases/#" + std::to_string(phase) + "/#0")); }
    std::string origin(int phase) { return names(node("grp_frases/#" + std::to_string(phase) + "/#1")); }
};

TEST_F(Ck2q1l4Test, AllRightStores60AndEndsAtOnceAfterTheLastBadgeReset) {
    std::string script = "set matricula \"4444\"\nopen ck2q1l4\n";
    for (int k = 0; k < 5; ++k) script += order(k, kKey[size_t(k)]) + "wait 1.1\n";
    // The last wait is split at 0.95 s and 1.05 s after the final check to catch the end on either
    // side of 1 s.
    std::string out = scenario.play(script + order(5, "123") + "wait 0.95\n");
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 0);
    out += scenario.more("wait 0.1\nstate\nsounds\n");
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
    auto state = lastState(out);
    EXPECT_EQ(state["cp_pontosD"], 60);
    EXPECT_EQ(state["cp_pontosD"], activity::findActivity("ck2q1l4")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    EXPECT_EQ(state["cp_tempoD"], 7);
    EXPECT_EQ(linesStartingWith(out, "sound "),
              (std::vector<std::string>{"sound som1", "sound som2", "sound som3", "sound som4", "sound som5", "sound som6",
                                        "sound vitoria"}));
    for (const char* hidden : {"frase", "grp_frases/#5"}) EXPECT_FALSE(node(hidden).activeSelf()) << hidden;
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
    EXPECT_TRUE(node("fim").activeInHierarchy());
}

TEST_F(Ck2q1l4Test, AWrongCheckCostsTenAndSendsTheLineBackLastToFirst) {
    // Phase 1 starts with the tiles 3, 1, 4, 2 in its origin area.
    struct Case {
        std::string taps;
        std::string originAfter;
    };
    // Tiles return to the end of the origin area, starting from the last one in the line. With
    // "12", the area keeps 3, 4 and then receives 2 and 1, giving "3421"; with "4" it keeps 3, 1,
    // 2 and receives 4, giving "3124".
    const std::vector<Case> cases = {
        {"1243", "3421"},  // the order 1, 2, 4, 3
        {"12", "3421"},    // never moved 3, 4 first, then 2, 1
        {"", "3142"},      // an empty line
        {"4", "3124"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        // Each case needs phase 1 with its starting order of tiles, so it plays in its own
        // scenario.
        Scenario s;
        std::string out = s.play("open ck2q1l4\n" + order(0, "12") + "wait 1.1\n" + order(1, c.taps));
        // The 10 points of phase 0 less 10 for the wrong check.
        EXPECT_EQ(s.node("placar").text(), "0");
        EXPECT_EQ(names(s.node("grp_frases/#1/#0")), "");
        EXPECT_EQ(names(s.node("grp_frases/#1/#1")), c.originAfter);
        EXPECT_EQ(countLines(out, "log: errou"), 2) << "the check's and the feedback's";
        // One such line is expected per tile sent back. The output also covers the two taps of
        // phase 0, so the count matches only if an ordinary tap does not log it.
        EXPECT_EQ(linesStartingWith(out, "log: moving object: ").size(), c.taps.size());
        // The tiles are tapped by name, so the right order can be entered however the wrong check
        // left them arranged.
        s.more(order(1, "1234") + "wait 1.1\n");
        EXPECT_EQ(s.node("placar").text(), "10");
        EXPECT_TRUE(s.node("grp_frases/#2").activeSelf()) << "a wrong check keeps the phase; the right one moves on";
    }
}

TEST_F(Ck2q1l4Test, TilesGoToTheEndOfTheLineAndBack) {
    // The output of phase 0 is dropped here, so its taps do not appear in the log lines compared
    // at the end.
    scenario.play("open ck2q1l4\n" + order(0, "12") + "wait 1.1\n");
    ASSERT_EQ(origin(1), "3142");
    std::string out = scenario.more("tap " + tile(1, '4') + "\ntap " + tile(1, '1') + "\n");
    EXPECT_EQ(line(1), "41");
    EXPECT_EQ(origin(1), "32");
    // Tapping a tile in the line sends it back to the end of the origin area, not to its old
    // place: "32" becomes "324", although 4 first stood before 2.
    out += scenario.more("tap " + tile(1, '4') + "\n");
    EXPECT_EQ(line(1), "1");
    EXPECT_EQ(origin(1), "324");
    // This tap's output is not added to `out`, which is why the list below holds three taps and
    // not four.
    scenario.more("tap " + tile(1, '4') + "\n");
    EXPECT_EQ(line(1), "14");
    EXPECT_TRUE(node(tile(1, '4')).catchesPointer) << "the tile blocks taps again after its move";
    EXPECT_EQ(linesStartingWith(out, "log: CLICOU"),
              (std::vector<std::string>{"log: CLICOU 4 parent: Panel (Layout)", "log: CLICOU 1 parent: Panel (Layout)",
                                        "log: CLICOU 4 parent: areaDestino2 (Layout)"}))
        << "the tile and its container, as its name and its type";
}

TEST_F(Ck2q1l4Test, ASecondRightCheckCountsButLeavesTheSentenceOnce) {
    // The second check comes 0.5 s after the first, while the finished sentence is still in place,
    // and so earns another 10.
    std::string out = scenario.play("open ck2q1l4\n" + order(0, "12") + "wait 0.5\ntap verificar\n");
    EXPECT_EQ(node("placar").text(), "20");
    scenario.more("wait 0.55\n");
    EXPECT_TRUE(node("grp_frases/#1").activeSelf()) << "the next sentence 1 s after the right check";
    // Now 1.05 s after the second check. If it had its own move on, the index would be 2.
    scenario.more("wait 0.5\n");  // the second check's badge reset
    EXPECT_EQ(activity().fase, 1);
    EXPECT_TRUE(node("grp_frases/#1").activeSelf());
    EXPECT_FALSE(node("grp_frases/#2").activeSelf());

    // The same on the last sentence: the result is stored once, with both checks.
    std::string rest;
    for (int k = 1; k < 5; ++k) rest += order(k, kKey[size_t(k)]) + "wait 1.1\n";
    out = scenario.more(rest + order(5, "123") + "wait 0.5\ntap verificar\nwait 1.1\nstate\n");
    // Phase 0 gave 20, phases 1 to 4 gave 40 and the last sentence 20 again.
    EXPECT_EQ(lastState(out)["cp_pontosD"], 80);
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
}

TEST_F(Ck2q1l4Test, TilesAndCheckDoNothingOnceTheActivityHasEnded) {
    // The handlers are called directly because the sentence panel is hidden once the activity has
    // ended.
    std::string out = scenario.play(visit() + "call ClickVerificaResposta\ncall CLickPergunta\nstate\n");
    EXPECT_EQ(node("placar").text(), "60");
    EXPECT_EQ(lastState(out)["cp_pontosD"], 60);
    // Only the check handler reports that there is nothing to check; the tile handler must not add
    // a second line.
    EXPECT_EQ(countLines(out, "log: ck2q1l4: the activity has ended; nothing to check"), 1);
}

TEST_F(Ck2q1l4Test, MenuButtonDuringPlayStoresNothing) {
    std::string out = scenario.play("open ck2q1l4\n" + order(0, "12") + "wait 1.1\ntap btnMenu\nwait 1\nstate\nscreen\n");
    auto state = lastState(out);
    EXPECT_EQ(state["cp_feitas"], 0);
    // Ten points were on the board when the menu button was tapped, so a zero shows that leaving
    // does not store them.
    EXPECT_EQ(state["cp_pontosD"], 0);
    EXPECT_EQ(state["cp_tempoD"], 0);
    EXPECT_EQ(lastLineStartingWith(out, "screen ").rfind("screen checkpoint_menu1 ", 0), 0u);
}

TEST_F(Ck2q1l4Test, ASecondFinishAddsSecondsReplacesPointsAndCountsOnce) {
    auto first = lastState(scenario.play(visit()));
    ASSERT_EQ(first["cp_pontosD"], 60);
    // A wrong order and an empty check cost 10 each before the right one earns 10, so phase 0 ends
    // at -10 and the visit at 40. None of the wrong checks is followed by a wait, so the visit
    // still takes 6.6 s.
    std::string again = "open ck2q1l4\n" + order(0, "21") + order(0, "") + order(0, "12") + "wait 1.1\n";
    for (int k = 1; k < 6; ++k) again += order(k, kKey[size_t(k)]) + "wait 1.1\n";
    auto second = lastState(scenario.more(again + "state\n"));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosD"], 40);
    EXPECT_EQ(second["cp_tempoD"], first["cp_tempoD"].get<int>() + 7);
}

TEST_F(Ck2q1l4Test, TheTilesInTheirOrderSayTheSentenceOfTheRecording) {
    scenario.play("open ck2q1l4\n");
    checkpoints::ck2q1l4& a = activity();
    ASSERT_EQ(a.Resposta, kKey);
    // The two lists run in phase order, so index k pairs the component's origin area and line with
    // the screen of sentence k.
    const std::vector<engine::Node*> origins = {a.areaOrigem,  a.areaOrigem2, a.areaOrigem3,
                                                a.areaOrigem4, a.areaOrigem5, a.areaOrigem6};
    const std::vector<engine::Node*> lines = {a.areaDestino,  a.areaDestino2, a.areaDestino3,
                                              a.areaDestino4, a.areaDestino5, a.areaDestino6};
    ASSERT_EQ(a.som.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("sentence " + std::to_string(k));
        engine::Node& screen = *node("grp_frases").child(k);
        EXPECT_EQ(screen.activeSelf(), k == 0);
        // Compares node addresses, not names: the component must refer to the very nodes that
        // line() and origin() read by position.
        EXPECT_EQ(lines[size_t(k)], screen.child(0));
        EXPECT_EQ(origins[size_t(k)], screen.child(1));
        // The log of a tapped tile names its container, so the origin area and the line must have
        // different names to be told apart.
        EXPECT_EQ(screen.child(1)->name(), "Panel");
        EXPECT_NE(screen.child(0)->name(), "Panel");
        EXPECT_EQ(screen.child(0)->childCount(), 0);
        std::string spoken = a.som[size_t(k)]->clip.text, built;
        // Walks the tiles in key order and joins their texts with single spaces. Adding a full
        // stop must then give the recording's text exactly, so a wrong key or a changed tile text
        // fails here.
        for (char c : kKey[size_t(k)]) {
            engine::Node* t = screen.child(1)->find(std::string(1, c));
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->binding(engine::Event::Tap)->op, "CLickPergunta");
            built += (built.empty() ? "" : " ") + t->find("texto")->text();
        }
        EXPECT_EQ(spoken, built + ".");
        EXPECT_NE(names(*screen.child(1)), kKey[size_t(k)]) << "the tiles do not start in the right order";
    }
}

}  // namespace
