// Shared steps of the group-4 checkpoint scenario tests.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace group4 {

using testing_support::lastState;
using testing_support::linesStartingWith;

// The prefix search narrows the lines and the count then asks for equality, so a line that merely
// begins with the wanted text is not counted.
inline int countLines(const std::string& out, const std::string& line) {
    auto lines = linesStartingWith(out, line);
    return int(std::count(lines.begin(), lines.end(), line));
}

inline std::vector<std::string> sounds(const std::string& out) { return linesStartingWith(out, "sound "); }

inline int saves(const std::string& out) { return int(linesStartingWith(out, "log: VAMOS SALVAR OS DADOS!!").size()); }

// Output without a screen line gives an empty text, because back() must not be called on an empty
// vector.
inline std::string lastScreen(const std::string& out) {
    auto screens = linesStartingWith(out, "screen ");
    return screens.empty() ? std::string() : screens.back();
}

}  // namespace group4
