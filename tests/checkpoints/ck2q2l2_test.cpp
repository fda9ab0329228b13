// ck2q2l2, the food-group roulette, played through the runner with the real design.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "checkpoints/ck2q2l2.h"
#include "engine/engine.h"
#include "activity/activity_table.h"
#include "support/scenario.h"

using testing_support::lastLineStartingWith;
using testing_support::lastSound;
using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// The order is part of the test: the position of a name is the number of its picture, so a stop
// logged as "Meat" must go with cenaparaabrir 2.
const std::vector<std::string> kGroups = {"Dairy", "Vegetables", "Meat", "Grains", "Fruit"};

// Counts whole-line matches; a line that merely starts with the text does not count.
int count(const std::vector<std::string>& lines, const std::string& line) {
    return int(std::count(lines.begin(), lines.end(), line));
}

// The last dairy flag logged.
std::string r0(const std::vector<std::string>& logs) {
    // Walks from the end, so the first match is the newest line. Without a match the empty string
    // comes back, and the caller's comparison fails.
    for (auto it = logs.rbegin(); it != logs.rend(); ++it)
        if (it->rfind("log: d: ", 0) == 0) return *it;
    return {};
}

// Reaches into the running activity and plays it step by step. Which picture comes next is known
// only after a spin, so a fixed script can't be written ahead. The components are looked up on the
// current screen at each call, so one Roulette stays usable after the activity is opened again,
// but they can be called only while ck2q2l2 is the open screen.
struct Roulette {
    Scenario& s;
    engine::Screen& screen() { return *s.program().engine().screen(); }
    checkpoints::Spinner& spinner() { return *screen().get<checkpoints::Spinner>("Spinner"); }
    checkpoints::Needle& needle() { return *screen().get<checkpoints::Needle>("Needle"); }
    checkpoints::ck2q2l2& activity() { return *screen().get<checkpoints::ck2q2l2>("ck2q2l2"); }
    engine::Node& picture(int i) { return *s.node("grpTelas").child(i); }

    // Taps the spin button and lets the wheel run until its picture opens; returns the
    // runner's output and the picture opened (-1 when none opened in 120 s).
    int spin(std::string* out = nullptr) {
        std::string o = s.more("tap btnGirar\n");
        // 240 waits of 0.5 s are the 120 s limit. The wheel node turns inactive when a picture
        // opens, and that ends the loop.
        for (int i = 0; i < 240 && s.node("roleta").activeSelf(); ++i) o += s.more("wait 0.5\n");
        // Output is appended, so a caller can gather several spins in one string and count lines
        // over the whole visit.
        if (out) *out += o;
        return s.node("roleta").activeSelf() ? -1 : needle().cenaparaabrir;
    }
    // The items of picture `i` bound to `op`.
    std::vector<std::string> items(int i, const std::string& op) {
        // Items are told apart by the handler bound to their tap, not by name, so the tests go on
        // working when the pictures' items are renamed. The names come back in child order, and
        // children without a tap binding are skipped.
        std::vector<std::string> out;
        engine::Node& p = picture(i);
        for (int k = 0; k < p.childCount(); ++k)
            if (auto* b = p.child(k)->binding(engine::Event::Tap); b && b->op == op) out.push_back(p.child(k)->name());
        return out;
    }
    std::string tap(int i, const std::string& item) { return "tap grpTelas/#" + std::to_string(i) + "/" + item + "\n"; }
    // Three right taps, then the badge reset and the way back to the roulette.
    std::string finish(int i, int wrongFirst = 0) {
        std::string script;
        // Wrong taps alternate between the first two wrong items; three of them tap items 0, 1 and
        // 0. A picture needs two wrong items once wrongFirst is above 1.
        for (int w = 0; w < wrongFirst; ++w) script += tap(i, items(i, "ClickErrado")[size_t(w % 2)]);
        auto right = items(i, "ClickCerto");
        for (int k = 0; k < 3; ++k) script += tap(i, right[size_t(k)]);
        // The wait covers the way back to the roulette, so that the next spin() finds the wheel
        // showing.
        return s.more(script + "wait 3.1\n");
    }
};

// A whole visit: five spins, each picture finished with `wrong[k]` wrong taps first.
std::string playThrough(Scenario& s, const std::vector<int>& wrong = {0, 0, 0, 0, 0}) {
    Roulette r{s};
    std::string out = s.play("set matricula \"4321\"\nopen ck2q2l2\n");
    for (int k = 0; k < 5; ++k) {
        int p = r.spin(&out);
        EXPECT_GE(p, 0) << "spin " << k << " opened no picture";
        // Without a picture there is nothing to finish, and -1 must not be used as a child index.
        if (p < 0) break;
        out += r.finish(p, wrong[size_t(k)]);
    }
    return out + s.more("state\nsounds\n");
}

