#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "activity/activity_info.h"
#include "record/learner.h"

namespace activity {

// The menus that offer activities, in the order a child meets them.
enum class Menu { Checkpoint1, Checkpoint2, Checkpoint3, Checkpoint4, Games, AR };

struct MenuGroup {
    Menu menu;
    record::Family family;
    const char* screen;      // the menu's screen, where an activity's menu button returns
    const char* backTarget;  // where an activity's back key leads
    const char* portuguese;  // the group's name in the report
    const char* english;
    const char* codePrefix;  // the report's short marks: "1.2", "J3", "RA1"
    const char* panelRow;    // the object of the "my progress" panel that shows its stars
};
// One group per Menu, in that order.
const std::vector<MenuGroup>& menuGroups();
const MenuGroup& groupOf(Menu menu);

// The build-order position of an activity that came after the first 45 screens.
inline constexpr int kAppended = -1;

// One row of the activity table (activity_table.def, where the columns are described).
struct ActivityRow {
    std::string screen;
    std::string component;
    Menu menu;
    int entry;  // its number on its menu, from 1
    char slot;
    int position;  // kAppended: after the first 45 screens, in table order
    int best;      // the best possible points (0: the activity scores none)
    std::string picture;
    std::string label;

    const MenuGroup& group() const { return groupOf(menu); }
    record::Family family() const { return group().family; }
};

// Every activity, in menu order.
const std::vector<ActivityRow>& activityTable();
// The row of an activity screen, or nullptr for any other screen.
const ActivityRow* findActivity(std::string_view screen);
// The activities one menu offers, by their entry number.
std::vector<const ActivityRow*> activitiesOn(Menu menu);
// Entry `entry` of `menu`, or nullptr.
const ActivityRow* activityOn(Menu menu, int entry);
// What the activity's own code is given: names, family, slot, the screen of its menu,
// the best possible points.
ActivityInfo infoOf(const ActivityRow& row);

}  // namespace activity
