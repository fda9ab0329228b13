/*
 * Counts and cuts UTF-8 text at code point boundaries by skipping continuation bytes.
 */
#include "engine/text.h"

namespace engine {

namespace {
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (!continuation(c)) ++n;
    return n;
}

std::string utf8Prefix(const std::string& s, size_t characters) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!continuation((unsigned char)s[i])) {
            // Cuts at the lead byte of the next character, so the last one kept is whole.
            if (count == characters) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

std::string utf8DropLast(const std::string& s) {
    if (s.empty()) return s;
    // Steps back to the last lead byte: "aé" is three bytes, i goes from 2 to 1, and "a" remains.
    size_t i = s.size() - 1;
    while (i > 0 && continuation((unsigned char)s[i])) --i;
    return s.substr(0, i);
}

}  // namespace engine
