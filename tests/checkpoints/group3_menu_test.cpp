// The group-3 checkpoint menu opens each of its five activities, whose menu buttons
// lead back to it; playing all five stores slots K, L, M and N.
#include <gtest/gtest.h>

#include "group3_support.h"

using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// Repeats `step` for phases 0..n-1, "$k" standing for the phase.
std::string each(int n, const std::string& step) {
    std::string s;
    for (int k = 0; k < n; ++k) {
        std::string one = step;
        for (size_t p; (p = one.find("$k")) != std::string::npos;) one.replace(p, 2, std::to_string(k));
        s += one;
    }
    return s;
}

TEST(Group3Menu, PlayingTheFivePlanetsStoresKLMAndN) {
    struct Visit {
        const char* screen;
        std::string play;
    };
    const Visit visits[] = {
        // btn01 in every phase: right in phases 0 and 3 only.
        {"ck2q3l1", each(5, "tap telas/#$k/#1\ntap telas/#$k/btn01\nwait 1.1\n")},
        {"ck2q3l2", each(7, "tap btnCheck\nwait 7.4\n")},
        {"ck2q3l3", each(9, "tap btnCheck\nwait 4.05\n")},
        // Answer "1" at once: right (15) in phases 0, 2, 3 and 5.
        {"ck2q3l4", each(6, "tap telas/#$k/respostas/1\nwait 2.55\n")},
        {"ck2q3l5", each(6, "tap btn_check\nwait 1.05\n")},
    };
    Scenario scenario;
    std::string out = scenario.play("set matricula \"7777\"\nopen checkpoint_intro\nopen checkpoint_menu3\n");
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(visits[i].screen);
        out = scenario.more("tap planeta" + std::to_string(i + 1) + "\nwait 3.1\nscreen\n");
        ASSERT_EQ(linesStartingWith(out, "screen ").back().rfind(std::string("screen ") + visits[i].screen + " ", 0), 0u) << out;
        out = scenario.more(visits[i].play + "tap btnMenu\nwait 1\nscreen\n");
        ASSERT_EQ(linesStartingWith(out, "screen ").back().rfind("screen checkpoint_menu3 ", 0), 0u) << out;
    }
    auto state = lastState(scenario.more("state\n"));
    EXPECT_EQ(state["cp_pontosK"], -10);
    EXPECT_EQ(state["cp_pontosL"], -220);
    EXPECT_EQ(state["cp_pontosM"], 40) << "ck2q3l4 finished last";
    EXPECT_EQ(state["cp_pontosN"], -60);
    EXPECT_EQ(state["cp_feitas"], 4) << "slot M counts once";
    EXPECT_GT(state["cp_tempoM"].get<int>(), 37 + 14) << "both activities add their seconds to M";
    for (const char* untouched : {"cp_pontosO", "cp_tempoJ", "cp_tempoO"}) EXPECT_EQ(state[untouched], 0) << untouched;
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(state["m3_p" + std::to_string(p)], true) << p;
}

}  // namespace
