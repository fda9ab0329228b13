/*
 * Turns screen designs written in JSON into node trees with components wired to them. The library
 * holds templates and screens, and reads a listed screen's file when it is first asked for. The
 * parser expands templates and builds nodes recursively; the screen builder then creates the
 * components, fills their fields and gives each binding its target. That order matters, because
 * fields are looked up in the finished tree and bindings need the components to exist. Errors
 * travel upwards as one text that names the source and usually the object path.
 */
#include "engine/design.h"

#include "engine/design_drag.h"

#include <set>

#include "engine/engine.h"
#include "engine/screen.h"
#include "engine/storage.h"

namespace engine {

using nlohmann::json;

namespace {

// Bounds the recursion in Parser::node, so a template that has itself among its children ends in
// an error instead of exhausting the stack.
constexpr int kMaxDepth = 64;

// Holds references alone, so a parser must not outlive the library, source name and error text it
// was made with; parseNode makes one for each call.
struct Parser {
    const DesignLibrary& designs;
    const std::string& where;
    std::string& error;

    // Returns false so that the bool methods can report and leave in one statement; node() calls
    // it and then returns nullptr.
    bool fail(const std::string& path, const std::string& what) {
        error = where + ": " + path + ": " + what;
        return false;
    }

    // One number fills both parts: 1.5 gives {1.5, 1.5}. On false, out is untouched, which lets
    // callers use this as a condition in a chain of keys.
    bool vec2(const json& j, Vec2& out) {
        if (j.is_number()) {
            out = {j.get<float>(), j.get<float>()};
            return true;
        }
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }

    bool color(const json& j, Color& out) {
        if (!j.is_string()) return false;
        auto c = parseColor(j.get<std::string>());
        if (!c) return false;
        out = *c;
        return true;
    }

    // Accepts a preset name, "fill", four numbers, or whatever vec2 takes. Coordinates are
    // fractions with y growing downwards, so "top" is {0.5, 0} and "bottom-right" is {1, 1}.
    bool anchor(const json& j, Node& n, bool& fill) {
        static const std::map<std::string, Vec2> presets = {
            {"center", {0.5f, 0.5f}}, {"top", {0.5f, 0}},   {"bottom", {0.5f, 1}},   {"left", {0, 0.5f}},
            {"right", {1, 0.5f}},     {"top-left", {0, 0}}, {"top-right", {1, 0}},   {"bottom-left", {0, 1}},
            {"bottom-right", {1, 1}},
        };
        fill = false;
        if (j.is_string()) {
            std::string name = j.get<std::string>();
            if (name == "fill") {
                n.anchorMin = {0, 0};
                n.anchorMax = {1, 1};
                n.pivot = {0.5f, 0.5f};
                // A zero sizeDelta drops a size set by default, so the stretched node adds nothing
                // to its anchors unless "size" or "margin" changes it later.
                n.sizeDelta = {0, 0};
                fill = true;
                return true;
            }
            auto it = presets.find(name);
            if (it == presets.end()) return false;
            // The pivot goes to the same point as the anchors; node() reads a "pivot" key after
            // this, so that key can still override it.
            n.anchorMin = n.anchorMax = n.pivot = it->second;
            return true;
        }
        if (j.is_array() && j.size() == 4) {
            for (auto& v : j)
                if (!v.is_number()) return false;
            // [0, 0.5, 1, 1] gives anchorMin {0, 0.5} and anchorMax {1, 1}. Unlike "fill", this
            // form leaves the pivot as it was.
            n.anchorMin = {j[0].get<float>(), j[1].get<float>()};
            n.anchorMax = {j[2].get<float>(), j[3].get<float>()};
            n.sizeDelta = {0, 0};
            fill = true;
            return true;
        }
        Vec2 a;
        if (!vec2(j, a)) return false;
        n.anchorMin = n.anchorMax = n.pivot = a;
        return true;
    }

