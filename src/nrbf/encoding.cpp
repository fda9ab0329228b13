/*
 * Writes text behind a variable-length byte count and finds where a byte string stops being
 * well-formed UTF-8; the two functions are independent, so appending does not validate the text.
 */
#include "nrbf/encoding.h"

#include <limits>
#include <stdexcept>

namespace nrbf::encoding {

void appendLengthPrefixed(std::vector<std::uint8_t>& out, std::string_view text) {
    // Checked before the first insert, so a throw leaves `out` as it was.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("nrbf: text longer than the format allows");
    }
    std::uint8_t prefix[kMaxLengthPrefixBytes];
    // A size of 300 gives the prefix bytes AC 02; an empty text gives the single byte 00.
    out.insert(out.end(), prefix, prefix + storeLengthPrefix(prefix, text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

std::optional<std::size_t> firstInvalidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // Allowed range of the second byte; it rules out overlong forms,
        // surrogates (U+D800..U+DFFF) and code points above U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 are left out because they could only start overlong forms of ASCII; they fall
        // to the final else, as do stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        // Must precede the reads below, which index up to i + length - 1.
        if (size - i < length) {
            return i;
        }
        // Failures report the lead's offset, not the offending byte's: 41 ED A0 80 returns 1,
        // since A0 exceeds 9F.
        if (bytes[i + 1] < low || bytes[i + 1] > high) {
            return i;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                return i;
            }
        }
        i += length;
    }
    return std::nullopt;
}

}  // namespace nrbf::encoding
