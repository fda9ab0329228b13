#pragma once
#include <set>
#include <string>

namespace engine {

class DesignLibrary;

// Every text the designs say ("say" clips), with templates, arguments and repeats worked
// out: each screen's expanded design, and each template without arguments on its own (a
// screen's code may copy it while it runs). A design that cannot be expanded adds a line
// to `problems` and nothing else. The browser build makes a speech file for each.
std::set<std::string> spokenTexts(DesignLibrary& designs, std::set<std::string>& problems);

}  // namespace engine
