#pragma once
#include "engine/storage.h"

namespace engine {

// Storage on the device's file system, rooted at the persistent data folder.
class PosixStorage : public Storage {
public:
    explicit PosixStorage(std::string dataDir) : dataDir_(std::move(dataDir)) {}
    std::string dataDir() const override { return dataDir_; }
    // The suffix of the temporary files `replace` writes beside a file ("NAME.tmp-XXXXXX").
    static constexpr const char* kTempSuffix = ".tmp-";
    bool exists(const std::string& path) const override;
    EntryKind entryKind(const std::string& path) const override;
    bool read(const std::string& path, std::vector<uint8_t>& out, std::string& error) const override;
    bool replace(const std::string& path, const std::vector<uint8_t>& content, bool durable,
                 std::string& error) override;
    bool append(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) override;
    bool remove(const std::string& path, std::string& error) override;
    bool rename(const std::string& from, const std::string& to, std::string& error) override;
    std::vector<std::string> list(const std::string& dir, const std::string& pattern) const override;
    bool makeDir(const std::string& dir, std::string& error) override;

private:
    std::string dataDir_;
};

}  // namespace engine
