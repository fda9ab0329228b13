#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The data model of one serialised object in the .NET binary stream format
// (MS-NRBF): a class description and one value per member. It knows nothing
// about any particular class; callers describe the shape they expect.
namespace nrbf {

// What a member holds. kinds.h says how each kind travels in the stream; a new
// kind needs an entry here, an alternative in Value and a row in the kind table.
enum class MemberKind : std::uint8_t {
    String,   // text that may be absent (a reference member of binary type String)
    Int32,    // primitive Int32, inline, little-endian
    Boolean,  // primitive Boolean, inline, one byte
};

// "String", "Int32" or "Boolean".
const char* kindName(MemberKind kind);

struct Member {
    std::string name;
    MemberKind kind = MemberKind::String;
};
bool operator==(const Member& a, const Member& b);

struct ClassDescription {
    std::string className;    // e.g. "Outer+Inner" for a nested class
    std::string libraryName;  // the assembly name carried by the library record
    std::vector<Member> members;  // in stream order

    // Position of the member of that name, or nothing.
    std::optional<std::size_t> indexOf(std::string_view member) const;
};
bool operator==(const ClassDescription& a, const ClassDescription& b);

// An absent text (std::nullopt) and an empty one are different values.
using Text = std::optional<std::string>;

// One alternative per MemberKind, in the same order.
using Value = std::variant<Text, std::int32_t, bool>;

// Explicit constructors for values, so that a string literal never turns into a bool.
inline Value textValue(Text text) { return Value{std::in_place_index<0>, std::move(text)}; }
inline Value absentText() { return Value{std::in_place_index<0>, std::nullopt}; }
inline Value int32Value(std::int32_t number) { return Value{std::in_place_index<1>, number}; }
inline Value boolValue(bool flag) { return Value{std::in_place_index<2>, flag}; }

struct Object {
    ClassDescription description;
    std::vector<Value> values;  // one per member, in member order

    // Every member at its kind's default: absent text, 0, false.
    static Object withDefaults(ClassDescription description);

    // The value of the member of that name, or nullptr.
    const Value* find(std::string_view member) const;
    Value* find(std::string_view member);
};
bool operator==(const Object& a, const Object& b);

// Why `actual` does not have the shape of `expected` (same class name, then the
// same member names and kinds in the same order), or nothing when it does.
// The library name is not compared: callers that care compare it themselves.
std::optional<std::string> shapeMismatch(const ClassDescription& actual,
                                         const ClassDescription& expected);

}  // namespace nrbf
