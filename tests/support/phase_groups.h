#pragma once
#include <regex>
#include <vector>

namespace engine {
class Node;
}

namespace testing_support {

// The names of phase screens: fase1, fase2, ... (or pergunta1, tela1, questao1).
const std::regex& phaseScreenNames();

// Sibling groups of objects whose names match `names` (phase screens, shown one at a
// time by the activity): each group holds the matching children of one object, when
// there are two or more.
std::vector<std::vector<engine::Node*>> phaseGroups(engine::Node& root, const std::regex& names = phaseScreenNames());

}  // namespace testing_support
