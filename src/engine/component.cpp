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

void Component::startRoutine(Routine routine) { screen_->scheduler().start(std::move(routine), this); }

void Component::invoke(const std::string& op, double delay) {
    screen_->scheduler().afterTagged(delay, op, [this, op] { screen_->run(*this, op, {}); }, this);
}

void Component::cancelInvoke(const std::string& op) { screen_->scheduler().cancelCalls(op); }

void Component::log(const std::string& line) const { engine_->log().line(line); }

Node* Component::find(const std::string& name) const {
    Node& root = screen_->root();
    if (root.name() == name) return &root;
    return root.find(name);
}

void Component::destroy(Node* object) { screen_->destroy(object); }

Node* Component::tapped() const { return engine_->input().tapped(); }

}  // namespace engine
