#pragma once
#include <functional>

#include "engine/storage.h"

namespace engine {

// Storage on the device's file system, rooted at the persistent data folder.
class PosixStorage : public Storage {
public:
    explicit PosixStorage(std::string dataDir) : dataDir_(std::move(dataDir)) {}
    std::string dataDir() const override { return dataDir_; }
    // `replace` writes "DIR/NAME" through the temporary "DIR/.NAME.tmp-" plus six letters
    // or digits. No learner file can have such a name (those end in ".dat"), the leading
    // dot keeps it out of listings, and only names of exactly this shape are cleaned up.
    static constexpr const char* kTempSuffix = ".tmp-";
    static constexpr size_t kTempUniqueLength = 6;
    // Whether `name` (a folder entry) is a temporary of a replace of the file `fileName`:
    // this version's form, or the one of earlier versions ("NAME.tmp-" and six letters
    // or digits), which cannot be a learner file's name either.
    static bool isTemporaryOf(const std::string& name, const std::string& fileName);

    bool exists(const std::string& path) const override;
    EntryKind entryKind(const std::string& path) const override;
    bool read(const std::string& path, std::vector<uint8_t>& out, std::string& error) const override;
    bool readStart(const std::string& path, size_t limit, std::vector<uint8_t>& out, uint64_t& size,
                   std::string& error) const override;
    bool replace(const std::string& path, const std::vector<uint8_t>& content, bool durable,
                 std::string& error) override;
    bool replaceKeepingTail(const std::string& path, const std::vector<uint8_t>& head, bool durable,
                            uint64_t& keptTail, std::string& error) override;
    bool append(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) override;
    bool remove(const std::string& path, std::string& error) override;
    bool rename(const std::string& from, const std::string& to, std::string& error) override;
    std::vector<std::string> list(const std::string& dir, const std::string& pattern) const override;
    bool makeDir(const std::string& dir, std::string& error) override;

protected:
    // Flushes an open file or folder to the disk (`path` names it for the log and for
    // tests that watch which ones a durable replace flushes).
    virtual bool syncToDisk(int fd, const std::string& path);

private:
    // Writes a fresh temporary beside `path` through `fill`, flushes it when `durable`,
    // and renames it over `path`.
    bool writeReplacement(const std::string& path, bool durable, std::string& error,
                          const std::function<bool(int fd, const std::string& temp, std::string& error)>& fill);
    std::string dataDir_;
};

}  // namespace engine
