// Hostile input played through the real designs: counters at the top of 32 bits,
// learner file names that are not UTF-8.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "runner/runner.h"
#include "support/scenario.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// Plays ck2q1l1 to its end with right answers only (about 22 s on the stopwatch).
std::string playListeningChoice() {
    // The k-th entry names the object tapped in the k-th group.
    const char* answers[] = {"2", "1", "4", "3", "1", "4", "4", "2", "3", "2", "2", "1", "3"};
    std::string script = "open ck2q1l1\n";
    // For k = 2 this writes "tap grpTelas/#2/4" and then "wait 1.6". The 13 waits come to 20.8 s,
    // which is why a stopwatch that started from 0 is accepted between 20 and 25.
    for (int k = 0; k < 13; ++k) script += "tap grpTelas/#" + std::to_string(k) + "/" + answers[k] + "\nwait 1.6\n";
    return script + "wait 2\nstate\n";
}

TEST(RobustnessScenario, AFinishStopsCountersAtTheTopOf32Bits) {
    struct Case {
        // Held in 64 bits, so a counter that went past INT32_MAX would show as a larger number
        // instead of wrapping before it is compared.
        int64_t secondsBefore, doneBefore;
        int64_t secondsAfterAtLeast, secondsAfterAtMost, doneAfter;
    } cases[] = {
        {INT32_MAX - 3, 5, INT32_MAX, INT32_MAX, 5},  // seconds from a file or the service
        {INT32_MAX, 5, INT32_MAX, INT32_MAX, 5},
        {0, INT32_MAX, 20, 25, INT32_MAX},            // a first finish with the done counter full
    };
    for (const Case& c : cases) {
        Scenario sc;
        // The counters are set before the activity opens, so its finish has to add to them:
        // INT32_MAX - 3 plus some 20 seconds would pass the top, and must stop exactly on it.
        std::string out = sc.play("set matricula \"ana\"\nset cp_tempoA " + std::to_string(c.secondsBefore) +
                                  "\nset cp_feitas " + std::to_string(c.doneBefore) + "\n" + playListeningChoice());
        nlohmann::json s = lastState(out);
        // Reading a missing key as a number would throw, so the test stops here and prints the
        // output instead.
        ASSERT_TRUE(s.contains("cp_tempoA")) << out;
        EXPECT_GE(s["cp_tempoA"].get<int64_t>(), c.secondsAfterAtLeast) << c.secondsBefore;
        EXPECT_LE(s["cp_tempoA"].get<int64_t>(), c.secondsAfterAtMost) << c.secondsBefore;
        EXPECT_EQ(s["cp_feitas"].get<int64_t>(), c.doneAfter) << c.secondsBefore;
        // 13 right answers at 10 points each: a full counter must not disturb the rest of the
        // finish, nor the saving of the learner's file checked below.
        EXPECT_EQ(s["cp_pontosA"], 130);
        EXPECT_TRUE(std::filesystem::exists(sc.dataDir() + "/userMV02_ana.dat"));
    }
}

TEST(RobustnessScenario, AFirstVisitStopsTheVisitCountAtTheTopOf32Bits) {
    Scenario sc;
    std::string out = sc.play("set matricula \"ana\"\nset planetas_visitados 2147483647\nopen checkpoint_intro\n"
                              "open checkpoint_menu1\ntap planeta1\nstate\n");
    nlohmann::json s = lastState(out);
    ASSERT_TRUE(s.contains("planetas_visitados")) << out;
    EXPECT_EQ(s["planetas_visitados"], INT32_MAX);
    // The planet is still marked as visited, so the tap did count as a visit and only the total
    // stood still.
    EXPECT_EQ(s["m1_p1"], true);
}

TEST(RobustnessScenario, ALearnerFileNameThatIsNotUtf8IsListedAndTheStatePrints) {
    Scenario sc;
    { std::ofstream(sc.dataDir() + "/userMV02_a\xff" "b.dat") << "x"; }
    // Starts at a value the test does not accept, so an exit code that was never filled in cannot
    // pass for success.
    int exitCode = -1;
    std::string out = sc.play("start\nwait 3.2\nscreen\nstate\n", &exitCode);
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("screen select_users "), std::string::npos) << out;
    nlohmann::json s = lastState(out);
    ASSERT_TRUE(s.contains("users")) << out;
    // The literal is split because b is a hex digit and would be read as part of the escape before
    // it; the file name above is split for the same reason.
    EXPECT_EQ(s["users"][0], "a\xEF\xBF\xBD" "b") << "the odd byte shows as U+FFFD";
}

