// ck2q1l2 played through the runner with the real design.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "checkpoints/ck2q1l2.h"
#include "engine/engine.h"
#include "activity/activity_table.h"
#include "support/scenario.h"

using testing_support::lastLineStartingWith;
using testing_support::countLines;
using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// The right picture for each of the five phases, indexed by phase, so kKey[1] being "orelha" means
// phase 1 is answered by that picture. The scripts and the content test below both depend on this
// order.
const std::vector<std::string> kKey = {"olho", "orelha", "nariz", "lingua", "maos"};
// The child order inside a row, which is not the answer order: nariz and orelha swap places
// compared with kKey.
const std::vector<std::string> kRowOrder = {"olho", "nariz", "orelha", "lingua", "maos"};
const char* kRows[] = {"imagens1", "imagens2", "imagens3"};

// Taps address a picture by row node and name, so tapPicture(0, "olho") gives "tap imagens1/olho".
// The row index must be 0 to 2.
std::string tapPicture(int row, const std::string& name) {
    return "tap " + std::string(kRows[row]) + "/" + name + "\n";
}

// A whole visit with right taps in the first row, each followed by its change-over.
std::string visit() {
    std::string s = "open ck2q1l2\n";
    // The change-over takes about 2.5 s, so 2.6 s leaves a small margin before the next tap. Five
    // rounds make 13 s, the time the tests expect to be stored.
    for (const auto& k : kKey) s += tapPicture(0, k) + "wait 2.6\n";
    return s + "state\n";
}

// GoogleTest builds a new fixture for each test, so stored points and times start afresh unless a
// test plays two visits itself.
struct Ck2q1l2Test : ::testing::Test {
    Scenario scenario;
    engine::Node& node(const std::string& path) { return scenario.node(path); }
    // Dereferences the component of the current screen, so the script must have opened ck2q1l2
    // first and must still be on it.
    checkpoints::ck2q1l2& activity() {
        return *scenario.program().engine().screen()->get<checkpoints::ck2q1l2>("ck2q1l2");
    }
    // World y shrinks as a row moves up, which is why the gliding test subtracts from the start
    // position.
    float rowY(int row) { return node(kRows[row]).worldPosition().y; }
};

TEST_F(Ck2q1l2Test, AllRightOnFirstTapsStores50AndEndsTwoAndAHalfSecondsAfterTheLastTap) {
    std::string script = "set matricula \"2222\"\nopen ck2q1l2\n";
    // k % 3 spreads the taps over rows 0, 1, 2, 0, and the last one goes to row 1, which shows
    // that a right tap counts in whichever row it lands. The last tap stays outside the loop so
    // that its wait can be split around the 2.5 s mark.
    for (int k = 0; k < 4; ++k) script += tapPicture(k % 3, kKey[size_t(k)]) + "wait 2.6\n";
    std::string out = scenario.play(script + tapPicture(1, "maos") + "wait 2.45\n");
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 0) << "not yet at 2.45 s";
    out += scenario.more("wait 0.1\nstate\nsounds\n");
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
    auto state = lastState(out);
    EXPECT_EQ(state["cp_pontosB"], 50);
    EXPECT_EQ(state["cp_pontosB"], activity::findActivity("ck2q1l2")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    // The four full waits give 10.4 s and the end comes 2.45 to 2.55 s later, so about 12.9 s of
    // play is expected to be stored as 13.
    EXPECT_EQ(state["cp_tempoB"], 13);
    auto sounds = linesStartingWith(out, "sound ");
    // Phase k contributes som(k+6) and then som(k+1): phase 1 gives som7 followed by som2.
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound som6", "sound som1", "sound som7", "sound som2", "sound som8",
                                                "sound som3", "sound som9", "sound som4", "sound som10", "sound som5",
                                                "sound vitoria"}))
        << "the prompt when a phase starts, the body part's recording on the right tap; never certo or erro";
    for (const char* hidden : {"roxo", "imagens1", "imagens2", "imagens3", "arte", "grpTelas/#4"})
        EXPECT_FALSE(node(hidden).activeSelf()) << hidden;
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
    EXPECT_TRUE(node("fim").activeInHierarchy());
}

