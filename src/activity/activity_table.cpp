/*
 * Holds the fixed data of the activity menus and answers lookups over it. Both tables are static
 * locals, built on first use and never changed, so the row pointers handed out stay valid while
 * the program runs. Lookups scan the rows in table order, and a row finds its family and menu
 * screen through its group.
 */
#include "activity/activity_table.h"

namespace activity {

using record::Family;

const std::vector<MenuGroup>& menuGroups() {
    static const std::vector<MenuGroup> groups = {
        {Menu::Checkpoint1, Family::Checkpoint, "checkpoint_menu1", "checkpoint_intro", "Checkpoint 1", "Checkpoint 1", "1.",
         "estrelas_cp1"},
        {Menu::Checkpoint2, Family::Checkpoint, "checkpoint_menu2", "checkpoint_intro", "Checkpoint 2", "Checkpoint 2", "2.",
         "estrelas_cp2"},
        {Menu::Checkpoint3, Family::Checkpoint, "checkpoint_menu3", "checkpoint_intro", "Checkpoint 3", "Checkpoint 3", "3.",
         "estrelas_cp3"},
        {Menu::Checkpoint4, Family::Checkpoint, "checkpoint_menu4", "checkpoint_intro", "Checkpoint 4", "Checkpoint 4", "4.",
         "estrelas_cp4"},
        {Menu::Games, Family::Game, "menu_jogos", "menu_jogos", "Jogos", "Games", "J", "estrelas_jogos"},
        {Menu::AR, Family::AugmentedReality, "ar-menu", "ar-menu", "Realidade aumentada", "AR", "RA", "estrelas_ar"},
    };
    return groups;
}

// Indexes by the enum's value without a bounds check, so the groups must stand in the order of
// Menu: Games is 4 and picks the fifth group.
const MenuGroup& groupOf(Menu menu) { return menuGroups()[size_t(menu)]; }

const std::vector<ActivityRow>& activityTable() {
    // Each ACTIVITY entry becomes one row. Its family and registerFunction arguments are dropped
    // here, since a row takes its family from its menu's group.
    static const std::vector<ActivityRow> rows = {
#define ACTIVITY(screen, component, menu, entry, slot, position, best, picture, label, family, registerFunction) \
    {screen, component, Menu::menu, entry, slot, position, best, picture, label},
#include "activity/activity_table.def"
#undef ACTIVITY
    };
    return rows;
}

const ActivityRow* findActivity(std::string_view screen) {
    for (const ActivityRow& row : activityTable())
        if (row.screen == screen) return &row;
    return nullptr;
}

std::vector<const ActivityRow*> activitiesOn(Menu menu) {
    std::vector<const ActivityRow*> rows;
    for (const ActivityRow& row : activityTable())
        if (row.menu == menu) rows.push_back(&row);
    return rows;
}

const ActivityRow* activityOn(Menu menu, int entry) {
    for (const ActivityRow& row : activityTable())
        if (row.menu == menu && row.entry == entry) return &row;
    return nullptr;
}

ActivityInfo infoOf(const ActivityRow& row) {
    return {row.screen, row.component, row.family(), row.slot, row.group().screen, row.best};
}

}  // namespace activity
