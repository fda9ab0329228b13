#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "nrbf/model.h"

namespace nrbf {

// One member's value without a copy: a text is a view (of the caller's string when
// writing, of the input when reading).
struct ValueView {
    bool present = false;      // String: false for an absent text
    std::string_view text;     // String
    std::int32_t number = 0;   // Int32; Boolean as 0 or 1
    std::int32_t recordId = 0; // reading: the id of the string record that carried the text
};

// The parts of the stream for one class that never change, worked out once: the
// header, the class record with its member names and types. Writing appends them and
// then the values to one buffer; reading takes a stream as write() (and this class)
// produce it by comparing those parts byte for byte, so that nothing in them is
// decoded or checked again.
//
// Reading here is a fast path only. It says yes only to a stream that read()/readAs()
// would read to the same values; anything else (another layout, other ids, null runs,
// forward references, records of their own, a fault of any kind) gets a plain no, and
// the caller reads the stream with readAs(), which reads it or says why not.
class FixedLayout {
public:
    // Throws std::invalid_argument when a name is not valid UTF-8. The library name
    // of `description` is not used: each stream gives its own.
    explicit FixedLayout(const ClassDescription& description);

    std::size_t memberCount() const { return kinds_.size(); }

    // Appends the stream of `values` (one per member, in member order) to `out`: the
    // same bytes write() gives for that object. Returns false, leaving `out` as it
    // was, when the library name or a text is not valid UTF-8 (write() says which).
    bool write(std::string_view library, std::span<const ValueView> values, std::vector<std::uint8_t>& out) const;

    // Reads a stream of exactly this layout into `values` (one per member), its texts
    // as views into `data`; `library` gets the stream's library name. Returns false
    // when the stream is not one this fast path reads, with `values` unspecified.
    bool read(const std::uint8_t* data, std::size_t size, std::span<ValueView> values,
              std::string_view& library) const;

private:
    std::vector<std::uint8_t> header_;       // header record, and the library record up to its name
    std::vector<std::uint8_t> classRecord_;  // the class record, through its library id
    std::vector<MemberKind> kinds_;
    std::size_t fixedValueBytes_ = 0;        // the inline values' bytes
};

}  // namespace nrbf
