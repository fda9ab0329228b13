#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Device storage: the persistent data folder and the few file operations the game
// needs. Paths are full paths in the platform's form ("DIR/userMV02_x.dat").
class Storage {
public:
    // What a folder entry is, without following a symbolic link.
    enum class EntryKind { Missing, File, Other };

    virtual ~Storage() = default;
    virtual std::string dataDir() const = 0;
    virtual bool exists(const std::string& path) const = 0;
    // A symbolic link, a folder or a device is Other, whatever it points at.
    virtual EntryKind entryKind(const std::string& path) const = 0;
    // false and an error text when the file cannot be read.
    virtual bool read(const std::string& path, std::vector<uint8_t>& out, std::string& error) const = 0;
    // Writes the whole content to a fresh temporary file beside the file (a new unique
    // name that no learner file can have, created exclusively, never through an existing
    // entry), flushes it and then the folder to disk when `durable`, and replaces the file
    // in one step, so the old content survives any interruption. Temporaries that an
    // interrupted replace of the same file left behind are removed first.
    virtual bool replace(const std::string& path, const std::vector<uint8_t>& content, bool durable,
                         std::string& error) = 0;
    // Writes `head` over the file from its first byte without shortening it: where the old
    // file is longer, its bytes after the first head.size() stay after the new ones.
    // Done the way replace is (a fresh temporary, then one step), and `keptTail` receives
    // how many old bytes stayed. A file that is not a regular one (a link) is refused.
    virtual bool replaceKeepingTail(const std::string& path, const std::vector<uint8_t>& head, bool durable,
                                    uint64_t& keptTail, std::string& error) = 0;
    // Reads at most `limit` bytes from the start of a file; `size` receives its whole size.
    virtual bool readStart(const std::string& path, size_t limit, std::vector<uint8_t>& out, uint64_t& size,
                           std::string& error) const = 0;
    // Adds bytes at the end of a file, creating it when missing (logs that only grow).
    // A file that is not a regular one (a planted link) is refused, never written through.
    // The default reads and replaces the whole file; backends append in place.
    virtual bool append(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
    virtual bool remove(const std::string& path, std::string& error) = 0;
    // Renames a folder entry; fails rather than replace an existing `to`.
    virtual bool rename(const std::string& from, const std::string& to, std::string& error) = 0;
    // Names (not paths) of the files directly in `dir` that match a "*.ext"-style
    // pattern, in the order the folder listing returns them.
    virtual std::vector<std::string> list(const std::string& dir, const std::string& pattern) const = 0;
    virtual bool makeDir(const std::string& dir, std::string& error) = 0;
};

// '*' matches any run of characters, '?' one character.
bool matchesPattern(const std::string& name, const std::string& pattern);

}  // namespace engine
