// The build order of the screens and the back key's target from every position: the
// first 45 places as the learner files and the back-key table know them, and every
// activity added after them going back to its family's menu.
#include <gtest/gtest.h>

#include "activity/activity_table.h"
#include "engine/screen_table.h"
#include "shell/back_key.h"
#include "shell/screen_order.h"

namespace {

const std::vector<std::string> kFirstScreens = {
    "initial", "select_users", "menu", "checkpoint_intro",                                           // 0-3
    "jogo1", "jogo2", "jogo3", "jogo4", "jogo5", "jogo6", "jogo7", "jogo8",                          // 4-11
    "menu_jogos", "ar1", "ar2", "ar3", "ar-menu",                                                    // 12-16
    "checkpoint_menu1", "checkpoint_menu2", "checkpoint_menu3", "checkpoint_menu4",                  // 17-20
    "ck2q1l1", "ck2q1l2", "settings", "login_intro", "login",                                        // 21-25
    "ck2q1l3", "ck2q1l4", "ck2q1l5", "ck2q2l1", "ck2q2l2", "ck2q2l3", "ck2q2l4", "ck2q2l5",          // 26-33
    "ck2q3l1", "ck2q3l2", "ck2q3l3", "ck2q3l4", "ck2q3l5",                                           // 34-38
    "ck2q4l1", "ck2q4l2", "ck2q4l3", "ck2q4l4", "ck2q4l5", "intro",                                  // 39-44
};

TEST(BuildOrder, TheFirst45ScreensKeepTheirPlacesAndAddedActivitiesFollowInTableOrder) {
    const std::vector<std::string>& order = shell::screenOrder();
    ASSERT_GE(order.size(), kFirstScreens.size());
    for (size_t k = 0; k < kFirstScreens.size(); ++k) EXPECT_EQ(order[k], kFirstScreens[k]) << "position " << k;
    std::vector<std::string> appended;
    for (const activity::ActivityRow& row : activity::activityTable())
        if (row.position == activity::kAppended) appended.push_back(row.screen);
    appended.push_back("learner_files");  // the shell's screens come after the added activities
    EXPECT_EQ(std::vector<std::string>(order.begin() + 45, order.end()), appended);
}

TEST(BackKey, EveryOneOfTheFirst45PositionsLeadsWhereItsTableSays) {
    // 4-11 the games menu; 12, 16, 23 the main menu; 13-15 the AR menu; 17-22 and 26-44
    // the checkpoint introduction; any other position the screen one position before
    // (none before position 0).
    const std::string games = "menu_jogos", ar = "ar-menu", intro = "checkpoint_intro", menu = "menu";
    const std::vector<std::string> expected = {
        "", "initial", "select_users", "menu",                                          // 0-3
        games, games, games, games, games, games, games, games,                         // 4-11
        menu, ar, ar, ar, menu,                                                         // 12-16
        intro, intro, intro, intro, intro, intro,                                       // 17-22
        menu, "settings", "login_intro",                                                // 23-25
        intro, intro, intro, intro, intro, intro, intro, intro, intro, intro,           // 26-35
        intro, intro, intro, intro, intro, intro, intro, intro, intro,                  // 36-44
    };
    ASSERT_EQ(expected.size(), 45u);
    const engine::ScreenTable table(shell::screenOrder());
    for (int i = 0; i < 45; ++i) EXPECT_EQ(shell::SceneControl::backTarget(i, table), expected[size_t(i)]) << "position " << i;
}

TEST(BackKey, AnActivityAddedAfterPosition44GoesToItsFamilysMenu) {
    // The program's own order holds such an activity only while one is being added, so a
    // made-up order puts one checkpoint, one game and one AR activity after the 45.
    std::vector<std::string> order = kFirstScreens;
    order.insert(order.end(), {"ck2q1l1", "jogo3", "ar2", "not_an_activity"});
    const engine::ScreenTable table(order);
    EXPECT_EQ(shell::SceneControl::backTarget(45, table), "checkpoint_intro");
    EXPECT_EQ(shell::SceneControl::backTarget(46, table), "menu_jogos");
    EXPECT_EQ(shell::SceneControl::backTarget(47, table), "ar-menu");
    EXPECT_EQ(shell::SceneControl::backTarget(48, table), "ar2") << "any other screen goes back one position";

    const engine::ScreenTable program(shell::screenOrder());
    for (int i = 45; i < int(program.size()); ++i) {
        const activity::ActivityRow* row = activity::findActivity(*program.name(i));
        if (!row && *program.name(i) == "learner_files") {
            EXPECT_EQ(shell::SceneControl::backTarget(i, program), "settings");
            continue;
        }
        ASSERT_NE(row, nullptr) << *program.name(i);
        EXPECT_EQ(shell::SceneControl::backTarget(i, program), row->group().backTarget) << row->screen;
    }
}

}  // namespace
