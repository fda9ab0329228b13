#include "shell/screen_order.h"

#include <utility>

#include "activity/activity_table.h"

namespace shell {

namespace {

// The shell's screens between the activities: the games fill 4-11, the AR activities
// 13-15 and the checkpoint activities 21-22 and 26-43 (their rows give the places).
const std::pair<int, const char*> kShellScreens[] = {
    {0, "initial"},           {1, "select_users"},      {2, "menu"},
    {3, "checkpoint_intro"},  {12, "menu_jogos"},       {16, "ar-menu"},
    {17, "checkpoint_menu1"}, {18, "checkpoint_menu2"}, {19, "checkpoint_menu3"},
    {20, "checkpoint_menu4"}, {23, "settings"},         {24, "login_intro"},
    {25, "login"},            {44, "intro"},
};

std::vector<std::string> buildOrder() {
    std::vector<std::string> order(kFixedScreens);
    for (const auto& [position, name] : kShellScreens) order[size_t(position)] = name;
    for (const activity::ActivityRow& row : activity::activityTable())
        if (row.position >= 0 && row.position < kFixedScreens) order[size_t(row.position)] = row.screen;
    // A row with any other position comes after the fixed screens; the table test
    // checks that every row's position is kAppended or a free fixed place.
    for (const activity::ActivityRow& row : activity::activityTable())
        if (row.position < 0 || row.position >= kFixedScreens) order.push_back(row.screen);
    for (const AddedScreen& s : shellScreensAfterFixed()) order.push_back(s.name);
    return order;
}

}  // namespace

const std::vector<AddedScreen>& shellScreensAfterFixed() {
    static const std::vector<AddedScreen> screens = {{"learner_files", "settings"}};
    return screens;
}

const std::vector<std::string>& screenOrder() {
    static const std::vector<std::string> order = buildOrder();
    return order;
}

}  // namespace shell