    // Fills out from an object whose values must be texts. An object with no keys passes and
    // leaves the kind at None.
    bool clip(const json& j, Clip& out, const std::string& path) {
        if (!j.is_object()) return fail(path, "a clip is an object with \"say\", \"effect\" or \"file\"");
        for (auto& [k, v] : j.items()) {
            if (!v.is_string()) return fail(path, "clip \"" + k + "\" must be a text");
            if (k == "say") {
                out.kind = Clip::Kind::Speech;
                out.text = v.get<std::string>();
            } else if (k == "effect") {
                out.kind = Clip::Kind::Effect;
                out.text = v.get<std::string>();
            } else if (k == "file") {
                // Kept apart from text because a recording may stand beside "say" or "effect"
                // without changing the kind.
                out.file = v.get<std::string>();
            } else {
                return fail(path, "unknown clip key \"" + k + "\"");
            }
        }
        // A file by itself becomes the clip: {"file": "a.ogg"} gives kind File with text "a.ogg",
        // while {"say": "cat", "file": "a.ogg"} stays Speech with text "cat".
        if (out.kind == Clip::Kind::None && !out.file.empty()) {
            out.kind = Clip::Kind::File;
            out.text = out.file;
        }
        return true;
    }

    // Starts from a fresh Label, so keys that are not given keep that type's defaults. A plain
    // text is short for an object with just "text".
    bool label(const json& j, Node& n, const std::string& path) {
        n.label = std::make_unique<Label>();
        if (j.is_string()) {
            n.label->text = j.get<std::string>();
            return true;
        }
        if (!j.is_object()) return fail(path, "\"label\" must be a text or an object");
        // The "color" branch is empty because color() stores the value while the condition is
        // tested. A value of the wrong type falls through to the last branch, so "size": "big" is
        // reported as a bad label key.
        for (auto& [k, v] : j.items()) {
            if (k == "text" && v.is_string()) n.label->text = v.get<std::string>();
            else if (k == "size" && v.is_number()) n.label->fontSize = v.get<float>();
            else if (k == "color" && color(v, n.label->color)) {
            } else if (k == "bold" && v.is_boolean()) n.label->bold = v.get<bool>();
            else if (k == "align" && v.is_string()) {
                std::string a = v.get<std::string>();
                if (a == "left") n.label->align = Align::Left;
                else if (a == "right") n.label->align = Align::Right;
                else if (a == "center") n.label->align = Align::Center;
                else return fail(path, "label align must be left, center or right");
            } else return fail(path, "bad label key \"" + k + "\"");
        }
        return true;
    }

    bool layout(const json& j, Node& n, const std::string& path) {
        if (!j.is_object()) return fail(path, "\"layout\" must be an object");
        n.layout = std::make_unique<Layout>();
        // As in label(), the empty branches have done their work in the condition. Since vec2
        // reads "spacing" and "cell", a single number such as 8 sets both directions.
        for (auto& [k, v] : j.items()) {
            if (k == "type" && v.is_string()) {
                std::string t = v.get<std::string>();
                if (t == "row") n.layout->kind = LayoutKind::Row;
                else if (t == "column") n.layout->kind = LayoutKind::Column;
                else if (t == "grid") n.layout->kind = LayoutKind::Grid;
                else return fail(path, "layout type must be row, column or grid");
            } else if (k == "spacing" && vec2(v, n.layout->spacing)) {
            } else if (k == "cell" && vec2(v, n.layout->cell)) {
            } else if (k == "padding" && v.is_number()) n.layout->padding = v.get<float>();
            else if (k == "columns" && v.is_number_integer()) n.layout->columns = v.get<int>();
            else if (k == "center" && v.is_boolean()) n.layout->center = v.get<bool>();
            else return fail(path, "bad layout key \"" + k + "\"");
        }
        return true;
    }

