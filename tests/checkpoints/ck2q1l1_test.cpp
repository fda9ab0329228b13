// ck2q1l1 played through the runner with the real designs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "checkpoints/ck2q1l1.h"
#include "engine/engine.h"
#include "activity/activity_table.h"
#include "support/scenario.h"

using testing_support::lastLineStartingWith;
using testing_support::lastSound;
using testing_support::countLines;
using testing_support::saves;
using testing_support::linesStartingWith;
using testing_support::lastState;
using testing_support::Scenario;
using testing_support::lowerCaseWords;

namespace {

// The index is the phase and the value the name of its right button: phase 0 is answered by "2",
// phase 12 by "3". The scripts tap from this list, so it must match the activity's own key, which
// EachRecordingAsksForThePictureOnTheRightButton checks.
const std::vector<std::string> kKey = {"2", "1", "4", "3", "1", "4", "4", "2", "3", "2", "2", "1", "3"};

// Taps for one phase: the wrong buttons first, then the right one, then the change-over.
std::string phaseScript(int phase, const std::vector<std::string>& wrongFirst = {}) {
    std::string s;
    // In a path "#n" picks a child by its index from 0 and a bare word by its name: grpTelas/#0/2
    // is the button called 2 in the first phase, grpTelas/#0/#4 that phase's fifth child.
    std::string screen = "grpTelas/#" + std::to_string(phase) + "/";
    for (auto& w : wrongFirst) s += "tap " + screen + w + "\n";
    // The next phase comes about 1.5 s after the right answer, so 1.6 s is just past the
    // change-over; with a wait below that, the following taps would go to a phase not yet shown.
    s += "tap " + screen + kKey[size_t(phase)] + "\nwait 1.6\n";
    return s;
}

// A whole visit; `wrong` gives the wrong buttons tapped first in some phases.
std::string visit(const std::map<int, std::vector<std::string>>& wrong = {}) {
    std::string s = "open ck2q1l1\n";
    for (int k = 0; k < 13; ++k) s += phaseScript(k, wrong.count(k) ? wrong.at(k) : std::vector<std::string>{});
    return s + "state\n";
}

struct Ck2q1l1Test : ::testing::Test {
    Scenario scenario;
    engine::Node& node(const std::string& path) { return scenario.node(path); }
    bool enabled(const std::string& path) { return node(path).button->interactable; }
};

TEST_F(Ck2q1l1Test, AllRightStores130OnceAndShowsTheEndView) {
    std::string out = scenario.play("set matricula \"5678\"\n" + visit() + "sounds\n");
    auto state = lastState(out);
    EXPECT_EQ(state["cp_pontosA"], 130);
    EXPECT_EQ(state["cp_pontosA"], activity::findActivity("ck2q1l1")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    // Twelve phases of 1.6 s and the last change-over of 1.5 s make 20.7 s, and the taps add a
    // little.
    EXPECT_EQ(state["cp_tempoA"], 21) << "about 20.9 s from the opening to the store";
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
    EXPECT_EQ(saves(out), 1);
    EXPECT_TRUE(std::filesystem::exists(scenario.dataDir() + "/userMV02_5678.dat"));
    auto sounds = linesStartingWith(out, "sound ");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound certo"), 13);
    EXPECT_EQ(lastSound(out), "sound vitoria");

    for (const char* hidden : {"roxo", "botoes", "titulo", "grpTelas/#12"}) EXPECT_FALSE(node(hidden).activeSelf()) << hidden;
    EXPECT_EQ(node("placar").text(), "130");
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
    EXPECT_TRUE(node("fim").activeInHierarchy());
    EXPECT_EQ(scenario.program().engine().screen()->name(), "ck2q1l1") << "the end view stays until the menu button";
}

TEST_F(Ck2q1l1Test, EachWrongTapCostsTenOfTheStoredPoints) {
    struct Case {
        std::map<int, std::vector<std::string>> wrong;
        int points;
    };
    // The stored points are 130 less 10 for each wrong tap: the second case has 3 + 1 wrong taps,
    // 130 - 40 = 90, the third 2 + 3 + 1, 130 - 60 = 70.
    const std::vector<Case> cases = {
        {{{0, {"1"}}}, 120},
        {{{0, {"1", "3", "4"}}, {12, {"4"}}}, 90},
        {{{1, {"2", "3"}}, {6, {"1", "2", "3"}}, {9, {"1"}}}, 70},
    };
    for (const Case& c : cases) {
        Scenario fresh;
        auto state = lastState(fresh.play(visit(c.wrong)));
        EXPECT_EQ(state["cp_pontosA"], c.points);
    }
}

// The score has no floor at zero: three wrong taps give -30, and the right answer then adds its
// full 10, which gives -20.
TEST_F(Ck2q1l1Test, AWrongButtonStaysDisabledAndTheScoreGoesNegative) {
    scenario.play("open ck2q1l1\ntap grpTelas/#0/1\ntap grpTelas/#0/3\ntap grpTelas/#0/4\n");
    EXPECT_EQ(node("placar").text(), "-30");
    for (const char* b : {"1", "3", "4"}) EXPECT_FALSE(enabled(std::string("grpTelas/#0/") + b)) << b;
    EXPECT_TRUE(enabled("grpTelas/#0/2")) << "only the right one is left";
    scenario.more("tap grpTelas/#0/1\n");  // a disabled button takes no tap
    EXPECT_EQ(node("placar").text(), "-30");
    scenario.more("tap grpTelas/#0/2\n");
    EXPECT_EQ(node("placar").text(), "-20");
    EXPECT_TRUE(node("grpTelas/#0/#0").activeSelf()) << "the right mark shows";
    EXPECT_TRUE(node("grpTelas/#0/#4").activeSelf()) << "the ring on the right card shows";
}

// The activity moves on only when the change-over ends, so until then the old phase's buttons
// still score. After the last phase the store waits for that same moment.
TEST_F(Ck2q1l1Test, TapsDuringTheChangeOverAreJudgedAgainstTheFinishedPhase) {
    std::string script = "open ck2q1l1\ntap grpTelas/#0/2\nwait 0.5\ntap grpTelas/#0/4\n";
    scenario.play(script);
    EXPECT_EQ(node("placar").text(), "0") << "+10 for the right answer, -10 for the late tap";
    EXPECT_TRUE(node("grpTelas/#0").activeSelf());
    EXPECT_FALSE(node("grpTelas/#1").activeSelf());
    // The waits of 0.5 s and 0.95 s plus the tap's own time bring the clock just short of the 1.5
    // s limit; three frames of 1/60 s then carry it over.
    scenario.more("wait 0.95\n");  // 1.47 s after the right answer
    EXPECT_TRUE(node("grpTelas/#0").activeSelf());
    scenario.more("frames 3\n");  // 1.52 s
    EXPECT_FALSE(node("grpTelas/#0").activeSelf());
    EXPECT_TRUE(node("grpTelas/#1").activeSelf());

    // The same before the end: a late tap on the last phase lowers the stored points.
    std::string rest;
    // The first phase left 0 points (10 - 10), phases 1 to 11 bring 110, and the last again gives
    // 10 - 10, so 110 is stored.
    for (int k = 1; k < 12; ++k) rest += phaseScript(k);
    rest += "tap grpTelas/#12/3\nwait 0.5\ntap grpTelas/#12/1\nwait 0.95\n";
    EXPECT_EQ(countLines(scenario.more(rest), "log: GAME OVER WIN!"), 0);
    auto state = lastState(scenario.more("frames 3\nstate\n"));
    EXPECT_EQ(state["cp_pontosA"], 110);
}

TEST_F(Ck2q1l1Test, OnlyTheCurrentPhasesSoundButtonPlays) {
    // Each "sounds" step lists only what was played since the one before, so the three lists
    // together give every sound once and in order.
    std::string out = scenario.play(
        "open ck2q1l1\ntap botoes/#0\ntap botoes/#1\nsounds\n"
        "tap grpTelas/#0/2\nwait 1.6\nsounds\ntap botoes/#0\ntap botoes/#1\ntap botoes/#1\nsounds\n");
    auto sounds = linesStartingWith(out, "sound ");
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound audio1", "sound certo", "sound audio2", "sound audio2"}));
    // The first speaker was tapped twice; the single log line shows that the second tap, made when
    // it was disabled, did not reach its handler.
    EXPECT_EQ(countLines(out, "log: btnSom1"), 1);
    EXPECT_FALSE(enabled("botoes/#0"));
    EXPECT_TRUE(enabled("botoes/#1"));
}

// Two right phases earned 20 points, but the learner's data gets them only at the end, so leaving
// drops them. A learner number is set, so a store would have left a file to be found.
TEST_F(Ck2q1l1Test, MenuButtonDuringPlayStoresNothing) {
    std::string out = scenario.play("set matricula \"5678\"\nopen ck2q1l1\n" + phaseScript(0) + phaseScript(1) +
                                    "tap btnMenu\nwait 2\nstate\nscreen\n");
    auto state = lastState(out);
    EXPECT_EQ(state["cp_feitas"], 0);
    EXPECT_EQ(state["cp_tempoA"], 0);
    EXPECT_EQ(state["cp_pontosA"], 0);
    EXPECT_EQ(saves(out), 0);
    EXPECT_FALSE(std::filesystem::exists(scenario.dataDir() + "/userMV02_5678.dat"));
    EXPECT_EQ(lastLineStartingWith(out, "screen "), "screen checkpoint_menu1 17");
}

// The second visit has two wrong taps, so its 110 points take the place of the first 130 although
// they are fewer, while its 21 s are added to the earlier ones.
TEST_F(Ck2q1l1Test, ASecondFinishAddsSecondsReplacesPointsAndCountsOnce) {
    auto first = lastState(scenario.play("set matricula \"5678\"\n" + visit()));
    ASSERT_EQ(first["cp_pontosA"], 130);
    auto second = lastState(scenario.more(visit({{3, {"1", "2"}}})));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosA"], 110);
    EXPECT_EQ(second["cp_tempoA"], first["cp_tempoA"].get<int>() + 21);
}

// std::includes needs both ranges sorted, which std::set provides. An empty second set counts as
// included.
bool includes(const std::set<std::string>& all, const std::set<std::string>& some) {
    return std::includes(all.begin(), all.end(), some.begin(), some.end());
}

// Checks the design's data against the key instead of playing it, by comparing the words of each
// recording with the names of the pictures on that phase's buttons.
TEST_F(Ck2q1l1Test, EachRecordingAsksForThePictureOnTheRightButton) {
    scenario.play("open ck2q1l1\n");
    auto* activity = scenario.program().engine().screen()->get<checkpoints::ck2q1l1>("ck2q1l1");
    ASSERT_NE(activity, nullptr);
    ASSERT_EQ(activity->Resposta, kKey);
    engine::Node& phases = node("grpTelas");
    ASSERT_EQ(phases.childCount(), 13);
    ASSERT_EQ(node("botoes").childCount(), 13);
    ASSERT_EQ(activity->audio.size(), 13u);
    for (int k = 0; k < 13; ++k) {
        SCOPED_TRACE("phase " + std::to_string(k));
        engine::Node& screen = *phases.child(k);
        engine::SoundSource* recording = activity->audio[size_t(k)];
        ASSERT_NE(recording, nullptr);
        EXPECT_EQ(recording->field, "audio" + std::to_string(k + 1)) << "audio" << k + 1 << " is the recording of phase " << k;
        ASSERT_NE(recording, nullptr);
        ASSERT_EQ(recording->clip.kind, engine::Clip::Kind::Speech);
        std::set<std::string> asked = lowerCaseWords(recording->clip.text);

        // Children 0 and 4 are the right mark and the ring, read by index just below, so a phase
        // needs at least five children.
        ASSERT_GE(screen.childCount(), 5);
        for (int mark : {0, 4}) EXPECT_FALSE(screen.child(mark)->activeSelf()) << "mark " << mark << " hidden at rest";
        EXPECT_EQ(node("botoes").child(k)->binding(engine::Event::Tap)->op, "ClickSom");
        int buttons = 0;
        for (int i = 0; i < screen.childCount(); ++i) {
            engine::Node& c = *screen.child(i);
            if (!c.button) continue;
            ++buttons;
            // Strings compare from their first character, so "10" would also lie between "1" and
            // "4"; the size check keeps it out.
            EXPECT_TRUE(c.name() >= "1" && c.name() <= "4" && c.name().size() == 1) << c.name();
            ASSERT_NE(c.binding(engine::Event::Tap), nullptr);
            EXPECT_EQ(c.binding(engine::Event::Tap)->op, "ClickResposta");
            ASSERT_TRUE(c.child(0) && c.child(0)->image && !c.child(0)->image->picture.empty()) << c.name();
            bool right = c.name() == kKey[size_t(k)];
            // Works in both directions: a right button fails if a word of its picture's name is
            // not spoken, a wrong one if all of them are.
            EXPECT_EQ(includes(asked, lowerCaseWords(c.child(0)->name())), right)
                << "\"" << recording->clip.text << "\" and the picture \"" << c.child(0)->name() << "\" on button "
                << c.name();
            if (right) {
                EXPECT_EQ(screen.child(4)->worldPosition(), c.worldPosition()) << "the ring sits on the right card";
            }
        }
        EXPECT_GE(buttons, 3);
        EXPECT_TRUE(screen.find(kKey[size_t(k)]));
    }
}

TEST_F(Ck2q1l1Test, TheRightCardStaysBrightAndTheSpeakersShowTheWay) {
    scenario.play("open ck2q1l1\ntap grpTelas/#0/1\ntap grpTelas/#0/2\n");
    EXPECT_FALSE(node("grpTelas/#0/2").button->fadeWhenLocked) << "the right card is not dimmed";
    EXPECT_TRUE(node("grpTelas/#0/1").button->fadeWhenLocked) << "a wrong card fades";

    // Only the current speaker pulses and can be used; the others keep their speaker, drawn
    // faded (a blank circle would read as a key that does nothing), the ones already done in
    // their own colour.
    auto trail = [this](int current) {
        engine::Node& botoes = node("botoes");
        for (int k = 0; k < botoes.childCount(); ++k) {
            SCOPED_TRACE(k);
            engine::Node* b = botoes.child(k);
            EXPECT_EQ(b->animator->get("anima"), k == current ? 1 : 0);
            EXPECT_TRUE(b->child(0)->activeSelf());
            EXPECT_TRUE(b->button->fadeWhenLocked);
            EXPECT_EQ(b->button->interactable, k == current);
        }
    };
    // Phase 0 is already answered, but its change-over still runs, so the first speaker is still
    // the current one.
    trail(0);
    scenario.more("wait 1.6\n");
    trail(1);
    EXPECT_FALSE(node("botoes/#0").color == node("botoes/#2").color) << "a done phase looks unlike one to come";
}

}  // namespace
