/*
 * Matches file names against wildcard patterns, and gives storage backends a fallback append built
 * on their own entryKind, read and replace.
 */
#include "engine/storage.h"

namespace engine {

bool matchesPattern(const std::string& name, const std::string& pattern) {
    size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            // On a mismatch the latest star takes one more character and matching restarts behind
            // it: for "a.d.dat" against "*.dat" the star ends up covering "a.d".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool Storage::append(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::vector<uint8_t> content;
    switch (entryKind(path)) {
    case EntryKind::Missing: break;
    case EntryKind::Other: error = path + " is not a regular file; it is left alone"; return false;
    case EntryKind::File:
        // Going on after a failed read would replace the file with the new bytes alone.
        if (!read(path, content, error)) return false;
    }
    content.insert(content.end(), bytes.begin(), bytes.end());
    return replace(path, content, false, error);
}

}  // namespace engine
