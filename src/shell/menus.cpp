/*
 * Turns menu operations into screen changes. Apart from closePop, each method only settles on a
 * screen name and passes it to openBehindLoading with its own component and that component's
 * loading node. The methods keep no state between calls, so their order does not matter.
 */
#include "shell/menus.h"

#include "activity/loading.h"
#include "engine/engine.h"

namespace shell {

// Every menu operation opens its screen behind the loading cover.
using activity::openBehindLoading;

// --- menu ---------------------------------------------------------------------

void menu::gotoGames() { openBehindLoading(*this, loading, "menu_jogos"); }
void menu::gotoAR() { openBehindLoading(*this, loading, "ar-menu"); }
void menu::gotoSettings() { openBehindLoading(*this, loading, "settings"); }
void menu::gotoCheckpoints() { openBehindLoading(*this, loading, "checkpoint_intro"); }

// --- menu_jogos -----------------------------------------------------------------

void menu_jogos::back_menu() { openBehindLoading(*this, loading, "menu"); }
// The name is built from the number, so gotoGame(3) opens "jogo3". k is not range-checked: the
// callers are the eight methods below, which pass 1 to 8.
void menu_jogos::gotoGame(int k) { openBehindLoading(*this, loading, "jogo" + std::to_string(k)); }
void menu_jogos::gotoGame1() { gotoGame(1); }
void menu_jogos::gotoGame2() { gotoGame(2); }
void menu_jogos::gotoGame3() { gotoGame(3); }
void menu_jogos::gotoGame4() { gotoGame(4); }
void menu_jogos::gotoGame5() { gotoGame(5); }
void menu_jogos::gotoGame6() { gotoGame(6); }
void menu_jogos::gotoGame7() { gotoGame(7); }
void menu_jogos::gotoGame8() { gotoGame(8); }

// --- menuAr -----------------------------------------------------------------------

void menuAr::gotomenu() { openBehindLoading(*this, loading, "menu"); }
void menuAr::gotoAR() { openBehindLoading(*this, loading, "ar-menu"); }
void menuAr::gotoAR1() { openBehindLoading(*this, loading, "ar1"); }
void menuAr::gotoAR2() { openBehindLoading(*this, loading, "ar2"); }
void menuAr::gotoAR3() { openBehindLoading(*this, loading, "ar3"); }

// Stays on the current screen and just hides the panel; without a popup node it does nothing.
void menuAr::closePop() {
    if (popup) popup->setActive(false);
}

}  // namespace shell
