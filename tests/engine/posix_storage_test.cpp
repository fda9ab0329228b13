// The data folder on disk: a replace flushes what it must, cleans up only its own
// temporaries, keeps an old file's tail through a bounded copy, and nothing is written
// through a planted link.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/backend/posix_storage.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readText;
using testing_support::TempDir;
using testing_support::writeText;

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A directory_iterator gives entries in no set order, hence the sort. Names that begin with a dot
// are listed too, so a leftover hidden temporary shows up.
std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Notes every flush a replace asks for, with what the file being replaced held then.
class WatchedStorage : public engine::PosixStorage {
public:
    WatchedStorage(std::string dir, std::string watched) : PosixStorage(std::move(dir)), watched_(std::move(watched)) {}
    struct Flush {
        std::string path;
        std::string fileThen;
    };
    std::vector<Flush> flushes;
    bool failFileFlush = false;

protected:
    // The flush is noted before it can fail, together with the watched file's content at that
    // moment. That content tells on which side of the rename the flush came: the old text means
    // before, the new text after.
    bool syncToDisk(int fd, const std::string& path) override {
        flushes.push_back({path, readText(watched_)});
        // The folder is flushed through this same method, so its path is what tells the two
        // flushes apart; only the file's flush is made to fail.
        if (failFileFlush && path != dataDir()) return false;
        return PosixStorage::syncToDisk(fd, path);
    }

private:
    std::string watched_;
};

TEST(PosixStorage, ADurableReplaceFlushesTheNewFileBeforeItsRenameAndTheFolderAfter) {
    for (bool keepingTail : {false, true}) {
        for (bool durable : {false, true}) {
            SCOPED_TRACE(std::string(keepingTail ? "replaceKeepingTail" : "replace") + (durable ? ", durable" : ""));
            TempDir dir;
            const std::string file = dir.file("userMV02_kid.dat");
            // The old text is shorter than the new one, so replaceKeepingTail has no tail to keep
            // and both calls must leave exactly "new!".
            writeText(file, "old");
            WatchedStorage storage(dir.path(), file);
            std::string error;
            uint64_t tail = 0;
            ASSERT_TRUE(keepingTail ? storage.replaceKeepingTail(file, bytes("new!"), durable, tail, error)
                                    : storage.replace(file, bytes("new!"), durable, error))
                << error;
            EXPECT_EQ(readText(file), "new!");
            if (!durable) {
                // A replace that need not be durable asks for no flush at all, neither of the file
                // nor of the folder.
                EXPECT_TRUE(storage.flushes.empty());
                continue;
            }
            ASSERT_EQ(storage.flushes.size(), 2u);
            const std::string temp = fs::path(storage.flushes[0].path).filename().string();
            // The temporary has to lie in the same folder as the file it replaces, since a rename
            // cannot cross file systems. The end of its name varies, so the name is checked by its
            // form.
            EXPECT_EQ(fs::path(storage.flushes[0].path).parent_path(), fs::path(dir.path()));
            EXPECT_TRUE(engine::PosixStorage::isTemporaryOf(temp, "userMV02_kid.dat")) << temp;
            EXPECT_EQ(storage.flushes[0].fileThen, "old") << "the new file is flushed before it replaces the old one";
            EXPECT_EQ(storage.flushes[1].path, dir.path());
            EXPECT_EQ(storage.flushes[1].fileThen, "new!") << "the folder is flushed after the rename";
        }
    }
}

TEST(PosixStorage, AFailedFlushLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const std::string file = dir.file("userMV02_kid.dat");
    writeText(file, "old");
    WatchedStorage storage(dir.path(), file);
    storage.failFileFlush = true;
    std::string error;
    // The replace must be durable here: otherwise no flush is asked for and there is nothing to
    // fail.
    EXPECT_FALSE(storage.replace(file, bytes("new"), true, error));
    // rfind from position 0 compares only the beginning, because the end of the temporary's name
    // is not known beforehand.
    EXPECT_EQ(error.rfind("cannot flush " + dir.path() + "/.userMV02_kid.dat.tmp-", 0), 0u) << error;
    EXPECT_EQ(readText(file), "old");
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"userMV02_kid.dat"}));
}

TEST(PosixStorage, AReplaceCleansUpOnlyTheTemporariesOfItsOwnFile) {
    // The names that are removed have an optional leading dot, the exact file name, ".tmp-" and
    // then six letters or digits up to the end. "ABCDEFG" is one too long, and "AB.DEF" has six
    // characters but one of them is a dot.
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {".userMV02_kid.dat.tmp-Ab12Yz", true},   // left by a replace that was killed
        {"userMV02_kid.dat.tmp-Ab12Yz", true},    // the same, from an earlier version
        {"userMV02_kid.dat.tmp-1.dat", false},    // the learner "kid.dat.tmp-1"
        {"userMV02_kid.dat.tmp-ABCDEF.dat", false},
        {"userMV02_kid.dat.tmp-ABCDEF.dat.unreadable", false},
        {".userMV02_kid.dat.tmp-ABCDEFG", false},
        {".userMV02_kid.dat.tmp-AB.DEF", false},
        {"userMV02_kid.dat.tmp-", false},
        {".userMV02_ki.dat.tmp-Ab12Yz", false},  // another file's
        {"x.userMV02_kid.dat.tmp-Ab12Yz", false},
    };
    TempDir dir, outside;
    writeText(outside.file("victim"), "victim");
    // Each file holds its own name, so a survivor that was overwritten or mixed up with another is
    // noticed below.
    for (const auto& c : cases) writeText(dir.file(c.name), c.name);
    // LINK00 fits the form of a temporary's ending, so the clean-up takes this link as one of its
    // own to remove.
    fs::create_symlink(outside.file("victim"), dir.file(".userMV02_kid.dat.tmp-LINK00"));
    engine::PosixStorage storage(dir.path());
    std::string error;
    ASSERT_TRUE(storage.replace(dir.file("userMV02_kid.dat"), bytes("new"), false, error)) << error;
    for (const auto& c : cases) {
        // symlink_status looks at the entry itself. A plain exists would follow a link and answer
        // for its target.
        EXPECT_EQ(!fs::exists(fs::symlink_status(dir.file(c.name))), c.removed) << c.name;
        EXPECT_EQ(engine::PosixStorage::isTemporaryOf(c.name, "userMV02_kid.dat"), c.removed) << c.name;
        if (!c.removed) {
            EXPECT_EQ(readText(dir.file(c.name)), c.name);
        }
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.file(".userMV02_kid.dat.tmp-LINK00"))));
    EXPECT_EQ(readText(outside.file("victim")), "victim") << "a planted link is removed, not what it points at";
}

