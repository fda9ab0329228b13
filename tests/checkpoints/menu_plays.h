// How each planet of the four checkpoint group menus is played to its end, shared by the
// group menu tests and the journey through all twenty planets.
#pragma once
#include <functional>
#include <vector>

#include "support/scenario.h"

namespace menu_plays {

// Plays one activity from its first frame to its end view (the menu button not tapped).
using Play = std::function<void(testing_support::Scenario&)>;

// The five plays of checkpoint_menu<group>, for planets 1 to 5.
std::vector<Play> groupPlays(int group);

// What those plays store in each slot.
int expectedPoints(char slot);

}  // namespace menu_plays
