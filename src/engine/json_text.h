#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// How deep JSON from outside the program (service replies, files) may nest: far beyond
// what the game reads (replies nest two or three levels, designs a few tens) and far
// below what the recursive walks over a parsed value (dump, copy, compare) can bear.
constexpr int kMaxJsonNesting = 200;

// What to do with an object that gives the same key twice. JSON itself keeps the last
// value; files people write (designs) refuse it, since the first value is then a slip
// that would be lost without a word.
enum class DuplicateKeys { KeepLast, Refuse };

// The nesting depth of JSON text, counted on the text itself (brackets outside strings),
// without building anything; counting stops once it passes `limit`.
int jsonTextDepth(std::string_view text, int limit);

// The first key that some object of valid JSON text gives twice, as "KEY" in the object at
// /json/pointer; empty when every object's keys are distinct.
std::string firstDuplicateKey(std::string_view text);

// Parses JSON text that nests at most `maxDepth` levels. Text that is not JSON, or nests
// deeper, or (with DuplicateKeys::Refuse) repeats a key in one object, gives a discarded
// value (is_discarded()) and, when `why` is given, the reason.
nlohmann::json parseJsonText(std::string_view text, std::string* why = nullptr, int maxDepth = kMaxJsonNesting,
                             DuplicateKeys duplicates = DuplicateKeys::KeepLast);

}  // namespace engine
