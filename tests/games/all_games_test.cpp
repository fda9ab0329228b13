// One learner plays all eight games from the games menu: each game opened with its
// menu button, played to its end with right answers and left with its menu button.
#include <gtest/gtest.h>

#include "activity/activity_table.h"
#include "engine/engine.h"
#include "game_plays.h"
#include "support/scenario.h"

using testing_support::lastState;
using testing_support::Scenario;

namespace {

TEST(AllGames, PlayingAllEightFromTheGamesMenuStoresEightSlotsAndCountsEightFinishes) {
    Scenario s;
    s.play("set matricula \"ana01\"\nopen menu_jogos\nframes 1\n");
    for (int game = 1; game <= 8; ++game) {
        const std::string name = "jogo" + std::to_string(game);
        SCOPED_TRACE(name);
        s.more("tap btnJogo" + std::to_string(game) + "\n");
        ASSERT_EQ(s.program().engine().screen()->name(), name);
        game_plays::allRight(game)(s);
        EXPECT_EQ(s.program().learner().games_feitas, game) << "counted at the end view";
        s.more("wait 2.5\ntap btnMenu\nwait 1\n");
        ASSERT_EQ(s.program().engine().screen()->name(), "menu_jogos");
    }
    auto state = lastState(s.more("state\n"));
    EXPECT_EQ(state["games_feitas"], 8);
    for (int game = 1; game <= 8; ++game) {
        const char slot = game_plays::slot(game);
        EXPECT_EQ(state[std::string("games_pontos") + slot], game_plays::allRightPoints(game)) << slot;
        EXPECT_EQ(state[std::string("games_pontos") + slot], activity::findActivity("jogo" + std::to_string(game))->best)
            << "the best possible points of the activity table, " << slot;
        EXPECT_GT(state[std::string("games_tempo") + slot].get<int>(), 0) << slot;
    }
}

}  // namespace
