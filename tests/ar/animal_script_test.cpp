// The farm-or-wild sorter of "ar2" played through the runner with the real design.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/engine.h"
#include "said.h"
#include "support/scenario.h"

using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// The answer key by animal index: farm 1, 2, 3, 6, 9, 10; the rest are wild.
bool farm(int k) { return k == 1 || k == 2 || k == 3 || k == 6 || k == 9 || k == 10; }
// The two name sets check the design independently of the index key in farm. Together they hold
// sixteen names for twelve animals, so an animal in the design can be exchanged for another listed
// one of the same side without a change here.
const std::set<std::string> kFarmAnimals = {"cow", "pig", "horse", "sheep", "hen", "duck", "goat", "chicken"};
const std::set<std::string> kWildAnimals = {"lion", "elephant", "monkey", "giraffe", "zebra", "tiger", "bear", "crocodile"};

// Gives each test a scenario of its own with a known learner, plays through taps and waits, and
// reads the outcome from the screen, the log lines, the recorded sounds and the learner's record.
struct Ar2 : ::testing::Test {
    Said said;  // outlives the program that plays into it
    Scenario s;
    double openedAt = 0;

    // The learner is set before the screen opens, and the same id appears in the file name that
    // fileWritten looks for.
    void SetUp() override {
        s.play("set matricula \"ana01\"\n");
        open();
    }
    // Also called again in a test for a second visit. The opening time is noted before the
    // introduction is closed, because the stored seconds are compared with the whole stay on the
    // screen.
    void open() {
        s.more("open ar2\n");
        ASSERT_EQ(engine().screen()->name(), "ar2");
        openedAt = engine().time();
        engine().sound().setBackend(said);
        s.more("tap comecar\n");
        // Throws away what was recorded up to here, so that a test's first take holds only the
        // sounds of its own taps.
        said.take();
    }
    engine::Engine& engine() { return s.program().engine(); }
    engine::Node& node(const std::string& path) { return s.node(path); }
    const record::DataModel& learner() { return s.program().learner(); }
    bool fileWritten() { return std::filesystem::exists(s.dataDir() + "/userMV02_ana01.dat"); }
    // Drops the stopwatch lines and cuts the five characters of "log: ", so "log: VOLTA..." is
    // returned as "VOLTA...".
    std::vector<std::string> logs(const std::string& out) {
        std::vector<std::string> lines;
        for (const std::string& l : linesStartingWith(out, "log: "))
            if (l.rfind("log: Timer:", 0) != 0) lines.push_back(l.substr(5));
        return lines;
    }
    // The animal shown (-1 none, -2 more than one).
    int shown() {
        // The first active child gives its index and a second one turns the result into -2, which
        // a third cannot change back. A check against an index therefore also proves that only one
        // animal is visible.
        int k = -1;
        engine::Node& hold = node("animal_hold");
        for (int i = 0; i < hold.childCount(); ++i)
            if (hold.child(i)->activeSelf()) k = k == -1 ? i : -2;
        return k;
    }
    std::string tapSide(bool farmSide) { return s.more(std::string("tap ") + (farmSide ? "btnFarm" : "btnWild") + "\n"); }
    // A tap, then a wait: the lines of both, in that order.
    std::vector<std::string> tapAndWait(bool farmSide, double seconds) {
        // Output of the tap is kept and joined with that of the wait, since a line logged at once
        // by the tap would otherwise be lost.
        std::string out = tapSide(farmSide);
        out += s.more("wait " + std::to_string(seconds) + "\n");
        return logs(out);
    }
    std::vector<std::string> playAll() {
        std::vector<std::string> lines;
        for (int k = 0; k < 12; ++k) {
            EXPECT_EQ(shown(), k);
            // The change to the next animal takes 2 s, so 2.05 s is just enough for the next round
            // to find the new one shown.
            auto step = tapAndWait(farm(k), 2.05);
            lines.insert(lines.end(), step.begin(), step.end());
        }
        return lines;
    }
    int gameOvers(const std::vector<std::string>& lines) { return int(std::count(lines.begin(), lines.end(), "GAME OVER WIN!")); }
};

TEST_F(Ar2, TheTwelveAnimalsAgreeWithTheAnswerKeyAndSayTheirNames) {
    engine::Node& hold = node("animal_hold");
    ASSERT_EQ(hold.childCount(), 12);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        const std::string name = hold.child(k)->name();
        // The answer key picks the set, so an animal whose index and name disagree about its side
        // fails here.
        EXPECT_TRUE((farm(k) ? kFarmAnimals : kWildAnimals).count(name)) << name << " is on the wrong side";
        const std::string label = hold.child(k)->find("nome")->text();
        // The label may hold more than the name, but must contain it as written.
        EXPECT_NE(label.find(name), std::string::npos) << label;
        // The clips are found by number, animal0 to animal11, so this ties each index to the word
        // spoken for it.
        engine::Node& clip = node("animal" + std::to_string(k));
        ASSERT_TRUE(clip.sound);
        EXPECT_NE(clip.sound->clip.text.find(name), std::string::npos) << clip.sound->clip.text;
    }
}