TEST(Ck2q2l2, FifteenRightTapsStore150OnceAndEveryGroupIsPlayed) {
    Scenario s;
    std::string out = playThrough(s);
    auto state = lastState(out);
    // Five pictures with three right taps of 10 points each.
    EXPECT_EQ(state["cp_pontosG"], 150);
    EXPECT_EQ(state["cp_pontosG"], activity::findActivity("ck2q2l2")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    EXPECT_GT(state["cp_tempoG"].get<int>(), 0);
    auto logs = linesStartingWith(out, "log: ");
    EXPECT_EQ(count(logs, "log: GAME OVER WIN!"), 1);
    // The order of the groups differs with the seed, so the names are gathered in a set. A group
    // stopped on twice would leave the set short of five. The 12 cut off below is the length of
    // "log: Parou: ".
    std::set<std::string> stopped;
    for (auto& l : logs)
        if (l.rfind("log: Parou: ", 0) == 0) stopped.insert(l.substr(12));
    EXPECT_EQ(stopped, std::set<std::string>(kGroups.begin(), kGroups.end()));
    int openings = 0;
    // The comparison adds 1 for a line with this prefix and 0 for others. The line "Cena abrir: ",
    // logged when the wheel stops, is spelled differently and is not counted.
    for (auto& l : logs) openings += l.rfind("log: cenaabrir: ", 0) == 0;
    EXPECT_EQ(openings, 5) << "one opening per spin";
    EXPECT_EQ(r0(logs), "log: d: True") << "all five flags are set by the last opening";
    auto sounds = linesStartingWith(out, "sound ");
    // Each picture has its own recording, numbered from 1, and it plays once over the whole visit.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(count(sounds, "sound som" + std::to_string(k)), 1) << k;
    EXPECT_EQ(lastSound(out), "sound vitoria");
    Roulette r{s};
    EXPECT_FALSE(s.node("roleta").activeSelf());
    EXPECT_FALSE(s.node("grpTelas").activeSelf());
    EXPECT_EQ(s.node("placar_inteiro").worldPosition().x, 640.f);
    EXPECT_EQ(r.activity().qtdCena, 5);
}

TEST(Ck2q2l2, WrongTapsCostTenEachAndNeverFinishAPicture) {
    Scenario s;
    // Six wrong taps over the five pictures take 60 from the full 150.
    auto state = lastState(playThrough(s, {2, 0, 1, 0, 3}));
    EXPECT_EQ(state["cp_pontosG"], 90);

    Scenario t;
    Roulette r{t};
    t.play("open ck2q2l2\n");
    int p = r.spin();
    ASSERT_GE(p, 0);
    std::string script;
    // The same wrong item is tapped six times and charged each time, so -60 also shows that wrong
    // items are not switched off after a tap.
    for (int k = 0; k < 6; ++k) script += r.tap(p, r.items(p, "ClickErrado")[0]);
    t.more(script + "wait 3.5\n");
    EXPECT_EQ(t.node("placar").text(), "-60");
    EXPECT_TRUE(r.picture(p).activeSelf()) << "only right taps finish a picture";
    EXPECT_FALSE(t.node("roleta").activeSelf());
}

TEST(Ck2q2l2, TheNeedleActsOnlyOnceTheWheelCreepsAndStopsOnAnUnplayedGroup) {
    Scenario s;
    Roulette r{s};
    s.play("open ck2q2l2\ntap btnGirar\n");
    std::string out;
    // Speeding up and slowing down: no stop, whatever the needle touches.
    while (r.spinner().multiplier >= 1) {
        EXPECT_EQ(r.needle().cenaparaabrir, checkpoints::Needle::kNone);
        out += s.more("frames 1\n");
    }
    EXPECT_TRUE(linesStartingWith(out, "log: Parou").empty());
    EXPECT_FALSE(r.spinner().botao->button->interactable) << "the spin button is off during the spin";
    std::string more;
    // The output gathered so far is searched before each frame, so the loop ends right at the
    // frame that logs the stop. 600 frames is the limit.
    for (int i = 0; i < 600 && linesStartingWith(more, "log: Parou").empty(); ++i) more += s.more("frames 1\n");
    auto stops = linesStartingWith(more, "log: Parou: ");
    ASSERT_EQ(stops.size(), 1u);
    // The wheel must be fully at rest in the very frame of the stop; a leftover multiplier would
    // let it turn on past the chosen group.
    EXPECT_EQ(r.spinner().multiplier, 0.f);
    EXPECT_TRUE(r.spinner().isStoped);
    int chosen = r.needle().cenaparaabrir;
    EXPECT_EQ(stops[0], "log: Parou: " + kGroups[size_t(chosen)]);
    // at(0) throws when the line is missing, which fails the test in a clear way where [0] would
    // be undefined behaviour.
    EXPECT_EQ(linesStartingWith(more, "log: Cena abrir: ").at(0), "log: Cena abrir: " + std::to_string(chosen));
    // One opening, one second later.
    more = s.more("wait 0.95\n");
    EXPECT_TRUE(s.node("roleta").activeSelf());
    more += s.more("wait 0.1\nwait 1\n");
    EXPECT_FALSE(s.node("roleta").activeSelf());
    EXPECT_TRUE(r.picture(chosen).activeSelf());
    EXPECT_EQ(linesStartingWith(more, "log: cenaabrir: ").size(), 1u);
    EXPECT_TRUE(linesStartingWith(more, "log: Parou").empty());
    EXPECT_FALSE(r.spinner().carregacena);
}

TEST(Ck2q2l2, ASpinTappedRightAfterAStopStartsNothing) {
    Scenario s;
    Roulette r{s};
    s.play("open ck2q2l2\ntap btnGirar\n");
    std::string out;
    // Single frames are used so that the tap below falls within the second between the stop and
    // the opening.
    for (int i = 0; i < 6000 && linesStartingWith(out, "log: Parou").empty(); ++i) out += s.more("frames 1\n");
    ASSERT_FALSE(linesStartingWith(out, "log: Parou").empty());
    // The tap comes a few frames after the stop, with the wheel still on the screen. If it started
    // a new spin, the multiplier would no longer be 0 and the picture about to open would meet a
    // turning wheel.
    s.more("frames 2\ntap btnGirar\nframes 3\n");
    EXPECT_EQ(r.spinner().multiplier, 0.f) << "the stopped wheel stays stopped";
    s.more("wait 1.1\n");
    int p = r.needle().cenaparaabrir;
    ASSERT_GE(p, 0);
    EXPECT_TRUE(r.picture(p).activeSelf());
    // The picture finishes and the next spin stops again.
    r.finish(p);
    ASSERT_TRUE(s.node("roleta").activeSelf());
    // The ignored tap must not leave the spin button or the wheel stuck, so a normal spin has to
    // work afterwards and stop on another group.
    int next = r.spin();
    EXPECT_GE(next, 0);
    EXPECT_NE(next, p);
}

TEST(Ck2q2l2, QuickRightTapsAndAFourthFinishThePictureOnceAndTheNextStillFinishes) {
    Scenario s;
    Roulette r{s};
    std::string out = s.play("open ck2q2l2\n");
    int p = r.spin();
    ASSERT_GE(p, 0);
    auto right = r.items(p, "ClickCerto");
    ASSERT_GE(right.size(), 3u);
    // The taps are 0.1 s apart, so the fourth arrives when the picture is already complete but has
    // not yet closed.
    std::string script = r.tap(p, right[0]) + "wait 0.1\n" + r.tap(p, right[1]) + "wait 0.1\n" + r.tap(p, right[2]) +
                         "wait 0.1\n" + r.tap(p, right[0]);
    out = s.more(script);
    EXPECT_EQ(s.node("placar").text(), "30") << "the fourth right tap of a complete picture counts nothing";
    // The counter stays at 3. If the fourth tap raised it, the picture could be finished twice and
    // qtdCena would run ahead.
    EXPECT_EQ(r.activity().qtdAcertos, 3);
    out += s.more("wait 3.5\nsounds\n");
    EXPECT_EQ(r.activity().qtdCena, 1);
    EXPECT_EQ(count(linesStartingWith(out, "sound "), "sound som" + std::to_string(p + 1)), 1);
    EXPECT_TRUE(s.node("roleta").activeSelf());
    // The counter is back at 0 before the next picture; a leftover right tap would let that one
    // finish too early.
    EXPECT_EQ(r.activity().qtdAcertos, 0);

    int q = r.spin();
    ASSERT_GE(q, 0);
    r.finish(q);
    EXPECT_EQ(r.activity().qtdCena, 2);
    EXPECT_TRUE(s.node("roleta").activeSelf());
    // Two pictures at 30 each; the ignored fourth tap left no trace in the total.
    EXPECT_EQ(s.node("placar").text(), "60");
}

TEST(Ck2q2l2, AMarkShowsOnARightItemAndItStaysTappable) {
    Scenario s;
    Roulette r{s};
    s.play("open ck2q2l2\n");
    int p = r.spin();
    ASSERT_GE(p, 0);
    std::string item = r.items(p, "ClickCerto")[0];
    // Both taps go to the same item and both count, giving 20 points and two of the three hits the
    // picture needs.
    s.more(r.tap(p, item) + r.tap(p, item));
    EXPECT_TRUE(s.node("grpTelas/#" + std::to_string(p) + "/" + item + "/#0").activeSelf());
    EXPECT_EQ(s.node("placar").text(), "20") << "tapping it again counts once more";
    EXPECT_EQ(r.activity().qtdAcertos, 2);
}

TEST(Ck2q2l2, MenuButtonDuringPlayStoresNothing) {
    Scenario s;
    Roulette r{s};
    s.play("set matricula \"4321\"\nopen ck2q2l2\n");
    int p = r.spin();
    ASSERT_GE(p, 0);
    // One finished picture puts 30 points on the board, so the zeros below show that leaving by
    // the menu drops them.
    r.finish(p);
    std::string out = s.more("tap btnMenu\nwait 2\nstate\nscreen\n");
    auto state = lastState(out);
    EXPECT_EQ(state["cp_feitas"], 0);
    EXPECT_EQ(state["cp_pontosG"], 0);
    EXPECT_EQ(lastLineStartingWith(out, "screen ").rfind("screen checkpoint_menu2", 0), 0u);
}

TEST(Ck2q2l2, ASecondFinishAddsSecondsReplacesPointsAndCountsOnce) {
    Scenario s;
    auto first = lastState(playThrough(s));
    ASSERT_EQ(first["cp_pontosG"], 150);
    Roulette r{s};
    std::string out = s.more("open ck2q2l2\n");
    for (int k = 0; k < 5; ++k) {
        int p = r.spin();
        ASSERT_GE(p, 0);
        // The two wrong taps fall in the first picture alone, which makes 150 - 20 = 130.
        r.finish(p, k == 0 ? 2 : 0);
    }
    auto second = lastState(s.more("state\n"));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosG"], 130);
    EXPECT_GT(second["cp_tempoG"].get<int>(), first["cp_tempoG"].get<int>());
}

// The spin over the engine's fixed step, driven straight through the engine's frames:
// for every seed each spin stops on a group not played yet, so five spins visit all five.
TEST(Ck2q2l2Spin, EverySpinStopsOnAnUnplayedGroupFor200Seeds) {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The seed decides where the wheel stops, so a failing seed named by the trace above can
        // be run again by itself.
        Scenario s({}, seed);
        s.play("open ck2q2l2\n");
        Roulette r{s};
        engine::Engine& e = s.program().engine();
        std::set<int> visited;
        for (int k = 0; k < 5; ++k) {
            // The spin is started directly, without the button, and no points are scored: this
            // test is about the wheel and the needle.
            r.spinner().Reset();
            int steps = 0;
            // A spin is over when the wheel has no speed left and is also marked as stopped.
            // Either sign alone is not enough, so the loop runs on until both hold.
            while (r.spinner().multiplier != 0 || !r.spinner().isStoped) {
                e.frame(engine::Engine::kFixedStep);
                // The limit turns a wheel that never stops into a failed test instead of an
                // endless loop.
                ASSERT_LT(++steps, 20000) << "spin " << k << " never stopped";
            }
            int chosen = r.needle().cenaparaabrir;
            ASSERT_GE(chosen, 0);
            ASSERT_LT(chosen, 5);
            // insert() returns false in second when the group is already in the set, which means
            // the needle chose a played group.
            EXPECT_TRUE(visited.insert(chosen).second) << "spin " << k << " stopped on played " << kGroups[size_t(chosen)];
            // Open the picture, then hand the wheel back as a finished picture does.
            for (int i = 0; i < 60; ++i) e.frame(engine::Engine::kFixedStep);
            ASSERT_TRUE(r.needle().played(chosen));
            // The old choice is cleared and the wheel shown again, so the next round starts as it
            // would after a finished picture.
            r.needle().cenaparaabrir = checkpoints::Needle::kNone;
            s.node("roleta").setActive(true);
        }
        EXPECT_EQ(visited.size(), 5u);
    }
}

}  // namespace
