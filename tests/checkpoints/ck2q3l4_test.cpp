// ck2q3l4 played through the runner with the real design.
#include <gtest/gtest.h>

#include <map>

#include "activity/activity_table.h"
#include "checkpoints/ck2q3l4.h"
#include "engine/engine.h"
#include "render/draw_list.h"
#include "support/scenario.h"

using testing_support::lastLineStartingWith;
using testing_support::lastSound;
using testing_support::countLines;
using testing_support::saves;
using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// Indexed by phase: the name of the right option under that phase's "respostas". Wrong answers are
// derived from this table too, and EachRecordingSaysTheRightCaption checks it against the
// activity's own Resp_corretas, so the two must change together.
const char* const kRight[] = {"1", "2", "1", "1", "2", "1"};

// The trailing slash lets callers append a child path directly, as in screen(0) + "B1", which
// gives "telas/#0/B1".
std::string screen(int k) { return "telas/#" + std::to_string(k) + "/"; }

// A phase: `blocks` blocks uncovered in order, then the right or the wrong answer, then 2.5 s.
std::string phase(int k, int blocks, bool right) {
    std::string s;
    // Blocks are tapped from B1 upwards because they unlock one after the other; with blocks = 0
    // the loop adds nothing and the answer comes straight away.
    for (int b = 1; b <= blocks; ++b) s += "tap " + screen(k) + "B" + std::to_string(b) + "\n";
    // The wrong answer is the other of the two options. One side is wrapped in std::string so that
    // == compares text; two plain char pointers would be compared by address.
    std::string answer = right ? kRight[k] : (std::string(kRight[k]) == "1" ? "2" : "1");
    // The extra 0.05 s takes the script past the 2.5 s change-over, so the next phase's taps land
    // on the new screen.
    return s + "tap " + screen(k) + "respostas/" + answer + "\nwait 2.55\n";
}

// The defaults describe the best play, a right answer with no block uncovered, so a test names
// just the phases that differ.
struct Play {
    int blocks = 0;
    bool right = true;
};

// Plays the six phases in order; a phase missing from `plays` gets the default Play. The closing
// "state" and "sounds" commands print what lastState and lastSound read from the output.
std::string visit(const std::map<int, Play>& plays = {}) {
    std::string s = "open ck2q3l4\n";
    for (int k = 0; k < 6; ++k) {
        Play p = plays.count(k) ? plays.at(k) : Play{};
        s += phase(k, p.blocks, p.right);
    }
    return s + "state\nsounds\n";
}

// GoogleTest builds a new fixture for each test, so the scenario here starts unused every time;
// tests that loop over cases make their own.
struct Ck2q3l4Test : ::testing::Test {
    Scenario scenario;
    engine::Node& node(const std::string& path) { return scenario.node(path); }
};

