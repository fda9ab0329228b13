#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Byte-level helpers shared by the reader, the writer and the kind table.
namespace nrbf::encoding {

inline void storeInt32(std::uint8_t* out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    out[0] = static_cast<std::uint8_t>(bits);
    out[1] = static_cast<std::uint8_t>(bits >> 8);
    out[2] = static_cast<std::uint8_t>(bits >> 16);
    out[3] = static_cast<std::uint8_t>(bits >> 24);
}

inline std::int32_t loadInt32(const std::uint8_t* in) {
    const std::uint32_t bits = static_cast<std::uint32_t>(in[0]) |
                               (static_cast<std::uint32_t>(in[1]) << 8) |
                               (static_cast<std::uint32_t>(in[2]) << 16) |
                               (static_cast<std::uint32_t>(in[3]) << 24);
    return static_cast<std::int32_t>(bits);
}

inline void appendInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    const std::size_t at = out.size();
    out.resize(at + 4);
    storeInt32(out.data() + at, value);
}

// A Boolean value is one byte. Like the platform's own reader, any non-zero byte
// reads as true; true is written as 1.
inline bool loadBoolean(std::uint8_t byte) { return byte != 0; }
inline std::uint8_t booleanByte(bool value) { return value ? 1 : 0; }

// A text's length prefix: 7 bits per byte, low group first, high bit = more follows.
// The longest: 5 groups of 7 bits cover every non-negative int32.
inline constexpr std::size_t kMaxLengthPrefixBytes = 5;

// Stores the length prefix of `length` (at most the largest int32) at `out`, which
// has room for kMaxLengthPrefixBytes; returns the bytes it took.
inline std::size_t storeLengthPrefix(std::uint8_t* out, std::size_t length) {
    std::size_t n = 0;
    do {
        auto group = static_cast<std::uint8_t>(length & 0x7F);
        length >>= 7;
        if (length != 0) group |= 0x80;
        out[n++] = group;
    } while (length != 0);
    return n;
}

enum class LengthPrefix { Read, TooLong, EndsInside };

// Reads the length prefix at data[pos] within [data, data + size): on Read, `length`
// holds it (it may still be past the largest int32) and `pos` is just after it.
// TooLong: the prefix goes on past kMaxLengthPrefixBytes; EndsInside: the input ends
// inside it. `pos` is then unspecified.
inline LengthPrefix loadLengthPrefix(const std::uint8_t* data, std::size_t size, std::size_t& pos,
                                     std::uint64_t& length) {
    length = 0;
    for (std::size_t i = 0;; ++i) {
        if (i == kMaxLengthPrefixBytes) return LengthPrefix::TooLong;
        if (pos == size) return LengthPrefix::EndsInside;
        const std::uint8_t group = data[pos++];
        length |= static_cast<std::uint64_t>(group & 0x7F) << (7 * i);
        if ((group & 0x80) == 0) return LengthPrefix::Read;
    }
}

// A length prefix and then the bytes. Throws std::length_error past the largest int32.
void appendLengthPrefixed(std::vector<std::uint8_t>& out, std::string_view text);

// Offset of the first byte that does not belong to a well-formed UTF-8
// sequence (no overlong forms, no surrogates, nothing above U+10FFFF), or
// nothing when all of `text` is well formed.
std::optional<std::size_t> firstInvalidUtf8(std::string_view text);

}  // namespace nrbf::encoding
