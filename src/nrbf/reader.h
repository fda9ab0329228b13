#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "nrbf/model.h"

namespace nrbf {

// Why a stream was refused: what is wrong, and the offset of the byte (from the
// start of the buffer) where the offending field or record begins.
struct Error {
    std::string message;
    std::size_t offset = 0;

    // "MESSAGE (at byte OFFSET)"
    std::string describe() const;
};

struct ReadResult {
    std::optional<Object> object;  // set when the stream was read
    Error error;                   // meaningful only when there is no object
    std::size_t end = 0;           // offset just past the MessageEnd record

    bool ok() const { return object.has_value(); }
};

// Reads one stream whose root object is a class record, and gives that object
// with its members as the stream has them: the header, library records, the
// root's class record and member values, further records of their own (before
// or after the root), and the MessageEnd record. Bytes after MessageEnd are
// ignored. The root's members must be texts, Int32 or Boolean.
//
// A text member's value may be a string record, a null record, a run of nulls
// (ObjectNullMultiple256 / ObjectNullMultiple) covering it and the following
// text members, or a reference to a string record: one before it, or one of
// its own after the class record.
//
// Never throws, never recurses deeper than a fixed bound and never reads
// outside [data, data + size); whatever it keeps is bounded by the size of the
// input. Texts and names must be valid UTF-8.
ReadResult read(const std::uint8_t* data, std::size_t size);
ReadResult read(std::span<const std::uint8_t> bytes);

// Reads the root object into the members of `target`, a class known to the
// caller, the way the platform's reader fills an object of that class from any
// version of it: members are matched by name; a member the stream lacks keeps
// its kind's default (absent text, 0, false); a member the class lacks is read
// past, whatever it holds; an integer or Boolean value stored where the other
// is expected is converted as the platform does (the low bytes, zero-filled);
// a record without member types (ClassWithMembers) is read with the member
// types of `target`. The result has target's members in target's order and
// the library name of the stream. The class names must be equal.
ReadResult readAs(const std::uint8_t* data, std::size_t size, const ClassDescription& target);
ReadResult readAs(std::span<const std::uint8_t> bytes, const ClassDescription& target);

}  // namespace nrbf
