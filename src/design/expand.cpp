/*
 * Expands a design object that uses templates and repeats into plain nested objects. expandObject
 * works in two passes: Expander::object applies an entry's templates, replaces the repeats among
 * its children by rows and recurses into each child, then finish walks the completed tree and
 * resolves or refuses the placeholders still left. Placeholders are filled in stages, by template
 * arguments and by repeat rows, so substitute keeps what it cannot resolve for a later stage. One
 * Expander carries the error text and a running count that stops runaway growth.
 */
#include "design/expand.h"

#include <utility>
#include <vector>

#include "design/design.h"
#include "design/expression.h"

namespace engine::design {

using nlohmann::json;

// An explicit stack replaces recursion, so deep input cannot exhaust the call stack. Texts,
// numbers and other scalars count 0 and each object or list adds one level: {"a": [1]} gives 2.
// Past the limit the result is limit + 1, not the full depth, so it is only good for comparing
// with the limit.
int jsonDepth(const json& j, int limit) {
    int deepest = 0;
    std::vector<std::pair<const json*, int>> stack{{&j, 1}};
    while (!stack.empty()) {
        auto [v, d] = stack.back();
        stack.pop_back();
        if (!v->is_structured()) continue;
        if (d > deepest) deepest = d;
        if (deepest > limit) return deepest;
        for (const json& c : *v) stack.push_back({&c, d + 1});
    }
    return deepest;
}

namespace {

constexpr int kMaxTemplateHops = 16;

bool identChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads a placeholder at text[i] == '$': "$name" or "${name}". Returns the name and
// sets `end` past it; an empty name when there is none.
std::string placeholderAt(const std::string& text, size_t i, size_t& end) {
    // For "${ab}" at i = 0 the brace closes at 4, so end becomes 5 and the name is "ab". Without a
    // closing brace end is left alone, which is why callers set it to i + 1 first and then treat
    // the "$" as ordinary text.
    size_t k = i + 1;
    if (k < text.size() && text[k] == '{') {
        size_t close = text.find('}', k);
        if (close == std::string::npos) return {};
        end = close + 1;
        return text.substr(k + 1, close - k - 1);
    }
    while (k < text.size() && identChar(text[k])) ++k;
    end = k;
    return text.substr(i + 1, k - i - 1);
}

// The text of a value placed inside a longer text.
bool asText(const json& v, const std::string& name, std::string& out, std::string& error) {
    if (v.is_string()) out += v.get<std::string>();
    else if (v.is_number()) out += v.dump();
    else {
        error = "argument '" + name + "' is used inside a text but is not a text or a number";
        return false;
    }
    return true;
}

// Fills the placeholders of `vars` in every text under `j`. A text that is only a
// placeholder takes the value as it is (a number, a list...); inside a longer text
// the value must be a text or a number. An expression (`${index*2}`) takes the values
// of its names and is worked out once none is left. Unknown names and "$$" stay for
// later. Inside the "each" of a repeat nested in `j`, `inner` (when given) replaces
// `vars`: a nested repeat's $index, $number and $count are its own.
bool substitute(json& j, const json& vars, std::string& error, const json* inner = nullptr) {
    if (j.is_object() && inner && j.contains("repeat")) {
        // Only "each" switches to the inner values; the repeat's rows, defaults and other keys
        // still belong to the surrounding row and see its $index.
        for (auto& [k, v] : j.items())
            if (!substitute(v, k == "each" ? *inner : vars, error, inner)) return false;
        return true;
    }
    if (j.is_structured()) {
        for (auto& v : j)
            if (!substitute(v, vars, error, inner)) return false;
        return true;
    }
    if (!j.is_string()) return true;
    const std::string text = j.get<std::string>();
    if (text.find('$') == std::string::npos) return true;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '$') {
            out += text[i++];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '$') {
            // The pair is kept as it is, because a later pass scans the text again and would take
            // a single "$" for the start of a placeholder.
            out += "$$";
            i += 2;
            continue;
        }
        size_t end = i + 1;
        std::string name = placeholderAt(text, i, end);
        const bool whole = i == 0 && end == text.size();
        if (!name.empty() && !isPlainName(name)) {
            auto filled = fillExpression(name, vars, error);
            if (!filled) return false;
            // Names from another stage are still open, so the expression goes back in its braces
            // with the known part filled: with size = 3, "${index*size}" becomes "${index*(3.0)}"
            // and waits for index.
            if (!firstName(*filled).empty()) {
                out += "${" + *filled + "}";
                i = end;
                continue;
            }
            auto value = evaluate(*filled, error);
            if (!value) {
                error = "in '${" + name + "}': " + error;
                return false;
            }
            if (whole) {
                j = *value;
                return true;
            }
            out += value->dump();
            i = end;
            continue;
        }
        auto it = name.empty() ? vars.end() : vars.find(name);
        if (it == vars.end()) {
            out += text.substr(i, end - i);
            i = end;
            continue;
        }
        // The value keeps its JSON type and is not scanned again here, so a placeholder inside an
        // argument survives until a later pass.
        if (whole) {
            j = *it;
            return true;
        }
        if (!asText(*it, name, out, error)) return false;
        i = end;
    }
    j = out;
    return true;
}

