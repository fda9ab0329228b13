// Saving never loses a learner file: a new file is swapped in whole, files that cannot be
// read are moved aside, links are never followed, and a save killed at any point leaves
// the old or the new complete file.
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "learner_files.h"
#include "record/learner_file.h"
#include "record_fixture.h"

namespace {

namespace fs = std::filesystem;
using record_test::RecordTest;

std::vector<uint8_t> bytesOf(const std::string& path) { return nrbf_test::readBytes(path); }

// The names are sorted because directory_iterator promises no order. Links are listed under their
// own names, like files.
std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Returns the first line that starts with the prefix. With none, the test is marked failed but
// goes on with an empty string, so callers need no check of their own.
std::string lineStarting(const engine::LogCapture& log, const std::string& prefix) {
    for (const std::string& line : log.lines())
        if (line.rfind(prefix, 0) == 0) return line;
    ADD_FAILURE() << "no log line starts with: " << prefix;
    return {};
}

TEST_F(RecordTest, ASaveSwapsInANewFileAndAsksForTheFlushEveryTime) {
    learner.email = "ana";
    learner.cp_pontosA = 10;
    ASSERT_TRUE(functions->Save(""));
    const std::string file = path("userMV02_ana.dat");
    const auto first = bytesOf(file);
    // The hard link gives the first file's content a second name. Writing over the file in place
    // would change "keep" too, while swapping in a new file leaves it with the old bytes.
    fs::create_hard_link(file, path("keep"));
    learner.cp_pontosA = 20;
    ASSERT_TRUE(functions->Save("menu"));
    EXPECT_EQ(bytesOf(path("keep")), first) << "the old file was replaced, not written over";
    EXPECT_NE(bytesOf(file), first);
    // One entry per save: each made a single replace call and asked for it to be durable.
    EXPECT_EQ(storage->durableAsked, (std::vector<bool>{true, true}));
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"keep", "userMV02_ana.dat"}));
}

TEST_F(RecordTest, AnUnreadableFileIsMovedAsideBeforeASaveAndNeverListed) {
    learner.email = "ana";
    const std::string file = path("userMV02_ana.dat");
    const std::vector<uint8_t> garbage(2000, 'x');
    // The second round starts with the first aside name already taken, so it must pick the "-2"
    // name and leave the earlier copy alone.
    for (const char* aside : {"userMV02_ana.dat.unreadable", "userMV02_ana.dat.unreadable-2"}) {
        nrbf_test::writeBytes(file, garbage);
        ASSERT_TRUE(functions->Save(""));
        EXPECT_EQ(bytesOf(path(aside)), garbage) << aside;
        const std::string said = lineStarting(*log, "the learner file " + file + " could not be read (");
        EXPECT_NE(said.find("; it was moved aside to " + path(aside) + " and a new one is written"), std::string::npos)
            << said;
        // Both rounds log a line with the same start; without clearing, the second round would
        // find the first round's line.
        log->clear();
        record::DataModel back;
        EXPECT_EQ(record::decodeLearnerFile(bytesOf(file), back), std::nullopt);
        // Had the 2000 garbage bytes been kept as older content after the record, the file would
        // be longer than the bare encoded record.
        EXPECT_EQ(bytesOf(file).size(), record::encodeLearnerFile(learner, engine->settings().get("library_name")).size())
            << "no tail of the unreadable file";
    }
    functions->GetUsers();
    EXPECT_EQ(learner.users[0], std::string("ana"));
    EXPECT_EQ(learner.users[1], std::nullopt) << "the moved files are not learners";
}

TEST_F(RecordTest, ALearnerFileThatIsALinkIsRefusedAndLeftAlone) {
    testing_support::TempDir outside;
    const std::string target = outside.file("elsewhere.dat");
    nrbf_test::writeBytes(target, {1, 2, 3});
    const std::string file = path("userMV02_kid.dat");
    fs::create_symlink(target, file);
    learner.matricula = "kid";
    EXPECT_FALSE(functions->Save("menu"));
    EXPECT_TRUE(log->contains("the learner file " + file + " is not a regular file; it is left alone and nothing was saved"));
    EXPECT_FALSE(functions->Load());
    EXPECT_TRUE(log->contains("the learner file " + file + " is not a regular file; it is left alone and nothing was loaded"));
    // Both halves matter: the link was not replaced by a file, and the file it points to was not
    // written through it.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(bytesOf(target), (std::vector<uint8_t>{1, 2, 3}));
    // An open asked for by Save("menu") would take effect in a frame, so staying on "activity"
    // shows the refused save asked for none.
    frames(1, 0.1);
    EXPECT_EQ(engine->screen()->name(), "activity");
}