TEST_F(Ck2q1l2Test, AWrongTapOnlyDisablesThatCopy) {
    std::string out = scenario.play("open ck2q1l2\n" + tapPicture(0, "nariz") + tapPicture(1, "nariz") + tapPicture(2, "maos"));
    EXPECT_EQ(node("placar").text(), "0");
    EXPECT_FALSE(node("minus10").activeSelf());
    EXPECT_FALSE(node("plus10").activeSelf());
    // The log line carries the tapped name and the expected answer, so the two nariz taps match
    // and the maos tap does not.
    EXPECT_EQ(countLines(out, "log: respostabtn :nariz resposta: olho"), 2);
    EXPECT_FALSE(node("imagens1/nariz").button->interactable);
    EXPECT_FALSE(node("imagens2/nariz").button->interactable);
    EXPECT_TRUE(node("imagens3/nariz").button->interactable) << "the third copy is still there";
    EXPECT_FALSE(activity().ParaAndar) << "wrong taps do not stop the rows";

    // Tapped in the third row only, yet the loop below expects the mark, child #0 of the picture,
    // in all three rows.
    scenario.more(tapPicture(2, "olho"));
    EXPECT_EQ(node("placar").text(), "10");
    for (const char* row : kRows) EXPECT_TRUE(node(std::string(row) + "/olho/#0").activeSelf()) << row << ": marked";
    // This wait passes the whole change-over, at whose end the disabled copies must be usable
    // again and the marks gone.
    scenario.more("wait 2.6\n");
    for (const char* row : kRows) {
        EXPECT_TRUE(node(std::string(row) + "/nariz").button->interactable) << row << ": enabled again";
        EXPECT_FALSE(node(std::string(row) + "/olho/#0").activeSelf()) << row << ": mark hidden again";
    }
    EXPECT_TRUE(node("grpTelas/#1").activeSelf());
    EXPECT_FALSE(node("grpTelas/#0").activeSelf());
}

TEST_F(Ck2q1l2Test, FurtherCopiesOfTheRightPictureScoreButLeaveThePhaseOnce) {
    // The second copy 0.3 s after the first, before the phase index moves; the third
    // at 2 s, after it moved but before the next prompt shows: its move on comes at
    // 3 s, when phase 1 is already being played.
    scenario.play("open ck2q1l2\n" + tapPicture(0, "olho") + "wait 0.3\n" + tapPicture(1, "olho") + "wait 1.7\n" +
                  tapPicture(2, "olho"));
    EXPECT_EQ(node("placar").text(), "30");
    // The clock now stands at 4.6 s after the first tap, beyond the third tap's move on at 3 s and
    // its full 2.5 s change-over. A phase index of 2 here would mean that an extra tap had skipped
    // a phase.
    scenario.more("wait 2.6\n");
    EXPECT_EQ(activity().fase, 1);
    EXPECT_EQ(activity().resposta, "orelha");
    EXPECT_TRUE(node("grpTelas/#1").activeSelf());
    EXPECT_FALSE(activity().ParaAndar);

    std::string rest;
    for (int k = 1; k < 5; ++k) rest += tapPicture(0, kKey[size_t(k)]) + "wait 2.6\n";
    std::string out = scenario.more(rest + "state\n");
    // Three taps in phase 0 give 30 and the four later phases 40, so the total may exceed the 50
    // of a plain visit.
    EXPECT_EQ(lastState(out)["cp_pontosB"], 70);
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
}

TEST_F(Ck2q1l2Test, RowsGlideTogetherStopOnARightTapAndResumeTheirLeg) {
    scenario.play("open ck2q1l2\n");
    const float start[3] = {rowY(0), rowY(1), rowY(2)};
    scenario.more("wait 4\n");
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(rowY(r), start[r] - 40, 1) << "up at 10 a second";
    scenario.more(tapPicture(0, "olho"));
    const float stopped = rowY(0);
    EXPECT_TRUE(activity().ParaAndar);
    // Together with the next 0.2 s this brackets the 2.5 s change-over: still stopped at 2.4 s,
    // moving again at 2.6 s.
    scenario.more("wait 2.4\n");
    EXPECT_EQ(rowY(0), stopped) << "standing still until the next phase";
    scenario.more("wait 0.2\n");
    EXPECT_FALSE(activity().ParaAndar);
    scenario.more("wait 4.2\n");  // 8.3 s of moving: up for 8 s, then down
    // Eight seconds up at 10 a second is 80, and the remaining 0.3 s down takes back 3, which
    // leaves 77. The tolerance of 2 equals 0.2 s of travel.
    EXPECT_NEAR(rowY(0), start[0] - 77, 2);
    EXPECT_FALSE(activity().Pracima);
    scenario.more("wait 2\n");
    // Two more seconds downwards take back another 20, from 77 to 57.
    EXPECT_NEAR(rowY(0), start[0] - 57, 2);
    // The distances between rows are held far tighter than the positions, because a timing error
    // shifts all rows alike and cancels out.
    for (int r = 1; r < 3; ++r) EXPECT_NEAR(rowY(r) - rowY(0), start[r] - start[0], 0.01) << "together";
}

