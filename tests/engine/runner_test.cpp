#include <gtest/gtest.h>

#include <sstream>

#include "engine/runner.h"
#include "probe.h"
#include "support/test_engine.h"

using testing_support::TestEngine;

namespace {

struct RunnerTest : ::testing::Test {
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
    int run(const std::string& script) {
        engine::Runner r(t.engine(), out, 1.0 / 60);
        std::istringstream in(script);
        return r.run(in);
    }
};

TEST_F(RunnerTest, CommandsPrintTheirForms) {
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
    EXPECT_EQ(run("open third\nscreen\n"), 0);
    EXPECT_NE(out.str().find("log: screen 'third' is not built yet; staying on 'first'\nscreen first 0\n"),
              std::string::npos)
        << out.str();
}

}  // namespace
