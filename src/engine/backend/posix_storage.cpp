/*
 * Reads, appends to, replaces, moves and lists files through POSIX calls, reporting failures as
 * text built from errno. A replacement goes into a temporary in the same folder and is renamed
 * over the target once it is complete, so the target holds either its old content or the whole new
 * one. Both replace methods share that path and differ only in the callback that fills the
 * temporary. Some operations refuse links and other special entries, while `exists` and `read`
 * follow links.
 */
#include "engine/backend/posix_storage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0  // a file system without links
#endif

namespace engine {

namespace {
// Reads errno, so it has to run before another system call can change it.
std::string lastError(const std::string& what) { return what + ": " + std::strerror(errno); }

// "a.dat" gives ".", "/a.dat" gives "/", and "/d/a.dat" gives "/d", so the result can always be
// opened as a folder.
std::string parentDir(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A single write may take only part of the data, so this goes on from where it stopped and retries
// after a signal. On failure errno is left for the caller's message.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The link wording can appear only when `st` comes from lstat, since fstat and stat describe the
// target.
std::string notRegular(const std::string& path, const struct stat& st) {
    const char* kind = S_ISLNK(st.st_mode) ? " is a link, not" : S_ISDIR(st.st_mode) ? " is a folder, not" : " is not";
    return path + kind + " a regular file; it is left alone";
}

// Opens a regular file without following a link (O_NONBLOCK: a planted pipe never
// blocks the open). -1 and `error` otherwise; `missing` tells that there is no entry,
// `size` receives the file's size.
int openRegular(const std::string& path, int flags, std::string& error, bool* missing = nullptr,
                uint64_t* size = nullptr) {
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    // Taken straight after the open, while errno still belongs to it.
    if (missing) *missing = fd < 0 && errno == ENOENT;
    struct stat st;
    if (fd < 0) {
        // lstat may overwrite errno, so the reason for the failed open is kept. The lstat itself
        // is there for a clearer message: a refused link or a folder is named as such instead of
        // by a bare system error.
        const int reason = errno;
        if (reason != ENOENT && ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            error = notRegular(path, st);
        } else {
            errno = reason;
            error = lastError("cannot open " + path);
        }
        return -1;
    }
    // The check is made on the open descriptor, not on the path, so it describes the very file
    // that will be used even if the entry is swapped meanwhile.
    const bool examined = ::fstat(fd, &st) == 0;
    if (!examined || !S_ISREG(st.st_mode)) {
        error = examined ? notRegular(path, st) : lastError("cannot examine " + path);
        ::close(fd);
        return -1;
    }
    if (size) *size = uint64_t(st.st_size);
    return fd;
}

// Removes the temporaries that an interrupted replace of `path` left beside it. unlink
// removes a planted link itself, never what it points at.
void removeStaleTemporaries(const std::string& path) {
    const std::string dir = parentDir(path);
    const std::string fileName = baseName(path);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    // Names are gathered first and removed after the folder is closed, so the listing does not
    // change while it is being read.
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (PosixStorage::isTemporaryOf(name, fileName)) stale.push_back(name);
    }
    ::closedir(d);
    for (const std::string& name : stale) ::unlink((dir + "/" + name).c_str());
}

constexpr size_t kCopyChunk = 64 * 1024;

}  // namespace

// Needs the exact length as well as the stem. For "a.dat" both ".a.dat.tmp-x7Kq2Z" and
// "a.dat.tmp-x7Kq2Z" match, but "a.dat.tmp-x7" does not. Since matches get deleted, loosening this
// test could remove other files.
bool PosixStorage::isTemporaryOf(const std::string& name, const std::string& fileName) {
    for (const std::string& stem : {"." + fileName + kTempSuffix, fileName + kTempSuffix}) {
        if (name.size() != stem.size() + kTempUniqueLength || name.compare(0, stem.size(), stem) != 0) continue;
        bool generated = true;
        for (size_t k = stem.size(); k < name.size(); ++k)
            generated = generated && std::isalnum(static_cast<unsigned char>(name[k])) != 0;
        if (generated) return true;
    }
    return false;
}

bool PosixStorage::syncToDisk(int fd, const std::string&) { return ::fsync(fd) == 0; }

// stat follows links, so a link to a regular file counts here, whereas entryKind reports the same
// entry as Other.
bool PosixStorage::exists(const std::string& path) const {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// `out` is cleared only once the file is open. After a failed read it may hold the part read so
// far, so callers must go by the result.
bool PosixStorage::read(const std::string& path, std::vector<uint8_t>& out, std::string& error) const {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = lastError("cannot open " + path);
        return false;
    }
    out.clear();
    uint8_t buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = lastError("cannot read " + path);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return true;
}

// `size` receives the size of the whole file, while `out` gets at most `limit` bytes: with a limit
// of 100, a 40-byte file gives 40 bytes.
bool PosixStorage::readStart(const std::string& path, size_t limit, std::vector<uint8_t>& out, uint64_t& size,
                             std::string& error) const {
    int fd = openRegular(path, O_RDONLY, error, nullptr, &size);
    if (fd < 0) return false;
    // The smaller value is chosen in 64 bits before narrowing, so a huge file size cannot wrap
    // where size_t is 32 bits.
    out.resize(size_t(std::min<uint64_t>(limit, size)));
    size_t got = 0;
    while (got < out.size()) {
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = lastError("cannot read " + path);
            ::close(fd);
            return false;
        }
        if (n == 0) break;  // shorter than it was a moment ago
        got += size_t(n);
    }
    out.resize(got);
    ::close(fd);
    return true;
}