// An object named by a placeholder that held a number ("$number", "${index + 9}") is
// named by the number's text: names are texts.
void nameAsText(json& j) {
    if (!j.is_object()) return;
    auto it = j.find("name");
    if (it != j.end() && it->is_number()) *it = it->dump();
}

// The rows of a repeat as placeholder values.
bool repeatRows(const json& rows, const std::string& as, std::vector<json>& out, std::string& error) {
    const size_t first = out.size();
    auto row = [&](json value, size_t index) {
        // An object row is its own set of values, while another kind of row becomes one value
        // under the "as" name. An index or number given by the row wins over the computed one.
        json vars = value.is_object() ? std::move(value) : json{{as, std::move(value)}};
        if (!vars.contains("index")) vars["index"] = index;
        if (!vars.contains("number")) vars["number"] = index + 1;
        out.push_back(std::move(vars));
    };
    if (rows.is_string()) {
        // One row per character (UTF-8 aware).
        const std::string s = rows.get<std::string>();
        for (size_t i = 0; i < s.size();) {
            size_t n = 1;
            // The lead byte gives the length of the character: "aé" is three bytes but makes two
            // rows, because 0xC3 starts a pair. substr stops at the end of the text if the last
            // character is cut short.
            unsigned char c = static_cast<unsigned char>(s[i]);
            if (c >= 0xF0) n = 4;
            else if (c >= 0xE0) n = 3;
            else if (c >= 0xC0) n = 2;
            row(s.substr(i, n), out.size());
            i += n;
        }
    } else if (rows.is_array()) {
        for (const json& r : rows) {
            if (r.is_structured() && !r.is_object()) {
                error = "a repeat row is a text, a number or an object of values";
                return false;
            }
            row(r, out.size());
        }
    } else if (rows.is_number_integer() && rows.get<long long>() >= 0 && rows.get<long long>() <= kMaxExpandedObjects) {
        // The count was bounded in the condition above, before a row is made, so a huge number
        // cannot use up memory. A count of 3 gives index 0, 1, 2 and number 1, 2, 3; a count of 0
        // gives no rows.
        for (long long i = 0; i < rows.get<long long>(); ++i) row(json(i), out.size());
    } else {
        error = "\"repeat\" is a text (one row per character), a list of rows or a count";
        return false;
    }
    // The total is known only once the last row is in, so it is added in a second loop; a count
    // given by a row is kept.
    for (size_t i = first; i < out.size(); ++i)
        if (!out[i].contains("count")) out[i]["count"] = out.size() - first;
    return true;
}

struct Expander {
    const DesignLibrary& designs;
    const json* local;  // the design's own templates, found before the shared ones
    std::string& error;
    // Grows by the rows of a repeat and again by one when object() takes an entry, so 100 rows
    // that become children add 100 and then 100 more.
    int made = 0;

    bool fail(const std::string& path, const std::string& what) {
        error = path + ": " + what;
        return false;
    }

    static std::string join(const std::string& parent, const std::string& name) {
        return parent.empty() ? name : parent + "/" + name;
    }

    bool applyTemplates(json& j, const std::string& parentPath);

    static std::string givenName(const json& j) {
        return j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "?";
    }

    // The name an entry will have once its templates are applied ("" when unknown).
    std::string eventualName(const json& j) {
        if (!j.is_object()) return {};
        if (j.contains("name") && j["name"].is_string()) return j["name"].get<std::string>();
        if (!j.contains("use")) return {};
        // This is a trial run on a copy. The entry is expanded properly later, so the error text
        // and the counter are put back and nothing is reported or counted twice.
        json applied = j;
        std::string kept = error;
        const int count = made;
        bool ok = applyTemplates(applied, "");
        error = kept;  // a broken entry reports itself when it is expanded
        made = count;
        return ok ? givenName(applied) : std::string();
    }

    bool isRepeat(const json& c) const { return c.is_object() && c.contains("repeat"); }

