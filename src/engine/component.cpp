/*
 * Reads typed values from design JSON and gives components their helpers, most of which forward to
 * the screen, its scheduler or the engine. The readers check the JSON type before converting, so a
 * mismatch comes back as a text and the output keeps its old value. The helpers need the engine
 * and screen pointers, which the screen builder sets after construction, so a component's
 * constructor must not call them.
 */
#include "engine/component.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace engine {

std::optional<std::string> readDesignValue(const nlohmann::json& j, int& out) {
    if (!j.is_number_integer()) return "expected a whole number";
    // Goes through 64 bits so that 3000000000 is refused instead of being cut to 32 bits.
    auto v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return "expected a whole number that fits 32 bits";
    out = int(v);
    return std::nullopt;
}

std::optional<std::string> readDesignValue(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return "expected a number";
    out = j.get<float>();
    return std::nullopt;
}

std::optional<std::string> readDesignValue(const nlohmann::json& j, double& out) {
    if (!j.is_number()) return "expected a number";
    out = j.get<double>();
    return std::nullopt;
}

std::optional<std::string> readDesignValue(const nlohmann::json& j, bool& out) {
    if (!j.is_boolean()) return "expected true or false";
    out = j.get<bool>();
    return std::nullopt;
}

std::optional<std::string> readDesignValue(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) return "expected a text";
    out = j.get<std::string>();
    return std::nullopt;
}

std::optional<std::string> readDesignValue(const nlohmann::json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return "expected [a, b]";
    out = {j[0].get<float>(), j[1].get<float>()};
    return std::nullopt;
}

std::optional<std::string> readDesignValue(const nlohmann::json& j, std::vector<int>& out) {
    if (!j.is_array()) return "expected a list of whole numbers";
    // Entries are read into a separate list, so a bad one leaves out untouched: [1, "a"] gives
    // "entry 1: expected a whole number".
    std::vector<int> read(j.size());
    for (size_t i = 0; i < j.size(); ++i)
        if (auto e = readDesignValue(j[i], read[i])) return "entry " + std::to_string(i) + ": " + *e;
    out = std::move(read);
    return std::nullopt;
}

std::optional<std::string> readDesignValue(const nlohmann::json& j, std::vector<std::string>& out) {
    if (!j.is_array()) return "expected a list of texts";
    std::vector<std::string> read(j.size());
    for (size_t i = 0; i < j.size(); ++i)
        if (auto e = readDesignValue(j[i], read[i])) return "entry " + std::to_string(i) + ": " + *e;
    out = std::move(read);
    return std::nullopt;
}

// The names complete the builder's message "takes ... argument", which is why None reads "no".
const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no";
        case ArgKind::Int: return "integer";
        case ArgKind::Text: return "text";
        case ArgKind::Bool: return "boolean";
    }
    return "?";
}

const std::string& Component::typeName() const { return type_->name; }

void Component::startRoutine(Routine routine) { screen_->scheduler().start(std::move(routine), this); }

void Component::invoke(const std::string& op, double delay) {
    // The lambda copies op because it runs after invoke has returned; it holds a plain this, so
    // the component must still exist then. The name doubles as the tag that cancelInvoke uses.
    screen_->scheduler().afterTagged(delay, op, [this, op] { screen_->run(*this, op, {}); }, this);
}

void Component::cancelInvoke(const std::string& op) { screen_->scheduler().cancelCalls(op); }

void Component::log(const std::string& line) const { engine_->log().line(line); }

Node* Component::find(const std::string& name) const {
    Node& root = screen_->root();
    if (root.name() == name) return &root;
    return root.find(name);
}

void Component::destroy(Node* object) { screen_->destroy(object); }

Node* Component::tapped() const { return engine_->input().tapped(); }

bool Component::raise(const std::string& event) {
    // Equal keys in a multimap keep their insertion order, so operations bound to one event run in
    // the order they were added.
    auto [from, to] = events_.equal_range(event);
    if (from == to) return false;
    // Copied first: an operation may open another screen or copy objects.
    std::vector<Binding> bound;
    for (auto it = from; it != to; ++it) bound.push_back(it->second);
    for (const Binding& b : bound) screen_->run(b);
    return true;
}

}  // namespace engine
