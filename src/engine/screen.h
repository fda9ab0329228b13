#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/node.h"
#include "engine/routine.h"

namespace engine {

class Engine;

// An open screen: its object tree, its components and their routines. Everything
// here ends together when another screen opens.
class Screen {
public:
    Screen(Engine& engine, std::string name, int position);
    ~Screen();

    const std::string& name() const { return name_; }
    int position() const { return position_; }
    Node& root() { return *root_; }
    Scheduler& scheduler() { return scheduler_; }
    Engine& engine() { return engine_; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* component(const std::string& typeName) const;
    template <class T>
    T* get(const std::string& typeName) const {
        return dynamic_cast<T*>(component(typeName));
    }

    // Runs a bound operation as its control would (logs an error for a wrong argument).
    bool run(const Binding& binding);
    bool run(Component& target, const std::string& op, const OpArg& arg);
    // Finds the component that serves an operation for a control: one on the node or
    // its ancestors first, then the screen's components in order.
    const Operation* operation(const Component& target, const std::string& op) const;
    Component* serving(const Node* node, const std::string& op) const;

    // Removes an object and everything under it, safely: it is marked now (and takes no
    // events, frame steps or contacts from then on) and goes at the end of the frame,
    // when the input forgets every pointer into it, the components on it and on its
    // descendants end (their routines and delayed calls dropped, bindings to them
    // cleared) and the objects are freed. The root cannot be removed.
    void destroy(Node* node);
    // The engine calls this at the end of every frame; returns how many subtrees went.
    int removeDestroyed();

private:
    friend class ScreenBuilder;
    friend struct ComponentWiring;
    Engine& engine_;
    std::string name_;
    int position_;
    // Order matters: routines die first, then the components, then the objects.
    std::unique_ptr<Node> root_;
    std::vector<std::unique_ptr<Component>> components_;
    Scheduler scheduler_;
    std::vector<Node*> destroyed_;  // marked, not yet removed
};

}  // namespace engine
