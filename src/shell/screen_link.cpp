/*
 * Opens the screen a control names; an empty name is logged and ignored.
 */
#include "shell/screen_link.h"

#include "engine/engine.h"

namespace shell {

void ScreenLink::Open(std::string screen) {
    if (screen.empty()) {
        log("ScreenLink: no screen named; staying here");
        return;
    }
    engine().open(screen);
}

}  // namespace shell
