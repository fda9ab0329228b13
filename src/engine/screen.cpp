#include "engine/screen.h"

#include "engine/engine.h"

namespace engine {

Screen::Screen(Engine& engine, std::string name, int position)
    : engine_(engine), name_(std::move(name)), position_(position), root_(std::make_unique<Node>(name_)) {
    scheduler_.onError = [this](const std::string& what) { engine_.log().line(name_ + ": " + what); };
}

Screen::~Screen() = default;

Component* Screen::component(const std::string& typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

Component* Screen::serving(const Node* node, const std::string& op) const {
    for (const Node* n = node; n; n = n->parent())
        for (Component* c : n->components)
            if (c->type_->op(op)) return c;
    for (auto& c : components_)
        if (c->type_->op(op)) return c.get();
    return nullptr;
}

const Operation* Screen::operation(const Component& target, const std::string& op) const {
    return target.type_->op(op);
}

bool Screen::run(const Binding& binding) {
    if (!binding.target) return false;
    return run(*binding.target, binding.op, binding.arg);
}

bool Screen::run(Component& target, const std::string& opName, const OpArg& arg) {
    const Operation* op = target.type_->op(opName);
    if (!op) {
        engine_.log().line(name_ + ": " + target.typeName() + " has no operation '" + opName + "'");
        return false;
    }
    OpArg given = arg;
    bool ok = true;
    switch (op->arg) {
        case ArgKind::None: given = std::monostate{}; break;
        case ArgKind::Int: ok = std::holds_alternative<int>(given); break;
        case ArgKind::Text: ok = std::holds_alternative<std::string>(given); break;
        case ArgKind::Bool: ok = std::holds_alternative<bool>(given); break;
    }
    if (!ok) {
        engine_.log().line(name_ + ": operation " + target.typeName() + "." + opName + " needs a " +
                           argKindName(op->arg) + " argument");
        return false;
    }
    engine_.guarded(target.typeName() + "." + opName, [&] { op->run(target, given); });
    return true;
}

}  // namespace engine
