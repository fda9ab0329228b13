/*
 * Looks up components and operations on an open screen, runs an operation once its argument has
 * the right type, and removes objects in two steps. destroy only marks a node and queues it in
 * destroyed_; removeDestroyed later ends the components in that subtree, drops their routines and
 * the bindings to them, and frees the nodes. Pointers into a marked subtree therefore stay valid
 * until removeDestroyed runs.
 */
#include "engine/screen.h"

#include <algorithm>
#include <set>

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

// The walk starts at the node itself, so the nearest component with the operation wins over one
// higher up. A null node goes straight to the screen-wide search.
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

// True means the operation was started, not that it succeeded: what happens inside guarded does
// not change the result.
bool Screen::run(Component& target, const std::string& opName, const OpArg& arg) {
    const Operation* op = target.type_->op(opName);
    if (!op) {
        engine_.log().line(name_ + ": " + target.typeName() + " has no operation '" + opName + "'");
        return false;
    }
    // A copy, so that an operation without an argument can drop whatever the control passed. The
    // other kinds must match exactly; an int given for Text is refused, not converted.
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

void Screen::destroy(Node* node) {
    if (!node) return;
    if (node == root_.get() || node->root() != root_.get()) {
        engine_.log().line(name_ + ": cannot remove '" + node->path() + "': " +
                           (node == root_.get() ? "it is the screen's root" : "it is not on this screen"));
        return;
    }
    // A node queued twice would be taken as a top twice and used again after it was freed.
    if (node->destroyMarked()) return;
    node->markDestroyed();
    destroyed_.push_back(node);
}

int Screen::removeDestroyed() {
    if (destroyed_.empty()) return 0;
    std::vector<Node*> marked;
    // An ending() handler may call destroy; its marks land in the emptied member and wait for the
    // next call, while this loop's list stays unchanged.
    marked.swap(destroyed_);
    // A marked ancestor takes its marked descendants with it: keep the topmost marks.
    std::vector<Node*> tops;
    for (Node* n : marked) {
        bool under = false;
        for (Node* p = n->parent(); p && !under; p = p->parent()) under = p->destroyMarked();
        if (!under) tops.push_back(n);
    }
    for (Node* top : tops) {
        engine_.input().forget(*top);
        // A set, so a component listed on several nodes ends once.
        std::set<Component*> ending;
        top->forEach([&](Node& n) { ending.insert(n.components.begin(), n.components.end()); });
        for (Component* c : ending) {
            engine_.guarded(c->typeName() + " ending", [c] { c->ending(); });
            scheduler_.endOwner(c);
        }
        // The detached subtree lives until self.reset(), after its components are erased, so their
        // destructors run while the nodes still exist.
        auto self = top->detach();
        // Controls elsewhere that were bound to the ended components do nothing now.
        root_->forEach([&](Node& n) {
            for (auto it = n.bindings.begin(); it != n.bindings.end();)
                it = ending.count(it->second.target) ? n.bindings.erase(it) : std::next(it);
        });
        components_.erase(std::remove_if(components_.begin(), components_.end(),
                                         [&](const std::unique_ptr<Component>& c) { return ending.count(c.get()) != 0; }),
                          components_.end());
        self.reset();
    }
    // Counts topmost marks: a marked parent with a marked child gives 1.
    return int(tops.size());
}

}  // namespace engine