    // Records operation names and arguments without looking for components, which may not exist
    // yet; resolveBindings fills in the targets later.
    bool bindings(const json& j, Node& n, const std::string& path) {
        if (!j.is_object()) return fail(path, "\"on\" must be an object of event: operation");
        for (auto& [k, v] : j.items()) {
            Event e;
            if (!eventFromName(k, e)) return fail(path, "unknown event \"" + k + "\"");
            // Without an "arg" key the argument stays std::monostate, and the builder's argument
            // check depends on that to tell "not given" from a value.
            Binding b;
            if (v.is_string()) {
                b.op = v.get<std::string>();
            } else if (v.is_object() && v.contains("op") && v["op"].is_string()) {
                b.op = v["op"].get<std::string>();
                for (auto& [bk, bv] : v.items()) {
                    if (bk == "op") continue;
                    if (bk != "arg") return fail(path, "bad binding key \"" + bk + "\"");
                    if (bv.is_boolean()) b.arg = bv.get<bool>();
                    else if (bv.is_number_integer()) b.arg = bv.get<int>();
                    else if (bv.is_string()) b.arg = bv.get<std::string>();
                    else return fail(path, "a binding argument is an integer, a text or true/false");
                }
            } else {
                return fail(path, "event \"" + k + "\" needs an operation name");
            }
            // An event holds one binding, so assigning here replaces what the node had for it.
            n.bindings[e] = std::move(b);
        }
        return true;
    }

