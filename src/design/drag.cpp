/*
 * Turns the JSON values of three design keys into components owned by a node. parseDragKey picks a
 * helper by key; the helper puts a fresh component with its defaults on the node, then accepts a
 * short boolean form or reads an object key by key. An empty optional means success and a returned
 * text is the error. The component is attached before the value is checked, so after an error the
 * node may already hold a partly filled one.
 */
#include "design/drag.h"

#include <nlohmann/json.hpp>

#include "design/parse.h"
#include "engine/node.h"

namespace engine {

using nlohmann::json;

namespace {

std::optional<std::string> unknown(const std::string& key, const std::string& member) {
    return "unknown or bad \"" + member + "\" in \"" + key + "\"";
}

std::optional<std::string> dragItem(const json& v, Node& n) {
    n.drag = std::make_unique<DragItem>();
    // A plain false still attaches a DragItem, only with enabled set to false; drop_cell and
    // collider refuse false instead.
    if (v.is_boolean()) {
        n.drag->enabled = v.get<bool>();
        return std::nullopt;
    }
    if (!v.is_object()) return "\"drag\" must be true, false or an object";
    for (auto& [k, x] : v.items()) {
        // The type test sits in the same condition as the key, so {"kind": 5} falls through to
        // unknown(), whose message covers a bad key and a bad value alike.
        if (k == "kind" && x.is_string()) n.drag->kind = x.get<std::string>();
        else if (k == "enabled" && x.is_boolean()) n.drag->enabled = x.get<bool>();
        else return unknown("drag", k);
    }
    return std::nullopt;
}

std::optional<std::string> dropCell(const json& v, Node& n) {
    n.cell = std::make_unique<DropCell>();
    if (v.is_boolean() && v.get<bool>()) return std::nullopt;
    if (!v.is_object()) return "\"drop_cell\" must be true or an object";
    for (auto& [k, x] : v.items()) {
        if (k == "kind" && x.is_string()) {
            const std::string kind = x.get<std::string>();
            if (kind == "swap") n.cell->kind = CellKind::Swap;
            else if (kind == "drop") n.cell->kind = CellKind::DropOnly;
            else if (kind == "drag") n.cell->kind = CellKind::DragOnly;
            else return "cell kind \"" + kind + "\" is not swap, drop or drag";
        } else if (k == "accepts" && x.is_string()) {
            n.cell->accepts = x.get<std::string>();
        } else {
            return unknown("drop_cell", k);
        }
    }
    return std::nullopt;
}

std::optional<std::string> collider(const json& v, Node& n) {
    n.collider = std::make_unique<Collider>();
    if (v.is_boolean() && v.get<bool>()) return std::nullopt;
    if (!v.is_object()) return "\"collider\" must be true or an object";
    for (auto& [k, x] : v.items()) {
        // Comparing x with a text is false for other JSON types, so no is_string test is needed.
        // The radius branch is empty because readSize is handed the field in the condition itself;
        // if it returns false, the key ends in unknown().
        if (k == "shape" && x == "rect") n.collider->shape = Collider::Shape::Rect;
        else if (k == "shape" && x == "circle") n.collider->shape = Collider::Shape::Circle;
        else if (k == "radius" && design::readSize(x, n.collider->radius, false)) {
        } else if (k == "trigger" && x.is_boolean()) n.collider->trigger = x.get<bool>();
        else return unknown("collider", k);
    }
    return std::nullopt;
}

}  // namespace

bool isDragKey(const std::string& key) { return key == "drag" || key == "drop_cell" || key == "collider"; }

std::optional<std::string> parseDragKey(const std::string& key, const json& value, Node& node) {
    if (key == "drag") return dragItem(value, node);
    if (key == "drop_cell") return dropCell(value, node);
    if (key == "collider") return collider(value, node);
    return "unknown key \"" + key + "\"";
}

}  // namespace engine
