/*
 * Implements file storage with plain POSIX calls, reporting failures as a text that includes the
 * system's reason. Whole files are replaced by writing a temporary beside the target and renaming
 * it over, so a reader finds either the old content or the new. Appending writes to the file in
 * place. Paths are used as given; the data folder isn't put in front of them.
 */
#include "engine/backend/posix_storage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {
// Reads errno, so it must be called right after the failing call, before another one such as close
// can change it.
std::string lastError(const std::string& what) { return what + ": " + std::strerror(errno); }

// "a.dat" gives ".", "/a.dat" gives "/" and "/x/a.dat" gives "/x".
std::string parentDir(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write may take only part of the data: if 10000 of 16384 bytes go out, the loop continues with
// the other 6384. A signal that interrupts the call is no failure.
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
}  // namespace

// stat follows links, so a link to a regular file counts as existing here, while entryKind reports
// the same link as Other.
bool PosixStorage::exists(const std::string& path) const {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PosixStorage::read(const std::string& path, std::vector<uint8_t>& out, std::string& error) const {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = lastError("cannot open " + path);
        return false;
    }
    // Cleared only once the file is open: a failed open leaves the caller's buffer alone, but a
    // failed read can leave part of the file in it.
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

// Creates the file when it is missing. After a failed write, some of the bytes may already be at
// its end.
bool PosixStorage::append(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = lastError("cannot open " + path);
        return false;
    }
    bool ok = writeAll(fd, bytes.data(), bytes.size());
    if (!ok) error = lastError("cannot write " + path);
    ::close(fd);
    return ok;
}

namespace {

std::string baseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes the temporaries that an interrupted replace of `path` left beside it. unlink
// removes a planted link itself, never what it points at.
void removeStaleTemporaries(const std::string& path) {
    const std::string dir = parentDir(path);
    // For "a.dat" the stem is "a.dat.tmp-", so "a.dat.tmp-Ab12Cd" is removed and the temporaries
    // of "b.dat" stay.
    const std::string stem = baseName(path) + PosixStorage::kTempSuffix;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    // Names are gathered first and deleted after the folder is closed, since changing a folder
    // during readdir can affect what it returns.
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.size() > stem.size() && name.compare(0, stem.size(), stem) == 0) stale.push_back(name);
    }
    ::closedir(d);
    for (const std::string& name : stale) ::unlink((dir + "/" + name).c_str());
}

}  // namespace

// lstat looks at the entry itself, so a link is Other even when its target is missing. ENOTDIR
// means that a part of the path before the last isn't a folder; nothing can exist there, so it
// counts as Missing.
Storage::EntryKind PosixStorage::entryKind(const std::string& path) const {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? EntryKind::Missing : EntryKind::Other;
    return S_ISREG(st.st_mode) ? EntryKind::File : EntryKind::Other;
}

bool PosixStorage::replace(const std::string& path, const std::vector<uint8_t>& content, bool durable,
                           std::string& error) {
    removeStaleTemporaries(path);
    // mkostemp makes a new unique name with O_CREAT | O_EXCL: it never opens an entry
    // that already exists, a planted link included. The name does not end in ".dat", so
    // the learner listing never shows it.
    std::string temp = path + kTempSuffix + "XXXXXX";
    // The X's in `temp` are overwritten with the name actually chosen. mkostemp creates the file
    // with mode 0600, hence the fchmod that follows. Being in the same folder keeps the later
    // rename within one file system.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = lastError("cannot create a temporary file beside " + path);
        return false;
    }
    ::fchmod(fd, 0644);
    bool ok = writeAll(fd, content.data(), content.size());
    if (!ok) error = lastError("cannot write " + temp);
    // The content has to be on disk before the rename; otherwise a power cut could leave the final
    // name pointing at incomplete data.
    if (ok && durable && ::fsync(fd) != 0) {
        error = lastError("cannot flush " + temp);
        ok = false;
    }
    // close can report a late write error, so it counts as a failure too, but it doesn't hide an
    // earlier message.
    if (::close(fd) != 0 && ok) {
        error = lastError("cannot close " + temp);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = lastError("cannot replace " + path);
        ok = false;
    }
    // On each of these failures the old file is still in place; only the temporary is discarded.
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (durable) {
        // The rename itself must reach the disk too.
        int dfd = ::open(parentDir(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Best effort: the new file is already in place, so a failure here isn't reported.
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return true;
}

bool PosixStorage::rename(const std::string& from, const std::string& to, std::string& error) {
    // RENAME_NOREPLACE: an existing `to` is never replaced. Where the file system lacks
    // it, the check and the rename are two steps (one process writes the data folder).
#ifdef RENAME_NOREPLACE
    int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
    // The browser's file system has no renameat2.
    int rc = -1;
    // Leads into the two-step path below.
    errno = ENOSYS;
#endif
    // EINVAL is the answer of a file system without the flag, ENOSYS that of a system without the
    // call. Other errors, such as an existing target, are final.
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        struct stat st;
        // lstat makes a dangling link at `to` count as taken. EEXIST is set by hand so that both
        // paths report the same reason.
        if (::lstat(to.c_str(), &st) == 0) {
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

// A file that is already gone is reported as a failure.
bool PosixStorage::remove(const std::string& path, std::string& error) {
    if (::unlink(path.c_str()) != 0) {
        error = lastError("cannot delete " + path);
        return false;
    }
    return true;
}

// A folder that can't be opened gives an empty list. The names come without the folder and in the
// order readdir returns them, which isn't sorted.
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

// Creates each missing level in turn: "/data/a" tries "/data", then "/data/a", and the empty piece
// before the first slash is skipped. Levels made before a failure stay.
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