    std::unique_ptr<Node> node(const json& given, const std::string& parentPath, int depth);
};

// Merges a template's JSON with the keys given beside "use": given keys win, given
// children come after the template's own.
bool expandUse(const DesignLibrary& designs, json& j, std::string& missing) {
    // Each round puts one template in place of j. If that template has its own "use", the next
    // round expands it, so chains work without recursion. The hop limit ends templates that use
    // each other in a circle.
    for (int hops = 0; j.is_object() && j.contains("use"); ++hops) {
        if (hops > 16 || !j["use"].is_string()) {
            missing = "(a template chain that does not end)";
            return false;
        }
        std::string name = j["use"].get<std::string>();
        const json* t = designs.templ(name);
        if (!t) {
            missing = name;
            return false;
        }
        // Works on a copy, because t points into the library and other objects use the same
        // template.
        json merged = *t;
        json extraChildren = j.value("children", json::array());
        // Keys are replaced whole, not merged inside: giving "label": {"size": 30} over a
        // template's label drops that label's text and colour.
        for (auto& [k, v] : j.items()) {
            if (k == "use" || k == "children") continue;
            merged[k] = v;
        }
        if (!extraChildren.empty()) {
            if (!merged.contains("children")) merged["children"] = json::array();
            for (auto& c : extraChildren) merged["children"].push_back(c);
        }
        j = std::move(merged);
    }
    return true;
}

// Builds one object and, through recursion, its children. On failure it sets error and returns
// nullptr, and the unique_ptr frees what was built so far. The "components" key is passed over
// here; ScreenBuilder::build reads it once the tree stands.
std::unique_ptr<Node> Parser::node(const json& given, const std::string& parentPath, int depth) {
    if (depth > kMaxDepth) {
        fail(parentPath, "objects nested too deep");
        return nullptr;
    }
    if (!given.is_object()) {
        fail(parentPath, "an object must be a JSON object");
        return nullptr;
    }
    json j = given;
    std::string missing;
    if (!expandUse(designs, j, missing)) {
        // The expansion failed, so the name for the message comes from the JSON as given, where it
        // may be absent or not a text.
        std::string who = given.contains("name") && given["name"].is_string() ? given["name"].get<std::string>() : "?";
        fail(parentPath.empty() ? who : parentPath + "/" + who, "no template named '" + missing + "'");
        return nullptr;
    }
    // Checked after the expansion, so the name may come from the template.
    if (!j.contains("name") || !j["name"].is_string()) {
        fail(parentPath, "an object without a name");
        return nullptr;
    }
    auto n = std::make_unique<Node>(j["name"].get<std::string>());
    std::string path = parentPath.empty() ? n->name() : parentPath + "/" + n->name();
    bool fill = false;
    // Optional, so that "catch": false can be told from no "catch" at all.
    std::optional<bool> catchFlag;
    // Anchor first: it sets the defaults that size and position refine.
    if (j.contains("anchor") && !anchor(j["anchor"], *n, fill)) {
        fail(path, "bad anchor");
        return nullptr;
    }
    // nlohmann's default object type keeps its keys sorted, so they arrive in alphabetical order
    // and not as written. With both "margin" and "size" given, "size" comes later and wins.
    for (auto& [k, v] : j.items()) {
        // The form (assignment, true) used below keeps a stored value from deciding the result:
        // without it, "rotation": 0 would yield 0 and be refused as a bad value.
        bool ok = true;
        if (k == "name" || k == "anchor" || k == "children" || k == "components" || k == "note") continue;
        else if (k == "active") ok = v.is_boolean() && (n->setActive(v.get<bool>()), true);
        else if (k == "pivot") ok = vec2(v, n->pivot);
        else if (k == "pos") ok = vec2(v, n->position);
        else if (k == "size") ok = vec2(v, n->sizeDelta);
        else if (k == "margin" && v.is_number()) {
            float m = v.get<float>();
            // The margin comes off both sides, hence the factor two: 10 stores {-20, -20}.
            n->sizeDelta = {-2 * m, -2 * m};
        } else if (k == "scale") ok = vec2(v, n->scale);
        else if (k == "rotation") ok = v.is_number() && (n->rotation = v.get<float>(), true);
        else if (k == "color") ok = color(v, n->color);
        else if (k == "catch") ok = v.is_boolean() && (catchFlag = v.get<bool>(), true);
        else if (k == "label") {
            // label() has already written a more exact error, so this returns at once instead of
            // going through ok, whose message would overwrite it.
            if (!label(v, *n, path)) return nullptr;
        } else if (k == "picture") {
            n->image = std::make_unique<Image>();
            ok = v.is_string() && (n->image->picture = v.get<std::string>(), true);
        } else if (k == "shape") {
            n->shape = std::make_unique<Shape>();
            if (v.is_object()) {
                for (auto& [sk, sv] : v.items()) {
                    if (sk == "radius" && sv.is_number()) n->shape->radius = sv.get<float>();
                    else if (sk == "border" && sv.is_number()) n->shape->border = sv.get<float>();
                    else if (sk == "borderColor" && color(sv, n->shape->borderColor)) {
                    } else ok = false;
                }
            } else ok = v.is_boolean();
        } else if (k == "button") {
            n->button = std::make_unique<Button>();
            if (v.is_object()) {
                for (auto& [bk, bv] : v.items()) {
                    if (bk == "interactable" && bv.is_boolean()) n->button->interactable = bv.get<bool>();
                    else ok = false;
                }
            } else ok = v.is_boolean();
        } else if (k == "input") {
            n->input = std::make_unique<InputField>();
            if (!v.is_object()) ok = false;
            else
                for (auto& [ik, iv] : v.items()) {
                    if (ik == "placeholder" && iv.is_string()) n->input->placeholder = iv.get<std::string>();
                    else if (ik == "limit" && iv.is_number_integer()) n->input->charLimit = iv.get<int>();
                    else if (ik == "size" && iv.is_number()) n->input->fontSize = iv.get<float>();
                    else if (ik == "text" && iv.is_string()) n->input->text = iv.get<std::string>();
                    else ok = false;
                }
        } else if (k == "dropdown") {
            n->dropdown = std::make_unique<Dropdown>();
            if (!v.is_object()) ok = false;
            else
                for (auto& [dk, dv] : v.items()) {
                    if (dk == "options" && dv.is_array()) {
                        // A bad option clears ok without ending the loop; the check after the key
                        // chain then refuses the node.
                        for (auto& o : dv) {
                            if (!o.is_string()) ok = false;
                            else n->dropdown->options.push_back(o.get<std::string>());
                        }
                    } else if (dk == "value" && dv.is_number_integer()) n->dropdown->value = dv.get<int>();
                    else if (dk == "size" && dv.is_number()) n->dropdown->fontSize = dv.get<float>();
                    else ok = false;
                }
        } else if (k == "scroll") {
            n->scroll = std::make_unique<ScrollList>();
            ok = v.is_boolean() || v.is_object();
        } else if (k == "layout") {
            if (!layout(v, *n, path)) return nullptr;
        } else if (k == "animator") {
            n->animator = std::make_unique<Animator>();
            if (!v.is_object()) ok = false;
            else
                for (auto& [ak, av] : v.items()) {
                    if (ak == "motion" && av.is_string()) n->animator->motion = av.get<std::string>();
                    else if (ak == "params" && av.is_object()) {
                        // Parameters must be whole numbers, and each is stored under its own name.
                        for (auto& [pk, pv] : av.items()) {
                            if (!pv.is_number_integer()) ok = false;
                            else n->animator->params[pk] = pv.get<int>();
                        }
                    } else ok = false;
                }
        } else if (k == "sound") {
            n->sound = std::make_unique<SoundSource>();
            if (!clip(v, n->sound->clip, path)) return nullptr;
        } else if (k == "on") {
            if (!bindings(v, *n, path)) return nullptr;
        } else if (isDragKey(k)) {
            // The optional carries the reason for a refusal; an empty one means that the key was
            // accepted.
            if (auto why = parseDragKey(k, v, *n)) {
                fail(path, *why);
                return nullptr;
            }
        } else {
            fail(path, "unknown key \"" + k + "\"");
            return nullptr;
        }
        if (!ok) {
            fail(path, "bad value for \"" + k + "\"");
            return nullptr;
        }
    }
    // Has to follow the key loop, since the default depends on which parts the node received. An
    // explicit "catch" wins either way; otherwise a node with a control, drag part, cell or
    // binding catches the pointer, and one with just a label does not.
    n->catchesPointer =
        catchFlag.value_or(n->button || n->input || n->dropdown || n->scroll || n->drag || n->cell || !n->bindings.empty());
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            fail(path, "\"children\" must be a list");
            return nullptr;
        }
        // The first child that fails ends the whole parse. Children are added in list order, and
        // the component walk in ScreenBuilder::build relies on that to match JSON entries with
        // nodes.
        for (auto& c : j["children"]) {
            auto child = node(c, path, depth + 1);
            if (!child) return nullptr;
            n->addChild(std::move(child));
        }
    }
    return n;
}

