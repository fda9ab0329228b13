/*
 * Wraps the POSIX file operations so that the page learns of changes. Each override sets changed_
 * before it hands the call on, so a write that fails also counts as a change. persistIfChanged()
 * then turns however many marks have gathered into a single request to the page.
 */
#include "web/web_storage.h"

#include <emscripten.h>

namespace web {

bool WebStorage::replace(const std::string& path, const std::vector<uint8_t>& content, bool durable,
                         std::string& error) {
    changed_ = true;
    return PosixStorage::replace(path, content, durable, error);
}

bool WebStorage::replaceKeepingTail(const std::string& path, const std::vector<uint8_t>& head, bool durable,
                                    uint64_t& keptTail, std::string& error) {
    changed_ = true;
    return PosixStorage::replaceKeepingTail(path, head, durable, keptTail, error);
}

bool WebStorage::append(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    changed_ = true;
    return PosixStorage::append(path, bytes, error);
}

bool WebStorage::remove(const std::string& path, std::string& error) {
    changed_ = true;
    return PosixStorage::remove(path, error);
}

bool WebStorage::rename(const std::string& from, const std::string& to, std::string& error) {
    changed_ = true;
    return PosixStorage::rename(from, to, error);
}

void WebStorage::persistIfChanged() {
    if (!changed_) return;
    // Cleared before the request, so a change made after it sets the mark again.
    changed_ = false;
    EM_ASM({ Module.front.persist(); });
}

}  // namespace web
