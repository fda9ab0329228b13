// The five planets of checkpoint_menu2 open the five group-2 activities; playing each
// to its end stores its slot, F to J, and its menu button returns to the planets.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "menu_plays.h"
#include "support/scenario.h"

using testing_support::lastState;
using testing_support::Scenario;

namespace {

std::string screenName(Scenario& s) { return s.program().engine().screen()->name(); }

TEST(CheckpointMenu2, PlayingTheFivePlanetsStoresSlotsFToJ) {
    Scenario s;
    s.play("set matricula \"7777\"\nopen checkpoint_menu2\n");
    // The vector counts from zero while the planets count from one, so planet k is played by entry
    // k - 1.
    const std::vector<menu_plays::Play> plays = menu_plays::groupPlays(2);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE("planet " + std::to_string(k));
        // The two waits straddle the end of the flight: after 2.9 seconds the menu must still be
        // open, and 0.2 more, 3.1 in all, must have opened the activity.
        s.more("tap planeta" + std::to_string(k) + "\nwait 2.9\n");
        EXPECT_EQ(screenName(s), "checkpoint_menu2") << "the ship takes three seconds";
        s.more("wait 0.2\n");
        ASSERT_EQ(screenName(s), "ck2q2l" + std::to_string(k));
        plays[size_t(k - 1)](s);
        s.more("wait 2.5\ntap btnMenu\nwait 1\n");
        ASSERT_EQ(screenName(s), "checkpoint_menu2");
    }
    // The state is read after the fifth planet, so it also shows that a later activity did not
    // overwrite an earlier slot.
    auto state = lastState(s.more("state\n"));
    EXPECT_EQ(state["cp_feitas"], 5);
    EXPECT_EQ(state["cp_pontosF"], 80);
    EXPECT_EQ(state["cp_pontosG"], 150);
    EXPECT_EQ(state["cp_pontosH"], 480);
    EXPECT_EQ(state["cp_pontosI"], 100);
    EXPECT_EQ(state["cp_pontosJ"], -80);
    for (const char* slot : {"F", "G", "H", "I", "J"}) EXPECT_GT(state[std::string("cp_tempo") + slot].get<int>(), 0) << slot;
    // E and K are the neighbours of F to J; zeros there show that no score went to an adjacent
    // slot.
    EXPECT_EQ(state["cp_pontosE"], 0);
    EXPECT_EQ(state["cp_pontosK"], 0);
}

TEST(CheckpointMenu2, TheBackKeyOfEachActivityLeadsToTheCheckpointIntro) {
    for (int k = 1; k <= 5; ++k) {
        // A new scenario for each activity keeps the screens of the previous round out of the back
        // key's result.
        Scenario s;
        s.play("open ck2q2l" + std::to_string(k) + "\nwait 0.5\nback\nwait 0.1\n");
        EXPECT_EQ(screenName(s), "checkpoint_intro") << k;
    }
}

}  // namespace
