// The five planets of checkpoint group 1 played in a row from the journey, each to its
// end with right answers only and back to the group menu with the menu button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "menu_plays.h"
#include "support/scenario.h"

using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// A single Scenario carries the whole journey, so what one planet stores is still there when the
// next is played. A lap taps a planet, prints the screen, runs its play, then prints the screen
// again after the menu button. The checks run only after the last lap, on the collected screen
// lines and one final state.
TEST(CheckpointGroup1Journey, TheFivePlanetsInARowStoreSlotsAToEAndFiveFinishes) {
    Scenario sc;
    std::string out = sc.play("set matricula \"ju\"\nopen checkpoint_intro\nopen checkpoint_menu1\n");
    const std::vector<menu_plays::Play> plays = menu_plays::groupPlays(1);
    for (int p = 0; p < 5; ++p) {
        out += sc.more("tap planeta" + std::to_string(p + 1) + "\nwait 3.1\nscreen\n");
        plays[size_t(p)](sc);
        out += sc.more("tap btnMenu\nwait 1\nscreen\n");
    }
    out += sc.more("state\n");

    auto screens = linesStartingWith(out, "screen ");
    ASSERT_EQ(screens.size(), 10u) << out;
    for (int p = 0; p < 5; ++p) {
        // Lines come in pairs: p = 2 reads entry 4 for ck2q1l3 and entry 5 for the menu. rfind
        // from position 0 matches the beginning only, so the text after the name is free.
        EXPECT_EQ(screens[size_t(2 * p)].rfind("screen ck2q1l" + std::to_string(p + 1) + " ", 0), 0u) << screens[size_t(2 * p)];
        EXPECT_EQ(screens[size_t(2 * p + 1)].rfind("screen checkpoint_menu1 ", 0), 0u) << screens[size_t(2 * p + 1)];
    }
    nlohmann::json s = lastState(out);
    EXPECT_EQ(s["cp_feitas"], 5);
    const std::map<std::string, int> points = {{"A", 130}, {"B", 50}, {"C", 110}, {"D", 60}, {"E", 60}};
    for (const auto& [slot, expected] : points) {
        EXPECT_EQ(s["cp_pontos" + slot], expected) << slot;
        EXPECT_GT(s["cp_tempo" + slot].get<int>(), 0) << slot;
    }
    EXPECT_EQ(s["cp_pontosF"], 0);
    EXPECT_EQ(s["cp_tempoF"], 0);
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(s["m1_p" + std::to_string(p)], true) << p;
    EXPECT_EQ(s["planetas_visitados"], 5);
}

}  // namespace
