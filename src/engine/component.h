#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/node.h"
#include "engine/routine.h"

namespace engine {

// Reads a value a design gives into a field of that type; returns an error text. A
// pair of numbers [a, b] fills a Vec2.
std::optional<std::string> readDesignValue(const nlohmann::json& j, int& out);
std::optional<std::string> readDesignValue(const nlohmann::json& j, float& out);
std::optional<std::string> readDesignValue(const nlohmann::json& j, double& out);
std::optional<std::string> readDesignValue(const nlohmann::json& j, bool& out);
std::optional<std::string> readDesignValue(const nlohmann::json& j, std::string& out);
std::optional<std::string> readDesignValue(const nlohmann::json& j, Vec2& out);
std::optional<std::string> readDesignValue(const nlohmann::json& j, std::vector<int>& out);
std::optional<std::string> readDesignValue(const nlohmann::json& j, std::vector<std::string>& out);

class Engine;
class Screen;

// The behaviour of a screen: created when its screen opens, told once that the screen
// opened, stepped every frame, and driven by the operations the design binds to controls.
class Component {
public:
    virtual ~Component() = default;
    virtual void opened() {}
    virtual void update(float /*dt*/) {}
    virtual void fixedUpdate(float /*dt*/) {}
    // A trigger contact, every physics step while the collider of `self` (an object this
    // component sits on) overlaps that of `other`; runs right after the step's fixedUpdates.
    virtual void onTrigger(Node& /*self*/, Node& /*other*/) {}
    // The object this component sits on is being removed (Screen::destroy); the
    // component ends right after this, before the screen does.
    virtual void ending() {}

    Engine& engine() const { return *engine_; }
    Screen& screen() const { return *screen_; }
    Node* node() const { return node_; }  // the object the component sits on
    const std::string& typeName() const;
    // The design entry it was made from (type, fields, values, events); null for none.
    const nlohmann::json* designEntry() const { return spec_.get(); }

protected:
    void startRoutine(Routine routine);
    // Runs the named operation of this component after a delay (a delayed call by name).
    void invoke(const std::string& op, double delay);
    void cancelInvoke(const std::string& op);
    void log(const std::string& line) const;
    // Looks an object up anywhere on this screen (depth first, child order).
    Node* find(const std::string& name) const;
    // Removes an object at the end of the frame (Screen::destroy).
    void destroy(Node* object);
    // The control that received the tap being handled.
    Node* tapped() const;
    // Raises a named event ("Ganhou"): runs the operations the design binds to it in
    // this component's "events". Returns false when the design binds nothing to it.
    bool raise(const std::string& event);

private:
    friend class ScreenBuilder;
    friend class Screen;
    friend struct ComponentWiring;
    Engine* engine_ = nullptr;
    Screen* screen_ = nullptr;
    Node* node_ = nullptr;
    const struct ComponentType* type_ = nullptr;
    // The design entry it was made from, so run-time copies of its object get their own.
    std::shared_ptr<const nlohmann::json> spec_;
    std::multimap<std::string, Binding> events_;
};

enum class ArgKind { None, Int, Text, Bool };
const char* argKindName(ArgKind k);

struct Operation {
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> run;
};

// What a design must provide for a component, bound by name when the screen is built.
struct Field {
    enum class Kind { Object, Sound, ComponentRef, Value };
    std::string name;
    Kind kind = Kind::Object;
    bool required = true;
    std::string refType;  // ComponentRef: the component type
    std::function<void(Component&, void*)> assign;
    // Value: fills the field from the design's JSON; returns an error text.
    std::function<std::optional<std::string>(Component&, const nlohmann::json&)> assignValue;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, Operation> ops;
    std::vector<Field> fields;
    const Operation* op(const std::string& opName) const {
        auto it = ops.find(opName);
        return it == ops.end() ? nullptr : &it->second;
    }
};

// Declares a component type's operations and fields.
template <class C>
class ComponentDef {
public:
    explicit ComponentDef(ComponentType& t) : t_(t) {}

