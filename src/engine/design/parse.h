#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/node.h"

namespace engine {

class DesignLibrary;

namespace design {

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
