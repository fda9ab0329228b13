// The group-3 checkpoint menu opens each of its five activities, whose menu buttons
// lead back to it; playing all five stores slots K, L, M and N.
#include <gtest/gtest.h>

#include "menu_plays.h"
#include "support/scenario.h"

using testing_support::lastLineStartingWith;
using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

TEST(Group3Menu, PlayingTheFivePlanetsStoresKLMAndN) {
    const char* screens[] = {"ck2q3l1", "ck2q3l2", "ck2q3l3", "ck2q3l4", "ck2q3l5"};
    const std::vector<menu_plays::Play> plays = menu_plays::groupPlays(3);
    Scenario scenario;
    std::string out = scenario.play("set matricula \"7777\"\nopen checkpoint_intro\nopen checkpoint_menu3\n");
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(screens[i]);
        out = scenario.more("tap planeta" + std::to_string(i + 1) + "\nwait 3.1\nscreen\n");
        ASSERT_EQ(lastLineStartingWith(out, "screen ").rfind(std::string("screen ") + screens[i] + " ", 0), 0u) << out;
        plays[size_t(i)](scenario);
        out = scenario.more("tap btnMenu\nwait 1\nscreen\n");
        ASSERT_EQ(lastLineStartingWith(out, "screen ").rfind("screen checkpoint_menu3 ", 0), 0u) << out;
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

    // The panel shows all five planets lit, 3 and 4 joined in the mark of their one slot.
    scenario.more("open menu\ntap btnProgresso\n");
    EXPECT_EQ(scenario.node("progresso/estrelas_cp3").text(), "1 ⭐   2 ⭐   3 + 4 ⭐⭐   5 ⭐");
    EXPECT_EQ(scenario.node("progresso/pontos_cp3").text(), "1: -10/50 · 2: -220/220 · 3 + 4: 40/90 · 5: -60/60");
    EXPECT_NE(scenario.node("progresso/nota_compartilhada").text().find("share one result"), std::string::npos);
}

}  // namespace
