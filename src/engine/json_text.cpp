/*
 * Parses JSON only after a cheap bracket count has shown that it is not nested too deep, and
 * reports both kinds of failure as a discarded value.
 */
#include "engine/json_text.h"

namespace engine {

int jsonTextDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it stay uncounted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
            if (depth > deepest) deepest = depth;
            // Stops at limit + 1, which is enough for the caller's comparison.
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket at depth 0 is ignored here; the parser rejects it.
            --depth;
        }
    }
    return deepest;
}

nlohmann::json parseJsonText(std::string_view text, std::string* why, int maxDepth) {
    if (jsonTextDepth(text, maxDepth) > maxDepth) {
        if (why) *why = "nested too deep (more than " + std::to_string(maxDepth) + " levels)";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        if (why) *why = std::string("not valid JSON: ") + e.what();
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

}  // namespace engine
