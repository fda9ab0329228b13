// The activity table on its own: the activities the learner files and the back key were
// made for keep their slots and build-order places, and every row is one the rest of
// the program can follow (a slot the learner state has, a free place, a menu number).
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "activity/activity_table.h"

using activity::Menu;

namespace {

// Compares table rows with values written out here, so a slot, entry or place that moved fails
// even when the table still agrees with itself. The component has its own column because it can
// differ from the screen: ck2q3l1 carries ch2q3l1, and jogo1 carries jogo1_app.
TEST(ActivityTable, TheFirstActivitiesKeepTheirMenuSlotAndPlace) {
    struct Expected {
        const char* screen;
        const char* component;
        Menu menu;
        int entry;
        char slot;
        int position;
    } expected[] = {
        {"ck2q1l1", "ck2q1l1", Menu::Checkpoint1, 1, 'A', 21}, {"ck2q1l2", "ck2q1l2", Menu::Checkpoint1, 2, 'B', 22},
        {"ck2q1l3", "ck2q1l3", Menu::Checkpoint1, 3, 'C', 26}, {"ck2q1l4", "ck2q1l4", Menu::Checkpoint1, 4, 'D', 27},
        {"ck2q1l5", "ck2q1l5", Menu::Checkpoint1, 5, 'E', 28}, {"ck2q2l1", "ck2q2l1", Menu::Checkpoint2, 1, 'F', 29},
        {"ck2q2l2", "ck2q2l2", Menu::Checkpoint2, 2, 'G', 30}, {"ck2q2l3", "ck2q2l3", Menu::Checkpoint2, 3, 'H', 31},
        {"ck2q2l4", "ck2q2l4", Menu::Checkpoint2, 4, 'I', 32}, {"ck2q2l5", "ck2q2l5", Menu::Checkpoint2, 5, 'J', 33},
        {"ck2q3l1", "ch2q3l1", Menu::Checkpoint3, 1, 'K', 34}, {"ck2q3l2", "ck2q3l2", Menu::Checkpoint3, 2, 'L', 35},
        {"ck2q3l3", "ck2q3l3", Menu::Checkpoint3, 3, 'M', 36}, {"ck2q3l4", "ck2q3l4", Menu::Checkpoint3, 4, 'M', 37},
        {"ck2q3l5", "ck2q3l5", Menu::Checkpoint3, 5, 'N', 38}, {"ck2q4l1", "ck2q4l1", Menu::Checkpoint4, 1, 'O', 39},
        {"ck2q4l2", "ch2q4l2", Menu::Checkpoint4, 2, 'P', 40}, {"ck2q4l3", "ck2q4l3", Menu::Checkpoint4, 3, 'Q', 41},
        {"ck2q4l4", "ck2q4l4", Menu::Checkpoint4, 4, 'R', 42}, {"ck2q4l5", "ck2q4l5", Menu::Checkpoint4, 5, 'S', 43},
        {"jogo1", "jogo1_app", Menu::Games, 1, 'A', 4},        {"jogo2", "jogo2_app", Menu::Games, 2, 'B', 5},
        {"jogo3", "jogo3_app", Menu::Games, 3, 'C', 6},        {"jogo4", "jogo4_app", Menu::Games, 4, 'D', 7},
        {"jogo5", "jogo5_app", Menu::Games, 5, 'E', 8},        {"jogo6", "jogo6_app", Menu::Games, 6, 'F', 9},
        {"jogo7", "jogo7_app", Menu::Games, 7, 'G', 10},       {"jogo8", "jogo8_app", Menu::Games, 8, 'H', 11},
        {"ar1", "ar1_script", Menu::AR, 1, 'A', 13},           {"ar2", "ar2_script", Menu::AR, 2, 'B', 14},
        {"ar3", "ar3_script", Menu::AR, 3, 'C', 15},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.screen);
        const activity::ActivityRow* row = activity::findActivity(e.screen);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->component, e.component);
        EXPECT_EQ(row->menu, e.menu);
        EXPECT_EQ(row->entry, e.entry);
        EXPECT_EQ(row->slot, e.slot);
        EXPECT_EQ(row->position, e.position);
        const activity::ActivityInfo info = activity::infoOf(*row);
        // The checkpoint menus' screen names come from the enum's number, which has to start at 0:
        // Checkpoint3 is 2, and 2 + 1 gives checkpoint_menu3.
        EXPECT_EQ(info.menu, e.menu == Menu::Games ? "menu_jogos"
                             : e.menu == Menu::AR  ? "ar-menu"
                                                   : "checkpoint_menu" + std::to_string(int(e.menu) + 1));
    }
    EXPECT_EQ(activity::findActivity("menu"), nullptr);
}