// Creates the file if needed, and O_APPEND places each write at the current end. When a write
// fails part-way, the bytes already added stay.
bool PosixStorage::append(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    int fd = openRegular(path, O_WRONLY | O_CREAT | O_APPEND, error);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes.data(), bytes.size());
    if (!ok) error = lastError("cannot write " + path);
    ::close(fd);
    return ok;
}

Storage::EntryKind PosixStorage::entryKind(const std::string& path) const {
    struct stat st;
    // ENOTDIR means that a parent in the path is not a folder, so the entry cannot exist. Other
    // failures, such as a denied search, prove nothing about absence and give Other.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? EntryKind::Missing : EntryKind::Other;
    return S_ISREG(st.st_mode) ? EntryKind::File : EntryKind::Other;
}

// The order matters: fill, flush, close, and only then rename. Until the rename `path` keeps its
// old content, and a failure at any of these steps removes the temporary and leaves `path` alone.
bool PosixStorage::writeReplacement(const std::string& path, bool durable, std::string& error,
                                    const std::function<bool(int, const std::string&, std::string&)>& fill) {
    // Has to come before the new temporary is made, whose name would match the same pattern.
    removeStaleTemporaries(path);
    // mkostemp makes a new unique name with O_CREAT | O_EXCL: it never opens an entry
    // that already exists, a planted link included.
    const std::string dir = parentDir(path);
    // It sits in the target's folder because a rename cannot cross file systems. mkostemp
    // overwrites the six X's in place, so `temp` then holds the real name. It also creates the
    // file for its owner alone, hence the fchmod after it.
    std::string temp = dir + "/." + baseName(path) + kTempSuffix + std::string(kTempUniqueLength, 'X');
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = lastError("cannot create a temporary file beside " + path);
        return false;
    }
    ::fchmod(fd, 0644);
    bool ok = fill(fd, temp, error);
    if (ok && durable && !syncToDisk(fd, temp)) {
        error = lastError("cannot flush " + temp);
        ok = false;
    }
    // close can report a write error that was delayed until now, so it is checked before the
    // rename. It runs even after a failure, but then the first error text is kept.
    if (::close(fd) != 0 && ok) {
        error = lastError("cannot close " + temp);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = lastError("cannot replace " + path);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (durable) {
        // The rename itself must reach the disk too.
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            syncToDisk(dfd, dir);
            ::close(dfd);
        }
    }
    return true;
}

bool PosixStorage::replace(const std::string& path, const std::vector<uint8_t>& content, bool durable,
                           std::string& error) {
    return writeReplacement(path, durable, error, [&](int fd, const std::string& temp, std::string& why) {
        if (writeAll(fd, content.data(), content.size())) return true;
        why = lastError("cannot write " + temp);
        return false;
    });
}

