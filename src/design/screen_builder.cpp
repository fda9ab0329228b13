// Building screens from their designs, and copies of objects while a screen runs:
// objects, their components (created, given their fields, their events bound) and
// the control bindings.
#include <set>

#include "design/design.h"
#include "design/expand.h"
#include "design/parse.h"
#include "engine/engine.h"
#include "engine/screen.h"

namespace engine {

using nlohmann::json;
using design::ComponentSpec;

namespace {

// A name holding a '/' anywhere or starting with '#' is resolved as a path from `root`. A plain
// name is tried on `root` itself before its descendants, so a component's own object can answer to
// its name.
Node* lookup(Node& root, const std::string& name) {
    if (name.find('/') != std::string::npos || name.rfind('#', 0) == 0) return findPath(root, name);
    if (root.name() == name) return &root;
    return root.find(name);
}

// Another object than `found` under `root` (or `root` itself) with this name; paths are
// unique by construction and are not checked.
Node* otherNamed(Node& root, const std::string& name, const Node* found) {
    if (name.find('/') != std::string::npos || name.rfind('#', 0) == 0) return nullptr;
    Node* other = nullptr;
    // The walk goes on after a hit, so the `!other` test is what keeps the first match.
    root.forEach([&](Node& n) {
        if (!other && &n != found && n.name() == name) other = &n;
    });
    return other;
}

// The held type must match exactly, with no conversion: the integer 1 does not fit a Bool
// operation, and a missing argument (monostate) fits only None.
bool argumentFits(const Operation& op, const OpArg& arg) {
    switch (op.arg) {
        case ArgKind::None: return std::holds_alternative<std::monostate>(arg);
        case ArgKind::Int: return std::holds_alternative<int>(arg);
        case ArgKind::Text: return std::holds_alternative<std::string>(arg);
        case ArgKind::Bool: return std::holds_alternative<bool>(arg);
    }
    return false;
}

// An operation with its argument: "Op" or {"op": "Op", "arg": 3}.
bool readBinding(const json& v, Binding& b, std::string& error) {
    // The short form leaves `b.arg` untouched, so the caller must pass a fresh Binding for it to
    // mean "no argument".
    if (v.is_string()) {
        b.op = v.get<std::string>();
        return true;
    }
    if (!v.is_object() || !v.contains("op") || !v["op"].is_string()) {
        error = "an operation is a name or an object with \"op\" (and \"arg\")";
        return false;
    }
    b.op = v["op"].get<std::string>();
    // Keys other than "op" and "arg" are refused, so a slip like "args" is reported instead of
    // leaving the operation without its argument.
    for (auto& [k, a] : v.items()) {
        if (k == "op") continue;
        if (k != "arg") {
            error = "bad binding key \"" + k + "\"";
            return false;
        }
        // Fractions, null, lists and objects match none of these tests: 3 is accepted, 3.5 is an
        // error.
        if (a.is_boolean()) b.arg = a.get<bool>();
        else if (a.is_number_integer()) b.arg = a.get<int>();
        else if (a.is_string()) b.arg = a.get<std::string>();
        else {
            error = "a binding argument is an integer, a text or true/false";
            return false;
        }
    }
    return true;
}

}  // namespace

// Creates the components a design names and wires them into their screen.
struct ComponentWiring {
    Screen& screen;
    const ComponentRegistry& registry;
    // Prefix of the error messages: the design's file when a screen is built, or the template name
    // or object path for a run-time copy.
    const std::string& file;
    std::string& error;

    // The result is false in every case, so a check can set the error and leave with one `return
    // fail(...)`.
    bool fail(const std::string& what) {
        error = file + ": " + what;
        return false;
    }

