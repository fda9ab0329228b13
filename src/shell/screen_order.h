#pragma once
#include <string>
#include <vector>

namespace shell {

// Every screen of the program in build order. The back key goes by these positions:
// 4-11 the games and 13-15 the AR screens go to their menus; 12 (games menu),
// 16 (AR menu) and 23 (settings) go to the main menu; 17-22 and 26-44 (the
// checkpoint menus and activities, and the splash, which has no back key) go to the
// checkpoint introduction; every other screen goes back one position, so the main
// menu returns to the chooser, the account login to the partner login, and the
// checkpoint introduction to the main menu.
const std::vector<std::string>& screenOrder();

}  // namespace shell