    bool expandRepeat(const json& r, const std::string& path, std::vector<json>& out) {
        for (auto& [k, v] : r.items())
            if (k != "repeat" && k != "as" && k != "each" && k != "defaults" && k != "note")
                return fail(path, "unknown repeat key \"" + k + "\"");
        // These tests come before the accesses below: a missing key must not be read through a
        // const json, and value() throws when "as" holds something other than a text.
        if (!r.contains("each") || !r["each"].is_object()) return fail(path, "a repeat needs an \"each\" object");
        if (r.contains("as") && !r["as"].is_string()) return fail(path, "a repeat's \"as\" is a placeholder name");
        std::vector<json> rows;
        std::string why;
        if (!repeatRows(r["repeat"], r.value("as", "item"), rows, why)) return fail(path, why);
        made += int(rows.size());
        if (made > kMaxExpandedObjects) return fail(path, "the design makes too many objects");
        const json defaults = r.value("defaults", json::object());
        if (!defaults.is_object()) return fail(path, "a repeat's \"defaults\" is an object of values");
        for (const json& row : rows) {
            json vars = defaults;
            vars.update(row);
            json outer = vars;
            // Without these three, a "$index" inside a nested repeat's "each" stays unfilled, and
            // the nested repeat later gives it the index of its own row.
            for (const char* own : {"index", "number", "count"}) outer.erase(own);
            json one = r["each"];
            if (!substitute(one, vars, why, &outer)) return fail(path, why);
            nameAsText(one);
            out.push_back(std::move(one));
        }
        return true;
    }

    // Replaces the repeats of a child list by their rows.
    bool flatten(const json& list, const std::string& path, std::vector<json>& out) {
        for (const json& c : list) {
            if (isRepeat(c)) {
                if (!expandRepeat(c, path, out)) return false;
            } else {
                out.push_back(c);
            }
        }
        return true;
    }

    bool mergeChildren(json& base, const json& patch, const std::string& path) {
        std::vector<json> kids, extra;
        // Both lists lose their repeats first, so a patch can address a single generated row by
        // its name.
        if (!flatten(base, path, kids) || !flatten(patch, path, extra)) return false;
        std::vector<std::string> names;
        // names runs parallel to kids and is taken before the merging, so a child that gets its
        // name from its template can be matched too.
        for (const json& k : kids) names.push_back(eventualName(k));
        for (json& e : extra) {
            size_t at = kids.size();
            if (e.is_object() && e.contains("name") && e["name"].is_string()) {
                const std::string n = e["name"].get<std::string>();
                for (size_t i = 0; i < names.size() && at == kids.size(); ++i)
                    if (names[i] == n) at = i;
            }
            if (at < kids.size()) {
                // The child is not expanded yet. The patch lands on the entry beside its "use",
                // and applyTemplates later lays the result over the template.
                if (!merge(kids[at], e, join(path, names[at]))) return false;
            } else {
                kids.push_back(std::move(e));
                // An empty name keeps the appended entry out of the matching, so a second patch
                // entry with the same non-empty name is appended as well instead of merged into
                // it.
                names.push_back({});
            }
        }
        base = json(std::move(kids));
        return true;
    }

    // Objects merge key by key, "children" by name, anything else is replaced.
    bool merge(json& base, const json& patch, const std::string& path) {
        if (!base.is_object() || !patch.is_object()) {
            base = patch;
            return true;
        }
        for (auto& [k, v] : patch.items()) {
            auto it = base.find(k);
            if (it == base.end()) base[k] = v;
            else if (k == "children" && it->is_array() && v.is_array()) {
                if (!mergeChildren(*it, v, path)) return false;
            } else if (it->is_object() && v.is_object()) {
                if (!merge(*it, v, path)) return false;
            } else {
                *it = v;
            }
        }
        return true;
    }

    bool object(const json& given, const std::string& parentPath, int depth, json& out) {
        if (depth > kMaxObjectDepth) return fail(parentPath, "objects nested too deep");
        if (!given.is_object()) return fail(parentPath, "an object must be a JSON object");
        if (isRepeat(given)) return fail(parentPath, "a repeat belongs in a list of children");
        if (jsonDepth(given, kMaxJsonDepth) > kMaxJsonDepth) return fail(parentPath, "objects nested too deep");
        if (++made > kMaxExpandedObjects) return fail(parentPath, "the design makes too many objects");
        json j = given;
        // Templates go first because they may supply the name used in the path, as well as
        // children and repeats that the loop below must see.
        if (!applyTemplates(j, parentPath)) return false;
        const std::string path = join(parentPath, givenName(j));
        auto kids = j.find("children");
        if (kids != j.end()) {
            if (!kids->is_array()) return fail(path, "\"children\" must be a list");
            std::vector<json> flat;
            if (!flatten(*kids, path, flat)) return false;
            json done = json::array();
            for (const json& c : flat) {
                json e;
                if (!object(c, path, depth + 1, e)) return false;
                done.push_back(std::move(e));
            }
            *kids = std::move(done);
        }
        out = std::move(j);
        return true;
    }

