#include "shell/menus.h"

#include "engine/engine.h"

namespace shell {

void OpeningComponent::openWithLoading(engine::Node* loading, const std::string& screen) {
    if (loading) {
        loading->setActive(true);
        startRoutine(HideLoadingIfStillHere(loading));
    }
    engine().open(screen);
}

engine::Routine OpeningComponent::HideLoadingIfStillHere(engine::Node* loading) {
    // A switch is applied at the end of the frame that asked for it; this routine ends
    // with the screen, so it only resumes when the screen did not change.
    co_await engine::nextFrame();
    loading->setActive(false);
}

// --- menu ---------------------------------------------------------------------

void menu::gotoGames() { openWithLoading(loading, "menu_jogos"); }
void menu::gotoAR() { openWithLoading(loading, "ar-menu"); }
void menu::gotoSettings() { openWithLoading(loading, "settings"); }
void menu::gotoCheckpoints() { openWithLoading(loading, "checkpoint_intro"); }

// --- menu_jogos -----------------------------------------------------------------

void menu_jogos::back_menu() { openWithLoading(loading, "menu"); }
void menu_jogos::gotoGame(int k) { openWithLoading(loading, "jogo" + std::to_string(k)); }
void menu_jogos::gotoGame1() { gotoGame(1); }
void menu_jogos::gotoGame2() { gotoGame(2); }
void menu_jogos::gotoGame3() { gotoGame(3); }
void menu_jogos::gotoGame4() { gotoGame(4); }
void menu_jogos::gotoGame5() { gotoGame(5); }
void menu_jogos::gotoGame6() { gotoGame(6); }
void menu_jogos::gotoGame7() { gotoGame(7); }
void menu_jogos::gotoGame8() { gotoGame(8); }

// --- menuAr -----------------------------------------------------------------------

void menuAr::gotomenu() { openWithLoading(loading, "menu"); }
void menuAr::gotoAR() { openWithLoading(loading, "ar-menu"); }
void menuAr::gotoAR1() { openWithLoading(loading, "ar1"); }
void menuAr::gotoAR2() { openWithLoading(loading, "ar2"); }
void menuAr::gotoAR3() { openWithLoading(loading, "ar3"); }

void menuAr::closePop() {
    if (popup) popup->setActive(false);
}

}  // namespace shell
