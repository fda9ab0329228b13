#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class DesignLibrary;

namespace design {

// Objects nested deeper than this are refused (a design file or a template chain).
constexpr int kMaxObjectDepth = 64;
// JSON nested deeper than this (objects, lists and widget settings together) is refused
// when a file is read, before anything copies or walks it recursively.
constexpr int kMaxJsonDepth = 160;
// One expansion makes at most this many objects (repeats inside repeats grow fast).
constexpr int kMaxExpandedObjects = 20000;

// The nesting depth of a JSON value, measured without recursion; stops counting
// past `limit` so a hostile file costs no more than its size.
int jsonDepth(const nlohmann::json& j, int limit);

// Turns one object description into plain objects: every "use" merged with its
// template (arguments filled), every "repeat" in a child list replaced by its rows,
// placeholders checked and "$$" turned into "$". Returns false with `error`
// ("PATH: what") when something is wrong; `where` is not part of the message.
// `localTemplates` (a design's own "templates", or null) are found before the shared ones.
bool expandObject(const nlohmann::json& given, const DesignLibrary& designs, const std::string& parentPath,
                  int depth, nlohmann::json& out, std::string& error, const nlohmann::json* localTemplates = nullptr);

}  // namespace design
}  // namespace engine
