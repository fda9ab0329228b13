/*
 * Gathers the texts of speech clips without making a Screen or its components. Each expanded
 * design is parsed into a tree of objects, which is walked for sounds, and unseen texts join one
 * shared list. The full listing goes through the screens first, then the templates, and sorts at
 * the end.
 */
#include "design/spoken_texts.h"

#include <algorithm>
#include <set>

#include "design/design.h"
#include "design/parse.h"

namespace engine {

namespace {

void collect(Node& root, std::vector<std::string>& out, std::set<std::string>& seen) {
    root.forEach([&](Node& n) {
        if (!n.sound || n.sound->clip.kind != Clip::Kind::Speech || n.sound->clip.text.empty()) return;
        // insert().second is true only for a text not met before, so `out` keeps the order of
        // first appearance.
        if (seen.insert(n.sound->clip.text).second) out.push_back(n.sound->clip.text);
    });
}

}  // namespace

std::optional<std::string> spokenTextsOfScreen(DesignLibrary& designs, const std::string& screen,
                                               std::vector<std::string>& out) {
    const nlohmann::json* design = nullptr;
    const nlohmann::json* root = nullptr;
    std::string file;
    if (auto e = designs.expandedScreen(screen, design, root, file)) return e;
    std::string error;
    std::unique_ptr<Node> node = design::parseExpanded(*root, file, "", error, 0, nullptr);
    if (!node) return error;
    // Starts from what `out` already holds, so screens sharing a text add it once.
    std::set<std::string> seen(out.begin(), out.end());
    collect(*node, out, seen);
    return std::nullopt;
}

std::vector<std::string> spokenTexts(DesignLibrary& designs, std::vector<std::string>& errors) {
    std::vector<std::string> texts;
    for (const std::string& screen : designs.screenNames())
        if (auto e = spokenTextsOfScreen(designs, screen, texts)) errors.push_back(*e);
    // A template copied at run time comes without arguments; one that needs them cannot be.
    std::set<std::string> seen(texts.begin(), texts.end());
    for (const std::string& name : designs.templateNames()) {
        // This error is dropped: a template that cannot be built alone is skipped.
        std::string error;
        std::unique_ptr<Node> node =
            design::parseObject(nlohmann::json{{"use", name}}, designs, "template " + name, "", error, 0, nullptr);
        if (node) collect(*node, texts, seen);
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

}  // namespace engine
