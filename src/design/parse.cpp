/*
 * Builds a tree of nodes with their widgets, bindings and layout from JSON, or gives an error that
 * names the source and the path of the object at fault. Templates are expanded first, unless the
 * caller passes JSON that is expanded already; then one recursive reader takes each object, sets
 * its anchor, goes through its other keys and descends into its children. The first error ends the
 * parse and the part of the tree built so far is destroyed. Readers that answer only yes or no
 * leave the message to their caller, while those that can say more write it themselves.
 */
#include "design/parse.h"

#include <cmath>
#include <map>

#include "design/design.h"
#include "design/drag.h"
#include "design/expand.h"

namespace engine::design {

using nlohmann::json;

// `out` changes only on success. The limit is tested on the double, before narrowing, so no value
// too large for a measure is ever turned into a float.
bool readMeasure(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kMaxMeasure) return false;
    out = float(d);
    return true;
}

// Reads into a local first, so a refused value such as -3 leaves the default in `out`. With
// `aboveZero` 0 is refused too, as for a font size; a radius or padding may be 0.
bool readSize(const json& j, float& out, bool aboveZero) {
    float v = 0;
    if (!readMeasure(j, v) || v < 0 || (aboveZero && v == 0)) return false;
    out = v;
    return true;
}

namespace {

// Reads plain (expanded) object descriptions into objects and their widgets.
struct Parser {
    // Both references belong to the caller, so a Parser must not outlive the call that makes it.
    // `where` names the source and opens each message.
    const std::string& where;
    std::string& error;
    // Null when the caller does not want attached components; the "components" lists are then
    // skipped unread.
    std::vector<ComponentSpec>* components;

    // Far more than a screen shows, so only a slip reaches them.
    static constexpr int kMaxColumns = 1000;
    static constexpr int kMaxCharLimit = 100000;

    static std::string maxMeasureText() { return std::to_string(int(kMaxMeasure)); }

    // Returns false so that a bool reader can write `return fail(...)`. With `where` "menu.json"
    // and path "menu/title" a message starts "menu.json: menu/title: ".
    bool fail(const std::string& path, const std::string& what) {
        error = where + ": " + path + ": " + what;
        return false;
    }

    static bool measure(const json& j, float& out) { return readMeasure(j, out); }
    static bool size(const json& j, float& out, bool aboveZero) { return readSize(j, out, aboveZero); }

    // A whole number from 0 to `most` (a column count, a character limit).
    static bool count(const json& j, int& out, int most) {
        // Tests how the number is stored, so 3.0 is refused although its value is whole.
        if (!j.is_number_integer()) return false;
        // The range is tested in the 64-bit type the number is stored in, before it is cut down to
        // int. Read straight as an int, 4294967297 could turn into 1 and pass a limit of 1000.
        if (j.is_number_unsigned() ? j.get<std::uint64_t>() > std::uint64_t(most)
                                   : (j.get<std::int64_t>() < 0 || j.get<std::int64_t>() > most))
            return false;
        out = int(j.get<std::int64_t>());
        return true;
    }

    // One number stands for both axes: 8 gives (8, 8). A bad second element can leave `out.x`
    // already written, which does no harm because a refused value makes the whole object fail.
    static bool vec2(const json& j, Vec2& out) {
        if (j.is_number()) {
            float v = 0;
            if (!measure(j, v)) return false;
            out = {v, v};
            return true;
        }
        return j.is_array() && j.size() == 2 && measure(j[0], out.x) && measure(j[1], out.y);
    }

    // "#rrggbb", "#rrggbbaa" or the short "#rgb".
    bool color(const json& j, Color& out) {
        if (!j.is_string()) return false;
        std::string text = j.get<std::string>();
        // Doubles each digit of the short form, so "#f80" becomes "#ff8800". The list copies the
        // characters before the assignment starts, so `text` can be read while it is being
        // replaced.
        if (text.size() == 4 && text[0] == '#') text = {'#', text[1], text[1], text[2], text[2], text[3], text[3]};
        auto c = parseColor(text);
        if (!c) return false;
        out = *c;
        return true;
    }

    // x runs from left to right and y from top to bottom, both 0 to 1. "fill" is missing here
    // because it is no point: only `anchor` knows it, so it is refused as a pivot.
    static const Vec2* preset(const std::string& name) {
        static const std::map<std::string, Vec2> presets = {
            {"center", {0.5f, 0.5f}}, {"top", {0.5f, 0}},   {"bottom", {0.5f, 1}},   {"left", {0, 0.5f}},
            {"right", {1, 0.5f}},     {"top-left", {0, 0}}, {"top-right", {1, 0}},   {"bottom-left", {0, 1}},
            {"bottom-right", {1, 1}},
        };
        auto it = presets.find(name);
        return it == presets.end() ? nullptr : &it->second;
    }

