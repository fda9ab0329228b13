/*
 * Turns JSON text into a value only when it passes checks on nesting depth and, on request, on
 * repeated keys. parseJsonText first counts brackets on the raw characters, then lets the library
 * build the value, and last walks the same text again as events to look for repeats. The depth
 * count comes first because it needs no recursion and no memory per level; the key walk comes last
 * because it relies on valid text. A refusal comes back as a discarded value with its reason, and
 * parse exceptions are turned into the same result.
 */
#include "engine/json_text.h"

#include <set>
#include <vector>

namespace engine {

int jsonTextDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash shields just the next character, so in "a\"[" the inner quote does not
            // end the string and the bracket is not counted.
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
            // With limit 2 the text [[[[ returns 3 at its third bracket, so the result is exact up
            // to the limit and beyond it means "too deep".
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Closers at depth zero are skipped, so stray ones cannot push the count below zero
            // and hide later openers. Bracket kinds are not matched here; the parser rejects such
            // text.
            --depth;
        }
    }
    return deepest;
}

namespace {

// Walks the text's events (no value is built) and stops at the first key an object
// already has, keeping the way to that object for the message.
class DuplicateKeyFinder : public nlohmann::json_sax<nlohmann::json> {
public:
    std::string found;

    bool null() override { return element(); }
    bool boolean(bool) override { return element(); }
    bool number_integer(number_integer_t) override { return element(); }
    bool number_unsigned(number_unsigned_t) override { return element(); }
    bool number_float(number_float_t, const string_t&) override { return element(); }
    bool string(string_t&) override { return element(); }
    bool binary(binary_t&) override { return element(); }
    bool start_object(std::size_t) override { return open(false); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        Level& o = levels_.back();
        // The path is built while the levels still stand. Returning false then ends sax_parse, so
        // the first repeat is the one reported.
        if (!o.keys.insert(k).second) {
            found = "\"" + k + "\" in the object at " + pointer();
            return false;
        }
        o.key = k;
        return true;
    }
    // Ends the walk without throwing; broken text leaves in found just what was met before the
    // error.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Level {
        bool array = false;
        // Starts at -1 because element() counts up before a value is read, which makes the first
        // element 0.
        long index = -1;              // arrays: the element being read
        std::string key;              // objects: the member being read
        std::set<std::string> keys;   // objects: every key so far
    };
    std::vector<Level> levels_;

    bool element() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
        return true;
    }
    bool open(bool array) {
        // Counts the new container in its parent array first; after the push, the count would go
        // to the new level instead.
        element();
        levels_.push_back(Level{array, -1, {}, {}});
        return true;
    }
    bool close() {
        levels_.pop_back();
        return true;
    }
    // The object holding the repeated key, as a JSON pointer ("/root/children/2").
    std::string pointer() const {
        std::string p;
        // Leaves out the last level, which is the object holding the repeat. For
        // {"a":[{},{"b":1,"b":2}]} the levels before it give "a" and 1, so the path is /a/1.
        for (size_t i = 0; i + 1 < levels_.size(); ++i) {
            p += '/';
            if (levels_[i].array) {
                p += std::to_string(levels_[i].index);
                continue;
            }
            // Escapes ~ as ~0 and / as ~1, so that a slash within a key is not read as a step of
            // the path.
            for (char c : levels_[i].key) p += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
        }
        return p.empty() ? std::string("the top") : p;
    }
};

}  // namespace

std::string firstDuplicateKey(std::string_view text) {
    DuplicateKeyFinder finder;
    nlohmann::json::sax_parse(text, &finder);
    return finder.found;
}

nlohmann::json parseJsonText(std::string_view text, std::string* why, int maxDepth, DuplicateKeys duplicates) {
    auto refuse = [&](const std::string& reason) {
        if (why) *why = reason;
        return nlohmann::json(nlohmann::json::value_t::discarded);
    };
    if (jsonTextDepth(text, maxDepth) > maxDepth)
        return refuse("nested too deep (more than " + std::to_string(maxDepth) + " levels)");
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return refuse(std::string("not valid JSON: ") + e.what());
    }
    if (duplicates == DuplicateKeys::Refuse) {
        // The parsed value has already merged repeated keys, so they can be found only in the
        // text.
        const std::string twice = firstDuplicateKey(text);
        if (!twice.empty()) return refuse("the key " + twice + " is given twice (only one value can hold)");
    }
    return parsed;
}

}  // namespace engine
