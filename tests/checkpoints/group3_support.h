#pragma once
// What the group-3 checkpoint tests share: counting log lines and saves in runner output.
#include <algorithm>
#include <string>

#include "support/scenario.h"

namespace group3 {

inline int countLines(const std::string& out, const std::string& line) {
    auto lines = testing_support::linesStartingWith(out, line);
    return int(std::count(lines.begin(), lines.end(), line));
}

inline int saves(const std::string& out) {
    return int(testing_support::linesStartingWith(out, "log: VAMOS SALVAR OS DADOS!!").size());
}

}  // namespace group3