// Turns both a failed read and a parse exception into an error text that starts with the file
// name, so callers need no try block.
bool readJsonFile(const Storage& storage, const std::string& file, json& out, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!storage.read(file, bytes, error)) {
        error = file + ": " + error;
        return false;
    }
    try {
        out = json::parse(bytes.begin(), bytes.end());
    } catch (const json::exception& e) {
        error = file + ": not valid JSON: " + e.what();
        return false;
    }
    return true;
}

}  // namespace

// --- library ----------------------------------------------------------------

std::optional<std::string> DesignLibrary::loadFolder(const Storage& storage, const std::string& dir) {
    dir_ = dir;
    // Kept for screenDesign, which reads files later, so the storage must outlive this library's
    // use of it.
    storage_ = &storage;
    std::string tdir = dir + "/templates";
    for (const std::string& name : storage.list(tdir, "*.json")) {
        std::string file = tdir + "/" + name;
        json j;
        std::string error;
        if (!readJsonFile(storage, file, j, error)) return error;
        if (!j.is_object() || !j.contains("templates") || !j["templates"].is_object())
            return file + ": expected an object with \"templates\"";
        // A template of the same name replaces the earlier one. Templates added before a later
        // file fails stay in the library.
        for (auto& [tname, tnode] : j["templates"].items()) addTemplate(tname, tnode, file);
        if (j.contains("motions"))
            if (auto e = motions_.add(j["motions"], file)) return e;
    }
    for (const std::string& name : storage.list(dir, "*.json")) {
        // Drops the five characters of ".json": "home.json" is the design of screen "home".
        std::string screen = name.substr(0, name.size() - 5);
        // A screen already registered, for instance through addScreen, is kept. The null JSON
        // marks an entry whose file has not been read, so a broken design does not show up until
        // its screen is asked for.
        if (!screens_.count(screen)) screens_[screen] = Entry{json(), dir + "/" + name};
    }
    return std::nullopt;
}

void DesignLibrary::addTemplate(const std::string& name, json node, const std::string& file) {
    templates_[name] = Entry{std::move(node), file};
}

// Replaces an entry of the same name. A design given here that is not null is served without
// touching the storage.
void DesignLibrary::addScreen(const std::string& screen, json design, const std::string& file) {
    screens_[screen] = Entry{std::move(design), file};
}

