/*
 * Turns taps on the main, games and AR menus into screen changes. Fixed destinations are opened by
 * screen name, while games and AR activities go by number through openEntry, which asks the
 * activity table for the screen. The games and AR menus also add entries for table rows their
 * design lacks when they open, and those entries lead to the same numbered operations.
 */
#include "shell/menus.h"

#include "activity/activity_table.h"
#include "activity/loading.h"
#include "engine/engine.h"
#include "shell/menu_entries.h"

namespace shell {

// Every menu operation opens its screen behind the loading cover.
using activity::openBehindLoading;

namespace {

// Opens entry k of `menu` as the activity table lists it.
void openEntry(engine::Component& self, engine::Node* loading, activity::Menu menu, int k) {
    // The row is checked before the loading cover is used, so a number the table does not list is
    // logged and the menu stays as it was.
    const activity::ActivityRow* row = activity::activityOn(menu, k);
    if (!row) {
        self.engine().log().line("<tessel>'" + self.screen().name() + "' has no activity " + std::to_string(k));
        return;
    }
    openBehindLoading(self, loading, row->screen);
}

}  // namespace

// --- menu ---------------------------------------------------------------------

void menu::gotoGames() { openBehindLoading(*this, loading, "menu_jogos"); }
void menu::gotoAR() { openBehindLoading(*this, loading, "ar-menu"); }
void menu::gotoSettings() { openBehindLoading(*this, loading, "settings"); }
void menu::gotoCheckpoints() { openBehindLoading(*this, loading, "checkpoint_intro"); }

// --- menu_jogos -----------------------------------------------------------------

void menu_jogos::opened() {
    // "gotoGame" must match the operation name registered for this class. A copy added for row 9
    // is named "btnJogo9" and its tap runs gotoGame(9).
    addMissingEntries(*this, {"jogos", "btnJogo", "gotoGame", false},
                      activity::activitiesOn(activity::Menu::Games));
}

void menu_jogos::back_menu() { openBehindLoading(*this, loading, "menu"); }
void menu_jogos::gotoGame(int k) { openEntry(*this, loading, activity::Menu::Games, k); }
// The numbered operations only fix the argument, so designed and added entries alike take their
// screen from the table.
void menu_jogos::gotoGame1() { gotoGame(1); }
void menu_jogos::gotoGame2() { gotoGame(2); }
void menu_jogos::gotoGame3() { gotoGame(3); }
void menu_jogos::gotoGame4() { gotoGame(4); }
void menu_jogos::gotoGame5() { gotoGame(5); }
void menu_jogos::gotoGame6() { gotoGame(6); }
void menu_jogos::gotoGame7() { gotoGame(7); }
void menu_jogos::gotoGame8() { gotoGame(8); }

// --- menuAr -----------------------------------------------------------------------

void menuAr::opened() {
    // Here the copies are named "btnAR" plus the number and run "gotoActivity" with it; `false`
    // makes them show the row's words instead of the number.
    addMissingEntries(*this, {"atividades", "btnAR", "gotoActivity", false},
                      activity::activitiesOn(activity::Menu::AR));
}

void menuAr::gotomenu() { openBehindLoading(*this, loading, "menu"); }
void menuAr::gotoAR() { openBehindLoading(*this, loading, "ar-menu"); }
void menuAr::gotoAR1() { gotoActivity(1); }
void menuAr::gotoAR2() { gotoActivity(2); }
void menuAr::gotoAR3() { gotoActivity(3); }
void menuAr::gotoActivity(int k) { openEntry(*this, loading, activity::Menu::AR, k); }

void menuAr::closePop() {
    if (popup) popup->setActive(false);
}

}  // namespace shell
