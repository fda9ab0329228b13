// ck2q3l5 played through the runner with the real design.
#include <gtest/gtest.h>

#include <set>

#include "activity/activity_table.h"
#include "checkpoints/ck2q3l5.h"
#include "engine/engine.h"
#include "support/scenario.h"

using testing_support::lastLineStartingWith;
using testing_support::lastSound;
using testing_support::countLines;
using testing_support::saves;
using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// What the player types in each phase. The first letter is already printed on the screen, so
// "ERMITES" completes TERMITES and "ISH" completes FISH.
const std::vector<std::string> kRest = {"ERMITES", "EARS", "ISH", "IRDS", "EAVERS", "HIMPANZEES"};

// Each letter becomes a tap on the key node of that name, so the letters must match the upper-case
// key names. An empty string gives no taps, which is how an empty answer is played.
std::string type(const std::string& letters) {
    std::string s;
    for (char c : letters) s += "tap teclado/" + std::string(1, c) + "\n";
    return s;
}

// A single "X" is wrong in every phase, being shorter than the shortest answer, "ISH". The wait
// lets the badge finish and the next phase open before more keys are tapped.
std::string phase(int k, bool right) { return type(right ? kRest[size_t(k)] : "X") + "tap btn_check\nwait 1.05\n"; }

// `wrong` holds the phases to fail. Each right phase is worth 10 and each wrong one -10, so two
// failures give 4 x 10 - 2 x 10 = 20.
std::string visit(const std::set<int>& wrong = {}) {
    std::string s = "open ck2q3l5\n";
    for (int k = 0; k < 6; ++k) s += phase(k, !wrong.count(k));
    return s + "state\nsounds\n";
}

struct Ck2q3l5Test : ::testing::Test {
    Scenario scenario;
    engine::Node& node(const std::string& path) { return scenario.node(path); }
    // Under phase k, child 2 is the word, whose child 1 holds the letter slots; i counts from 0
    // and leaves out the printed first letter.
    engine::Node& slot(int k, int i) { return node("grpTelas/#" + std::to_string(k) + "/#2/#1/#" + std::to_string(i)); }
};

TEST_F(Ck2q3l5Test, AllRightStores60InSlotNOnceAndHidesTheKeyboard) {
    std::string out = scenario.play("set matricula \"5678\"\n" + visit());
    auto state = lastState(out);
    // Six right words at 10 points each.
    EXPECT_EQ(state["cp_pontosN"], 60);
    EXPECT_EQ(state["cp_pontosN"], activity::findActivity("ck2q3l5")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    // Depends on the waits in phase(), six times 1.05 s, so a change there needs a new value here
    // and in the second-finish test.
    EXPECT_EQ(state["cp_tempoN"], 7);
    EXPECT_EQ(countLines(out, "log: CERTO!"), 6);
    EXPECT_EQ(countLines(out, "log: FIM!"), 0) << "this end writes no FIM!";
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
    EXPECT_EQ(saves(out), 1);
    EXPECT_EQ(lastSound(out), "sound vitoria");
    for (const char* hidden : {"teclado", "fundo_teclado", "btn_audio", "btn_check", "grpTelas/#5"})
        EXPECT_FALSE(node(hidden).activeSelf()) << hidden;
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
}

TEST_F(Ck2q3l5Test, WrongEmptyOrIncompleteAnswersCostTenAndMoveOn) {
    struct Case {
        std::vector<std::string> typed;  // per phase
        int points;
    };
    // In the second row only phase 0 is wrong, one letter short: 5 x 10 - 10 = 40. In the third,
    // typing the printed T as well fills the seven slots with TERMITE, and the last word lacks its
    // S: 4 x 10 - 2 x 10 = 20.
    const Case cases[] = {
        {{"", "", "", "", "", ""}, -60},
        // A letter past the last slot is ignored, so "ISHH" is typed as "ISH".
        {{"ERMITE", "EARS", "ISHH", "IRDS", "EAVERS", "HIMPANZEES"}, 40},
        {{"TERMITES", "EARS", "ISH", "IRDS", "EAVERS", "HIMPANZEE"}, 20},
    };
    for (const Case& c : cases) {
        Scenario fresh;
        std::string s = "open ck2q3l5\n";
        for (const std::string& t : c.typed) s += type(t) + "tap btn_check\nwait 1.05\n";
        // No matricula is set in these runs, and the points still show in the state.
        EXPECT_EQ(lastState(fresh.play(s + "state\n"))["cp_pontosN"], c.points);
    }
}

TEST_F(Ck2q3l5Test, EightKeysInPhaseZeroFillSevenSlotsAndEraseClearsAll) {
    // ERMITES fills the seven slots, so the second S is an eighth key with nowhere to go.
    std::string out = scenario.play("open ck2q3l5\n" + type("ERMITESS"));
    // One RESPOSTA line is written per accepted letter, so seven lines for eight taps show that
    // the last one was dropped, while "-->S" is logged for both taps on S.
    EXPECT_EQ(int(linesStartingWith(out, "log: RESPOSTA=>").size()), 7);
    EXPECT_EQ(countLines(out, "log: -->S"), 2) << "the eighth key is logged and ignored";
    EXPECT_EQ(countLines(out, "log: TOTAL=7"), 1);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(slot(0, i).activeSelf());
        EXPECT_EQ(slot(0, i).text(), std::string(1, kRest[0][size_t(i)]));
    }
    out = scenario.more("tap apagaletra\n");
    EXPECT_EQ(countLines(out, "log: Apaga =>apagaletra"), 1);
    // A single erase hides the whole row, not just the last letter.
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(slot(0, i).activeSelf()) << "hidden until typed again";
    // Typing restarts at the first slot: two letters show slots 0 and 1, and slot 2 stays hidden.
    scenario.more(type("EE"));
    EXPECT_EQ(slot(0, 0).text(), "E");
    EXPECT_TRUE(slot(0, 1).activeSelf());
    EXPECT_FALSE(slot(0, 2).activeSelf());
    out = scenario.more("tap btn_check\nwait 1.05\nstate\n");
    EXPECT_EQ(node("placar").text(), "-10");
    EXPECT_TRUE(node("grpTelas/#1").activeSelf());
    // TOTAL gives the number of slots of the phase being opened: 7 for phase 0 above, and 4 here
    // because the wrong answer "EE" has moved on to phase 1, EARS.
    EXPECT_EQ(countLines(out, "log: TOTAL=4"), 1);
}