    // Every placeholder must have found its value by now; "$$" becomes "$".
    bool finish(json& j, const std::string& path) {
        for (auto& [k, v] : j.items()) {
            if (k == "note") continue;
            if (k == "children" && v.is_array()) {
                for (json& c : v)
                    if (!finish(c, join(path, givenName(c)))) return false;
                continue;
            }
            if (!finishValue(v, path)) return false;
        }
        return true;
    }

    bool finishValue(json& v, const std::string& path) {
        if (v.is_structured()) {
            for (json& c : v)
                if (!finishValue(c, path)) return false;
            return true;
        }
        if (!v.is_string()) return true;
        const std::string text = v.get<std::string>();
        if (text.find('$') == std::string::npos) return true;
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '$') {
                out += text[i];
                continue;
            }
            if (i + 1 < text.size() && text[i + 1] == '$') {
                // This is the last scan, so the pair can shrink now: "$$5" ends as "$5".
                out += '$';
                ++i;
                continue;
            }
            size_t end = i + 1;
            std::string name = placeholderAt(text, i, end);
            if (!name.empty() && !isPlainName(name)) {
                // An expression that needed no value from a template or a repeat.
                if (std::string left = firstName(name); !left.empty())
                    return fail(path, "no value for placeholder '$" + left + "' in '${" + name + "}'");
                std::string why;
                auto value = evaluate(name, why);
                if (!value) return fail(path, "in '${" + name + "}': " + why);
                if (i == 0 && end == text.size()) {
                    v = *value;
                    return true;
                }
                out += value->dump();
                i = end - 1;
                continue;
            }
            if (!name.empty()) return fail(path, "no value for placeholder '$" + name + "'");
            out += '$';
        }
        v = out;
        return true;
    }
};

// Applies the chain of templates an entry uses.
bool Expander::applyTemplates(json& j, const std::string& parentPath) {
    for (int hops = 0; j.contains("use"); ++hops) {
        const std::string path = join(parentPath, givenName(j));
        // Hops 0 to 16 may run, so a chain of 17 templates passes, and a template that uses itself
        // is stopped here rather than looping forever.
        if (hops > kMaxTemplateHops || !j["use"].is_string())
            return fail(path, "no template named '(a template chain that does not end)'");
        const std::string name = j["use"].get<std::string>();
        auto own = local && local->is_object() ? local->find(name) : json::const_iterator();
        const json* t = local && local->is_object() && own != local->end() ? &*own : designs.templ(name);
        if (!t) return fail(path, "no template named '" + name + "'" + designs.missingTemplatesNote());
        if (!t->is_object()) return fail(path, "template '" + name + "' is not an object");
        if (jsonDepth(*t, kMaxJsonDepth) > kMaxJsonDepth) return fail(path, "template '" + name + "' is nested too deep");
        json args = t->value("args", json::object());
        json with = j.value("with", json::object());
        if (!args.is_object()) return fail(path, "template '" + name + "': \"args\" must be an object of defaults");
        if (!with.is_object()) return fail(path, "\"with\" must be an object of argument values");
        for (auto& [k, v] : with.items())
            if (!args.contains(k)) return fail(path, "template '" + name + "' has no argument '" + k + "'");
        args.update(with);
        json body = *t;
        body.erase("args");
        std::string why;
        // The body's own "use" and "with" are filled too, which is how values pass down a chain.
        // No inner set is given, so arguments also reach the "each" of nested repeats.
        if (!substitute(body, args, why)) return fail(path, "template '" + name + "': " + why);
        nameAsText(body);
        json patch = std::move(j);
        patch.erase("use");
        patch.erase("with");
        // The entry is laid over the template, so its keys win. A "use" in the body survives and
        // drives the next round of the loop.
        if (!merge(body, patch, path)) return false;
        j = std::move(body);
        // Filling and merging can nest deeper than the template and the entry did apart, so the
        // result is measured again before the next round or the children build on it.
        if (jsonDepth(j, kMaxJsonDepth) > kMaxJsonDepth) return fail(path, "objects nested too deep");
    }
    if (j.contains("with")) return fail(join(parentPath, givenName(j)), "\"with\" without \"use\"");
    return true;
}

}  // namespace

bool expandObject(const json& given, const DesignLibrary& designs, const std::string& parentPath, int depth, json& out,
                  std::string& error, const json* localTemplates) {
    Expander x{designs, localTemplates, error};
    if (!x.object(given, parentPath, depth, out)) return false;
    // finish runs once, on the whole tree, because only then have the templates and repeats had
    // their chance to fill a placeholder.
    return x.finish(out, Expander::join(parentPath, Expander::givenName(out)));
}

}  // namespace engine::design