// Walks the table once in its own order and remembers what earlier rows used, so each row is
// checked against those before it; reordering rows can fail the menu and entry checks.
TEST(ActivityTable, EveryRowHasAFreePlaceASlotOfItsFamilyAndTheNextNumberOnItsMenu) {
    // The shell's own screens hold these places of the first 45.
    const std::set<int> shellPlaces = {0, 1, 2, 3, 12, 16, 17, 18, 19, 20, 23, 24, 25, 44};
    std::set<std::string> screens, components;
    std::set<int> places;
    // Keyed by family as well as letter, because the letters start again in each family: ck2q1l1,
    // jogo1 and ar1 all have slot A.
    std::map<std::pair<int, char>, std::string> slots;
    // A menu not met yet reads as 0, so its first row must have entry 1.
    std::map<Menu, int> lastEntry;
    Menu lastMenu = Menu::Checkpoint1;
    for (const activity::ActivityRow& row : activity::activityTable()) {
        SCOPED_TRACE(row.screen);
        EXPECT_TRUE(screens.insert(row.screen).second) << "listed twice";
        EXPECT_TRUE(components.insert(row.component).second) << "component named twice";
        // Rows marked kAppended have no place among the 45, so neither the range nor the
        // uniqueness of places applies to them.
        if (row.position != activity::kAppended) {
            EXPECT_TRUE(row.position >= 0 && row.position < 45 && !shellPlaces.count(row.position)) << row.position;
            EXPECT_TRUE(places.insert(row.position).second) << "place " << row.position << " taken twice";
        }
        record::DataModel learner;
        EXPECT_NE(record::slotSeconds(learner, row.family(), row.slot), nullptr) << "no slot " << row.slot;
        // ck2q3l3 and ck2q3l4 share slot M; no other pair may.
        auto [it, fresh] = slots.insert({{int(row.family()), row.slot}, row.screen});
        // A failed insert leaves the earlier row's screen in it->second. The joined text thus
        // fixes both the pair and its order, and a third row on slot M would give ck2q3l3 plus its
        // own name and fail.
        if (!fresh) {
            EXPECT_EQ(it->second + "+" + row.screen, "ck2q3l3+ck2q3l4");
        }
        EXPECT_GE(int(row.menu), int(lastMenu)) << "rows follow the menus' order";
        lastMenu = row.menu;
        EXPECT_EQ(row.entry, ++lastEntry[row.menu]) << "menu entries are numbered in table order from 1";
        // Compares addresses: the lookup has to return the table's own row, not a copy with equal
        // values.
        EXPECT_EQ(activity::activityOn(row.menu, row.entry), &row);
        EXPECT_FALSE(row.picture.empty());
        EXPECT_FALSE(row.label.empty());
    }
    EXPECT_EQ(activity::activityOn(Menu::Games, 0), nullptr);
    // After the loop lastEntry holds each menu's highest number, so one more is the first entry
    // past the end.
    EXPECT_EQ(activity::activityOn(Menu::AR, lastEntry[Menu::AR] + 1), nullptr);
}

// AR's number plus one must equal the count of groups, so a missing group, or one added for a menu
// after AR, fails the size check before the order is looked at.
TEST(ActivityTable, TheMenuGroupsAreInTheOrderOfTheirMenus) {
    // groupOf() looks a group up by its menu's number.
    ASSERT_EQ(activity::menuGroups().size(), size_t(Menu::AR) + 1);
    for (size_t k = 0; k < activity::menuGroups().size(); ++k) EXPECT_EQ(size_t(activity::menuGroups()[k].menu), k);
}

}  // namespace
