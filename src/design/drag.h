#pragma once
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Node;

// The design keys of dragging and of trigger areas:
//   "drag": true | {"kind": "cow", "enabled": true}
//   "drop_cell": true | {"kind": "swap" | "drop" | "drag", "accepts": "cow"}
//   "collider": true | {"shape": "rect" | "circle", "radius": 20, "trigger": true}
// Draggable items and cells catch the pointer unless "catch" says otherwise.
bool isDragKey(const std::string& key);
// Fills the node's widget for one of those keys; returns what is wrong with the value.
std::optional<std::string> parseDragKey(const std::string& key, const nlohmann::json& value, Node& node);

}  // namespace engine
