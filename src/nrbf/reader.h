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

// Reads one stream holding a single object of class-with-members-and-types:
// the header, one or more library records, the class record, the member
// values, and the MessageEnd record. Bytes after MessageEnd are ignored.
//
// A text member's value may be a string record, a null record, a run of nulls
// (ObjectNullMultiple256 / ObjectNullMultiple) covering it and the following
// text members, or a reference to a string record earlier in the stream.
//
// Never throws and never reads outside [data, data + size); whatever it keeps
// is bounded by the size of the input. Texts and names must be valid UTF-8.
ReadResult read(const std::uint8_t* data, std::size_t size);
ReadResult read(std::span<const std::uint8_t> bytes);

}  // namespace nrbf