// Swaps the first head.size() bytes of the file and keeps the rest. With a 16-byte head and an old
// file of 100 bytes, bytes 16 to 99 are copied and `keptTail` is 84. A missing or shorter file
// leaves just the head.
bool PosixStorage::replaceKeepingTail(const std::string& path, const std::vector<uint8_t>& head, bool durable,
                                      uint64_t& keptTail, std::string& error) {
    keptTail = 0;
    bool missing = false;
    int old = openRegular(path, O_RDONLY, error, &missing);
    // Only a missing file may go on without an old descriptor; a link, a folder or an unreadable
    // file stops here, before anything is replaced.
    if (old < 0 && !missing) return false;
    bool ok = writeReplacement(path, durable, error, [&](int fd, const std::string& temp, std::string& why) {
        if (!writeAll(fd, head.data(), head.size())) {
            why = lastError("cannot write " + temp);
            return false;
        }
        if (old < 0) return true;
        // The old bytes after the new head, through one small buffer whatever their size.
        std::vector<uint8_t> chunk(kCopyChunk);
        // Offsets are given to pread explicitly, starting just past the part that the head
        // replaces. An offset at or beyond the end reads 0 bytes, which ends the copy.
        off_t at = off_t(head.size());
        for (;;) {
            ssize_t n = ::pread(old, chunk.data(), chunk.size(), at);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = lastError("cannot read " + path);
                return false;
            }
            if (n == 0) return true;
            if (!writeAll(fd, chunk.data(), size_t(n))) {
                why = lastError("cannot write " + temp);
                return false;
            }
            at += n;
            keptTail += uint64_t(n);
        }
    });
    if (old >= 0) ::close(old);
    // The callback may have counted bytes that went into a temporary since deleted.
    if (!ok) keptTail = 0;
    return ok;
}

bool PosixStorage::rename(const std::string& from, const std::string& to, std::string& error) {
    // RENAME_NOREPLACE: an existing `to` is never replaced. Where the file system lacks
    // it, the check and the rename are two steps (one process writes the data folder).
#ifdef RENAME_NOREPLACE
    int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
    // The browser's file system has no renameat2.
    int rc = -1;
    // Leads into the two-step fallback below.
    errno = ENOSYS;
#endif
    // EINVAL is the answer of a file system without the flag, ENOSYS that of a system without the
    // call. Other errors, an existing `to` among them, go straight to the report.
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        struct stat st;
        if (::lstat(to.c_str(), &st) == 0) {
            // `rc` stays -1, so this reports the same error that renameat2 gives for an existing
            // target.
            errno = EEXIST;
        } else {
            rc = ::rename(from.c_str(), to.c_str());
        }
    }
    if (rc != 0) {
        error = lastError("cannot move " + from + " to " + to);
        return false;
    }
    return true;
}

// A missing file counts as a failure. A link is removed itself, not its target.
bool PosixStorage::remove(const std::string& path, std::string& error) {
    if (::unlink(path.c_str()) != 0) {
        error = lastError("cannot delete " + path);
        return false;
    }
    return true;
}

// Names come without the folder and in the order the file system yields them, unsorted. A folder
// that cannot be opened gives an empty list.
std::vector<std::string> PosixStorage::list(const std::string& dir, const std::string& pattern) const {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!matchesPattern(name, pattern)) continue;
        if (!exists(dir + "/" + name)) continue;  // files only
        names.push_back(name);
    }
    ::closedir(d);
    return names;
}

// Creates each level in turn: "/data/a" tries "/data", then "/data/a". The empty piece before a
// leading slash is skipped, and a level that already exists is passed over.
bool PosixStorage::makeDir(const std::string& dir, std::string& error) {
    std::string at;
    size_t start = 0;
    while (start <= dir.size()) {
        size_t slash = dir.find('/', start);
        if (slash == std::string::npos) slash = dir.size();
        at = dir.substr(0, slash);
        start = slash + 1;
        if (at.empty()) continue;
        if (::mkdir(at.c_str(), 0755) != 0 && errno != EEXIST) {
            error = lastError("cannot create folder " + at);
            return false;
        }
    }
    return true;
}

}  // namespace engine
