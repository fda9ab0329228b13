// ck2q4l5 (places on the map, with BACK and NEXT) played through the runner with the
// real design.
#include <gtest/gtest.h>

#include <set>

#include "activity/activity_table.h"
#include "checkpoints/ck2q4l5.h"
#include "engine/engine.h"
#include "group4_support.h"

using namespace group4;
using testing_support::Scenario;

namespace {

// Indexed by phase, though the buttons are the same four nodes throughout; their names change with
// the phase.
const std::vector<int> kRight = {1, 3, 2, 0, 2, 0, 3};

// The phase only selects which button to tap; the path does not contain it. The activity must
// already be on that phase, or the tap is judged against another one.
std::string answer(int phase, bool right = true) {
    int button = right ? kRight[size_t(phase)] : (kRight[size_t(phase)] + 1) % 4;
    return "tap telas/#0/#1/#" + std::to_string(button) + "\n";
}

std::string visit(const std::set<int>& wrong = {}) {
    std::string s = "open ck2q4l5\n";
    // The wait passes the 1 s reset that moves to the next phase. Without it the next answer would
    // still be judged against the old phase.
    for (int k = 0; k < 7; ++k) s += answer(k, !wrong.count(k)) + "wait 1.05\n";
    return s + "state\n";
}

struct Ck2q4l5Test : ::testing::Test {
    Scenario scenario;
    engine::Node& node(const std::string& path) { return scenario.node(path); }
    // Reads through the node's button, so the path must name a node that has one.
    bool usable(const std::string& path) { return node(path).button->interactable; }
    // Dereferences the open screen's component without a check, so call it only while ck2q4l5 is
    // on screen.
    checkpoints::ck2q4l5& activity() {
        return *scenario.program().engine().screen()->get<checkpoints::ck2q4l5>("ck2q4l5");
    }
    // The phase on screen: its listen button is the only usable one.
    int listenable() {
        // The result is -1 if no button is usable and -2 if several are. The first usable k
        // replaces -1, a second turns it into -2, and any further one keeps -2.
        int found = -1;
        for (int k = 0; k < 7; ++k)
            if (usable("btn_audio/#" + std::to_string(k) + "/#0")) found = found == -1 ? k : -2;
        return found;
    }
    std::string name(int i) { return node("telas/#0/#1/#" + std::to_string(i) + "/#1").text(); }
};

TEST_F(Ck2q4l5Test, OpensWithBackOffAndOnlyTheFirstListenButtonUsable) {
    // The first two taps hit buttons that are switched off, and the first sounds command would
    // list whatever they played. Only the tap on listen button 0 may add a sound and a log line.
    std::string out = scenario.play("open ck2q4l5\ntap btn_audio/#1/#0\ntap BACK_btn\nsounds\ntap btn_audio/#0/#0\nsounds\n");
    EXPECT_FALSE(usable("BACK_btn"));
    EXPECT_TRUE(usable("NEXT_btn"));
    EXPECT_EQ(listenable(), 0);
    EXPECT_EQ(activity().fase, 0);
    EXPECT_EQ(sounds(out), std::vector<std::string>{"sound audio1"}) << "listen button 1 and BACK do nothing";
    EXPECT_EQ(countLines(out, "log: PLAY AUDIO"), 1);
    EXPECT_EQ(name(1), "CAFÉ");
    EXPECT_EQ(name(3), "BAKER’S");
}

TEST_F(Ck2q4l5Test, AllRightStores70InSlotSAndHidesTheMap) {
    std::string out = scenario.play(visit() + "sounds\n");
    auto state = lastState(out);
    EXPECT_EQ(state["cp_pontosS"], 70);
    EXPECT_EQ(state["cp_pontosS"], activity::findActivity("ck2q4l5")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    EXPECT_EQ(state["cp_tempoS"], 7);
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
    std::vector<std::string> expected;
    // Each phase has two recordings, the question and then the answer, numbered from 1. The answer
    // of phase k is audio 2k + 2: audio2 for phase 0, audio14 for phase 6.
    for (int k = 0; k < 7; ++k) expected.insert(expected.end(), {"sound audio" + std::to_string(2 * k + 2), "sound certo"});
    expected.push_back("sound vitoria");
    EXPECT_EQ(sounds(out), expected) << "each answer plays its phase's answer recording";
    for (const char* hidden : {"painel", "btn_audio", "btn_bg", "mapa", "btn_start", "BACK_btn", "NEXT_btn", "frase"})
        EXPECT_FALSE(node(hidden).activeSelf()) << hidden;
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
}

TEST_F(Ck2q4l5Test, NextOrBackDuringTheBadgeResetSkipsNoPhaseAndDoesNotEnd) {
    // An answer, then NEXT within the second: the learner stays on phase 1.
    scenario.play("open ck2q4l5\n" + answer(0) + "wait 0.5\ntap NEXT_btn\n");
    EXPECT_EQ(activity().fase, 1);
    scenario.more("wait 0.6\n");
    EXPECT_EQ(activity().fase, 1) << "the reset of phase 0 does not move on from phase 1";
    EXPECT_EQ(listenable(), 1);
    EXPECT_EQ(name(3), "BAKER’S");

    // An answer in phase 2, then BACK: phase 1 stays.
    scenario.more("tap NEXT_btn\n" + answer(2) + "wait 0.3\ntap BACK_btn\nwait 1\n");
    EXPECT_EQ(activity().fase, 1);

    // An answer in phase 5, then NEXT to phase 6: no end until phase 6 is answered.
    scenario.more("tap NEXT_btn\ntap NEXT_btn\ntap NEXT_btn\ntap NEXT_btn\n" + answer(5) + "wait 0.5\ntap NEXT_btn\n");
    EXPECT_EQ(activity().fase, 6);
    EXPECT_FALSE(usable("NEXT_btn"));
    std::string out = scenario.more("wait 1\nstate\n");
    EXPECT_EQ(countLines(out, "log: FIM!"), 0);
    EXPECT_TRUE(node("mapa").activeSelf());
    out = scenario.more(answer(6) + "wait 1.05\nstate\n");
    EXPECT_EQ(countLines(out, "log: FIM!"), 1);
    // Phases 0, 2, 5 and 6 were answered at 10 points each; phases 1, 3 and 4 were passed by and
    // count nothing.
    EXPECT_EQ(lastState(out)["cp_pontosS"], 40) << "four answers, all right";
}

TEST_F(Ck2q4l5Test, SkippingToPhaseSixAndAnsweringThereEndsWithItsPointsOnly) {
    for (bool right : {true, false}) {
        Scenario fresh;
        std::string s = "open ck2q4l5\n";
        // Six taps lead from phase 0 to 6. The seventh, added below, lands on the switched-off
        // NEXT and must not ask for phase 7.
        for (int k = 0; k < 6; ++k) s += "tap NEXT_btn\n";
        std::string out = fresh.play(s + "tap NEXT_btn\n" + answer(6, right) + "wait 1.05\nstate\n");
        EXPECT_EQ(lastState(out)["cp_pontosS"], right ? 10 : -10);
        EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
        EXPECT_EQ(countLines(out, "log: ck2q4l5: there is no phase 7"), 0) << "NEXT is off at phase 6";
    }
}

TEST_F(Ck2q4l5Test, ARevisitedPhaseShowsNoMarksAndIsScoredAgain) {
    // A wrong first answer gives -10. The right one on the second visit adds 10, so the 0 checked
    // at the end shows that the earlier score is kept, not withdrawn.
    scenario.play("open ck2q4l5\n" + answer(0, false) + "wait 1.05\n");
    EXPECT_EQ(activity().fase, 1);
    EXPECT_TRUE(usable("BACK_btn"));
    scenario.more("tap BACK_btn\n");
    EXPECT_EQ(activity().fase, 0);
    EXPECT_FALSE(usable("BACK_btn"));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(node("telas/#0/#1/#" + std::to_string(i) + "/#0").activeSelf()) << i;
    scenario.more(answer(0));
    EXPECT_TRUE(node("telas/#0/#1/#1/#0").activeSelf()) << "the right name is marked";
    scenario.more("wait 1.05\n");
    EXPECT_EQ(node("placar").text(), "0");
    EXPECT_EQ(activity().fase, 1);
}

TEST_F(Ck2q4l5Test, TwoQuickAnswersMoveOnOnce) {
    // Both taps come before any wait, so both are judged in phase 0: 10 - 10 = 0. Their resets
    // fall due together, yet only one may move on.
    scenario.play("open ck2q4l5\n" + answer(0) + answer(0, false) + "wait 1.05\n");
    EXPECT_EQ(activity().fase, 1);
    EXPECT_EQ(node("placar").text(), "0");
    scenario.more("wait 1\n");
    EXPECT_EQ(activity().fase, 1);
}

TEST_F(Ck2q4l5Test, MenuButtonDuringPlayStoresNothingAndASecondFinishCountsOnce) {
    std::string out = scenario.play("open ck2q4l5\n" + answer(0) + "wait 1.05\ntap btnMenu\nwait 0.5\nstate\nscreen\n");
    EXPECT_EQ(lastState(out)["cp_pontosS"], 0);
    EXPECT_EQ(saves(out), 0);
    EXPECT_EQ(lastScreen(out), "screen checkpoint_menu4 20");
    auto first = lastState(scenario.more(visit()));
    // Seven mistakes give -70, which replaces the 70 of the first finish: the newer result counts
    // even when it is worse.
    auto second = lastState(scenario.more(visit({0, 1, 2, 3, 4, 5, 6})));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosS"], -70);
    EXPECT_EQ(second["cp_tempoS"], first["cp_tempoS"].get<int>() + 7);
}

TEST_F(Ck2q4l5Test, EachListenButtonSitsOnItsPlaceAndItsRecordingsLeadToIt) {
    scenario.play("open ck2q4l5\n");
    checkpoints::ck2q4l5& a = activity();
    // Two recordings for each of seven phases: the question at 2k and the answer at 2k + 1. The
    // loop relies on this size when it indexes.
    ASSERT_EQ(a.audio.size(), 14u);
    std::set<std::string> rights;
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE("phase " + std::to_string(k));
        std::string right = a.rightName(k);
        rights.insert(right);
        engine::Node* place = node("mapa").find(right);
        ASSERT_NE(place, nullptr) << right << " is on the map";
        engine::Rect p = place->worldRect(), b = node("btn_audio/#" + std::to_string(k) + "/#0").worldRect();
        // Compares the horizontal centres, with 1 unit of tolerance. The next two checks hold the
        // button's top between 1 above and 20 below the place's lower edge: for y = 100 and h =
        // 40, between 139 and 160.
        EXPECT_NEAR(b.x + b.w / 2, p.x + p.w / 2, 1) << "the listen button is under its place";
        EXPECT_GT(b.y, p.y + p.h - 1);
        EXPECT_LT(b.y, p.y + p.h + 20);
        EXPECT_EQ(node("btn_audio/#" + std::to_string(k) + "/#0").binding(engine::Event::Tap)->op, "Playaudio");
        std::string said = a.audio[size_t(2 * k + 1)]->clip.text;
        std::string upper;
        // The cast is needed because toupper is undefined for negative values, which the bytes of
        // an accented letter can be where char is signed.
        for (char c : said) upper += char(std::toupper(static_cast<unsigned char>(c)));
        std::string plain = right;
        if (auto at = plain.find("’"); at != std::string::npos) plain.replace(at, std::string("’").size(), "'");
        // toupper works byte by byte and does not change the accented letter, so both texts must
        // have the same form of it first. "CAFÉ" becomes "CAFé", which is also what "café" gives
        // in upper case.
        if (auto at = plain.find("É"); at != std::string::npos) plain.replace(at, std::string("É").size(), "é");
        std::string plainUpper;
        for (char c : plain) plainUpper += char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_NE(upper.find(plainUpper), std::string::npos) << "\"" << said << "\" names " << right;
        // The even positions hold the questions; back() needs a text that is not empty.
        EXPECT_EQ(a.audio[size_t(2 * k)]->clip.text.back(), '?') << "the listen button asks a question";
    }
    EXPECT_EQ(rights.size(), 7u) << "each place is the answer once";
}

}  // namespace
