// How each of the eight games is played with right answers only, shared by each game's
// own test and the journey through the whole games menu.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace game_plays {

// Plays a stretch of a game; returns the runner's output, for the tests that read its log.
using Play = std::function<std::string(testing_support::Scenario&)>;

// The right-answer steps of game `game` (1 to 8): one answer of the learner each, with
// the wait that follows it. Together they go from the game's first frame to its end view
// (the menu button not tapped); a test that looks in between plays them in parts.
std::vector<Play> allRightSteps(int game);

// Plays steps [from, to) and returns their output.
std::string playSteps(const std::vector<Play>& steps, testing_support::Scenario& s, size_t from = 0,
                      size_t to = size_t(-1));

// The whole game played right.
Play allRight(int game);

// What an all-right play scores, and so stores in the game's slot.
int allRightPoints(int game);

// The learner-state slot letter of a game: 'A' for jogo1 to 'H' for jogo8.
inline char slot(int game) { return char('A' + game - 1); }

}  // namespace game_plays
