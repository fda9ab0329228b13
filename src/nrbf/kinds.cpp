/*
 * Answers questions about stream codes and member kinds from constant tables and switches, with no
 * state that changes. kindInfo() indexes the kind table by MemberKind, while the lookups by binary
 * or primitive type search the same rows from the other side. The name functions index arrays
 * whose positions are the codes, and give nullptr for a gap or a code past the end. The order of
 * the rows is therefore part of what each table says.
 */
#include "nrbf/kinds.h"

#include <iterator>

#include "nrbf/encoding.h"

namespace nrbf {

namespace {

// Index is a position in the Value variant; the rows below pass 0, 1 and 2.
template <std::size_t Index>
bool holdsAlternative(const Value& value) {
    return value.index() == Index;
}

// The value must hold an Int32, since std::get throws std::bad_variant_access for another
// alternative. The caller provides the 4 bytes.
void encodeInt32(const Value& value, std::uint8_t* out) {
    encoding::storeInt32(out, std::get<std::int32_t>(value));
}
void encodeBoolean(const Value& value, std::uint8_t* out) { out[0] = encoding::booleanByte(std::get<bool>(value)); }

// One row per MemberKind, in the order of the enumeration.
const KindInfo kKinds[] = {
    {MemberKind::String, "String", BinaryType::String, PrimitiveType::String, 0,
     [] { return absentText(); }, holdsAlternative<0>, nullptr},
    {MemberKind::Int32, "Int32", BinaryType::Primitive, PrimitiveType::Int32, 4,
     [] { return int32Value(0); }, holdsAlternative<1>, encodeInt32},
    {MemberKind::Boolean, "Boolean", BinaryType::Primitive, PrimitiveType::Boolean, 1,
     [] { return boolValue(false); }, holdsAlternative<2>, encodeBoolean},
};
// Compares the number of rows only; their order must be kept by hand, because kindInfo() indexes
// by it.
static_assert(std::size(kKinds) == std::variant_size_v<Value>,
              "every Value alternative needs a row in the kind table");

// The three nullptr entries stand for codes 18 to 20 and put MethodCall at 21.
const char* const kRecordTypeNames[] = {
    "SerializedStreamHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
    "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString",
    "BinaryArray", "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd",
    "BinaryLibrary", "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive",
    "ArraySingleObject", "ArraySingleString", nullptr, nullptr, nullptr, "MethodCall",
    "MethodReturn",
};

const char* const kBinaryTypeNames[] = {
    "Primitive", "String", "Object", "SystemClass", "Class", "ObjectArray", "StringArray",
    "PrimitiveArray",
};

// Codes 0 and 4 have no name; without their placeholders the later names would shift to wrong
// codes.
const char* const kPrimitiveTypeNames[] = {
    nullptr, "Boolean", "Byte", "Char", nullptr, "Decimal", "Double", "Int16", "Int32", "Int64",
    "SByte", "Single", "TimeSpan", "DateTime", "UInt16", "UInt32", "UInt64", "Null", "String",
};

template <std::size_t N>
const char* nameAt(const char* const (&names)[N], std::uint8_t code) {
    return code < N ? names[code] : nullptr;
}

}  // namespace

const char* recordTypeName(std::uint8_t code) { return nameAt(kRecordTypeNames, code); }
const char* binaryTypeName(std::uint8_t code) { return nameAt(kBinaryTypeNames, code); }
const char* primitiveTypeName(std::uint8_t code) { return nameAt(kPrimitiveTypeNames, code); }

// The kind must be one of the enumerators, as it is used directly as an index.
const KindInfo& kindInfo(MemberKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

const char* kindName(MemberKind kind) { return kindInfo(kind).name; }

const KindInfo* kindForBinaryType(std::uint8_t code) {
    // Int32 and Boolean share this binary type, so it does not settle the kind;
    // kindForPrimitiveType() does.
    if (code == static_cast<std::uint8_t>(BinaryType::Primitive)) {
        return nullptr;
    }
    for (const KindInfo& info : kKinds) {
        if (static_cast<std::uint8_t>(info.binaryType) == code) {
            return &info;
        }
    }
    return nullptr;
}

const KindInfo* kindForPrimitiveType(std::uint8_t code) {
    for (const KindInfo& info : kKinds) {
        // The String row also has a primitive type (18), so the binary type is tested too and code
        // 18 gives nullptr.
        if (info.binaryType == BinaryType::Primitive &&
            static_cast<std::uint8_t>(info.primitiveType) == code) {
            return &info;
        }
    }
    return nullptr;
}

std::size_t primitiveWidth(std::uint8_t code) {
    switch (static_cast<PrimitiveType>(code)) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    case PrimitiveType::Char:
    case PrimitiveType::Decimal: return kVariableWidth;
    // Null, String and codes outside the enumeration end here.
    default: return 0;
    }
}

// Single, Double, TimeSpan and DateTime are left out although they have a fixed width: their bytes
// are not an integer to convert.
bool isIntegerPrimitive(std::uint8_t code) {
    switch (static_cast<PrimitiveType>(code)) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64: return true;
    default: return false;
    }
}

}  // namespace nrbf
