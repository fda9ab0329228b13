// The five planets of checkpoint_menu4 open the five group-4 activities; playing each to
// its end stores slots O to S, and the menu button leads back to the planets.
#include <gtest/gtest.h>

#include "group4_support.h"

using namespace group4;
using testing_support::Scenario;

namespace {

TEST(CheckpointMenu4, PlayingItsFivePlanetsStoresOToS) {
    struct Planet {
        std::string screen;
        std::string play;
        char slot;
        int points;
    };
    auto phaseButtons = [](const std::string& group, const std::vector<int>& right, const std::string& wait) {
        std::string s;
        for (size_t k = 0; k < right.size(); ++k)
            s += "tap telas/#" + std::to_string(k) + "/" + group + "/#" + std::to_string(right[k]) + "\n" + wait;
        return s;
    };
    std::string typed;
    for (const char* w : {"past", "ehind", "urnright", "oalong", "etween", "extto", "pposite", "urnleft"}) {
        for (const char* c = w; *c; ++c) typed += "tap teclado/" + std::string(1, *c) + "\n";
        typed += "tap btn_check\nwait 1.05\n";
    }
    std::string questions;
    const std::vector<int> options = {1, 0, 0, 2, 1, 0, 0, 2, 1};
    for (size_t k = 0; k < options.size(); ++k)
        questions += "tap btn_check\nwait 1.05\ntap telas/#" + std::to_string(k) + "/#3/#" + std::to_string(options[k]) + "\nwait 1.05\n";
    std::string places;
    for (int right : {1, 3, 2, 0, 2, 0, 3}) places += "tap telas/#0/#1/#" + std::to_string(right) + "\nwait 1.05\n";

    const std::vector<Planet> planets = {
        {"ck2q4l1", questions, 'O', 0},  // every question checked empty (-10), every answer right (+10)
        {"ck2q4l2", typed, 'P', 80},
        {"ck2q4l3", phaseButtons("#2", {1, 0, 2, 3, 2, 0, 1}, "wait 1.05\n"), 'Q', 70},
        {"ck2q4l4", phaseButtons("#1", {0, 2, 1, 0, 3}, "wait 1.55\n"), 'R', 50},
        {"ck2q4l5", places, 'S', 70},
    };
    Scenario scenario;
    scenario.play("set matricula \"7788\"\nopen checkpoint_intro\nopen checkpoint_menu4\n");
    for (size_t i = 0; i < planets.size(); ++i) {
        const Planet& p = planets[i];
        SCOPED_TRACE(p.screen);
        std::string out = scenario.more("tap planeta" + std::to_string(i + 1) + "\nwait 3.1\nscreen\n");
        ASSERT_EQ(lastScreen(out).rfind("screen " + p.screen + " ", 0), 0u) << lastScreen(out);
        out = scenario.more(p.play + "state\ntap btnMenu\nwait 0.5\nscreen\n");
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
