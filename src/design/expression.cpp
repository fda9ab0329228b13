/*
 * Fills and computes the arithmetic written inside "${...}". fillExpression replaces known names
 * by numbers, firstName tells whether a name is still open, and evaluate computes the text once
 * none is. Evaluator is a recursive descent parser that computes while it reads: conditional,
 * either, both, compare, sum, product, unary and primary call down in order of rising precedence
 * and share the cursor at. The two scanners and the parser use the same numberLength, so they
 * agree on where a number ends.
 */
#include "design/expression.h"

#include <cmath>
#include <cstdlib>

namespace engine::design {

using nlohmann::json;

namespace {

bool nameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool nameChar(char c) { return nameStart(c) || (c >= '0' && c <= '9'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Length of the number at text[i] (digits, a fraction, an exponent), 0 when none starts there.
size_t numberLength(const std::string& text, size_t i) {
    size_t k = i;
    while (k < text.size() && digit(text[k])) ++k;
    if (k < text.size() && text[k] == '.') {
        ++k;
        while (k < text.size() && digit(text[k])) ++k;
    }
    // Rejects a lone "." and a start without digits, while ".5" (length 2) and "12." (length 3)
    // count.
    if (k == i || (k == i + 1 && text[i] == '.')) return 0;
    if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
        size_t e = k + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        // An exponent needs a digit, so "2e" has length 1 and its "e" is left to be read as a
        // name.
        if (e < text.size() && digit(text[e])) {
            while (e < text.size() && digit(text[e])) ++e;
            k = e;
        }
    }
    return k - i;
}

// A value's number for an expression: a number, true/false (1/0) or a text that is a number.
std::optional<double> numberOf(const json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
        // The whole text must be one number: "-3" counts, "3px" and "+3" do not, and
        // fillExpression then reports the name as not a number.
        if (start < s.size() && numberLength(s, start) == s.size() - start) return std::strtod(s.c_str(), nullptr);
    }
    return std::nullopt;
}

struct Value {
    double v = 0;
    bool truth = false;  // a comparison's result: true or false rather than a number
};

// Recursive descent over the expression, nesting bounded so a hostile design cannot
// exhaust the stack.
struct Evaluator {
    const std::string& s;
    std::string& error;
    size_t at = 0;
    // Raised by conditional and by unary, so a pair of parentheses costs two: 31 nested pairs pass
    // and the 32nd is refused. It is not lowered after a refusal, since that ends the evaluation.
    int depth = 0;
    static constexpr int kMaxDepth = 64;

    bool fail(const std::string& what) {
        // Keeps the first failure, the one closest to its cause. The text must be empty
        // beforehand, or the new message is dropped.
        if (error.empty()) error = what;
        return false;
    }
    void blanks() {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
    }
    bool take(const char* op) {
        blanks();
        const std::string o(op);
        if (s.compare(at, o.size(), o) != 0) return false;
        // "<" must not take the first half of "<=", "!" not that of "!=", "=" is no operator.
        if (o.size() == 1 && at + 1 < s.size() && s[at + 1] == '=' && (o == "<" || o == ">" || o == "!")) return false;
        at += o.size();
        return true;
    }