TEST_F(Ck2q1l2Test, MenuButtonDuringPlayStoresNothing) {
    std::string out =
        scenario.play("open ck2q1l2\n" + tapPicture(0, "olho") + "wait 2.6\ntap btnMenu\nwait 1\nstate\nscreen\n");
    // One right answer had been scored before leaving, so zeros here show that points and time are
    // stored by finishing and not along the way.
    auto state = lastState(out);
    EXPECT_EQ(state["cp_feitas"], 0);
    EXPECT_EQ(state["cp_pontosB"], 0);
    EXPECT_EQ(state["cp_tempoB"], 0);
    // rfind with position 0 matches only at the start of the line, so this is a prefix test and
    // whatever follows the screen name is ignored.
    EXPECT_EQ(lastLineStartingWith(out, "screen ").rfind("screen checkpoint_menu1 ", 0), 0u);
}

TEST_F(Ck2q1l2Test, ASecondFinishAddsSecondsReplacesPointsAndCountsOnce) {
    auto first = lastState(scenario.play(visit()));
    ASSERT_EQ(first["cp_pontosB"], 50);
    // Two copies of the right picture in phase 0 make this visit worth 60 instead of 50, so
    // replaced points (60) can be told from added ones (110). Both taps share one wait, which
    // keeps the visit at 13 s.
    std::string again = "open ck2q1l2\n" + tapPicture(0, "olho") + tapPicture(1, "olho") + "wait 2.6\n";
    for (int k = 1; k < 5; ++k) again += tapPicture(0, kKey[size_t(k)]) + "wait 2.6\n";
    auto second = lastState(scenario.more(again + "state\n"));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosB"], 60);
    EXPECT_EQ(second["cp_tempoB"], first["cp_tempoB"].get<int>() + 13);
}

TEST_F(Ck2q1l2Test, RowsHoldTheFivePicturesAndTheRecordingsNameTheRightOne) {
    scenario.play("open ck2q1l2\n");
    const std::map<std::string, std::string> english = {
        {"olho", "eye"}, {"nariz", "nose"}, {"orelha", "ear"}, {"lingua", "tongue"}, {"maos", "hands"}};
    for (const char* row : kRows) {
        engine::Node& r = node(row);
        ASSERT_EQ(r.childCount(), 5) << row;
        for (int i = 0; i < 5; ++i) {
            engine::Node& picture = *r.child(i);
            EXPECT_EQ(picture.name(), kRowOrder[size_t(i)]) << row;
            // Stops the test here if children are lacking, since child(1) is dereferenced below.
            ASSERT_GE(picture.childCount(), 2);
            EXPECT_FALSE(picture.child(0)->activeSelf()) << "the mark is hidden at rest";
            EXPECT_EQ(picture.child(1)->name(), english.at(picture.name()));
            EXPECT_FALSE(picture.child(1)->image->picture.empty());
            EXPECT_EQ(picture.binding(engine::Event::Tap)->op, "ClickResposta");
        }
    }
    ASSERT_EQ(activity().som.size(), 10u);
    for (int k = 0; k < 5; ++k) {
        const std::string& word = english.at(kKey[size_t(k)]);
        // Each body part has two clips five places apart: for k = 0 these are som[0] and som[5],
        // reported as som1 and som6 because the names count from 1. Both texts must contain the
        // English word.
        for (int clip : {k, k + 5}) {
            ASSERT_NE(activity().som[size_t(clip)], nullptr);
            EXPECT_NE(activity().som[size_t(clip)]->clip.text.find(word), std::string::npos)
                << "som" << clip + 1 << " \"" << activity().som[size_t(clip)]->clip.text << "\"";
        }
        EXPECT_NE(node("grpTelas").child(k)->find("texto")->text().find(word), std::string::npos);
    }
}

}  // namespace
