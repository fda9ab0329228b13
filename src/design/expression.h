#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::design {

// Arithmetic in a placeholder, `${index*96-(count-1)*48}`: numbers and names of numeric
// values, + - * / % (remainder), parentheses, comparisons (== != < <= > >=) giving true or
// false, ! && || and `c ? a : b`. Names are filled in as their values become known (a
// template's arguments first, then a repeat's row); the expression is worked out once
// no name is left.

// True when `text` (what stands between the braces) is a single name, not an expression.
bool isPlainName(const std::string& text);

// Puts the values `vars` has for names of `expr` in their place. Returns the expression
// with them (names without a value stay), or sets `error` when a value is not a number.
std::optional<std::string> fillExpression(const std::string& expr, const nlohmann::json& vars, std::string& error);

// The first name left in `expr`, or "" when there is none.
std::string firstName(const std::string& expr);

// Works out an expression without names: a number (a whole number when it is one) or
// true/false. Sets `error` when it is not well formed or its value is not finite.
std::optional<nlohmann::json> evaluate(const std::string& expr, std::string& error);

}  // namespace engine::design