TEST_F(Ar2, AllRightShowsTheEndAndStoresOnceAndASecondRunDoesNotCountAgain) {
    tapSide(false);
    EXPECT_EQ(said.take(), (std::vector<std::string>{"certo: right", "animal0: A lion."}));
    // Child 2 of the group is the light of the wild side and child 0 that of the farm side; the
    // light goes out when the next animal comes.
    EXPECT_TRUE(node("GRP_group").child(2)->activeSelf()) << "the wild side lights up";
    EXPECT_FALSE(node("GRP_group").child(0)->activeSelf());
    auto moved = logs(s.more("wait 2.05\n"));
    EXPECT_EQ(moved, (std::vector<std::string>{"VOLTA...", "0"}));
    EXPECT_FALSE(node("GRP_group").child(2)->activeSelf());
    EXPECT_EQ(shown(), 1);
    std::vector<std::string> lines;
    for (int k = 1; k < 12; ++k) {
        ASSERT_EQ(shown(), k);
        tapSide(farm(k));
        // On the last animal the right tap alone must not store anything; the record is written
        // when the wait that follows it ends.
        if (k == 11) {
            EXPECT_EQ(learner().ar_feitas, 0) << "nothing is stored before the 2 s wait";
        }
        auto step = logs(s.more("wait 2.05\n"));
        lines.insert(lines.end(), step.begin(), step.end());
    }
    const double elapsed = engine().time() - openedAt;
    EXPECT_EQ(gameOvers(lines), 1);
    EXPECT_TRUE(node("etapa2").activeSelf());
    EXPECT_FALSE(node("GRP_group").activeSelf());
    EXPECT_FALSE(node("animal_hold").activeSelf());
    EXPECT_EQ(learner().ar_feitas, 1);
    // The record keeps whole seconds while elapsed has fractions, hence the tolerance of one
    // second.
    EXPECT_NEAR(learner().ar_tempoB, elapsed, 1.0);
    EXPECT_TRUE(fileWritten());
    EXPECT_EQ(engine().screen()->name(), "ar2") << "the completion panel stays until the back button";

    // A copy, because learner returns a reference to a record that the second run changes.
    const int32_t first = learner().ar_tempoB;
    s.more("tap voltar\n");
    EXPECT_EQ(engine().screen()->name(), "ar-menu");
    open();
    auto second = playAll();
    EXPECT_EQ(gameOvers(second), 1) << ::testing::PrintToString(second);
    EXPECT_EQ(learner().ar_feitas, 1) << "a second finish does not count again";
    // Twelve animals at 2.05 s each take 24.6 s, so the second run must add at least 24 whole
    // seconds.
    EXPECT_GE(learner().ar_tempoB, first + 24);
}

TEST_F(Ar2, AWrongSidePlaysOnlyTheWrongSoundAndTheAnimalStays) {
    // Animal 0, the lion, answered "farm"; animal 1, the cow, answered "wild".
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        // Three seconds are longer than the 2 s change-over, so a wrong answer that started one by
        // mistake would be noticed.
        auto lines = tapAndWait(!farm(k), 3);
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(said.take(), std::vector<std::string>{"errado: wrong"});
        EXPECT_EQ(shown(), k);
        EXPECT_FALSE(node("GRP_group").child(0)->activeSelf());
        EXPECT_FALSE(node("GRP_group").child(2)->activeSelf());
        tapSide(farm(k));  // the right side still works
        s.more("wait 2.05\n");
        EXPECT_EQ(shown(), k + 1);
        said.take();
    }
}

TEST_F(Ar2, TapsDuringTheChangeOverAreJudgedButMoveOnOnce) {
    tapSide(false);
    s.more("wait 0.5\n");
    // Half a second into the wait, taps are still judged and heard, but must not start a second
    // change-over.
    tapSide(false);
    tapSide(true);
    EXPECT_EQ(said.take(), (std::vector<std::string>{"certo: right", "animal0: A lion.", "certo: right", "animal0: A lion.",
                                                     "errado: wrong"}));
    // This reaches 2.5 s after the first tap, so one change-over must have happened. The further 3
    // s below would reveal another one started by the later taps.
    auto lines = logs(s.more("wait 2\n"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "VOLTA..."), 1);
    EXPECT_EQ(shown(), 1) << "no animal is skipped";
    s.more("wait 3\n");
    EXPECT_EQ(shown(), 1);

    // On the last animal: repeated right taps end once; taps after the end do nothing.
    for (int k = 1; k < 11; ++k) tapAndWait(farm(k), 2.05);
    ASSERT_EQ(shown(), 11);
    tapSide(false);
    tapSide(false);
    auto end = logs(s.more("wait 2.05\n"));
    EXPECT_EQ(gameOvers(end), 1);
    EXPECT_EQ(learner().ar_feitas, 1);
    said.take();
    // Runs the operation directly instead of tapping, so the refusal has to come from the
    // component itself and does not depend on whether the button can still be reached.
    engine().screen()->run(*engine().screen()->component("animal_script"), "click_wild", {});
    EXPECT_TRUE(said.take().empty()) << "nothing is judged once the activity has ended";
}

TEST_F(Ar2, LeavingDuringPlayStoresNothing) {
    tapSide(farm(0));
    s.more("wait 2.05\n");
    tapSide(farm(1));  // the wait to the next animal is running
    // Waiting on in the menu gives the interrupted change-over time to run out; if it outlived its
    // screen, it could still store something.
    s.more("tap voltar\nwait 3\n");
    EXPECT_EQ(engine().screen()->name(), "ar-menu");
    open();
    // The second way out is the back key, used here before any answer. The checks below then cover
    // both visits together.
    s.more("back\nwait 0.1\n");
    EXPECT_EQ(engine().screen()->name(), "ar-menu");
    EXPECT_EQ(learner().ar_feitas, 0);
    EXPECT_EQ(learner().ar_tempoB, 0);
    EXPECT_FALSE(fileWritten());
}

}  // namespace
