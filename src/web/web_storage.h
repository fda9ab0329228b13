#pragma once
#include "engine/backend/posix_storage.h"

namespace web {

// The data folder in the browser: files in Emscripten's file system, whose data folder
// is mounted on IndexedDB. Every change marks the storage dirty; the page copies the
// folder to IndexedDB after the frame (the same bytes the desktop keeps on disk).
class WebStorage : public engine::PosixStorage {
public:
    using engine::PosixStorage::PosixStorage;

    bool replace(const std::string& path, const std::vector<uint8_t>& content, bool durable,
                 std::string& error) override;
    bool replaceKeepingTail(const std::string& path, const std::vector<uint8_t>& head, bool durable,
                            uint64_t& keptTail, std::string& error) override;
    bool append(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) override;
    bool remove(const std::string& path, std::string& error) override;
    bool rename(const std::string& from, const std::string& to, std::string& error) override;

    // Asks the page to persist the folder when something changed since the last call.
    void persistIfChanged();

private:
    bool changed_ = false;
};

}  // namespace web
