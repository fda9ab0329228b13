#pragma once
#include <string>
#include <vector>

namespace shell {

// Every screen of the program in build order: the shell's own screens at their fixed
// positions, each activity at the position its row of the activity table gives, and the
// activities added after the first 45 screens after them, in table order. The learner
// files and the back key go by these positions (SceneControl::backTarget).
const std::vector<std::string>& screenOrder();

// A screen of the shell that came after the fixed ones: it follows the added activities,
// and its back key opens `back`.
struct AddedScreen {
    const char* name;
    const char* back;
};
const std::vector<AddedScreen>& shellScreensAfterFixed();

// The number of screens whose positions are fixed (0 to 44).
inline constexpr int kFixedScreens = 45;

}  // namespace shell