    // A point given as [x, y], one number for both, or a preset name ("top-left").
    bool point(const json& j, Vec2& out) {
        if (j.is_string()) {
            const Vec2* p = preset(j.get<std::string>());
            if (p) out = *p;
            return p != nullptr;
        }
        return vec2(j, out);
    }

    // Takes "fill", a preset name, four numbers or a point. A point sets both anchor corners and
    // the pivot alike, so "top-left" ties the object's own top left corner to that corner of its
    // parent. The pivot can still be changed afterwards by a "pivot" key.
    bool anchor(const json& j, Node& n, bool& fill) {
        fill = false;
        if (j.is_string()) {
            std::string name = j.get<std::string>();
            if (name == "fill") {
                n.anchorMin = {0, 0};
                n.anchorMax = {1, 1};
                n.pivot = {0.5f, 0.5f};
                n.sizeDelta = {0, 0};
                fill = true;
                return true;
            }
            const Vec2* p = preset(name);
            if (!p) return false;
            n.anchorMin = n.anchorMax = n.pivot = *p;
            return true;
        }
        // The order is min x, min y, max x, max y. Unlike the other forms this one leaves the
        // pivot at its default. The size difference is zeroed, as for "fill", so the object
        // matches the stretched area until "size", "box" or "margin" says otherwise.
        if (j.is_array() && j.size() == 4) {
            if (!measure(j[0], n.anchorMin.x) || !measure(j[1], n.anchorMin.y) || !measure(j[2], n.anchorMax.x) ||
                !measure(j[3], n.anchorMax.y))
                return false;
            n.sizeDelta = {0, 0};
            fill = true;
            return true;
        }
        Vec2 a;
        // Read into a local, so a bad point leaves the node's anchors as they were. [0.5, 0] means
        // the same as "top".
        if (!vec2(j, a)) return false;
        n.anchorMin = n.anchorMax = n.pivot = a;
        return true;
    }

    bool clip(const json& j, Clip& out, const std::string& path) {
        if (!j.is_object()) return fail(path, "a clip is an object with \"say\", \"effect\" or \"file\"");
        // nlohmann::json walks keys in alphabetical order, so when both "effect" and "say" are
        // given, "say" comes last and decides the kind and the text.
        for (auto& [k, v] : j.items()) {
            if (!v.is_string()) return fail(path, "clip \"" + k + "\" must be a text");
            if (k == "say") {
                out.kind = Clip::Kind::Speech;
                out.text = v.get<std::string>();
            } else if (k == "effect") {
                out.kind = Clip::Kind::Effect;
                out.text = v.get<std::string>();
            } else if (k == "file") {
                out.file = v.get<std::string>();
            } else {
                return fail(path, "unknown clip key \"" + k + "\"");
            }
        }
        // Decided after the loop, when it is known whether speech or an effect was given. A file
        // alone makes a file clip with its name as the text; beside "say" or "effect" it is only
        // kept in `out.file`.
        if (out.kind == Clip::Kind::None && !out.file.empty()) {
            out.kind = Clip::Kind::File;
            out.text = out.file;
        }
        return true;
    }

