#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

class DesignLibrary;

// The texts that a screen's clips say ("say" clips, recordings that replace speech
// included), as the objects built from its expanded design hold them: templates,
// arguments, repeats and lists filled in. In tree order, each once. An error names the file.
std::optional<std::string> spokenTextsOfScreen(DesignLibrary& designs, const std::string& screen,
                                               std::vector<std::string>& out);

// Every text any screen says, and those of the templates a screen may copy at run time
// (the ones that need no arguments), sorted, each once. A screen that does not expand
// adds its error to `errors` and nothing else.
std::vector<std::string> spokenTexts(DesignLibrary& designs, std::vector<std::string>& errors);

}  // namespace engine