TEST_F(Ck2q3l4Test, AllRightWithNoBlockOpenStores90InSlotMOnce) {
    std::string out = scenario.play("set matricula \"5678\"\n" + visit());
    auto state = lastState(out);
    // Six right answers with no block uncovered earn 6 x 15 = 90.
    EXPECT_EQ(state["cp_pontosM"], 90);
    EXPECT_EQ(state["cp_pontosM"], activity::findActivity("ck2q3l4")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    // The six waits of 2.55 s add up to 15.3 s, stored as 15. Changing the wait in phase() changes
    // this number and the other time checks below.
    EXPECT_EQ(state["cp_tempoM"], 15);
    EXPECT_EQ(countLines(out, "log: Certo!"), 6);
    EXPECT_EQ(countLines(out, "log: FIM!"), 1);
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
    EXPECT_EQ(saves(out), 1);
    EXPECT_EQ(lastSound(out), "sound vitoria");
    EXPECT_FALSE(node("telas/#5").activeSelf());
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
}

TEST_F(Ck2q3l4Test, ARightAnswerEarnsByTheBlocksUncoveredAndAWrongOneCostsTen) {
    struct Case {
        int blocks;
        bool right;
        const char* badge;
        const char* score;
    };
    // The first block is free: 0 or 1 uncovered earns 15, 2 earn 10 and 3 earn 5. A wrong answer
    // costs 10 however many blocks are open, which the rows with 0 and 3 blocks show.
    const Case cases[] = {
        {0, true, "plus15", "15"}, {1, true, "plus15", "15"}, {2, true, "plus10", "10"},
        {3, true, "plus5", "5"},   {0, false, "minus10", "-10"}, {3, false, "minus10", "-10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.blocks) + (c.right ? " right" : " wrong"));
        // A new scenario for each case starts the score at zero, so the text of "placar" is the
        // result of this one answer.
        Scenario fresh;
        std::string s = "open ck2q3l4\n";
        for (int b = 1; b <= c.blocks; ++b) s += "tap telas/#0/B" + std::to_string(b) + "\n";
        // No wait follows the answer, so the checks below see phase 0 with its badge still
        // showing, before the change-over.
        std::string out = fresh.play(s + "tap telas/#0/respostas/" + (c.right ? "1" : "2") + "\nsounds\n");
        EXPECT_EQ(fresh.node("placar").text(), c.score);
        EXPECT_TRUE(fresh.node(c.badge).activeSelf());
        // Answering removes the blocks that were still covering the picture as well, so this holds
        // for the cases with 0 blocks too.
        for (const char* b : {"B1", "B2", "B3"}) EXPECT_FALSE(fresh.node(std::string("telas/#0/") + b).activeSelf()) << b;
        EXPECT_TRUE(fresh.node("telas/#0/respostas/1/#0").activeSelf()) << "the right answer is marked";
        EXPECT_FALSE(fresh.node("telas/#0/respostas/2/#0").activeSelf());
        auto sounds = linesStartingWith(out, "sound ");
        // The whole list is compared, so the order counts: the verdict sound first, then the
        // phase's recording, after a wrong answer as well.
        EXPECT_EQ(sounds, (std::vector<std::string>{c.right ? "sound certo" : "sound errado", "sound audio1"}));
    }
    Scenario mixed;
    // Phases 3 and 4 are not in the map and earn the default 15 each, so the total is 10 + 5 - 10
    // + 15 + 15 - 10 = 25.
    auto state = lastState(mixed.play(visit({{0, {2, true}}, {1, {3, true}}, {2, {1, false}}, {5, {3, false}}})));
    EXPECT_EQ(state["cp_pontosM"], 10 + 5 - 10 + 15 + 15 - 10);
}

TEST_F(Ck2q3l4Test, BlocksOpenOnlyInTheirChainOrderAndLockedOnesStillCoverThePicture) {
    // B3 and B2 are tapped while B1 still stands, so neither has had its turn and both must stay.
    scenario.play("open ck2q3l4\ntap telas/#0/B3\ntap telas/#0/B2\n");
    EXPECT_TRUE(node("telas/#0/B2").activeSelf()) << "a block tapped out of order does nothing";
    EXPECT_TRUE(node("telas/#0/B3").activeSelf());
    EXPECT_TRUE(node("telas/#0/B2/#0").activeSelf()) << "still locked";
    // Locked blocks are drawn opaque, so the picture does not show through them.
    engine::DrawList list;
    engine::buildDrawList(scenario.program().engine().screen()->root(), nullptr, 0, list);
    engine::Rect b3 = node("telas/#0/B3").worldRect();
    bool found = false;
    // The shape is recognised by its left edge and width alone. Moving or resizing B3 is harmless,
    // since its rectangle is read from the node, but another shape with the same x and width would
    // have to be opaque too.
    for (const engine::DrawItem& item : list.items)
        if (item.kind == engine::DrawItem::Kind::Shape && item.rect.x == b3.x && item.rect.w == b3.w) {
            found = true;
            EXPECT_EQ(item.color.a, 255);
        }
    // Without this check the test would pass unnoticed if no drawn shape matched B3 and the loop
    // compared nothing.
    EXPECT_TRUE(found);

    // Opening B1 frees B2 but not B3, so the tap on B3 that follows must still do nothing.
    scenario.more("call Clickblock\ntap telas/#0/B1\ntap telas/#0/B3\n");
    EXPECT_TRUE(node("telas/#0/B3").activeSelf());
    EXPECT_FALSE(node("telas/#0/B2/#0").activeSelf()) << "B1 unlocks B2";
    // Now the chain is complete: three blocks uncovered and a right answer give 5 points.
    scenario.more("tap telas/#0/B2\ntap telas/#0/B3\ntap telas/#0/respostas/1\n");
    EXPECT_EQ(node("placar").text(), "5");
}

TEST_F(Ck2q3l4Test, AnotherAnswerDuringTheChangeOverIsJudgedButLeavesThePhaseOnce) {
    // The second answer comes at 1.5 s, inside the first one's 2.5 s wait, and the script stops at
    // 2.6 s, just after the first wait has run out. The score is then 15 - 10 = 5.
    scenario.play("open ck2q3l4\ntap telas/#0/respostas/1\nwait 1.5\ntap telas/#0/respostas/2\nwait 1.1\n");
    EXPECT_EQ(node("placar").text(), "5") << "+15, then -10";
    EXPECT_TRUE(node("telas/#1").activeSelf());
    EXPECT_TRUE(node("telas/#1/B2/#0").activeSelf()) << "phase 1 is set up locked";
    // This brings the clock to 4.1 s, past 1.5 + 2.5 = 4.0 s, when a wait started by the second
    // answer would end and could move on again.
    scenario.more("wait 1.5\n");
    EXPECT_TRUE(node("telas/#1").activeSelf()) << "the late answer's wait does not skip phase 1";
}

TEST_F(Ck2q3l4Test, FinishingAfterCk2q3l3ReplacesSlotMWithoutCountingAgain) {
    // The state is preset as if slot M had been finished before. Points are replaced, 5 x 15 - 10
    // = 65 rather than added to 90, while seconds are added and cp_feitas stays at 1.
    auto state = lastState(
        scenario.play("set matricula \"5678\"\nset cp_tempoM 40\nset cp_pontosM 90\nset cp_feitas 1\n" + visit({{0, {0, false}}})));
    EXPECT_EQ(state["cp_feitas"], 1);
    EXPECT_EQ(state["cp_pontosM"], 65);
    EXPECT_EQ(state["cp_tempoM"], 40 + 15);
}

TEST_F(Ck2q3l4Test, MenuButtonDuringPlayStoresNothing) {
    // One phase is answered before leaving, so there are points on the scoreboard that must not
    // reach the slot.
    std::string out = scenario.play("set matricula \"5678\"\nopen ck2q3l4\n" + phase(0, 1, true) + "tap btnMenu\nwait 2\nstate\nscreen\n");
    EXPECT_EQ(lastState(out)["cp_pontosM"], 0);
    EXPECT_EQ(saves(out), 0);
    // rfind with position 0 is a prefix test. The space after the name keeps a longer screen name
    // from matching, and whatever follows it on the line is left open.
    EXPECT_EQ(lastLineStartingWith(out, "screen ").rfind("screen checkpoint_menu3 ", 0), 0u);
}

TEST_F(Ck2q3l4Test, ASecondFinishAddsSecondsReplacesPointsAndCountsOnce) {
    auto first = lastState(scenario.play("set matricula \"5678\"\n" + visit()));
    // Uses more() on the same scenario so the first visit's state carries over. Phase 4 with three
    // blocks earns 5, so the second total is 5 x 15 + 5 = 80.
    auto second = lastState(scenario.more(visit({{4, {3, true}}})));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosM"], 80);
    EXPECT_EQ(second["cp_tempoM"], first["cp_tempoM"].get<int>() + 15);
}

TEST_F(Ck2q3l4Test, EachRecordingSaysTheRightCaption) {
    scenario.play("open ck2q3l4\n");
    auto* activity = scenario.program().engine().screen()->get<checkpoints::ck2q3l4>("ck2q3l4");
    ASSERT_NE(activity, nullptr);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("phase " + std::to_string(k));
        EXPECT_EQ(activity->Resp_corretas[size_t(k)], kRight[k]);
        std::string caption = node(screen(k) + "respostas/" + kRight[k] + "/#1").text();
        // The caption on screen has a typographic apostrophe, three bytes in UTF-8, where the
        // recording's text has a plain one. Each is replaced until none is found, so the two
        // strings can be compared exactly.
        for (size_t p; (p = caption.find("’")) != std::string::npos;) caption.replace(p, 3, "'");
        EXPECT_EQ(activity->audio[size_t(k)]->clip.text, caption);
        // The picture node carries the animal's name, and the caption must contain it with the
        // same upper and lower case.
        std::string animal = node(screen(k) + "#1").name();
        EXPECT_NE(caption.find(animal), std::string::npos) << "the picture is the " << animal;
    }
}

}  // namespace