    bool conditional(Value& out) {
        if (++depth > kMaxDepth) return fail("the expression is nested too deep");
        bool ok = either(out);
        if (ok && take("?")) {
            Value a, b;
            ok = conditional(a) && (take(":") || fail("'?' without ':'")) && conditional(b);
            // Both branches are read and computed, since the cursor has to pass them, and one
            // result is dropped. With n = 0, "n == 0 ? 0 : 10 / n" gives 0 although the other
            // branch is infinite.
            out = out.v != 0 ? a : b;
        }
        --depth;
        return ok;
    }
    bool either(Value& out) {
        if (!both(out)) return false;
        while (take("||")) {
            Value r;
            if (!both(r)) return false;
            out = {double(out.v != 0 || r.v != 0), true};
        }
        return true;
    }
    bool both(Value& out) {
        if (!compare(out)) return false;
        while (take("&&")) {
            Value r;
            if (!compare(r)) return false;
            out = {double(out.v != 0 && r.v != 0), true};
        }
        return true;
    }
    bool compare(Value& out) {
        if (!sum(out)) return false;
        static const char* ops[] = {"==", "!=", "<=", ">=", "<", ">"};
        for (const char* op : ops) {
            if (!take(op)) continue;
            Value r;
            if (!sum(r)) return false;
            const std::string o(op);
            const double a = out.v, b = r.v;
            bool t = o == "==" ? a == b : o == "!=" ? a != b : o == "<=" ? a <= b : o == ">=" ? a >= b : o == "<" ? a < b : a > b;
            out = {double(t), true};
            // One comparison at most: in "1 < 2 < 3" the second "<" is left over and evaluate
            // refuses it.
            return true;
        }
        return true;
    }
    bool sum(Value& out) {
        if (!product(out)) return false;
        for (;;) {
            const bool plus = take("+");
            if (!plus && !take("-")) return true;
            Value r;
            if (!product(r)) return false;
            // The loop works from left to right, so 10 - 4 - 3 is 3. The flag is cleared, so true
            // + 1 is the number 2.
            out = {plus ? out.v + r.v : out.v - r.v, false};
        }
    }
    bool product(Value& out) {
        if (!unary(out)) return false;
        for (;;) {
            // fmod takes fractions and gives the sign of the left side: -7 % 3 is -1 and 7 % 2.5
            // is 2.
            char op = take("*") ? '*' : take("/") ? '/' : take("%") ? '%' : 0;
            if (!op) return true;
            Value r;
            if (!unary(r)) return false;
            // A division by zero gives no finite number, refused at the end unless the
            // branch of a `?:` that holds it is not taken.
            out = {op == '*' ? out.v * r.v : op == '/' ? out.v / r.v : std::fmod(out.v, r.v), false};
        }
    }
    bool unary(Value& out) {
        if (++depth > kMaxDepth) return fail("the expression is nested too deep");
        bool ok;
        if (take("-")) {
            ok = unary(out);
            out = {-out.v, false};
        } else if (take("+")) {
            ok = unary(out);
        } else if (take("!")) {
            ok = unary(out);
            out = {double(out.v == 0), true};
        } else {
            ok = primary(out);
        }
        --depth;
        return ok;
    }
    bool primary(Value& out) {
        blanks();
        if (take("(")) return conditional(out) && (take(")") || fail("a '(' without its ')'"));
        if (size_t n = numberLength(s, at)) {
            out = {std::strtod(s.substr(at, n).c_str(), nullptr), false};
            at += n;
            return true;
        }
        // These are the only words known here. Other names must have been filled before, and the
        // look at the next character keeps "trueish" from matching "true".
        for (const char* word : {"true", "false"}) {
            const std::string w(word);
            if (s.compare(at, w.size(), w) == 0 && (at + w.size() == s.size() || !nameChar(s[at + w.size()]))) {
                at += w.size();
                out = {double(w == "true"), true};
                return true;
            }
        }
        if (at >= s.size()) return fail("the expression ends too soon");
        return fail(std::string("unexpected '") + s[at] + "'");
    }
};

}  // namespace

// Decides in expand.cpp between a plain lookup and an expression: "size2" is a name, while "2",
// "a+b" and an empty text are not.
bool isPlainName(const std::string& text) {
    if (text.empty() || !nameStart(text[0])) return false;
    for (char c : text)
        if (!nameChar(c)) return false;
    return true;
}

std::optional<std::string> fillExpression(const std::string& expr, const json& vars, std::string& error) {
    std::string out;
    for (size_t i = 0; i < expr.size();) {
        if (size_t n = numberLength(expr, i); n && (i == 0 || !nameChar(expr[i - 1]))) {
            out += expr.substr(i, n);
            i += n;
            continue;
        }
        if (!nameStart(expr[i])) {
            out += expr[i++];
            continue;
        }
        size_t end = i;
        while (end < expr.size() && nameChar(expr[end])) ++end;
        const std::string name = expr.substr(i, end - i);
        auto it = vars.find(name);
        if (name == "true" || name == "false" || it == vars.end()) {
            out += name;
        } else if (auto v = numberOf(*it)) {
            // The parentheses keep the value apart from its neighbours: with n = 4, "2n" becomes
            // "2(4.0)" and is refused instead of being read as 24.
            out += "(" + json(*v).dump() + ")";
        } else {
            error = "'" + name + "' is used in an expression but is not a number";
            return std::nullopt;
        }
        i = end;
    }
    return out;
}

// Must scan just as fillExpression does, or an expression could be evaluated with a name still in
// it. An empty result means it is ready to evaluate.
std::string firstName(const std::string& expr) {
    for (size_t i = 0; i < expr.size();) {
        if (size_t n = numberLength(expr, i); n && (i == 0 || !nameChar(expr[i - 1]))) {
            i += n;
            continue;
        }
        if (!nameStart(expr[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < expr.size() && nameChar(expr[end])) ++end;
        std::string name = expr.substr(i, end - i);
        if (name != "true" && name != "false") return name;
        i = end;
    }
    return {};
}

std::optional<json> evaluate(const std::string& expr, std::string& error) {
    Evaluator e{expr, error};
    Value v;
    if (!e.conditional(v)) return std::nullopt;
    e.blanks();
    // Text left after a full expression is an error, so "1 2" fails at the '2'.
    if (e.at != expr.size()) {
        e.fail(std::string("unexpected '") + expr[e.at] + "'");
        return std::nullopt;
    }
    // The flag makes "2 > 1" come out as true and not as 1.
    if (v.truth) return json(v.v != 0);
    if (!std::isfinite(v.v)) {
        error = "the expression's value is not a finite number (a division by zero?)";
        return std::nullopt;
    }
    // Whole numbers stay whole (a name, a count), the rest keep their fraction.
    if (v.v == std::floor(v.v) && std::fabs(v.v) < 9007199254740992.0) return json(static_cast<long long>(v.v));
    return json(v.v);
}

}  // namespace engine::design
