/*
 * Decides where the device back key leads and opens that screen. The position of the current
 * screen is kept when it opens, and update passes it with the screen table to backTarget on a key
 * press. An empty answer leaves the current screen open.
 */
#include "shell/back_key.h"

#include "activity/activity_table.h"
#include "engine/engine.h"
#include "shell/screen_order.h"

namespace shell {

// Positions 0 to 3, 24 and 25 match no case below and fall through to the last step, as does an
// added screen found in neither list.
std::string SceneControl::backTarget(int i, const engine::ScreenTable& table) {
    // The first 45 screens go by their positions.
    if (i < kFixedScreens) {
        if (i >= 4 && i <= 11) return "menu_jogos";
        if (i == 12 || i == 16 || i == 23) return "menu";
        if (i >= 13 && i <= 15) return "ar-menu";
        if ((i >= 17 && i <= 22) || (i >= 26 && i <= 44)) return "checkpoint_intro";
    } else if (const std::string* name = table.name(i)) {
        // An activity added after them goes where its family's activities go.
        if (const activity::ActivityRow* row = activity::findActivity(*name)) return row->group().backTarget;
        for (const AddedScreen& s : shellScreensAfterFixed())
            if (*name == s.name) return s.back;
    }
    // The fallback is the screen one position earlier: from 24 the key opens the screen at 23.
    const std::string* before = table.name(i - 1);
    return before ? *before : std::string();
}

void SceneControl::opened() { sceneIndex = screen().position(); }

void SceneControl::update(float) {
    if (!engine().input().backKeyDown()) return;
    std::string target = backTarget(sceneIndex, engine().table());
    if (!target.empty()) engine().open(target);
}

}  // namespace shell