    // Makes one component per spec, then fills fields and events (so fields may name
    // components made later in the list). `scope` is where a run-time copy looks its
    // objects up first; the whole screen otherwise.
    bool attach(const std::vector<ComponentSpec>& specs, Node* scope, std::vector<Component*>& made) {
        // First pass: create and register. `made` grows as it goes, so after a failure it still
        // lists what was created and undo() can remove it.
        for (const ComponentSpec& p : specs) {
            const json& entry = p.entry;
            const std::string where = p.node->path();
            if (!entry.is_string() && !(entry.is_object() && entry.contains("type") && entry["type"].is_string()))
                return fail(where + ": a component is a type name or an object with a \"type\" text, not " + entry.dump());
            const std::string type = entry.is_string() ? entry.get<std::string>() : entry["type"].get<std::string>();
            const ComponentType* t = registry.find(type);
            if (!t) return fail(where + ": no component type named '" + type + "'");
            auto comp = t->create();
            // These links must be set before the second pass: fields() and events() read the node,
            // the type and the spec from the component itself.
            comp->engine_ = &screen.engine();
            comp->screen_ = &screen;
            comp->node_ = p.node;
            comp->type_ = t;
            // The component keeps its own copy of the entry, which collect() reads again when the
            // object is copied at run time.
            comp->spec_ = std::make_shared<const json>(entry);
            // The node gets a plain pointer, while the screen owns the component. Components of
            // the root are not listed on it, so walking the nodes' lists does not meet them.
            if (p.node != screen.root_.get()) p.node->components.push_back(comp.get());
            // The pointer is taken before the move below, which leaves `comp` empty.
            made.push_back(comp.get());
            screen.components_.push_back(std::move(comp));
        }
        // Second pass, in creation order. It stops at the first error, leaving later components
        // unwired, so the caller must discard the whole set.
        for (Component* comp : made)
            if (!fields(*comp, scope) || !events(*comp)) return false;
        return true;
    }

    // Checks the entry's keys and names before touching the component, then fills the declared
    // fields in the type's order. A false return can leave earlier fields already assigned.
    bool fields(Component& comp, Node* scope) {
        const ComponentType& t = *comp.type_;
        const json& entry = *comp.spec_;
        const std::string who = comp.node_->path() + ": component " + t.name;
        // An entry that is just a type name gives two empty objects, so the rest of the method
        // needs no special case for it.
        json fields = entry.is_object() ? entry.value("fields", json::object()) : json::object();
        json values = entry.is_object() ? entry.value("values", json::object()) : json::object();
        if (entry.is_object())
            for (auto& [k, v] : entry.items())
                if (k != "type" && k != "fields" && k != "values" && k != "events")
                    return fail(who + ": unknown key \"" + k + "\"");
        if (!fields.is_object() || !values.is_object()) return fail(who + ": \"fields\" and \"values\" are objects");
        // Names are checked against the type's declaration, so a misspelt field is an error and
        // not silently ignored.
        std::set<std::string> declared;
        for (const Field& f : t.fields) declared.insert(f.name);
        for (auto& [k, v] : fields.items())
            if (!declared.count(k)) return fail(who + ": no field named '" + k + "'");
        for (auto& [k, v] : values.items())
            if (!declared.count(k)) return fail(who + ": no field named '" + k + "'");
        for (const Field& f : t.fields) {
            // A value the design does not give is skipped, and the field stays as create() left
            // it.
            if (f.kind == Field::Kind::Value) {
                if (!values.contains(f.name)) continue;
                if (auto e = f.assignValue(comp, values[f.name])) return fail(who + ": field " + f.name + ": " + *e);
                continue;
            }
            // Found by component type, not by name. One must exist on the screen, since `required`
            // is not consulted here.
            if (f.kind == Field::Kind::ComponentRef) {
                Component* other = screen.component(f.refType);
                if (!other) return fail(who + ": field " + f.name + ": no component " + f.refType + " on this screen");
                f.assign(comp, other);
                continue;
            }
            // Without an entry in "fields", the field's own name is the object name: a field
            // "title" looks for an object called "title".
            std::string objectName = f.name;
            if (fields.contains(f.name)) {
                if (!fields[f.name].is_string()) return fail(who + ": field " + f.name + ": expected an object name");
                objectName = fields[f.name].get<std::string>();
            }
            // A component on an object looks in that object first (each dragged item finds
            // its own sound), then in the run-time copy it belongs to, then the screen.
            Node* where = nullptr;
            // The first place with a match wins, and `where` remembers it. The twin check below
            // searches just that place, so ten items that each hold a "sound" child do not clash
            // when a component on one item finds its own.
            Node* n = nullptr;
            for (Node* place : {comp.node_ != screen.root_.get() ? comp.node_ : nullptr, scope, screen.root_.get()}) {
                if (!place || n) continue;
                n = lookup(*place, objectName);
                where = place;
            }
            if (Node* twin = n ? otherNamed(*where, objectName, n) : nullptr)
                return fail(who + ": field " + f.name + ": two objects are named '" + objectName + "' (" + n->path() +
                            " and " + twin->path() + "); an object found by name must be the only one of its name");
            if (!n) {
                // A name the design gives must exist; an optional field may go unset.
                if (f.required || fields.contains(f.name))
                    return fail(who + ": field " + f.name + ": no object named '" + objectName + "'");
                continue;
            }
            if (f.kind == Field::Kind::Sound) {
                if (!n->sound) return fail(who + ": field " + f.name + ": object '" + n->path() + "' has no sound");
                // The source carries the field's name, the name plays are recorded under. If two
                // fields share one object, the one wired later gives the name.
                n->sound->field = f.name;
                f.assign(comp, n->sound.get());
            } else {
                f.assign(comp, n);
            }
        }
        return true;
    }

