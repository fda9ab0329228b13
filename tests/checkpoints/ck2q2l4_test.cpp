// ck2q2l4, ten questions with right and wrong buttons, played through the runner.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "activity/activity_table.h"
#include "support/scenario.h"

using testing_support::lastSound;
using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// The buttons of phase screen k bound to `op`.
std::vector<std::string> buttons(Scenario& s, int k, const std::string& op) {
    // Keeps child order, so callers that take element 0 always tap the first matching button.
    // Children without a tap binding give a null pointer and are passed over.
    std::vector<std::string> out;
    engine::Node& screen = *s.node("grpTelas").child(k);
    for (int i = 0; i < screen.childCount(); ++i)
        if (auto* b = screen.child(i)->binding(engine::Event::Tap); b && b->op == op) out.push_back(screen.child(i)->name());
    return out;
}
// Addresses the phase by index and the button by name: tap(0, "opcao1") gives "tap
// grpTelas/#0/opcao1" and a newline, ready to be joined to other commands.
std::string tap(int k, const std::string& name) { return "tap grpTelas/#" + std::to_string(k) + "/" + name + "\n"; }

// A whole visit; `wrong[k]` wrong taps in phase k before the right one.
std::string visit(Scenario& s, const std::vector<int>& wrong = std::vector<int>(10, 0), bool fresh = true) {
    // With `fresh` false the running scenario goes on, so values stored by an earlier visit are
    // still there to compare with.
    std::string out = fresh ? s.play("set matricula \"3333\"\nopen ck2q2l4\n") : s.more("open ck2q2l4\n");
    for (int k = 0; k < 10; ++k) {
        // The script is built one phase at a time because buttons() reads the live screen, which
        // exists only once the open command above has run.
        std::string script;
        // Wrong taps do not leave the phase, so the same wrong button can be tapped as often as
        // asked. `wrong` needs an entry for each of the ten phases.
        for (int w = 0; w < wrong[size_t(k)]; ++w) script += tap(k, buttons(s, k, "ClickErrado")[0]);
        // 1.6 s outlasts the change-over, so the next phase is showing before its buttons are
        // tapped.
        out += s.more(script + tap(k, buttons(s, k, "ClickCerto")[0]) + "wait 1.6\n");
    }
    return out + s.more("state\nsounds\n");
}

TEST(Ck2q2l4, EachPhaseHasOneRightButtonAndAVoicedQuestion) {
    Scenario s;
    s.play("open ck2q2l4\n");
    ASSERT_EQ(s.node("grpTelas").childCount(), 10);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(buttons(s, k, "ClickCerto").size(), 1u);
        EXPECT_GE(buttons(s, k, "ClickErrado").size(), 1u);
        engine::Node& screen = *s.node("grpTelas").child(k);
        EXPECT_FALSE(screen.child(3)->activeSelf()) << "the mark rests hidden";
        // Only phase 0 is shown right after opening.
        EXPECT_EQ(screen.activeSelf(), k == 0);
        ASSERT_NE(screen.child(2)->sound, nullptr);
        EXPECT_EQ(screen.child(2)->sound->clip.text, screen.child(0)->text()) << "the listen button says the question";
    }
}

TEST(Ck2q2l4, AllRightStores100AndWrongTapsCostTenEach) {
    Scenario s;
    std::string out = visit(s);
    auto state = lastState(out);
    EXPECT_EQ(state["cp_pontosI"], 100);
    EXPECT_EQ(state["cp_pontosI"], activity::findActivity("ck2q2l4")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    EXPECT_EQ(linesStartingWith(out, "log: GAME OVER WIN!").size(), 1u);
    auto sounds = linesStartingWith(out, "sound ");
    // Whole lines are compared, so "sound som1" does not also count "sound som10". The visit never
    // taps a listen button; each phase's sound is heard without one.
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound som" + std::to_string(k)), 1) << k;
    EXPECT_EQ(lastSound(out), "sound vitoria");
    EXPECT_FALSE(s.node("frase").activeSelf());
    EXPECT_FALSE(s.node("grpTelas/#9").activeSelf());
    EXPECT_EQ(s.node("placar_inteiro").worldPosition().x, 640.f);

    Scenario t;
    // Six wrong taps in all (2 + 1 + 3): ten right answers give 100, less 6 * 10 leaves 40.
    EXPECT_EQ(lastState(visit(t, {2, 0, 0, 1, 0, 0, 0, 0, 0, 3}))["cp_pontosI"], 40);
}

TEST(Ck2q2l4, TapsDuringTheChangeOverAndASecondRightTapInTheLastPhase) {
    Scenario s;
    s.play("open ck2q2l4\n" + tap(0, "opcao1"));  // opcao1 is the right answer of phase 0
    // The extra taps land 0.5 s into the change-over, and the last wait ends 1.6 s after the first
    // right tap. The label goes 10, 0, 10.
    s.more("wait 0.5\n" + tap(0, "opcao2") + tap(0, "opcao1") + "wait 1.1\n");
    EXPECT_EQ(s.node("placar").text(), "10") << "+10, -10, +10 for the second right tap";
    EXPECT_TRUE(s.node("grpTelas/#1").activeSelf());
    EXPECT_FALSE(s.node("grpTelas/#2").activeSelf()) << "the second right tap skips no phase";
    std::string script;
    // Phases 1 to 8 add 80 to the 10 already scored, so the last phase starts at 90.
    for (int k = 1; k < 9; ++k) script += tap(k, buttons(s, k, "ClickCerto")[0]) + "wait 1.6\n";
    std::string last = buttons(s, 9, "ClickCerto")[0];
    // Two right taps in the last phase bring 90 to 110, above the table's best, while the end
    // itself must still run only once.
    std::string out = s.more(script + tap(9, last) + "wait 0.5\n" + tap(9, last) + "wait 1.5\nstate\n");
    EXPECT_EQ(lastState(out)["cp_pontosI"], 110);
    EXPECT_EQ(linesStartingWith(out, "log: GAME OVER WIN!").size(), 1u);
    // An advance past the tenth phase would ask for a child that does not exist, so no log line
    // may report a missing one.
    for (auto& l : linesStartingWith(out, "log: ")) EXPECT_EQ(l.find("has no child"), std::string::npos) << l;
    EXPECT_TRUE(s.node("grpTelas/#9/#3").activeSelf());
    s.more(tap(9, last));  // after the end nothing counts
    EXPECT_EQ(s.node("placar").text(), "110");
}

TEST(Ck2q2l4, MenuButtonStoresNothingAndASecondFinishCountsOnce) {
    Scenario s;
    // Leaves after one right answer, so there are points on the label that must not reach the
    // stored state.
    auto midway = lastState(s.play("set matricula \"3333\"\nopen ck2q2l4\n" + tap(0, "opcao1") + "wait 1.6\ntap btnMenu\nwait 2\nstate\n"));
    EXPECT_EQ(midway["cp_feitas"], 0);
    EXPECT_EQ(s.program().engine().screen()->name(), "checkpoint_menu2");
    auto first = lastState(visit(s, std::vector<int>(10, 0), false));
    // The second visit has one wrong tap, so 90 shows that points are replaced, not summed to 190,
    // while the seconds below do add up.
    auto second = lastState(visit(s, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosI"], 90);
    EXPECT_GT(second["cp_tempoI"].get<int>(), first["cp_tempoI"].get<int>());
}

}  // namespace
