#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// How deep JSON from outside the program (service replies, files) may nest: far beyond
// what the game reads (replies nest two or three levels, designs a few tens) and far
// below what the recursive walks over a parsed value (dump, copy, compare) can bear.
constexpr int kMaxJsonNesting = 200;

// The nesting depth of JSON text, counted on the text itself (brackets outside strings),
// without building anything; counting stops once it passes `limit`.
int jsonTextDepth(std::string_view text, int limit);

// Parses JSON text that nests at most `maxDepth` levels. Text that is not JSON, or nests
// deeper, gives a discarded value (is_discarded()) and, when `why` is given, the reason.
nlohmann::json parseJsonText(std::string_view text, std::string* why = nullptr, int maxDepth = kMaxJsonNesting);

}  // namespace engine
