#pragma once
#include <vector>

#include "engine/backend/screen_rects.h"

namespace testing_support {

// The drawn objects a child sees: those wholly under opaque panels drawn after them (an
// end view under the play area) or under a popup's veil (a board under its opening
// panel) do not show and are left out.
std::vector<engine::DrawnObject> visibleOnly(const std::vector<engine::DrawnObject>& drawn);

}  // namespace testing_support
