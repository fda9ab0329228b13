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

// The longest length prefix: 5 groups of 7 bits cover every non-negative int32.
inline constexpr std::size_t kMaxLengthPrefixBytes = 5;

// A length prefix (7 bits per byte, low group first, high bit = more follows)
// and then the bytes. Throws std::length_error past the largest int32.
void appendLengthPrefixed(std::vector<std::uint8_t>& out, std::string_view text);

// Offset of the first byte that does not belong to a well-formed UTF-8
// sequence (no overlong forms, no surrogates, nothing above U+10FFFF), or
// nothing when all of `text` is well formed.
std::optional<std::size_t> firstInvalidUtf8(std::string_view text);

}  // namespace nrbf::encoding
