#include "design/spoken_texts.h"

#include <vector>

#include "design/design.h"
#include "design/expand.h"

namespace engine {

using nlohmann::json;

namespace {

// The "say" texts anywhere under `j`, one line each (a text over lines is never a clip).
void collect(const json& j, std::set<std::string>& out) {
    std::vector<const json*> stack{&j};
    while (!stack.empty()) {
        const json* v = stack.back();
        stack.pop_back();
        if (v->is_object()) {
            auto say = v->find("say");
            if (say != v->end() && say->is_string()) {
                const std::string text = say->get<std::string>();
                if (!text.empty() && text.find('\n') == std::string::npos) out.insert(text);
            }
        }
        if (v->is_structured())
            for (const json& c : *v) stack.push_back(&c);
    }
}

// A template on its own, as a screen's code copies it; one with arguments is said only
// through the designs that fill them (its defaults are no text of the game).
void templateTexts(const DesignLibrary& designs, const std::string& name, const json* local, std::set<std::string>& out) {
    const json* t = local && local->contains(name) ? &(*local)[name] : designs.templ(name);
    if (!t || !t->is_object() || t->contains("args")) return;
    json expanded;
    std::string error;
    if (design::expandObject(json{{"use", name}}, designs, "", 0, expanded, error, local)) collect(expanded, out);
}

}  // namespace

std::set<std::string> spokenTexts(DesignLibrary& designs, std::set<std::string>& problems) {
    std::set<std::string> texts;
    for (const std::string& screen : designs.screens()) {
        const json* design = nullptr;
        const json* root = nullptr;
        std::string file;
        if (auto e = designs.expandedScreen(screen, design, root, file)) {
            problems.insert(*e);
            continue;
        }
        collect(*root, texts);
        if (design->contains("components")) collect((*design)["components"], texts);
        if (const json* own = designs.screenTemplates(screen))
            for (auto& [name, t] : own->items()) templateTexts(designs, name, own, texts);
    }
    for (const std::string& name : designs.templateNames()) templateTexts(designs, name, nullptr, texts);
    return texts;
}

}  // namespace engine