    // "events": {"Ganhou": "SaveDados"}: a named event of this component runs an
    // operation of a component on the screen (one on its object or above first).
    bool events(Component& comp) {
        const json& entry = *comp.spec_;
        if (!entry.is_object() || !entry.contains("events")) return true;
        const std::string who = comp.node_->path() + ": component " + comp.type_->name;
        const json& list = entry["events"];
        if (!list.is_object()) return fail(who + ": \"events\" is an object of event: operation");
        for (auto& [name, v] : list.items()) {
            // A single operation is wrapped in a list, so "Save" and ["Save", "Close"] take the
            // same path.
            json ops = v.is_array() ? v : json::array({v});
            for (const json& o : ops) {
                Binding b;
                std::string why;
                if (!readBinding(o, b, why)) return fail(who + ": event " + name + ": " + why);
                // The search starts at the component's own object. It can find components later in
                // the list because attach() has created the whole list by now.
                b.target = screen.serving(comp.node_, b.op);
                if (!b.target)
                    return fail(who + ": event " + name + ": operation '" + b.op +
                                "' is not an operation of any component on this screen");
                const Operation* op = b.target->type_->op(b.op);
                if (!argumentFits(*op, b.arg))
                    return fail(who + ": event " + name + ": operation '" + b.op + "' takes " + argKindName(op->arg) +
                                " argument");
                comp.events_.emplace(name, std::move(b));
            }
        }
        return true;
    }

    // The components of `original`'s subtree, as specs for the same places in `copy`.
    static void collect(const Node& original, Node& copy, std::vector<ComponentSpec>& specs,
                        std::set<const Component*>& inside) {
        // Every component met goes into `inside`, even one without a spec, so copyObject can tell
        // which control bindings point into the original.
        for (const Component* c : original.components) {
            inside.insert(c);
            if (c->spec_) specs.push_back({&copy, *c->spec_});
        }
        // Both trees are walked side by side by child index, so `copy` must have its children in
        // the same order as `original`.
        for (int i = 0; i < original.childCount() && i < copy.childCount(); ++i)
            collect(*original.child(i), *copy.child(i), specs, inside);
    }

