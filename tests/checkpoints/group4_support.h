// Shared steps of the group-4 checkpoint scenario tests.
#pragma once
#include <string>
#include <vector>

#include "support/scenario.h"

namespace group4 {

using testing_support::countLines;
using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::saves;

// Keeps the order of the output, so tests can compare whole sequences.
inline std::vector<std::string> sounds(const std::string& out) { return linesStartingWith(out, "sound "); }

// Gives an empty string when no screen line was printed, because back() on an empty vector is
// undefined.
inline std::string lastScreen(const std::string& out) {
    auto screens = linesStartingWith(out, "screen ");
    return screens.empty() ? std::string() : screens.back();
}

}  // namespace group4
