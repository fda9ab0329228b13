/*
 * Keeps the fixed list of screen names, in which the position of a name matters as much as the
 * name.
 */
#include "shell/screen_order.h"

namespace shell {

const std::vector<std::string>& screenOrder() {
    // Built once, on the first call, and shared by reference. A name put in before "jogo1" would
    // move the games from 4-11 to 5-12, and rules that go by position would then hit the wrong
    // screens.
    static const std::vector<std::string> order = {
        "initial",           // 0
        "select_users",      // 1
        "menu",              // 2
        "checkpoint_intro",  // 3
        "jogo1", "jogo2", "jogo3", "jogo4", "jogo5", "jogo6", "jogo7", "jogo8",  // 4-11
        "menu_jogos",        // 12
        "ar1", "ar2", "ar3", // 13-15
        "ar-menu",           // 16
        "checkpoint_menu1", "checkpoint_menu2", "checkpoint_menu3", "checkpoint_menu4",  // 17-20
        "ck2q1l1", "ck2q1l2",  // 21-22
        "settings",          // 23
        "login_intro",       // 24
        "login",             // 25
        "ck2q1l3", "ck2q1l4", "ck2q1l5",                                // 26-28
        "ck2q2l1", "ck2q2l2", "ck2q2l3", "ck2q2l4", "ck2q2l5",          // 29-33
        "ck2q3l1", "ck2q3l2", "ck2q3l3", "ck2q3l4", "ck2q3l5",          // 34-38
        "ck2q4l1", "ck2q4l2", "ck2q4l3", "ck2q4l4", "ck2q4l5",          // 39-43
        "intro",             // 44
    };
    return order;
}

}  // namespace shell
