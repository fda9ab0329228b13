// One learner flies the whole checkpoint journey: the four group menus, all twenty
// planets, each activity played to its end and left with its menu button.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "menu_plays.h"
#include "support/scenario.h"

using testing_support::lastState;
using testing_support::Scenario;

namespace {

TEST(WholeJourney, TwentyPlanetsStoreNineteenSlotsAndCountNineteenFinishes) {
    // One scenario carries the learner through all four groups, so the state read at the end is
    // the sum of the whole journey.
    Scenario s;
    s.play("set matricula \"2020\"\nopen checkpoint_intro\n");
    for (int group = 1; group <= 4; ++group) {
        const std::string menu = "checkpoint_menu" + std::to_string(group);
        // The menu is opened directly and given one frame before its first planet is tapped.
        s.more("open " + menu + "\nframes 1\n");
        const std::vector<menu_plays::Play> plays = menu_plays::groupPlays(group);
        for (int planet = 1; planet <= 5; ++planet) {
            SCOPED_TRACE(menu + " planet " + std::to_string(planet));
            // The flight takes three seconds, so 3.1 is enough for the activity to be open.
            s.more("tap planeta" + std::to_string(planet) + "\nwait 3.1\n");
            const std::string activity = "ck2q" + std::to_string(group) + "l" + std::to_string(planet);
            ASSERT_EQ(s.program().engine().screen()->name(), activity);
            plays[size_t(planet - 1)](s);
            s.more("wait 2.5\ntap btnMenu\nwait 1\n");
            ASSERT_EQ(s.program().engine().screen()->name(), menu);
        }
    }
    auto state = lastState(s.more("state\n"));
    EXPECT_EQ(state["cp_feitas"], 19) << "ck2q3l3 and ck2q3l4 share slot M, which counts once";
    // Visits are counted per planet and finishes per slot, hence 20 here against 19 above.
    EXPECT_EQ(state["planetas_visitados"], 20);
    for (char slot = 'A'; slot <= 'S'; ++slot) {
        // A time above zero proves that the slot was written, which the points cannot do for slot
        // O, whose right score is 0.
        EXPECT_GT(state[std::string("cp_tempo") + slot].get<int>(), 0) << slot;
        EXPECT_EQ(state[std::string("cp_pontos") + slot], menu_plays::expectedPoints(slot)) << slot;
    }
    // The slots after S belong to no planet and must stay untouched.
    EXPECT_EQ(state["cp_tempoT"], 0);
    EXPECT_EQ(state["cp_tempoU"], 0);
}

}  // namespace