    // Takes back the components of a copy that could not be wired.
    void undo(const std::vector<Component*>& made) {
        // The pointers are only compared here. Erasing an entry destroys the component, since the
        // screen's list owns it, and the other components keep their order.
        std::set<const Component*> gone(made.begin(), made.end());
        auto& all = screen.components_;
        for (auto it = all.begin(); it != all.end();) it = gone.count(it->get()) ? all.erase(it) : it + 1;
    }
};

namespace {

// Places a run-time copy under `parent` and gives it its components.
Node* adopt(Screen& screen, std::unique_ptr<Node> n, const std::vector<ComponentSpec>& specs, Node& parent, int index,
            const std::string& what) {
    Engine& engine = screen.engine();
    // The copy joins the tree before it is wired, because paths and the search of the whole screen
    // depend on its place there.
    Node* at = parent.addChild(std::move(n), index);
    std::string error;
    std::vector<Component*> made;
    ComponentWiring wiring{screen, engine.registry(), what, error};
    // Components come first: resolveBindings looks for the ones that serve the copy's controls.
    // Passing `at` as scope makes names resolve inside the copy before the rest of the screen.
    if (!wiring.attach(specs, at, made) || !resolveBindings(screen, *at, what, error)) {
        engine.log().line("cannot copy " + what + ": " + error);
        // On failure the objects go first, then their components, so nothing of the copy stays on
        // the screen. `at` must not be used after this.
        auto gone = at->detach();
        gone.reset();
        wiring.undo(made);
        return nullptr;
    }
    // opened() runs once the whole copy is wired, so a component can already use its fields and
    // the other components made with it.
    for (Component* c : made) engine.guarded(c->typeName() + " opened", [c] { c->opened(); });
    return at;
}

}  // namespace

// Fills only bindings that have no target yet, so a copied control keeps one that points outside
// the copy. It stops at the first operation nobody serves, and earlier bindings then stay
// resolved.
bool resolveBindings(Screen& screen, Node& node, const std::string& where, std::string& error) {
    bool ok = true;
    node.forEach([&](Node& n) {
        // The walk cannot be cut short, so after an error the remaining nodes are passed over and
        // the first message is kept.
        if (!ok) return;
        for (auto& [event, b] : n.bindings) {
            if (b.target) continue;
            Component* c = screen.serving(&n, b.op);
            if (!c) {
                error = where + ": " + n.path() + ": " + eventName(event) + " operation '" + b.op +
                        "' is not an operation of any component on this screen";
                ok = false;
                return;
            }
            b.target = c;
        }
    });
    return ok;
}

// Expands a bare "use" of the template, with no arguments, parses it and hands the objects to
// adopt(). Failures are logged and give nullptr.
Node* instantiateTemplate(Screen& screen, const std::string& templateName, Node& parent) {
    const std::string what = "template " + templateName;
    std::string error;
    std::vector<ComponentSpec> specs;
    // The screen's own templates first, as when its design was expanded.
    const auto* library = dynamic_cast<const DesignLibrary*>(&screen.engine().designs());
    if (!library) {
        screen.engine().log().line("cannot copy template: " + what + ": the screen's designs have no templates");
        return nullptr;
    }
    const DesignLibrary& designs = *library;
    json expanded;
    std::unique_ptr<Node> n;
    if (design::expandObject(json{{"use", templateName}}, designs, parent.path(), 0, expanded, error,
                             designs.screenTemplates(screen.name())))
        n = design::parseExpanded(expanded, what, parent.path(), error, 0, &specs);
    else
        error = what + ": " + error;
    // Covers both failures, as `n` is set only when expansion and parsing succeed.
    if (!n) {
        screen.engine().log().line("cannot copy template: " + error);
        return nullptr;
    }
    // The specs point at nodes inside `n`. Moving the pointer hands over ownership without moving
    // the nodes, so they stay valid.
    return adopt(screen, std::move(n), specs, parent, -1, what);
}

// Clones the objects but creates their components anew from the stored specs, so state that the
// original's components gained while running is not carried over.
Node* copyObject(Screen& screen, const Node& original, Node& parent, int index) {
    auto copy = original.clone();
    std::vector<ComponentSpec> specs;
    std::set<const Component*> inside;
    ComponentWiring::collect(original, *copy, specs, inside);
    // Controls served by the original's own components are served by the copy's.
    copy->forEach([&](Node& n) {
        // A cleared target is looked up again by adopt(). A button bound to a component of the
        // copied card moves to the new card's component, while one bound to a screen component
        // keeps it.
        for (auto& [event, b] : n.bindings)
            if (inside.count(b.target)) b.target = nullptr;
    });
    return adopt(screen, std::move(copy), specs, parent, index, original.path());
}

std::unique_ptr<Screen> DesignLibrary::build(Engine& engine, const std::string& screen, int position,
                                             std::string& error) {
    return ScreenBuilder(engine, *this, engine.registry()).build(screen, position, error);
}

Node* DesignLibrary::copyObject(Screen& screen, const Node& original, Node& parent, int index) {
    // The `engine::` is needed: a plain copyObject here would name this method and call itself
    // forever.
    return engine::copyObject(screen, original, parent, index);
}

std::unique_ptr<Screen> ScreenBuilder::build(const std::string& name, int position, std::string& error) {
    const json* design = nullptr;
    const json* expanded = nullptr;
    std::string file;
    if (auto e = designs_.expandedScreen(name, design, expanded, file)) {
        error = *e;
        return nullptr;
    }
    auto fail = [&](const std::string& what) -> std::unique_ptr<Screen> {
        error = file + ": " + what;
        return nullptr;
    };
    auto screen = std::make_unique<Screen>(engine_, name, position);
    std::vector<ComponentSpec> attached;
    auto root = design::parseExpanded(*expanded, file, "", error, 0, &attached);
    if (!root) return nullptr;
    // The root must be in place before the wiring, which compares nodes with it and searches from
    // it. The nodes in `attached` are still valid after the move.
    screen->root_ = std::move(root);

    // Components: the screen's own list, then those attached to objects, in tree order.
    const json screenComponents = design->value("components", json::array());
    if (!screenComponents.is_array()) return fail("\"components\" must be a list");
    std::vector<ComponentSpec> specs;
    // This order is also the order of creation and wiring.
    for (const json& c : screenComponents) specs.push_back({screen->root_.get(), c});
    for (ComponentSpec& c : attached) specs.push_back(std::move(c));
    std::vector<Component*> made;
    // No scope, as there is no copy to search first. A failure needs no undo(), because the
    // unfinished screen is destroyed on return.
    if (!ComponentWiring{*screen, registry_, file, error}.attach(specs, nullptr, made)) return nullptr;

    // After this succeeds each binding has a target, which the check below relies on when it reads
    // `b.target`.
    if (!resolveBindings(*screen, *screen->root_, file, error)) return nullptr;
    // Check argument kinds now, so a wrong design fails when built, not when tapped.
    bool argsOk = true;
    screen->root_->forEach([&](Node& n) {
        for (auto& [event, b] : n.bindings) {
            if (!argsOk) return;
            const Operation* op = b.target->type_->op(b.op);
            // On Change and EndEdit a missing argument is accepted where the control's value can
            // stand in: for a Text operation, or for an Int one if the node has a dropdown. An Int
            // operation on a text box without "arg" is therefore an error.
            bool valueGiven = (event == Event::Change || event == Event::EndEdit) &&
                              std::holds_alternative<std::monostate>(b.arg) &&
                              (op->arg == ArgKind::Int ? bool(n.dropdown) : op->arg == ArgKind::Text);
            if (!valueGiven && !argumentFits(*op, b.arg)) {
                error = file + ": " + n.path() + ": " + eventName(event) + " operation '" + b.op + "' takes " +
                        argKindName(op->arg) + " argument";
                argsOk = false;
            }
        }
    });
    if (!argsOk) return nullptr;
    return screen;
}

}  // namespace engine