TEST_F(Ck2q3l5Test, ChecksDuringTheBadgeAreJudgedButLeaveThePhaseOnce) {
    // The second check falls at 0.5 s, while the first one's badge still shows, and finds the same
    // right word, so it earns another 10. At 1.1 s the first check's wait is over and phase 1 is
    // open.
    scenario.play("open ck2q3l5\n" + type("ERMITES") + "tap btn_check\nwait 0.5\ntap btn_check\nwait 0.6\n");
    EXPECT_EQ(node("placar").text(), "20");
    EXPECT_TRUE(node("grpTelas/#1").activeSelf());
    // At 1.6 s a wait started by the second check would be over as well; if it also changed phase,
    // phase 2 would now be showing.
    scenario.more("wait 0.5\n");
    EXPECT_TRUE(node("grpTelas/#1").activeSelf()) << "phase 1 is not skipped";
    EXPECT_FALSE(node("grpTelas/#2").activeSelf());
}

TEST_F(Ck2q3l5Test, TheListenButtonPlaysThePhasesRecording) {
    std::string out = scenario.play("open ck2q3l5\ntap btn_audio\n" + phase(0, true) + "tap btn_audio\nsounds\n");
    EXPECT_EQ(countLines(out, "log: PLAY AUDIO"), 2);
    // The exact list also shows that neither typing nor opening a phase plays a sound here, and
    // that the button follows the phase: audio1 in phase 0, audio2 in phase 1.
    EXPECT_EQ(linesStartingWith(out, "sound "), (std::vector<std::string>{"sound audio1", "sound certo", "sound audio2"}));
}

TEST_F(Ck2q3l5Test, MenuButtonDuringPlayStoresNothing) {
    // Phase 0 is answered right before the menu is opened, so there are 10 points that must be
    // dropped.
    std::string out = scenario.play("set matricula \"5678\"\nopen ck2q3l5\n" + phase(0, true) + "tap btnMenu\nwait 2\nstate\nscreen\n");
    EXPECT_EQ(lastState(out)["cp_pontosN"], 0);
    EXPECT_EQ(saves(out), 0);
    EXPECT_EQ(lastLineStartingWith(out, "screen ").rfind("screen checkpoint_menu3 ", 0), 0u);
}

TEST_F(Ck2q3l5Test, ASecondFinishAddsSecondsReplacesPointsAndCountsOnce) {
    auto first = lastState(scenario.play("set matricula \"5678\"\n" + visit()));
    // Phases 0 and 5 fail this time, so 20 replaces the earlier 60, while the seconds of both
    // visits are added.
    auto second = lastState(scenario.more(visit({0, 5})));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosN"], 20);
    EXPECT_EQ(second["cp_tempoN"], first["cp_tempoN"].get<int>() + 7);
}

TEST_F(Ck2q3l5Test, EachPhasePrintsTheFirstLetterHasASlotPerLetterAndSaysTheAnimal) {
    scenario.play("open ck2q3l5\n");
    auto* activity = scenario.program().engine().screen()->get<checkpoints::ck2q3l5>("ck2q3l5");
    ASSERT_NE(activity, nullptr);
    // ASSERT rather than EXPECT, because the loop below indexes kRest and relies on it being the
    // activity's own list of answers.
    ASSERT_EQ(activity->Respostas, kRest);
    const std::string firsts = "TBFBBC";
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("phase " + std::to_string(k));
        engine::Node& word = node("grpTelas/#" + std::to_string(k) + "/#2");
        // The slot count limits how many letters can be typed, so a missing slot would make the
        // word impossible to complete and a spare one would let a longer, wrong word in.
        EXPECT_EQ(word.child(1)->childCount(), int(kRest[size_t(k)].size()));
        EXPECT_EQ(word.child(0)->child(0)->text(), std::string(1, firsts[size_t(k)]));
        std::string name = std::string(1, firsts[size_t(k)]) + kRest[size_t(k)];
        std::string said = activity->audio[size_t(k)]->clip.text;
        // The cast is needed because toupper has undefined behaviour for a negative char, which a
        // non-ASCII byte can be.
        for (char& c : said) c = char(std::toupper(static_cast<unsigned char>(c)));
        // The recording may say more than the animal's name, so the name just has to occur in it;
        // the picture's node name below must equal it.
        EXPECT_NE(said.find(name), std::string::npos) << said;
        std::string picture = node("grpTelas/#" + std::to_string(k) + "/#0").name();
        for (char& c : picture) c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(picture, name);
    }
}

}  // namespace