TEST(PosixStorage, ReplaceKeepingTailWritesTheHeadOverTheOldFileWithoutShorteningIt) {
    // Larger than any buffer the copy uses, and not a repeat of one, so a piece copied
    // twice or out of place shows.
    std::string large(5 * 1024 * 1024 + 7, '\0');
    // The product alone would repeat every 251 bytes; the added k / 4096 shifts the pattern by one
    // with each block of 4096. Byte 4096 is 248, for example, where the product alone gives 247.
    // The 7 extra bytes in the size keep the end from falling on a round block boundary.
    for (size_t k = 0; k < large.size(); ++k) large[k] = char((k * 7919 + k / 4096) % 251);
    // The expected text is the head followed by the old bytes from the head's length on, and the
    // tail is the count of those bytes. Old "abcdefgh" under "head" keeps "efgh", so 8 - 4 = 4; an
    // empty head keeps all three bytes of "abc". A nullopt means the file does not exist.
    const struct {
        const char* what;
        std::optional<std::string> old;
        std::string head, expected;
        uint64_t tail;
    } cases[] = {
        {"no old file", std::nullopt, "head", "head", 0},
        {"a shorter old file", "ab", "head", "head", 0},
        {"an old file as long", "abcd", "head", "head", 0},
        {"a longer old file", "abcdefgh", "head", "headefgh", 4},
        {"a large tail", large, "head", "head" + large.substr(4), large.size() - 4},
        {"an empty head", "abc", "", "abc", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string file = dir.file("userMV02_kid.dat");
        if (c.old) writeText(file, *c.old);
        engine::PosixStorage storage(dir.path());
        std::string error;
        // No case expects 99, so a call that leaves the tail unset fails, also where the right
        // answer is 0.
        uint64_t tail = 99;
        ASSERT_TRUE(storage.replaceKeepingTail(file, bytes(c.head), true, tail, error)) << error;
        EXPECT_EQ(tail, c.tail);
        // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not megabytes of
        // text.
        EXPECT_TRUE(readText(file) == c.expected) << readText(file).size() << " bytes, not " << c.expected.size();
        EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"userMV02_kid.dat"}));
    }
}

// A planted link, folder or pipe where a file is written is refused with a reason and
// left as it is; what a link points at is never touched.
TEST(PosixStorage, AppendAndReplaceKeepingTailNeverWriteThroughWhatIsNotARegularFile) {
    // Both links must give the same reason whether or not the target exists, so the answer has to
    // come from the entry itself and not from what it leads to.
    const struct {
        const char* what;
        const char* reason;
    } cases[] = {
        {"a link to a file", " is a link, not a regular file; it is left alone"},
        {"a link to nothing", " is a link, not a regular file; it is left alone"},
        {"a folder", " is a folder, not a regular file; it is left alone"},
        {"a pipe", " is not a regular file; it is left alone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, outside;
        const std::string target = outside.file("target");
        const std::string file = dir.file("analytics.jsonl");
        const std::string what = c.what;
        if (what == "a link to a file") writeText(target, "target");
        // The prefix matches both link cases. Only the first has written the target, so in the
        // second the link dangles.
        if (what.rfind("a link", 0) == 0) fs::create_symlink(target, file);
        if (what == "a folder") fs::create_directory(file);
        if (what == "a pipe") {
            // Opening a pipe for writing normally waits for a reader, and there is none here, so a
            // plain open would hang the test instead of failing it.
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        }
        engine::PosixStorage storage(dir.path());
        std::string error;
        EXPECT_FALSE(storage.append(file, bytes("{\"event\":\"App launched\"}\n"), error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        uint64_t tail = 0;
        // Cleared so that the reason found next cannot be the one append left behind.
        error.clear();
        EXPECT_FALSE(storage.replaceKeepingTail(file, bytes("head"), false, tail, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        if (what == "a link to a file") {
            EXPECT_EQ(readText(target), "target");
        }
        if (what == "a link to nothing") {
            EXPECT_FALSE(fs::exists(target)) << "nothing is created where a link points";
        }
        EXPECT_EQ(fs::symlink_status(file).type(),
                  what.rfind("a link", 0) == 0 ? fs::file_type::symlink
                  : what == "a folder"         ? fs::file_type::directory
                                               : fs::file_type::fifo);
    }
}

}  // namespace
