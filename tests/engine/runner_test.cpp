/*
 * Drives the script runner against a test engine whose screens carry the probe component, and
 * checks both what the runner prints and what reached the probe. A whole script goes through run,
 * which gives an exit code; a single command goes through execute, which gives false and an error
 * text when it is refused. Within a fixture test the runners share one engine, one output stream
 * and one trace, so the open screen, the frame count and the printed text carry over from one
 * script to the next. The dump test builds its own engine and compares a screen's dumps as its
 * design changes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "probe.h"
#include "runner/runner.h"
#include "support/test_engine.h"

using testing_support::TestEngine;

namespace {

struct RunnerTest : ::testing::Test {
    // Declared before the engine so that it outlives the probes, which write their events to it.
    Trace trace;
    TestEngine t;
    std::ostringstream out;
    void SetUp() override {
        defineProbe(t.registry, trace);
        t.addScreen("first", R"({"components": ["Probe"], "root": {"children": [
            {"name": "panel", "children": [{"name": "b", "button": true, "on": {"tap": "Tap"}}]},
            {"name": "snd", "sound": {"effect": "right"}}]}})");
        t.addScreen("second", R"({"components": ["Probe"]})");
        t.start();
    }
    // Makes a new runner for each script, with frames of 1/60 s. The result is 0 when the script
    // ran to its end and 1 when a command failed.
    int run(const std::string& script) {
        engine::Runner r(t.engine(), out, 1.0 / 60);
        std::istringstream in(script);
        return r.run(in);
    }
};

TEST_F(RunnerTest, CommandsPrintTheirForms) {
    // The first # begins a comment, but the one in panel/#0 is part of the path and picks a child
    // by its place: child 0 of the panel is b, hence the event tap:b. Quotes make two words one
    // argument.
    EXPECT_EQ(run("start   # the first screen\nscreen\ntap panel/#0\ncall Say \"two words\"\ncall Pick 7\ncall Flag true\n"
                  "open second\nscreen\n"),
              0)
        << out.str();
    EXPECT_NE(out.str().find("screen first 0\n"), std::string::npos);
    EXPECT_NE(out.str().find("screen second 1\n"), std::string::npos);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"opened", "tap:b", "say:two words", "pick:7", "flag:true", "opened"}));
}

TEST_F(RunnerTest, AnErrorNamesTheLineAndStops) {
    EXPECT_EQ(run("start\n\ntap panel/nothing\nscreen\n"), 1);
    EXPECT_NE(out.str().find("error: line 3: no object 'nothing' under 'first/panel'"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("screen first"), std::string::npos) << "nothing runs after the error";
}

TEST_F(RunnerTest, LogLinesAreInterleavedWithOutput) {
    EXPECT_EQ(run("start\nopen nowhere\n"), 1);
    // Unlike the unknown name before it, a screen that lacks its design is no error for the
    // script: the engine logs it and stays where it was. The text looked for spans both lines, so
    // the log line must come directly before the output of the next command.
    EXPECT_EQ(run("open third\nscreen\n"), 0);
    EXPECT_NE(out.str().find("log: screen 'third' has no design: third.json is missing; staying on 'first'\nscreen first 0\n"),
              std::string::npos)
        << out.str();
}

// A wait runs whole frames, rounded up: a wait shorter than one frame still lets a frame
// pass, and the rounding of times like 0.5 s (30.000000000000004 frames) does not add one.
TEST_F(RunnerTest, AWaitRunsWholeFramesRoundedUp) {
    struct Case {
        const char* seconds;
        uint64_t frames;
    };
    // At 60 frames a second, 0.01 s is 0.6 frames and becomes 1, while 0.02 s is 1.2 and becomes
    // 2. The times 0.5 and 3.2 come out at whole numbers, 30 and 192, and must not gain a frame.
    for (Case c : {Case{"0", 0}, Case{"0.01", 1}, Case{"0.02", 2}, Case{"0.5", 30}, Case{"1", 60}, Case{"3.2", 192}}) {
        uint64_t before = t.engine().frameCount();
        ASSERT_EQ(run(std::string("wait ") + c.seconds + "\n"), 0) << out.str();
        EXPECT_EQ(t.engine().frameCount() - before, c.frames) << "wait " << c.seconds;
    }
}

// Each command is one row of the runner's table: its usage line and its help come from it,
// and a command added later joins the same table.
TEST_F(RunnerTest, TheCommandTableGivesUsageAndHelp) {
    engine::Runner r(t.engine(), out, 1.0 / 60);
    // The handler reads args[0] without a check, because the runner answers a call without the
    // word with the usage line before it gets here.
    r.addCommand({"echo", "WORD", 1, false, "print the word", [&r](const std::vector<std::string>& args,
                                                                     const std::string&, std::string&) {
                      r.out() << "echo " << args[0] << "\n";
                      return true;
                  }});
    std::string error;
    // A screen has to be open first, or drag would be refused for the lack of one and its usage
    // line would not appear.
    ASSERT_TRUE(r.execute("start", error)) << error;
    EXPECT_FALSE(r.execute("echo", error));
    EXPECT_EQ(error, "usage: echo WORD");
    EXPECT_FALSE(r.execute("drag panel", error));
    EXPECT_EQ(error, "usage: drag PATH TARGET_PATH");
    EXPECT_TRUE(r.execute("echo hi", error)) << error;
    EXPECT_TRUE(r.execute("help", error)) << error;
    for (const auto& c : r.commands())
        EXPECT_NE(out.str().find("help " + c.name), std::string::npos) << c.name << " is missing from help";
    EXPECT_NE(out.str().find("echo hi\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("help echo WORD: print the word\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("help drag PATH TARGET_PATH: "), std::string::npos) << out.str();
}

// Commands that act on the screen are refused before any screen is open; the others run.
TEST_F(RunnerTest, ScreenCommandsWaitForAScreen) {
    engine::Runner r(t.engine(), out, 1.0 / 60);
    std::string error;
    // Even an unknown word gets this answer while no screen is open; it is called unknown only
    // after start.
    for (const char* line : {"tap x", "tree", "drag a b", "type a b", "choose a 1", "call Tap", "nonsense"}) {
        error.clear();
        EXPECT_FALSE(r.execute(line, error)) << line;
        EXPECT_EQ(error, "no screen is open (use start or open first)") << line;
    }
    EXPECT_TRUE(r.execute("screen", error));
    EXPECT_TRUE(r.execute("frames 2", error));
    // The whole output is compared, so the refused commands and the frames must have printed
    // nothing.
    EXPECT_EQ(out.str(), "screen (none) -1\n");
    EXPECT_TRUE(r.execute("start", error)) << error;
    EXPECT_FALSE(r.execute("nonsense", error));
    EXPECT_EQ(error, "unknown command 'nonsense'");
}


// The dump is the proof that a design written another way builds the same screen: the
// same screen written out and written with a repeat dumps alike, one place changed shows.
TEST(RunnerDump, ADesignRewrittenAlikeDumpsAlikeAndOneChangeShows) {
    Trace trace;
    TestEngine t;
    defineProbe(t.registry, trace);
    // Only the children of the row differ between the designs; everything around them stays the
    // same.
    auto design = [](const std::string& letters) {
        return R"({"components": ["Probe"], "root": {"children": [{"name": "word", "layout": "row", "children": [)" + letters +
               R"(]}, {"name": "b", "button": true, "on": {"tap": {"op": "Pick", "arg": 2}}, "sound": {"say": "Cat."}}]}})";
    };
    const std::string written = R"({"name": "l1", "pos": [-96, 0], "label": "C", "active": true},
        {"name": "l2", "pos": [0, 0], "label": "A", "active": false}, {"name": "l3", "pos": [96, 0], "label": "T", "active": false})";
    // The index counts from 0 and the number from 1. For the third letter, index 2 gives the name
    // l3 and the place (2 - 1) * 96 = 96, and only index 0 is active, just as in the design
    // written out.
    const std::string repeated =
        R"({"repeat": "CAT", "each": {"name": "l$number", "pos": ["${(index-1)*96}", 0], "label": "$item", "active": "${index == 0}"}})";
    t.addScreen("second", design(written));
    t.start();
    std::ostringstream out;
    engine::Runner r(t.engine(), out, 1.0 / 60);
    // Dumps the screen by name without opening it, which is why the dump without a name further
    // down still finds no screen open.
    auto dump = [&](const std::string& name) {
        std::string error;
        EXPECT_TRUE(r.execute("dump " + t.dir.file(name) + " second", error)) << error;
        return testing_support::readText(t.dir.file(name));
    };
    const std::string before = dump("before");
    EXPECT_NE(before.find("component Probe on second \"Probe\""), std::string::npos) << before;
    // Each step of a path is the child's place and its name, so 2:l3 is the third letter.
    EXPECT_NE(before.find("object second/0:word/2:l3 active=0 "), std::string::npos) << before;
    EXPECT_NE(before.find(" pos=96,0 "), std::string::npos) << "the design's own place, before the row lays it out";
    EXPECT_NE(before.find("place second/0:word/0:l1 "), std::string::npos) << before;
    EXPECT_NE(before.find("label{\"T\" size=36"), std::string::npos) << before;
    EXPECT_NE(before.find("layout{row spacing=16,16"), std::string::npos) << before;
    EXPECT_NE(before.find("sound{\"say:Cat.\""), std::string::npos) << before;
    EXPECT_NE(before.find("on.tap=Pick(2)->Probe@second"), std::string::npos) << before;
    t.addScreen("second", design(repeated));
    EXPECT_EQ(dump("after"), before);
    std::string moved = repeated;
    // Now l1 lies at -95 and l3 at 95, while l2 stays at 0 because its factor is 0.
    moved.replace(moved.find("*96"), 3, "*95");
    t.addScreen("second", design(moved));
    const std::string changed = dump("changed");
    EXPECT_NE(changed, before);
    EXPECT_NE(changed.find("object second/0:word/2:l3 active=0 ignoreLayout=0 catch=0 anchor=0.5,0.5..0.5,0.5 pivot=0.5,0.5 pos=95,0"),
              std::string::npos)
        << changed;

    std::string error;
    EXPECT_FALSE(r.execute("dump " + t.dir.file("x") + " nowhere", error));
    EXPECT_EQ(error, "no screen named 'nowhere'");
    EXPECT_FALSE(r.execute("dump " + t.dir.file("x"), error));
    EXPECT_EQ(error, "no screen is open");
    EXPECT_FALSE(r.execute("dump /no/such/folder/x second", error));
    EXPECT_EQ(error, "cannot write /no/such/folder/x");
    // With a screen open, the name may be left out and the dump takes the open one.
    EXPECT_TRUE(r.execute("open second", error)) << error;
    EXPECT_TRUE(r.execute("dump " + t.dir.file("open"), error)) << error;
    EXPECT_EQ(testing_support::readText(t.dir.file("open")).rfind("screen second 1\n", 0), 0u);
}

}  // namespace
