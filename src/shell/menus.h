#pragma once
#include <string>

#include "engine/component.h"

namespace shell {

// The main menu: the checkpoint journey, the games, the AR activities and the settings.
class menu : public engine::Component {
public:
    void gotoGames();
    void gotoAR();
    void gotoSettings();
    void gotoCheckpoints();

    engine::Node* loading = nullptr;
    engine::Node* btn3 = nullptr;  // part of the design only
};

// The games menu: the games of the activity table and the way back to the main menu.
class menu_jogos : public engine::Component {
public:
    void opened() override;  // adds an entry for a game the design does not show
    void back_menu();
    void gotoGame(int k);  // game k of the table
    void gotoGame1();
    void gotoGame2();
    void gotoGame3();
    void gotoGame4();
    void gotoGame5();
    void gotoGame6();
    void gotoGame7();
    void gotoGame8();

    engine::Node* loading = nullptr;
};

// The AR menu: the AR activities of the table, an information panel and the way back.
class menuAr : public engine::Component {
public:
    void opened() override;  // adds an entry for an activity the design does not show
    void gotomenu();
    void gotoAR();  // opens this menu again
    void gotoAR1();
    void gotoAR2();
    void gotoAR3();
    void gotoActivity(int k);  // AR activity k of the table
    void closePop();

    engine::Node* loading = nullptr;
    engine::Node* popup = nullptr;
};

}  // namespace shell
