#include "engine/component.h"

#include "engine/engine.h"

namespace engine {

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no";
        case ArgKind::Int: return "integer";
        case ArgKind::Text: return "text";
        case ArgKind::Bool: return "boolean";
    }
    return "?";
}

const std::string& Component::typeName() const { return type_->name; }

void Component::startRoutine(Routine routine) { screen_->scheduler().start(std::move(routine)); }

void Component::invoke(const std::string& op, double delay) {
    screen_->scheduler().afterTagged(delay, op, [this, op] { screen_->run(*this, op, {}); });
}

void Component::cancelInvoke(const std::string& op) { screen_->scheduler().cancelCalls(op); }

void Component::log(const std::string& line) const { engine_->log().line(line); }

Node* Component::find(const std::string& name) const {
    Node& root = screen_->root();
    if (root.name() == name) return &root;
    return root.find(name);
}

Node* Component::tapped() const { return engine_->input().tapped(); }

bool Component::raise(const std::string& event) {
    auto [from, to] = events_.equal_range(event);
    if (from == to) return false;
    // Copied first: an operation may open another screen or copy objects.
    std::vector<Binding> bound;
    for (auto it = from; it != to; ++it) bound.push_back(it->second);
    for (const Binding& b : bound) screen_->run(b);
    return true;
}

}  // namespace engine