    ComponentDef& op(const std::string& name, void (C::*f)()) {
        t_.ops[name] = {ArgKind::None, [f](Component& c, const OpArg&) { (static_cast<C&>(c).*f)(); }};
        return *this;
    }
    ComponentDef& op(const std::string& name, void (C::*f)(int)) {
        t_.ops[name] = {ArgKind::Int, [f](Component& c, const OpArg& a) { (static_cast<C&>(c).*f)(std::get<int>(a)); }};
        return *this;
    }
    ComponentDef& op(const std::string& name, void (C::*f)(std::string)) {
        t_.ops[name] = {ArgKind::Text,
                        [f](Component& c, const OpArg& a) { (static_cast<C&>(c).*f)(std::get<std::string>(a)); }};
        return *this;
    }
    // Operations that report success: a control's binding ignores the result.
    ComponentDef& op(const std::string& name, bool (C::*f)()) {
        t_.ops[name] = {ArgKind::None, [f](Component& c, const OpArg&) { (void)(static_cast<C&>(c).*f)(); }};
        return *this;
    }
    ComponentDef& op(const std::string& name, bool (C::*f)(std::string)) {
        t_.ops[name] = {ArgKind::Text,
                        [f](Component& c, const OpArg& a) { (void)(static_cast<C&>(c).*f)(std::get<std::string>(a)); }};
        return *this;
    }
    ComponentDef& op(const std::string& name, void (C::*f)(bool)) {
        t_.ops[name] = {ArgKind::Bool, [f](Component& c, const OpArg& a) { (static_cast<C&>(c).*f)(std::get<bool>(a)); }};
        return *this;
    }
    // A screen object the design sets, bound to the object of the same name.
    ComponentDef& object(const std::string& name, Node* C::*member, bool required = true) {
        Field f{name, Field::Kind::Object, required, {}, nullptr, nullptr};
        f.assign = [member](Component& c, void* p) { static_cast<C&>(c).*member = static_cast<Node*>(p); };
        t_.fields.push_back(std::move(f));
        return *this;
    }
    // A screen object the design sets, bound into entry `index` of a list (the list
    // grows to hold it).
    ComponentDef& object(const std::string& name, std::vector<Node*> C::*list, int index, bool required = true) {
        Field f{name, Field::Kind::Object, required, {}, nullptr, nullptr};
        f.assign = [list, index](Component& c, void* p) {
            std::vector<Node*>& l = static_cast<C&>(c).*list;
            if (int(l.size()) <= index) l.resize(size_t(index) + 1, nullptr);
            l[size_t(index)] = static_cast<Node*>(p);
        };
        t_.fields.push_back(std::move(f));
        return *this;
    }
    // A sound source the design sets (an object of that name with a sound).
    ComponentDef& sound(const std::string& name, SoundSource* C::*member, bool required = true) {
        Field f{name, Field::Kind::Sound, required, {}, nullptr, nullptr};
        f.assign = [member](Component& c, void* p) { static_cast<C&>(c).*member = static_cast<SoundSource*>(p); };
        t_.fields.push_back(std::move(f));
        return *this;
    }
    // Another component of the screen, found by its type name.
    template <class T>
    ComponentDef& ref(const std::string& name, const std::string& type, T* C::*member) {
        Field f{name, Field::Kind::ComponentRef, true, type, nullptr, nullptr};
        f.assign = [member](Component& c, void* p) { static_cast<C&>(c).*member = static_cast<T*>(static_cast<Component*>(p)); };
        t_.fields.push_back(std::move(f));
        return *this;
    }
    // A value the design may set (number, text, flag, list...), parsed by `parse`.
    ComponentDef& value(const std::string& name,
                        std::function<std::optional<std::string>(C&, const nlohmann::json&)> parse) {
        Field f{name, Field::Kind::Value, false, {}, nullptr, nullptr};
        f.assignValue = [parse](Component& c, const nlohmann::json& j) { return parse(static_cast<C&>(c), j); };
        t_.fields.push_back(std::move(f));
        return *this;
    }
    // A typed value the design may set, read straight into `member` (a number, flag,
    // text, pair of numbers, or list of numbers or texts).
    template <class T>
    ComponentDef& value(const std::string& name, T C::*member) {
        return value(name, std::function<std::optional<std::string>(C&, const nlohmann::json&)>(
                               [member](C& c, const nlohmann::json& j) { return readDesignValue(j, c.*member); }));
    }
    // Numbered sound sources PREFIX1 .. PREFIXcount, bound into one list in number
    // order (entry k is PREFIX(k+1)); once any is bound the list has `count` entries,
    // nullptr for an optional one the design lacks. Lists numbered from another first
    // number (animal0 ..) give `first`: entry k is PREFIX(first+k).
    ComponentDef& sounds(const std::string& prefix, int count, std::vector<SoundSource*> C::*member,
                         bool required = true, int first = 1) {
        for (int k = 0; k < count; ++k) {
            Field f{prefix + std::to_string(first + k), Field::Kind::Sound, required, {}, nullptr, nullptr};
            f.assign = [member, k, count](Component& c, void* p) {
                std::vector<SoundSource*>& list = static_cast<C&>(c).*member;
                if (int(list.size()) < count) list.resize(size_t(count), nullptr);
                list[size_t(k)] = static_cast<SoundSource*>(p);
            };
            t_.fields.push_back(std::move(f));
        }
        return *this;
    }

private:
    ComponentType& t_;
};

// Every component type the program knows, by name.
class ComponentRegistry {
public:
    template <class C>
    ComponentDef<C> define(const std::string& name, std::function<std::unique_ptr<C>()> make) {
        ComponentType& t = types_[name];
        t.name = name;
        t.create = [make]() -> std::unique_ptr<Component> { return make(); };
        t.ops.clear();
        t.fields.clear();
        return ComponentDef<C>(t);
    }
    const ComponentType* find(const std::string& name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, ComponentType>& all() const { return types_; }

private:
    std::map<std::string, ComponentType> types_;
};

}  // namespace engine
