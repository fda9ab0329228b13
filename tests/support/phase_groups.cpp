/*
 * Walks a tree of objects and gathers, parent by parent, the children whose names fit a pattern.
 */
#include "support/phase_groups.h"

#include "engine/node.h"

namespace testing_support {

const std::regex& phaseScreenNames() {
    static const std::regex names("(fase|pergunta|tela|questao)[0-9]+");
    return names;
}

std::vector<std::vector<engine::Node*>> phaseGroups(engine::Node& root, const std::regex& names) {
    std::vector<std::vector<engine::Node*>> groups;
    root.forEach([&](engine::Node& n) {
        std::vector<engine::Node*> g;
        // The whole name must match: fase12 counts, fase1b does not.
        for (int i = 0; i < n.childCount(); ++i)
            if (std::regex_match(n.child(i)->name(), names)) g.push_back(n.child(i));
        if (g.size() > 1) groups.push_back(g);
    });
    return groups;
}

}  // namespace testing_support