TEST(RobustnessScenario, ACommandThatThrowsEndsTheScriptWithAnError) {
    Scenario sc;
    sc.play("start\n");
    std::ostringstream out;
    // A second runner over the same engine, so the test can add its own command and read this
    // script's output apart from the first one's.
    engine::Runner runner(sc.program().engine(), out, 1.0 / 60);
    // The body only throws, so without the written return type it would be deduced as void.
    runner.addCommand("boom", [](const std::vector<std::string>&, const std::string&, std::string&) -> bool {
        throw std::runtime_error("no more room");
    });
    // One "screen" on each side of the throwing command: the first shows that the script was
    // running, the second must leave no line.
    std::istringstream script("screen\nboom\nscreen\n");
    EXPECT_EQ(runner.run(script), 1);
    EXPECT_NE(out.str().find("error: line 2: the command failed: no more room\n"), std::string::npos) << out.str();
    EXPECT_EQ(linesStartingWith(out.str(), "screen ").size(), 1u) << "the script stops there";
}

TEST(RobustnessScenario, AWaitTooLongOrNotANumberIsAScriptError) {
    // NaN answers false to every comparison, so a plain "less than zero" test lets it through;
    // 1e300 is finite, so a test for infinity alone would miss it.
    for (const char* wait : {"wait nan", "wait 1e300", "wait inf", "wait -1"}) {
        Scenario sc;
        int exitCode = -1;
        std::string out = sc.play(std::string("start\n") + wait + "\nscreen\n", &exitCode);
        EXPECT_EQ(exitCode, 1) << wait;
        EXPECT_NE(out.find("error: line 2: wait needs a number of seconds"), std::string::npos) << wait << "\n" << out;
    }
}

TEST(RobustnessScenario, AComponentEntryThatIsNotATypeNameIsRefusedWithTheFileNamed) {
    // In turn: a type that is a number, a bare number, an array, and an object without a type.
    const char* entries[] = {R"({"type": 5})", "7", "[\"menu\"]", R"({"fields": {}})"};
    for (const char* entry : entries) {
        testing_support::TestEngine t;
        t.registry.define<engine::Component>("Plain", [] { return std::make_unique<engine::Component>(); });
        t.addScreen("first", R"({"components": ["Plain"]})");
        t.addScreen("second", std::string(R"({"components": [)") + entry + "]}");
        t.start();
        t.open("first");
        // Capturing starts after the first screen has opened, so the single line expected below
        // can come only from the refused one.
        engine::LogCapture log(t.engine().log());
        t.engine().open("second");
        t.engine().applyPendingOpen();
        EXPECT_EQ(t.engine().screen()->name(), "first") << entry;
        ASSERT_EQ(log.lines().size(), 1u) << entry;
        EXPECT_NE(log.lines()[0].find("cannot open screen 'second': "), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("second.json"), std::string::npos) << log.lines()[0];
    }
}

TEST(RobustnessScenario, TheLoadingCoverOfAnActivityGoesWhenItsMenuCannotOpen) {
    // The real designs without the three menus the activities go back to.
    testing_support::TempDir designs;
    // The menus are removed from a copy, which leaves the real designs whole for the other tests.
    std::filesystem::copy(MARVINDO_DESIGNS_DIR, designs.path(), std::filesystem::copy_options::recursive);
    for (const char* menu : {"checkpoint_menu1", "menu_jogos", "ar-menu"})
        std::filesystem::remove(designs.path() + "/" + menu + ".json");
    struct Case {
        const char* screen;
        const char* button;
    } cases[] = {{"ck2q1l1", "btnMenu"}, {"jogo4", "btnMenu"}, {"ar1", "voltar"}};
    for (const Case& c : cases) {
        Scenario sc({"designs_dir=" + designs.path()});
        // The cover is printed twice, right after the tap and again one frame later, by which time
        // the open has failed.
        std::string out = sc.play(std::string("open ") + c.screen + "\ntap " + c.button + "\ntree loading\nframes 1\nscreen\ntree loading\n");
        auto trees = linesStartingWith(out, "tree loading");
        ASSERT_EQ(trees.size(), 2u) << out;
        EXPECT_EQ(trees[0], "tree loading") << c.screen << ": the tap shows the cover\n" << out;
        EXPECT_EQ(trees[1], "tree loading [inactive]") << c.screen << "\n" << out;
        // The space after the name keeps a longer screen name with the same beginning from
        // matching.
        EXPECT_NE(out.find(std::string("screen ") + c.screen + " "), std::string::npos) << out;
    }
}

TEST(RobustnessScenario, AFrameTimeThatIsNotANumberLeavesTheClockStill) {
    testing_support::TestEngine t;
    t.addScreen("first", "{}");
    t.start();
    t.open("first");
    t.frames(3);
    const double before = t.engine().time();
    // A NaN added to the clock would stay in it for good, and every later time would be NaN too.
    for (double dt : {std::nan(""), -1.0}) t.engine().frame(dt);
    EXPECT_EQ(t.engine().time(), before);
    // An ordinary frame must still move the clock, so the bad ones were skipped and did not stop
    // it.
    t.frames(1);
    EXPECT_GT(t.engine().time(), before);
}

}  // namespace
