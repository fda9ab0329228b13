// The five planets of checkpoint_menu4 open the five group-4 activities; playing each to
// its end stores slots O to S, and the menu button leads back to the planets.
#include <gtest/gtest.h>

#include "group4_support.h"
#include "menu_plays.h"

using namespace group4;
using testing_support::Scenario;

namespace {

TEST(CheckpointMenu4, PlayingItsFivePlanetsStoresOToS) {
    struct Planet {
        std::string screen;
        const menu_plays::Play& play;
        char slot;
        int points;
    };
    const std::vector<menu_plays::Play> plays = menu_plays::groupPlays(4);
    const std::vector<Planet> planets = {
        {"ck2q4l1", plays[0], 'O', 0},  // every question checked empty (-10), every answer right (+10)
        {"ck2q4l2", plays[1], 'P', 80},
        {"ck2q4l3", plays[2], 'Q', 70},
        {"ck2q4l4", plays[3], 'R', 50},
        {"ck2q4l5", plays[4], 'S', 70},
    };
    Scenario scenario;
    scenario.play("set matricula \"7788\"\nopen checkpoint_intro\nopen checkpoint_menu4\n");
    for (size_t i = 0; i < planets.size(); ++i) {
        const Planet& p = planets[i];
        SCOPED_TRACE(p.screen);
        std::string out = scenario.more("tap planeta" + std::to_string(i + 1) + "\nwait 3.1\nscreen\n");
        ASSERT_EQ(lastScreen(out).rfind("screen " + p.screen + " ", 0), 0u) << lastScreen(out);
        p.play(scenario);
        out = scenario.more("state\ntap btnMenu\nwait 0.5\nscreen\n");
        auto state = lastState(out);
        EXPECT_EQ(state[std::string("cp_pontos") + p.slot], p.points);
        EXPECT_GT(state[std::string("cp_tempo") + p.slot].get<int>(), 0);
        EXPECT_EQ(state["cp_feitas"], int(i) + 1);
        EXPECT_EQ(state["m4_p" + std::to_string(i + 1)], true);
        EXPECT_EQ(lastScreen(out), "screen checkpoint_menu4 20");
    }
    auto state = lastState(scenario.more("state\n"));
    EXPECT_EQ(state["planetas_visitados"], 5);
}

}  // namespace
