// ck2q4l1 (question builder with short answers) played through the runner with the
// real design.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "activity/activity_table.h"
#include "checkpoints/ck2q4l1.h"
#include "engine/engine.h"
#include "group4_support.h"

using namespace group4;
using testing_support::Scenario;

namespace {

// Zero-based position of the right option among the three of each phase.
// TheMapAgreesWithEveryAnswer compares it with the right answer's text in Opcoes, so reordered
// options show up there.
const std::vector<int> kRightOption = {1, 0, 0, 2, 1, 0, 0, 2, 1};

// The tiles of `phase`, in the order that builds its expected question.
std::vector<int> rightOrder(const checkpoints::ck2q4l1& a, int phase) {
    // Works from the front of the expected question, each time taking the longest unused tile that
    // fits what is left. It never goes back on a choice, so tiles where a shorter piece is needed
    // first would end in an empty result.
    const auto& tiles = a.Respostas[size_t(phase)];
    std::string rest = a.Resp_corretas[size_t(phase)];
    std::vector<int> order;
    // Tiles are tracked by index, not by word, so two tiles with the same word can each be used
    // once.
    std::set<int> used;
    while (!rest.empty()) {
        int best = -1;
        for (int i = 0; i < int(tiles.size()); ++i) {
            const std::string& w = tiles[size_t(i)];
            // Unused tile places hold empty strings. They must be skipped, since an empty string
            // matches the start of any text and would never shorten `rest`.
            if (w.empty() || used.count(i) || rest.compare(0, w.size(), w) != 0) continue;
            // A tile has to end where a word ends: "the" is a prefix of "there a cinema", but the
            // next character is "r", not a space, so it is refused.
            if (rest.size() != w.size() && rest[w.size()] != ' ') continue;
            // With tiles "next" and "next to" both fitting, the longer one wins; taking "next"
            // would leave "to" without a tile.
            if (best < 0 || w.size() > tiles[size_t(best)].size()) best = i;
        }
        // An empty order means the question can't be built. build() would then tap no tiles, so
        // the last test checks that this does not happen in any phase.
        if (best < 0) return {};
        order.push_back(best);
        used.insert(best);
        // The + 1 drops the space after the word. The last tile has none, so without min the start
        // would lie one past the end of `rest` and substr would throw.
        rest = rest.substr(std::min(rest.size(), tiles[size_t(best)].size() + 1));
    }
    return order;
}

struct Ck2q4l1Test : ::testing::Test {
    Scenario scenario;
    // Has to point back to `scenario` before a local Scenario is destroyed, or the helpers would
    // use a dead object.
    Scenario* current = &scenario;  // the device the helpers play on
    engine::Node& node(const std::string& path) { return current->node(path); }
    // The result is dereferenced unchecked, so the activity must be the open screen when this is
    // called.
    checkpoints::ck2q4l1& activity() {
        return *current->program().engine().screen()->get<checkpoints::ck2q4l1>("ck2q4l1");
    }
    std::string at(int phase) { return "telas/#" + std::to_string(phase) + "/"; }
    // Reads the tiles from the running activity, so the activity must be open before the script
    // text is put together, not merely before it is played.
    std::string build(int phase) {
        std::string s;
        for (int i : rightOrder(activity(), phase)) s += "tap " + at(phase) + "#0/#" + std::to_string(i) + "\n";
        return s;
    }
    std::string option(int phase, bool right) {
        // The wrong choice is the option after the right one, wrapping round: in phase 3 the right
        // one is 2, so the wrong one is (2 + 1) % 3 = 0.
        int i = right ? kRightOption[size_t(phase)] : (kRightOption[size_t(phase)] + 1) % 3;
        return "tap " + at(phase) + "#3/#" + std::to_string(i) + "\n";
    }
    // One phase: the question built right or checked empty, then the option.
    std::string phase(int k, bool question, bool answer) {
        // Each step has its own wait: the first brings up the options, the second opens the next
        // phase. Without the first, the tap on an option would come before the options are shown.
        return (question ? build(k) : "") + "tap btn_check\nwait 1.05\n" + option(k, answer) + "wait 1.05\n";
    }
    // A whole visit: opens the activity (on a new program when `restart`), plays the
    // nine phases and returns what the runner printed.
    std::string visit(bool question, bool answer, bool restart = false) {
        // Opening is played on its own first because phase() may call build(), which needs the
        // live activity. play() starts over, while more() keeps the state of earlier visits.
        std::string out = restart ? current->play("open ck2q4l1\n") : current->more("open ck2q4l1\n");
        std::string s;
        for (int k = 0; k < 9; ++k) s += phase(k, question, answer);
        return out + current->more(s + "state\nsounds\n");
    }
};

TEST_F(Ck2q4l1Test, ARightQuestionThenTheRightOptionScoresBothSteps) {
    scenario.play("open ck2q4l1\n");
    std::string out = scenario.more(build(0) + "tap btn_check\n");
    EXPECT_EQ(countLines(out, "log: CERTO!"), 1);
    EXPECT_EQ(node("placar").text(), "10");
    // The check button is hidden once the question is judged and comes back with the next phase,
    // so a question can't be checked twice.
    EXPECT_FALSE(node("btn_check").activeSelf());
    EXPECT_EQ(node(at(0) + "#2").text(), "Is there a supermarket next to the café ?");
    scenario.more("wait 1.05\n");
    EXPECT_FALSE(node(at(0) + "#0").activeSelf());
    EXPECT_TRUE(node(at(0) + "#3").activeSelf());
    EXPECT_EQ(node(at(0) + "#3/#1/#1").text(), "No, there isn’t.");
    out = scenario.more(option(0, true));
    EXPECT_EQ(countLines(out, "log: ESCOLHA CERTA!"), 1);
    // The number in this log line is the position of the tapped option, here 1, as kRightOption
    // gives for phase 0.
    EXPECT_EQ(countLines(out, "log: OPCAO <>1"), 1);
    EXPECT_EQ(node("placar").text(), "20");
    scenario.more("wait 1.05\n");
    EXPECT_TRUE(node("telas/#1").activeSelf());
    EXPECT_FALSE(node("telas/#0").activeSelf());
    EXPECT_TRUE(node("btn_check").activeSelf());
    EXPECT_EQ(node(at(1) + "#0/#0/#0").text(), "hospital");
}

TEST_F(Ck2q4l1Test, AnEmptyOrWrongQuestionIsReplacedByTheExpectedOneASecondLater) {
    // Two ways to fail: no tile at all, and two tiles tapped in swapped order, #1 before #0.
    for (const std::string& taps : {std::string(), std::string("tap telas/#0/#0/#1\ntap telas/#0/#0/#0\n")}) {
        Scenario fresh;
        std::string out = fresh.play("open ck2q4l1\n" + taps + "tap btn_check\n");
        EXPECT_EQ(countLines(out, "log: Errado!"), 1);
        EXPECT_EQ(fresh.node("placar").text(), "-10");
        // Checked before the wait: the expected question must not show at once, just after the
        // second has passed.
        EXPECT_NE(fresh.node("telas/#0/#2").text(), "Is there a supermarket next to the café ?");
        fresh.more("wait 1.05\n");
        EXPECT_EQ(fresh.node("telas/#0/#2").text(), "Is there a supermarket next to the café ?");
        EXPECT_TRUE(fresh.node("telas/#0/#3").activeSelf()) << "the answer step follows";
    }
}

TEST_F(Ck2q4l1Test, AllWrongStoresMinus180WithoutTheEndSound) {
    std::string out = visit(false, false, true);
    auto state = lastState(out);
    // Nine phases of two steps, each costing 10: 9 x 2 x -10 = -180. The same 18 steps explain the
    // count of "sound errado" below.
    EXPECT_EQ(state["cp_pontosO"], -180);
    EXPECT_EQ(state["cp_feitas"], 1);
    EXPECT_EQ(countLines(out, "log: FIM!"), 1);
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
    auto played = sounds(out);
    EXPECT_EQ(std::count(played.begin(), played.end(), "sound errado"), 18);
    EXPECT_EQ(std::count(played.begin(), played.end(), "sound vitoria"), 0);
    for (const char* hidden : {"btn_check", "btn_audio", "mapa", "frase", "telas/#8"}) EXPECT_FALSE(node(hidden).activeSelf()) << hidden;
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
    EXPECT_TRUE(node("fim").activeInHierarchy());
}

TEST_F(Ck2q4l1Test, PatternsOfStepsGiveTheirPoints) {
    struct Case {
        bool question, answer;
        int points;
    };
    // A step gives 10 or takes 10, so one right and one wrong step cancel out: 9 x 10 - 9 x 10 = 0
    // in either arrangement, and 18 x 10 = 180 when both are right.
    for (const Case& c : std::vector<Case>{{true, true, 180}, {true, false, 0}, {false, true, 0}}) {
        Scenario fresh;
        // visit() and its helpers work through `current`, so this sends them to the case's own
        // device.
        current = &fresh;
        const int points = lastState(visit(c.question, c.answer, true))["cp_pontosO"];
        EXPECT_EQ(points, c.points);
        if (c.question && c.answer)
            EXPECT_EQ(points, activity::findActivity("ck2q4l1")->best) << "the best possible points of the activity table";
        // `fresh` ends with this pass of the loop, so the pointer is put back first.
        current = &scenario;
    }
}

TEST_F(Ck2q4l1Test, TheRightMarkShowsOnAWrongChoiceAndTwoQuickChoicesMoveOnOnce) {
    // The empty question costs 10, then the two choices are tapped with no wait between them: -10
    // - 10 + 10 = -10, so both are judged.
    scenario.play("open ck2q4l1\ntap btn_check\nwait 1.05\n" + option(0, false) + option(0, true));
    EXPECT_TRUE(node(at(0) + "#3/#1/#0").activeSelf()) << "the right option is marked";
    EXPECT_FALSE(node(at(0) + "#3/#0/#0").activeSelf());
    EXPECT_EQ(node("placar").text(), "-10");
    scenario.more("wait 1.05\n");
    EXPECT_EQ(activity().fase, 1);
    // Gives a wait started by the second choice time to end; phase 1 must neither be skipped nor
    // jump to its options.
    scenario.more("wait 1\n");
    EXPECT_EQ(activity().fase, 1) << "the second choice's reset leaves nothing";
    EXPECT_TRUE(node(at(1) + "#0").activeSelf()) << "phase 1 still shows its tiles";
    EXPECT_FALSE(node(at(1) + "#3").activeSelf());
}

TEST_F(Ck2q4l1Test, PhaseEightHasFiveTilesAndTheListenButtonPlaysEachPhase) {
    scenario.play("open ck2q4l1\n");
    std::string s = "tap btn_audio\nsounds\n";
    // The taps for phases 0 to 7 can be written in advance because the activity holds the tiles of
    // every phase, not just those of the open one. This leaves phase 8 open.
    for (int k = 0; k < 8; ++k) s += phase(k, true, true);
    std::string out = scenario.more(s + "tap btn_audio\nsounds\n");
    auto played = sounds(out);
    EXPECT_EQ(played.front(), "sound audio1");
    EXPECT_EQ(played.back(), "sound audio9");
    // The tile row has seven places; phase 8 uses the first five, and the last two must be hidden.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(node(at(8) + "#0/#" + std::to_string(i)).activeSelf(), i < 5) << i;
    out = scenario.more(build(8) + "tap btn_check\n");
    EXPECT_EQ(countLines(out, "log: Is there a cinema on Apple Road ?"), 1);
    EXPECT_EQ(countLines(out, "log: CERTO!"), 1);
}

TEST_F(Ck2q4l1Test, MenuButtonDuringPlayStoresNothingAndASecondFinishCountsOnce) {
    scenario.play("open ck2q4l1\n");
    // A full phase with 20 points is played before leaving, so a zero in the slot means the points
    // were dropped.
    std::string out = scenario.more(phase(0, true, true) + "tap btnMenu\nwait 0.5\nstate\nscreen\n");
    EXPECT_EQ(lastState(out)["cp_pontosO"], 0);
    EXPECT_EQ(saves(out), 0);
    EXPECT_EQ(lastScreen(out), "screen checkpoint_menu4 20");
    auto first = lastState(visit(true, true));
    // Wrong questions with right answers total 0, which replaces the first visit's 180 instead of
    // adding to it.
    auto second = lastState(visit(false, true));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosO"], 0);
    // A visit waits 9 x 2 x 1.05 = 18.9 s, so 15 is a lower limit with some room rather than an
    // exact time.
    EXPECT_GT(second["cp_tempoO"].get<int>(), first["cp_tempoO"].get<int>() + 15) << "the seconds add up";
    EXPECT_GT(first["cp_tempoO"].get<int>(), 15);
}

// The map agrees with every right answer: which places stand next to which.
TEST_F(Ck2q4l1Test, TheMapAgreesWithEveryAnswer) {
    scenario.play("open ck2q4l1\n");
    checkpoints::ck2q4l1& a = activity();
    engine::Node& map = node("mapa");
    // Uses EXPECT because GoogleTest's ASSERT macros can't be used in a function that returns a
    // value. A missing place is reported and gives an empty rectangle, so the test goes on.
    auto rect = [&](const std::string& name) {
        engine::Node* n = map.find(name);
        EXPECT_NE(n, nullptr) << name;
        return n ? n->worldRect() : engine::Rect{};
    };
    // Shortest distance between two rectangles. On each axis it is the space between the facing
    // edges, or 0 where they overlap; 30 across and 40 down give hypot(30, 40) = 50, and touching
    // places give 0.
    auto gap = [&](const std::string& x, const std::string& y) {
        engine::Rect p = rect(x), q = rect(y);
        float dx = std::max({0.f, q.x - (p.x + p.w), p.x - (q.x + q.w)});
        float dy = std::max({0.f, q.y - (p.y + p.h), p.y - (q.y + q.h)});
        return std::hypot(dx, dy);
    };
    auto count = [&](const std::string& prefix) {
        int n = 0;
        // Matches by prefix, so numbered or suffixed copies count as well, but looks just at the
        // map's direct children. The comparison adds 1 or 0.
        for (int i = 0; i < map.childCount(); ++i) n += map.child(i)->name().rfind(prefix, 0) == 0;
        return n;
    };
    struct Next {
        int phase;
        std::string a, b;
    };
    // The phases that ask whether one place is next to another, with the two places as named on
    // the map.
    for (const Next& q : std::vector<Next>{{0, "supermarket", "café"}, {1, "park", "hospital"}, {4, "shopping centre", "hospital"},
                                          {5, "playground", "hotel"}, {6, "bus stop", "school"}}) {
        bool yes = a.Opcoes[size_t(q.phase)][4].rfind("Yes", 0) == 0;
        // "Next to" means less than 40 units apart here. The test works both ways: a "Yes" needs a
        // smaller gap, any other answer needs 40 or more.
        EXPECT_EQ(gap(q.a, q.b) < 40, yes) << q.a << " next to " << q.b << ": " << a.Opcoes[size_t(q.phase)][4];
    }
    EXPECT_NE(map.find("cinema"), nullptr);
    EXPECT_GE(count("school"), 2) << "\"Yes, there are.\" schools";
    EXPECT_GE(count("tree"), 2);
    engine::Rect road = rect("Apple Road"), cinema = rect("cinema");
    // Requires more than 40 units between cinema and road, whether the cinema lies above or below
    // it; horizontal position plays no part.
    EXPECT_TRUE(cinema.y + cinema.h < road.y - 40 || cinema.y > road.y + road.h + 40) << "the cinema is not on Apple Road";
    for (int k = 0; k < 9; ++k) {
        // Entry 4 of Opcoes is the text of the right answer, so the option at the tabled position
        // must read the same.
        EXPECT_EQ(a.Opcoes[size_t(k)][size_t(kRightOption[size_t(k)])], a.Opcoes[size_t(k)][4]) << "phase " << k;
        EXPECT_FALSE(rightOrder(a, k).empty()) << "the tiles of phase " << k << " build its question";
    }
}

}  // namespace