    bool label(const json& j, Node& n, const std::string& path) {
        n.label = std::make_unique<Label>();
        // A number stands for its text (a repeat's "$number", a template argument).
        auto text = [](const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); };
        if (j.is_string() || j.is_number()) {
            n.label->text = text(j);
            return true;
        }
        if (!j.is_object()) return fail(path, "\"label\" must be a text or an object");
        // A branch with an empty body has done its work in the condition, which stores the value
        // when it is valid. When the condition is false the key falls through to the last else, so
        // a color that cannot be read is reported as a bad label key.
        for (auto& [k, v] : j.items()) {
            if (k == "text" && (v.is_string() || v.is_number())) n.label->text = text(v);
            else if (k == "size") {
                // Has the check inside the branch, unlike "color", so that a bad size gets a
                // message with the allowed range.
                if (!size(v, n.label->fontSize, true))
                    return fail(path, "label \"size\" must be a number above 0 and at most " + maxMeasureText());
            } else if (k == "color" && color(v, n.label->color)) {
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

    bool layout(const json& given, Node& n, const std::string& path) {
        // A bare type is short for an object: "row" is read as {"type": "row"}, with the other
        // settings at their defaults.
        const json j = given.is_string() ? json{{"type", given}} : given;
        if (!j.is_object()) return fail(path, "\"layout\" must be an object or a layout type");
        n.layout = std::make_unique<Layout>();
        // A known key with a wrong value falls past its own branch to the list of key names near
        // the end, which is how "bad value" is told from "bad key". A new key has to go into both
        // places.
        for (auto& [k, v] : j.items()) {
            if (k == "type" && v.is_string()) {
                std::string t = v.get<std::string>();
                if (t == "row") n.layout->kind = LayoutKind::Row;
                else if (t == "column") n.layout->kind = LayoutKind::Column;
                else if (t == "grid") n.layout->kind = LayoutKind::Grid;
                else return fail(path, "layout type must be row, column or grid");
            } else if (k == "spacing" && vec2(v, n.layout->spacing)) {
            } else if (k == "cell" && vec2(v, n.layout->cell)) {
            } else if (k == "padding" && size(v, n.layout->padding, false)) {
            } else if (k == "columns" && count(v, n.layout->columns, kMaxColumns)) {
            } else if (k == "center" && v.is_boolean()) n.layout->center = v.get<bool>();
            else if (k == "type" || k == "spacing" || k == "cell" || k == "padding" || k == "columns" || k == "center")
                return fail(path, "bad value for layout \"" + k + "\"");
            else return fail(path, "bad layout key \"" + k + "\"");
        }
        return true;
    }

    bool bindings(const json& given, Node& n, const std::string& path) {
        // A bare operation name is bound to a tap: "open" is read as {"tap": "open"}.
        const json j = given.is_string() ? json{{"tap", given}} : given;
        if (!j.is_object()) return fail(path, "\"on\" must be an operation name or an object of event: operation");
        for (auto& [k, v] : j.items()) {
            Event e;
            if (!eventFromName(k, e)) return fail(path, "unknown event \"" + k + "\"");
            Binding b;
            if (v.is_string()) {
                b.op = v.get<std::string>();
            } else if (v.is_object() && v.contains("op") && v["op"].is_string()) {
                b.op = v["op"].get<std::string>();
                for (auto& [bk, bv] : v.items()) {
                    if (bk == "op") continue;
                    if (bk != "arg") return fail(path, "bad binding key \"" + bk + "\"");
                    // The argument keeps its JSON type, so true, 1 and "1" are stored as three
                    // different kinds. A fraction such as 1.5 matches none of them and is refused.
                    if (bv.is_boolean()) b.arg = bv.get<bool>();
                    else if (bv.is_number_integer()) b.arg = bv.get<int>();
                    else if (bv.is_string()) b.arg = bv.get<std::string>();
                    else return fail(path, "a binding argument is an integer, a text or true/false");
                }
            } else {
                return fail(path, "event \"" + k + "\" needs an operation name");
            }
            // One binding is held per event. Having any also makes the object catch the pointer by
            // default and lets it share its name with siblings that are judged by name too.
            n.bindings[e] = std::move(b);
        }
        return true;
    }

    std::unique_ptr<Node> node(const json& given, const std::string& parentPath, int depth);

    // What one key of an object made of its value.
    enum class KeyResult { Set, BadValue, Failed };  // Failed: the error is reported already
    // `object` is the whole description, for a key that must not stand beside others. `catchFlag`
    // stays empty unless "catch" is given, so that `node` can tell an absent key from false.
    KeyResult key(const std::string& k, const json& v, const json& object, Node& n, const std::string& path,
                  std::optional<bool>& catchFlag);
    // The widget keys, each true for a value of the right form.
    bool shapeKey(const json& v, Node& n);
    bool buttonKey(const json& v, Node& n);
    bool inputKey(const json& v, Node& n);
    bool dropdownKey(const json& v, Node& n);
    bool animatorKey(const json& v, Node& n);
    // The components attached to the object, kept for the screen to create.
    bool attachedComponents(const json& object, Node& n, const std::string& path);
    bool children(const json& object, Node& n, const std::string& path, int depth);
};

// Siblings of one name are ambiguous to a path, to a patch of a template's children by
// name and to a search, which all find the first. Objects an activity judges by name
// share names by design (the two "L" keys of a word with two Ls).
bool judgedByName(const Node& n) { return !n.bindings.empty() || n.drag || n.cell; }

// Reads one object and, through `children`, all below it. Returns null with `error` set at the
// first problem. The steps depend on their order: anchor, other keys, pointer default, components,
// children.
std::unique_ptr<Node> Parser::node(const json& j, const std::string& parentPath, int depth) {
    // Each level of children adds one to `depth`, so this bounds the recursion.
    if (depth > kMaxObjectDepth) {
        fail(parentPath, "objects nested too deep");
        return nullptr;
    }
    if (!j.is_object()) {
        fail(parentPath, "an object must be a JSON object");
        return nullptr;
    }
    // Until the name is known an error can only point at the parent's path.
    if (!j.contains("name") || !j["name"].is_string()) {
        fail(parentPath, "an object without a name");
        return nullptr;
    }
    auto n = std::make_unique<Node>(j["name"].get<std::string>());
    // A root has no parent path, so paths read "menu" and then "menu/title", with no leading
    // slash.
    std::string path = parentPath.empty() ? n->name() : parentPath + "/" + n->name();
    bool fill = false;
    std::optional<bool> catchFlag;
    // Anchor first: it sets the defaults that size and position refine.
    if (j.contains("anchor") && !anchor(j["anchor"], *n, fill)) {
        fail(path, "bad anchor");
        return nullptr;
    }
    // The walk is alphabetical and not in the order of the file. When both "margin" and "size" are
    // given, "size" is read later and its value stands.
    for (auto& [k, v] : j.items()) {
        // These are no settings for `key`: the name and anchor are read above, the components and
        // children below, and "note" is accepted with any value and dropped.
        if (k == "name" || k == "anchor" || k == "children" || k == "components" || k == "note") continue;
        const KeyResult r = key(k, v, j, *n, path, catchFlag);
        if (r == KeyResult::Failed) return nullptr;
        if (r == KeyResult::BadValue) {
            fail(path, "bad value for \"" + k + "\"");
            return nullptr;
        }
    }
    // Must come after the loop, since it asks which widgets, drag settings and bindings the keys
    // have made. An explicit "catch" wins either way: false lets the pointer through a button, and
    // true makes a plain picture catch it.
    n->catchesPointer =
        catchFlag.value_or(n->button || n->input || n->dropdown || n->scroll || n->drag || n->cell || !n->bindings.empty());
    // Components go before children, so the collected list has a parent's components ahead of
    // those of its descendants.
    if (!attachedComponents(j, *n, path) || !children(j, *n, path, depth)) return nullptr;
    return n;
}

Parser::KeyResult Parser::key(const std::string& k, const json& v, const json& j, Node& node, const std::string& path,
                              std::optional<bool>& catchFlag) {
    Node* n = &node;
    // The two wrappers differ in who writes the message. With `result` a failure is still
    // unreported and `node` adds a general one; with `reported` the reader has already set
    // `error`, and a second message would replace the more exact one.
    auto result = [](bool ok) { return ok ? KeyResult::Set : KeyResult::BadValue; };
    auto reported = [](bool ok) { return ok ? KeyResult::Set : KeyResult::Failed; };
    // The comma expression stores the value and then yields true. The && before it matters:
    // nlohmann::json throws when get<bool>() meets a value that is not a boolean.
    if (k == "active") return result(v.is_boolean() && (n->setActive(v.get<bool>()), true));
    if (k == "ignoreLayout") return result(v.is_boolean() && (n->ignoreLayout = v.get<bool>(), true));
    if (k == "overlaps") return result(v.is_boolean() && (n->designedOverlap = v.get<bool>(), true));
    if (k == "pivot") return result(point(v, n->pivot));
    // [10, 20, 200, 50] gives position (10, 20) and size (200, 50). "pos" and "size" write the
    // same two fields, so either of them beside "box" is refused instead of one silently winning.
    if (k == "box") {
        // [x, y, w, h]: the position and the size in one.
        return result(v.is_array() && v.size() == 4 && !j.contains("pos") && !j.contains("size") &&
                      measure(v[0], n->position.x) && measure(v[1], n->position.y) &&
                      measure(v[2], n->sizeDelta.x) && measure(v[3], n->sizeDelta.y));
    }
    if (k == "pos") return result(vec2(v, n->position));
    if (k == "size") return result(vec2(v, n->sizeDelta));
    if (k == "margin") {
        float m = 0;
        const bool ok = measure(v, m);
        // The margin is taken off on both sides, hence twice: 12 gives a size difference of -24 on
        // each axis, which insets a stretched object by 12 all round when its pivot is in the
        // middle.
        n->sizeDelta = {-2 * m, -2 * m};
        return result(ok);
    }
    if (k == "scale") return result(vec2(v, n->scale));
    if (k == "rotation") return result(measure(v, n->rotation));
    if (k == "color") return result(color(v, n->color));
    if (k == "catch") return result(v.is_boolean() && (catchFlag = v.get<bool>(), true));
    if (k == "label") return reported(label(v, *n, path));
    if (k == "picture") {
        // Here and in the widget readers the part is created before its value is checked. A bad
        // value costs nothing more, because the whole node is then thrown away.
        n->image = std::make_unique<Image>();
        return result(v.is_string() && (n->image->picture = v.get<std::string>(), true));
    }
    if (k == "shape") return result(shapeKey(v, *n));
    if (k == "button") return result(buttonKey(v, *n));
    if (k == "input") return result(inputKey(v, *n));
    if (k == "dropdown") return result(dropdownKey(v, *n));
    if (k == "scroll") {
        n->scroll = std::make_unique<ScrollList>();
        return result(v.is_boolean() || v.is_object());
    }
    if (k == "layout") return reported(layout(v, *n, path));
    if (k == "animator") return result(animatorKey(v, *n));
    if (k == "sound") {
        n->sound = std::make_unique<SoundSource>();
        return reported(clip(v, n->sound->clip, path));
    }
    if (k == "on") return reported(bindings(v, *n, path));
    if (isDragKey(k)) {
        // parseDragKey returns the reason as a text, or nothing on success. It is not given the
        // path, so that is added here.
        if (auto why = parseDragKey(k, v, *n)) {
            fail(path, *why);
            return KeyResult::Failed;
        }
        return KeyResult::Set;
    }
    // Whatever no branch above took is an error, so a misspelt key is not silently ignored. A new
    // key needs its branch before this line.
    fail(path, "unknown key \"" + k + "\"");
    return KeyResult::Failed;
}

bool Parser::shapeKey(const json& v, Node& n) {
    n.shape = std::make_unique<Shape>();
    // A bare number is the corner radius, so 12 is short for {"radius": 12}.
    if (v.is_number()) return size(v, n.shape->radius, false);
    if (!v.is_object()) return v.is_boolean();
    // A bad inner key does not stop the loop but makes the whole value bad. The message from
    // `node` then names "shape" and not the inner key; the widget readers below work the same way.
    bool ok = true;
    for (auto& [sk, sv] : v.items()) {
        if (sk == "radius" && size(sv, n.shape->radius, false)) {
        } else if (sk == "border" && size(sv, n.shape->border, false)) {
        } else if (sk == "borderColor" && color(sv, n.shape->borderColor)) {
        } else ok = false;
    }
    return ok;
}

bool Parser::buttonKey(const json& v, Node& n) {
    n.button = std::make_unique<Button>();
    // A boolean gives a button with default settings; an object changes those it names.
    if (!v.is_object()) return v.is_boolean();
    bool ok = true;
    for (auto& [bk, bv] : v.items()) {
        if (bk == "interactable" && bv.is_boolean()) n.button->interactable = bv.get<bool>();
        else if (bk == "fadeWhenLocked" && bv.is_boolean()) n.button->fadeWhenLocked = bv.get<bool>();
        else ok = false;
    }
    return ok;
}

bool Parser::inputKey(const json& v, Node& n) {
    n.input = std::make_unique<InputField>();
    // Needs an object, unlike a button: {} gives a field with the defaults, while true is refused.
    if (!v.is_object()) return false;
    bool ok = true;
    for (auto& [ik, iv] : v.items()) {
        if (ik == "placeholder" && iv.is_string()) n.input->placeholder = iv.get<std::string>();
        else if (ik == "limit" && count(iv, n.input->charLimit, kMaxCharLimit)) {
        } else if (ik == "size" && size(iv, n.input->fontSize, true)) {
        } else if (ik == "text" && iv.is_string()) n.input->text = iv.get<std::string>();
        else ok = false;
    }
    return ok;
}

bool Parser::dropdownKey(const json& v, Node& n) {
    n.dropdown = std::make_unique<Dropdown>();
    if (!v.is_object()) return false;
    bool ok = true;
    for (auto& [dk, dv] : v.items()) {
        // Options keep their order in the list. One that is not a text, even a number, makes the
        // whole dropdown bad.
        if (dk == "options" && dv.is_array()) {
            for (auto& o : dv) {
                if (!o.is_string()) ok = false;
                else n.dropdown->options.push_back(o.get<std::string>());
            }
        } else if (dk == "value" && dv.is_number_integer()) n.dropdown->value = dv.get<int>();
        else if (dk == "size" && size(dv, n.dropdown->fontSize, true)) {
        } else ok = false;
    }
    return ok;
}

bool Parser::animatorKey(const json& v, Node& n) {
    n.animator = std::make_unique<Animator>();
    if (!v.is_object()) return false;
    bool ok = true;
    for (auto& [ak, av] : v.items()) {
        // Only the name is stored; the motion itself is not looked up here.
        if (ak == "motion" && av.is_string()) n.animator->motion = av.get<std::string>();
        else if (ak == "params" && av.is_object()) {
            for (auto& [pk, pv] : av.items()) {
                // Parameters are integers only: 1.5 and true are both refused.
                if (!pv.is_number_integer()) ok = false;
                else n.animator->params[pk] = pv.get<int>();
            }
        } else ok = false;
    }
    return ok;
}

bool Parser::attachedComponents(const json& j, Node& n, const std::string& path) {
    // Without a list to fill, the key is not even checked for its form.
    if (!components || !j.contains("components")) return true;
    const json& list = j["components"];
    if (!list.is_array()) {
        fail(path, "\"components\" must be a list");
        return false;
    }
    // The address stays good when the node is handed to its parent, because only the unique_ptr
    // moves and not the node. It ends with the tree, so after a failed parse the collected entries
    // must not be used.
    for (const json& c : list) components->push_back({&n, c});
    return true;
}

bool Parser::children(const json& j, Node& n, const std::string& path, int depth) {
    if (!j.contains("children")) return true;
    if (!j["children"].is_array()) {
        fail(path, "\"children\" must be a list");
        return false;
    }
    // Maps each name to the position of the first child that has it.
    std::map<std::string, int> firstNamed;
    for (auto& c : j["children"]) {
        auto child = node(c, path, depth + 1);
        if (!child) return false;
        // Taken before the child is added, so it is the position the child is about to get.
        const int at = n.childCount();
        auto [first, isNew] = firstNamed.emplace(child->name(), at);
        // Comparing with the first of the name is enough: a later one is let in only if both are
        // judged by name, so those already in the tree all are. Two "L" keys bound with "on" pass,
        // while a bound "L" beside a plain "L" fails.
        if (!isNew && !(judgedByName(*n.child(first->second)) && judgedByName(*child))) {
            // Names the two by position, since the name cannot tell them apart: "menu/#0 and
            // menu/#2 are both named 'row'".
            error = where + ": " + path + "/#" + std::to_string(first->second) + " and " + path + "/#" +
                    std::to_string(at) + " are both named '" + child->name() +
                    "': siblings need names of their own, unless each is judged by its name (bound with \"on\", "
                    "dragged or a drop cell)";
            return false;
        }
        n.addChild(std::move(child));
    }
    return true;
}

}  // namespace

// For JSON that may still use templates. `parentPath` and `depth` say where the object will hang,
// so that paths in messages and the nesting limit count from the real root and not from this
// object.
std::unique_ptr<Node> parseObject(const json& j, const DesignLibrary& designs, const std::string& where,
                                  const std::string& parentPath, std::string& error, int depth,
                                  std::vector<ComponentSpec>* components) {
    json expanded;
    std::string why;
    if (!expandObject(j, designs, parentPath, depth, expanded, why)) {
        // Only the expansion's reason needs `where` added; messages from the parser carry it
        // already.
        error = where + ": " + why;
        return nullptr;
    }
    return parseExpanded(expanded, where, parentPath, error, depth, components);
}

// Expands nothing, so it suits a root that is ready, such as the one from
// DesignLibrary::expandedScreen. Pass an empty `parentPath` for a root.
std::unique_ptr<Node> parseExpanded(const json& expanded, const std::string& where, const std::string& parentPath,
                                    std::string& error, int depth, std::vector<ComponentSpec>* components) {
    Parser p{where, error, components};
    return p.node(expanded, parentPath, depth);
}

}  // namespace engine::design

namespace engine {

// Passes no list for components, so "components" in the objects read this way are ignored.
std::unique_ptr<Node> parseNode(const nlohmann::json& j, const DesignLibrary& designs, const std::string& where,
                                const std::string& parentPath, std::string& error, int depth) {
    return design::parseObject(j, designs, where, parentPath, error, depth, nullptr);
}

}  // namespace engine
