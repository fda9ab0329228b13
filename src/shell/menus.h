#pragma once
#include <string>

#include "engine/component.h"

namespace shell {

// A component whose operations open other screens: each shows the screen's loading
// indicator first. When the screen cannot open (not built yet, or a broken design),
// the engine keeps the current screen, and the indicator is hidden again on the next
// frame so that the screen stays usable.
class OpeningComponent : public engine::Component {
protected:
    void openWithLoading(engine::Node* loading, const std::string& screen);

private:
    engine::Routine HideLoadingIfStillHere(engine::Node* loading);
};

// The main menu: the checkpoint journey, the games, the AR activities and the settings.
class menu : public OpeningComponent {
public:
    void gotoGames();
    void gotoAR();
    void gotoSettings();
    void gotoCheckpoints();

    engine::Node* loading = nullptr;
    engine::Node* btn3 = nullptr;  // part of the design only
};

// The games menu: the eight games and the way back to the main menu.
class menu_jogos : public OpeningComponent {
public:
    void back_menu();
    void gotoGame1();
    void gotoGame2();
    void gotoGame3();
    void gotoGame4();
    void gotoGame5();
    void gotoGame6();
    void gotoGame7();
    void gotoGame8();

    engine::Node* loading = nullptr;

private:
    void gotoGame(int k);
};

// The AR menu: the three AR activities, an information panel and the way back.
class menuAr : public OpeningComponent {
public:
    void gotomenu();
    void gotoAR();  // opens this menu again
    void gotoAR1();
    void gotoAR2();
    void gotoAR3();
    void closePop();

    engine::Node* loading = nullptr;
    engine::Node* popup = nullptr;
};

}  // namespace shell