bool DesignLibrary::hasScreen(const std::string& screen) const { return screens_.count(screen) != 0; }

std::optional<std::string> DesignLibrary::screenDesign(const std::string& screen, const json*& design,
                                                       std::string& file) {
    auto it = screens_.find(screen);
    if (it == screens_.end()) return "no design for screen '" + screen + "'";
    // Set before the read, so the caller has the file name for its own messages.
    file = it->second.file;
    if (it->second.json.is_null()) {
        if (!storage_) return file + ": no storage to read it from";
        std::string error;
        json j;
        if (!readJsonFile(*storage_, file, j, error)) return error;
        // Stored after a successful parse, so later calls skip the file; after a failed read the
        // entry stays null and the next call tries again.
        it->second.json = std::move(j);
    }
    // Hands out a pointer into the library, not a copy, so callers that need changes must copy
    // first, as build does with the root.
    design = &it->second.json;
    return std::nullopt;
}

const json* DesignLibrary::templ(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second.json;
}

// The returned tree has bindings with operation names but no targets; resolveBindings must run on
// it before they can be used.
std::unique_ptr<Node> parseNode(const json& j, const DesignLibrary& designs, const std::string& where,
                                const std::string& parentPath, std::string& error, int depth) {
    Parser p{designs, where, error};
    return p.node(j, parentPath, depth);
}

// --- building a screen --------------------------------------------------------

namespace {

struct PendingComponent {
    // Null at first for components attached to objects, because their specs sit in a vector that
    // may still move its elements while it grows.
    const json* entry;
    Node* node;
    std::string where;  // object path for messages
};

// A name with a slash or a leading '#' goes to findPath; a plain name is compared with the root
// itself before the search from the root begins.
Node* lookup(Node& root, const std::string& name) {
    if (name.find('/') != std::string::npos || name.rfind('#', 0) == 0) return findPath(root, name);
    if (root.name() == name) return &root;
    return root.find(name);
}

}  // namespace

