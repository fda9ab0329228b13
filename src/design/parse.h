#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/node.h"

namespace engine {

class DesignLibrary;

namespace design {

// The largest length or coordinate a design may give.
constexpr double kMaxMeasure = 100000;

// A length or coordinate: a number a screen can hold (canvas pixels, degrees, scale
// factors), so that a slip like 1e308 is refused instead of drawing nothing.
bool readMeasure(const nlohmann::json& j, float& out);
// A size (a font size, a corner radius, a border, a padding): a length that cannot be
// negative, and with `aboveZero` (a font size) not 0 either.
bool readSize(const nlohmann::json& j, float& out, bool aboveZero);

// A component a design attaches to an object ("components" of that object).
struct ComponentSpec {
    Node* node;
    nlohmann::json entry;
};

// Expands and parses one object description (templates, repeats, compact forms).
// `components`, when given, receives the components the objects name, in tree order.
std::unique_ptr<Node> parseObject(const nlohmann::json& j, const DesignLibrary& designs, const std::string& where,
                                  const std::string& parentPath, std::string& error, int depth,
                                  std::vector<ComponentSpec>* components);

// Parses an object description that expandObject has already expanded.
std::unique_ptr<Node> parseExpanded(const nlohmann::json& expanded, const std::string& where,
                                    const std::string& parentPath, std::string& error, int depth,
                                    std::vector<ComponentSpec>* components);

}  // namespace design
}  // namespace engine