TEST_F(RecordTest, LinksAndLeftoversAtTemporaryNamesAreNeverWrittenThrough) {
    testing_support::TempDir outside;
    const std::string target = outside.file("victim");
    nrbf_test::writeBytes(target, {7, 7, 7});
    // The fixed temporary name of earlier versions, a name of the current form, and a
    // leftover of a killed save.
    fs::create_symlink(target, path("userMV02_kid.dat.new"));
    fs::create_symlink(target, path("userMV02_kid.dat.tmp-AAAAAA"));
    nrbf_test::writeBytes(path("userMV02_kid.dat.tmp-BBBBBB"), {9});
    learner.matricula = "kid";
    ASSERT_TRUE(functions->Save(""));
    EXPECT_EQ(bytesOf(target), (std::vector<uint8_t>{7, 7, 7}));
    // symlink_status looks at the name itself; fs::status would follow a link and report its
    // target as a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path("userMV02_kid.dat"))));
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"userMV02_kid.dat", "userMV02_kid.dat.new"}))
        << "the leftovers of this file are gone; the old name is only never used";
    record::DataModel back;
    EXPECT_EQ(record::decodeLearnerFile(bytesOf(path("userMV02_kid.dat")), back), std::nullopt);
}

// Learner "kid.dat.tmp-ABCDEF" is stored as "userMV02_kid.dat.tmp-ABCDEF.dat", which begins just
// like a temporary of "userMV02_kid.dat". A cleanup that matched by that beginning alone would
// delete another learner's record.
TEST_F(RecordTest, LearnersNamedLikeAnotherLearnersTemporariesKeepTheirFilesWhenThatLearnerSaves) {
    const std::vector<std::string> names = {"kid.dat.tmp-1", "kid.dat.tmp-ABCDEF", "kid.dat.tmp-"};
    for (const std::string& name : names) {
        learner.matricula = name;
        // The name lengths 13, 18 and 12 differ, so each file can be told from the others by its
        // points.
        learner.cp_pontosA = int32_t(name.size());
        ASSERT_TRUE(functions->Save("")) << name;
    }
    learner.matricula = "kid";
    ASSERT_TRUE(functions->Save(""));
    ASSERT_TRUE(functions->Save("")) << "a second save cleans up again";
    for (const std::string& name : names) {
        record::DataModel back;
        ASSERT_TRUE(fs::exists(path("userMV02_" + name + ".dat"))) << name;
        EXPECT_EQ(record::decodeLearnerFile(bytesOf(path("userMV02_" + name + ".dat")), back), std::nullopt);
        EXPECT_EQ(back.cp_pontosA, int32_t(name.size())) << name;
    }
    reopen();
    EXPECT_EQ(listedUsers(), (std::vector<std::string>{"kid", "kid.dat.tmp-", "kid.dat.tmp-1", "kid.dat.tmp-ABCDEF"}));
}

// A child process saves over and over and reports each finished save; it is killed at a
// random point of a later one.
TEST_F(RecordTest, ASaveKilledAtAnyPointLeavesTheOldOrTheNewCompleteFile) {
    learner.matricula = "kid";
    const std::string library = engine->settings().get("library_name");
    std::vector<std::vector<uint8_t>> versions;
    for (int32_t points : {100, 200}) {
        learner.cp_pontosA = points;
        versions.push_back(record::encodeLearnerFile(learner, library));
    }
    // Equal lengths mean size can't tell the two versions apart, so each round below compares
    // every byte.
    ASSERT_EQ(versions[0].size(), versions[1].size());
    // The loop above left the points at 200, so a complete versions[1] is on disk even if the
    // first child is killed before it saves anything.
    ASSERT_TRUE(functions->Save(""));
    const std::string file = path("userMV02_kid.dat");
    // The fixed seed repeats the number of saves waited for in each round; the exact moment of the
    // kill still varies with scheduling.
    std::srand(12345);
    for (int round = 0; round < 200; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // The child never leaves this loop except by the kill or _exit, so it can't run on
            // into the rest of the test or clean up the folder it shares with the parent. Its
            // learner is its own copy after the fork.
            for (int k = 0;; ++k) {
                learner.cp_pontosA = k % 2 == 0 ? 200 : 100;
                functions->Save("");
                char done = 1;
                if (::write(ready[1], &done, 1) != 1) ::_exit(1);
            }
        }
        ::close(ready[1]);
        // Kill during the save after the first few finished ones.
        for (int k = std::rand() % 4; k > 0; --k) {
            // Each byte read stands for one finished save. The count is 0 to 3, and with 0 the
            // child is killed right after the fork. A read that returns nothing means the child
            // has ended.
            char done;
            if (::read(ready[0], &done, 1) != 1) break;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        // Read only after waitpid has returned, when the child can no longer change the file.
        const auto now = bytesOf(file);
        ASSERT_TRUE(now == versions[0] || now == versions[1]) << "round " << round << ": " << now.size() << " bytes";
    }
    // A value that no child wrote, so the load below can only get it from this save, which must
    // also clear what the killed saves left behind.
    learner.cp_pontosA = 300;
    ASSERT_TRUE(functions->Save(""));
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"userMV02_kid.dat"})) << "no temporary file is left";
    learner.cp_pontosA = 0;
    ASSERT_TRUE(functions->Load());
    EXPECT_EQ(learner.cp_pontosA, 300);
}

}  // namespace