bool resolveBindings(Screen& screen, Node& node, const std::string& where, std::string& error) {
    // The return inside the callback leaves just that one node, so this flag makes the remaining
    // visits do nothing and keeps the first error.
    bool ok = true;
    node.forEach([&](Node& n) {
        if (!ok) return;
        for (auto& [event, b] : n.bindings) {
            // A binding that already has a target keeps it.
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

// Returns a pointer owned by parent, or nullptr after logging the reason. Targets are resolved
// before the subtree is attached, so a failure leaves parent unchanged.
Node* instantiateTemplate(Screen& screen, const std::string& templateName, Node& parent) {
    std::string error;
    json j = {{"use", templateName}};
    auto n = parseNode(j, screen.engine().designs(), "template " + templateName, parent.path(), error);
    if (!n || !resolveBindings(screen, *n, "template " + templateName, error)) {
        screen.engine().log().line("cannot copy template: " + error);
        return nullptr;
    }
    return parent.addChild(std::move(n));
}

// Until the last line the screen belongs to a local unique_ptr, so an early return frees the tree
// and the components made so far. A null result means that error holds the reason.
std::unique_ptr<Screen> ScreenBuilder::build(const std::string& name, int position, std::string& error) {
    const json* design = nullptr;
    std::string file;
    if (auto e = designs_.screenDesign(name, design, file)) {
        error = *e;
        return nullptr;
    }
    auto fail = [&](const std::string& what) -> std::unique_ptr<Screen> {
        error = file + ": " + what;
        return nullptr;
    };
    if (!design->is_object()) return fail("a design is a JSON object");
    for (auto& [k, v] : design->items())
        if (k != "screen" && k != "components" && k != "root" && k != "note") return fail("unknown key \"" + k + "\"");
    if (design->contains("screen") && (*design)["screen"] != name)
        return fail("names screen " + (*design)["screen"].dump() + " but is the design of '" + name + "'");

    auto screen = std::make_unique<Screen>(engine_, name, position);
    // A copy, because the name and anchor set below must not end up in the design that the library
    // keeps.
    json rootJson = design->value("root", json::object());
    if (!rootJson.is_object()) return fail("\"root\" must be an object");
    // Written before parsing, since the parser refuses an object without a name; a name given in
    // the design's root is replaced by the screen's.
    rootJson["name"] = name;
    // Set beside a possible "use", where given keys win, so this default also overrides an anchor
    // from the root's template.
    if (!rootJson.contains("anchor")) rootJson["anchor"] = "fill";
    auto root = parseNode(rootJson, designs_, file, "", error);
    if (!root) return nullptr;
    screen->root_ = std::move(root);

    // Components: the screen's own list, then those attached to objects, in tree order.
    std::vector<PendingComponent> pending;
    json screenComponents = design->value("components", json::array());
    if (!screenComponents.is_array()) return fail("\"components\" must be a list");
    // Stores addresses of elements in screenComponents, so that array must stay alive and
    // unchanged until the fields are filled.
    for (auto& c : screenComponents) pending.push_back({&c, screen->root_.get(), name});
    std::vector<json> attached;  // keeps the specs alive
    // Node-level component specs live in the design JSON; walk it beside the tree.
    std::function<bool(const json&, Node&)> walk = [&](const json& j, Node& n) -> bool {
        // Expanded a second time because the parser threw its expanded copy away, and components
        // may come from a template.
        json e = j;
        std::string missing;
        // The result can be ignored: parseNode has already expanded the same JSON with the same
        // library.
        expandUse(designs_, e, missing);
        if (e.contains("components")) {
            if (!e["components"].is_array()) {
                error = file + ": " + n.path() + ": \"components\" must be a list";
                return false;
            }
            for (auto& c : e["components"]) attached.push_back(c);
            // Queues just the specs added for this node: with 3 already in attached and 2 new
            // ones, k runs over 3 and 4.
            for (size_t k = attached.size() - e["components"].size(); k < attached.size(); ++k)
                pending.push_back({nullptr, &n, n.path()});
        }
        // Entry i and child i belong together because the parser added one node for each entry, in
        // order.
        if (e.contains("children"))
            for (size_t i = 0; i < e["children"].size() && int(i) < n.childCount(); ++i)
                if (!walk(e["children"][i], *n.child(int(i)))) return false;
        return true;
    };
    if (!walk(rootJson, *screen->root_)) return nullptr;
    {
        // The addresses are taken now that attached has stopped growing; earlier ones could dangle
        // after a reallocation. Null entries were queued in the same order as the specs, so one
        // running index pairs them up.
        size_t a = 0;
        for (auto& p : pending)
            if (!p.entry) p.entry = &attached[a++];
    }

    // Components are created in one pass and their fields filled in the next, so that a field can
    // refer to a component listed after its own.
    std::vector<std::pair<Component*, const json*>> made;
    for (auto& p : pending) {
        const json& entry = *p.entry;
        // Both "Timer" and {"type": "Timer"} have an accepted form; the object form is needed to
        // give fields or values.
        if (!entry.is_string() && !(entry.is_object() && entry.contains("type") && entry["type"].is_string()))
            return fail(p.where + ": a component is a type name or an object with a \"type\" text, not " + entry.dump());
        std::string type = entry.is_string() ? entry.get<std::string>() : entry["type"].get<std::string>();
        const ComponentType* t = registry_.find(type);
        if (!t) return fail(p.where + ": no component type named '" + type + "'");
        auto comp = t->create();
        comp->engine_ = &engine_;
        comp->screen_ = screen.get();
        comp->node_ = p.node;
        comp->type_ = t;
        // The node's list gets a plain pointer, while the screen's components_ owns the component.
        // Components on the root appear in the screen's list alone.
        if (p.node != screen->root_.get()) p.node->components.push_back(comp.get());
        // Must come before the move below, which empties comp. The pointer stays good because
        // moving a unique_ptr does not move the object.
        made.push_back({comp.get(), &entry});
        screen->components_.push_back(std::move(comp));
    }

    // Fields the design sets, by name.
    for (auto& [comp, entry] : made) {
        const ComponentType& t = *comp->type_;
        std::string who = comp->node_->path() + ": component " + t.name;
        json fields = entry->is_object() ? entry->value("fields", json::object()) : json::object();
        json values = entry->is_object() ? entry->value("values", json::object()) : json::object();
        if (entry->is_object())
            for (auto& [k, v] : entry->items())
                if (k != "type" && k != "fields" && k != "values") return fail(who + ": unknown key \"" + k + "\"");
        // Names the type does not declare are refused, so a misspelt field stops the build instead
        // of being silently ignored.
        std::set<std::string> declared;
        for (const Field& f : t.fields) declared.insert(f.name);
        for (auto& [k, v] : fields.items())
            if (!declared.count(k)) return fail(who + ": no field named '" + k + "'");
        for (auto& [k, v] : values.items())
            if (!declared.count(k)) return fail(who + ": no field named '" + k + "'");
        for (const Field& f : t.fields) {
            if (f.kind == Field::Kind::Value) {
                // Values are optional: without an entry, the member keeps what the component gave
                // it.
                if (!values.contains(f.name)) continue;
                if (auto e = f.assignValue(*comp, values[f.name])) return fail(who + ": field " + f.name + ": " + *e);
                continue;
            }
            if (f.kind == Field::Kind::ComponentRef) {
                Component* other = screen->component(f.refType);
                if (!other) return fail(who + ": field " + f.name + ": no component " + f.refType + " on this screen");
                // Must be passed as a Component*, because the assign function made by ref() casts
                // the void* back to exactly that type before casting to the wanted one.
                f.assign(*comp, other);
                continue;
            }
            // A field looks for an object of its own name unless "fields" gives another: "title"
            // finds the object "title", and "fields": {"title": "header/text"} goes by path.
            std::string objectName = f.name;
            if (fields.contains(f.name)) {
                if (!fields[f.name].is_string()) return fail(who + ": field " + f.name + ": expected an object name");
                objectName = fields[f.name].get<std::string>();
            }
            Node* n = lookup(*screen->root_, objectName);
            if (!n) {
                // A name the design gives must exist; an optional field may go unset.
                if (f.required || fields.contains(f.name))
                    return fail(who + ": field " + f.name + ": no object named '" + objectName + "'");
                continue;
            }
            if (f.kind == Field::Kind::Sound) {
                if (!n->sound) return fail(who + ": field " + f.name + ": object '" + n->path() + "' has no sound");
                // The source remembers one field name, so when two fields share an object the
                // later one stays.
                n->sound->field = f.name;
                // assign receives a void*, so the pointer type must match the field kind:
                // SoundSource* here, Node* for objects.
                f.assign(*comp, n->sound.get());
            } else {
                f.assign(*comp, n);
            }
        }
    }

    // Needs the components to be in place. After it succeeds each binding in the tree has a
    // target, which the check below dereferences.
    if (!resolveBindings(*screen, *screen->root_, file, error)) return nullptr;
    // Check argument kinds now, so a wrong design fails when built, not when tapped.
    bool argsOk = true;
    screen->root_->forEach([&](Node& n) {
        for (auto& [event, b] : n.bindings) {
            if (!argsOk) return;
            // Used below without a null test; this relies on serving having chosen a component
            // that offers b.op.
            const Operation* op = b.target->type_->op(b.op);
            // A Change or EndEdit binding without "arg" may leave the value to the control: an Int
            // operation then needs a dropdown on the node, and a Text operation passes. An
            // explicit "arg" turns this off.
            bool valueGiven = (event == Event::Change || event == Event::EndEdit) &&
                              std::holds_alternative<std::monostate>(b.arg) &&
                              (op->arg == ArgKind::Int ? bool(n.dropdown) : op->arg == ArgKind::Text);
            // Otherwise the argument must match the operation exactly: "arg": 3 on an operation
            // without a parameter fails with "takes no argument", and a missing one on an Int
            // operation fails with "takes integer argument".
            bool ok = valueGiven ? true
                      : op->arg == ArgKind::None ? std::holds_alternative<std::monostate>(b.arg)
                      : op->arg == ArgKind::Int  ? std::holds_alternative<int>(b.arg)
                      : op->arg == ArgKind::Text ? std::holds_alternative<std::string>(b.arg)
                                                 : std::holds_alternative<bool>(b.arg);
            if (!ok) {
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
