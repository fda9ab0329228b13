#pragma once
#include <cstddef>
#include <cstdint>

#include "nrbf/model.h"

// Codes of the stream format, and the table that maps each MemberKind to the
// way its values are written. The writer writes values only through this table
// and the reader finds a member's kind through it, so a further primitive kind
// is a new row here (plus its MemberKind and Value alternative) and the
// conversion the reader makes into it.
namespace nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// The format's name for a code, or nullptr when the format defines no such code.
const char* recordTypeName(std::uint8_t code);
const char* binaryTypeName(std::uint8_t code);
const char* primitiveTypeName(std::uint8_t code);

// How the values of one member kind travel in the stream.
//  - Primitive kinds (binaryType Primitive) are written inline, in inlineSize
//    bytes, with encode; their primitive type code goes into the class record's
//    additional info. The reader takes any integer primitive for them (see
//    isIntegerPrimitive), so it reads their values itself.
//  - Other kinds are written as records of their own; today that is String,
//    whose value is a string record, a null record or a reference back to a
//    string record. encode is null for them.
struct KindInfo {
    MemberKind kind;
    const char* name;
    BinaryType binaryType;
    PrimitiveType primitiveType;  // meaningful for BinaryType::Primitive only
    std::size_t inlineSize;       // meaningful for BinaryType::Primitive only
    Value (*makeDefault)();
    bool (*holds)(const Value& value);
    void (*encode)(const Value& value, std::uint8_t* out);
};

const KindInfo& kindInfo(MemberKind kind);

// The kind read for a member of this binary type (not Primitive) or primitive
// type, or nullptr when this code base supports no such kind.
const KindInfo* kindForBinaryType(std::uint8_t code);
const KindInfo* kindForPrimitiveType(std::uint8_t code);

// How an inline value of a primitive type is laid out: its width in bytes,
// kVariableWidth for Char (one UTF-8 sequence) and Decimal (a length-prefixed
// text), or 0 when the format has no inline value of that type.
inline constexpr std::size_t kVariableWidth = static_cast<std::size_t>(-1);
std::size_t primitiveWidth(std::uint8_t code);

// Boolean and the integer types: the ones whose values convert into a member
// of kind Int32 or Boolean.
bool isIntegerPrimitive(std::uint8_t code);

}  // namespace nrbf
