// Reading a data folder for the report: which files count as learner files, how each
// learner is named, what is unreadable, and that no file is ever changed or locked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "report/learner_folder.h"
#include "report/report_page.h"
#include "report_fixture.h"
#include "support/temp_dir.h"

using report_test::writeLearner;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The id goes into the file's content; the file name is chosen separately by writeLearner, and the
// two may differ.
record::DataModel learnerWithTime(const std::string& id, int32_t seconds) {
    record::DataModel m;
    m.matricula = id;
    m.cp_tempoA = seconds;
    return m;
}

TEST(LearnerFolder, ListsTheFilesTheChooserListsNamedAsTheChooserShowsThem) {
    testing_support::TempDir dir;
    writeLearner(dir.path(), "ana", learnerWithTime("ana", 1));
    writeLearner(dir.path(), "a/b", learnerWithTime("a/b", 1));  // stored as a%2Fb
    writeLearner(dir.path(), "joao@arvel.com.br", learnerWithTime("joao@arvel.com.br", 1));
    // The content says "x" but the learner is expected under the long id, so the id comes from the
    // file name.
    writeLearner(dir.path(), "um nome muito comprido demais para o botao", learnerWithTime("x", 1));
    // Not learner files: no id, another prefix, another ending.
    writeLearner(dir.path(), "", learnerWithTime("", 1));
    testing_support::writeText(dir.file("other_ana.dat"), "x");
    testing_support::writeText(dir.file("userMV02_ana.dat.unreadable"), "x");
    testing_support::writeText(dir.file("userMV02_ana.txt"), "x");

    report::ClassFolder folder = report::readLearnerFolder(dir.path(), "userMV02_", "@arvel.com.br");
    EXPECT_TRUE(folder.unreadable.empty());
    std::map<std::string, std::string> shown;
    // Keyed by id, so the comparison does not depend on the order in which the folder is read.
    for (const auto& l : folder.learners) shown[l.id] = l.shownName;
    // The long name is cut to its first 25 characters, followed by three dots.
    std::map<std::string, std::string> expected = {
        {"ana", "ana"},
        {"a/b", "a/b"},
        {"joao@arvel.com.br", "joao"},
        {"um nome muito comprido demais para o botao", "um nome muito comprido de..."},
    };
    EXPECT_EQ(shown, expected);
}

TEST(LearnerFolder, LinksFoldersPipesAndBrokenFilesAreUnreadable) {
    testing_support::TempDir dir;
    const std::string good = writeLearner(dir.path(), "ana", learnerWithTime("ana", 3));
    std::filesystem::create_symlink(dir.file(good), dir.file("userMV02_link.dat"));
    std::filesystem::create_symlink(dir.file("nowhere"), dir.file("userMV02_dangling.dat"));
    std::filesystem::create_directory(dir.file("userMV02_folder.dat"));
    ASSERT_EQ(::mkfifo(dir.file("userMV02_pipe.dat").c_str(), 0600), 0);
    testing_support::writeText(dir.file("userMV02_junk.dat"), std::string(3000, '\x07'));

    report::ClassFolder folder = report::readLearnerFolder(dir.path());
    ASSERT_EQ(folder.learners.size(), 1u);
    EXPECT_EQ(folder.learners[0].progress.slot(record::Family::Checkpoint, 'A')->seconds, 3);
    std::map<std::string, std::string> reasons;
    for (const auto& f : folder.unreadable) reasons[f.fileName] = f.reason;
    ASSERT_EQ(reasons.size(), 5u);
    EXPECT_TRUE(has(reasons["userMV02_link.dat"], "link"));
    EXPECT_TRUE(has(reasons["userMV02_dangling.dat"], "link"));
    EXPECT_TRUE(has(reasons["userMV02_folder.dat"], "not a regular file"));
    EXPECT_TRUE(has(reasons["userMV02_pipe.dat"], "not a regular file"));
    EXPECT_TRUE(has(reasons["userMV02_junk.dat"], "this file is not a learner file"));
}

TEST(LearnerFolder, ReadingChangesNoFileAndWaitsForNoLock) {
    testing_support::TempDir dir;
    const std::string path = dir.file(writeLearner(dir.path(), "ana", learnerWithTime("ana", 9)));
    // A longer old save's tail after the stream stays as it is.
    {
        std::string bytes = testing_support::readText(path) + "old tail";
        testing_support::writeText(path, bytes);
    }
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const std::string before = testing_support::readText(path);
    struct stat st0 {};
    ASSERT_EQ(::stat(path.c_str(), &st0), 0);
    // The game may hold the file; the report neither takes nor waits for a lock.
    int held = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    report::ClassFolder folder = report::readLearnerFolder(dir.path());
    ::close(held);
    ASSERT_EQ(folder.learners.size(), 1u);
    EXPECT_EQ(folder.learners[0].progress.slot(record::Family::Checkpoint, 'A')->seconds, 9);
    struct stat st1 {};
    ASSERT_EQ(::stat(path.c_str(), &st1), 0);
    EXPECT_EQ(testing_support::readText(path), before);
    EXPECT_EQ(st1.st_mode, st0.st_mode);
    EXPECT_EQ(st1.st_mtim.tv_sec, st0.st_mtim.tv_sec);
    EXPECT_EQ(st1.st_mtim.tv_nsec, st0.st_mtim.tv_nsec);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no file beside it either";
}

TEST(LearnerFolder, NamesThatAreNotTextOrLookLikeMarkupAreShownSafely) {
    testing_support::TempDir dir;
    writeLearner(dir.path(), "<script>alert(1)</script>", learnerWithTime("s", 1));
    writeLearner(dir.path(), "=HYPERLINK(\"x\")", learnerWithTime("f", 1));
    // The lone byte E3 is not valid UTF-8. Both outputs must show the replacement character, bytes
    // EF BF BD, in its place.
    writeLearner(dir.path(), std::string("jo\xE3o"), learnerWithTime("j", 1));  // Latin-1, not UTF-8
    report::ClassFolder folder = report::readLearnerFolder(dir.path());
    ASSERT_EQ(folder.learners.size(), 3u);
    std::string html = report::renderHtml(folder, "");
    EXPECT_FALSE(has(html, "<script>alert"));
    EXPECT_TRUE(has(html, "&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_TRUE(has(html, "jo\xEF\xBF\xBDo"));
    EXPECT_FALSE(has(html, "jo\xE3o"));
    std::string csv = report::renderCsv(folder);
    // The leading apostrophe makes a spreadsheet treat the name as text. The field is quoted and
    // its inner quotes are doubled, so =HYPERLINK("x") becomes "'=HYPERLINK(""x"")". The line
    // break in front ties the match to the start of a row.
    EXPECT_TRUE(has(csv, "\n\"'=HYPERLINK(\"\"x\"\")\",")) << "a name is never a formula";
    EXPECT_TRUE(has(csv, "\njo\xEF\xBF\xBDo,"));
}

// A spreadsheet takes a cell that starts with =, +, -, @, a tab or a carriage return for
// a formula; a learner's name is always shown as text there, while the numbers of the
// row (negative points among them) stay numbers.
TEST(LearnerFolder, ANameNeverStartsASpreadsheetFormula) {
    struct Case {
        std::string name;
        std::string row;  // how the learner's row starts in the CSV
    };
    const std::vector<Case> cases = {
        {"=1+1", "'=1+1,"},
        {"+1+1", "'+1+1,"},
        {"-1+1", "'-1+1,"},
        {"@SUM(A1)", "'@SUM(A1),"},
        {"\t=1+1", "'\t=1+1,"},
        {"\r=1+1", "\xEF\xBF\xBD=1+1,"},  // a control character is no text: replaced
        {"\t\t@x", "'\t\t@x,"},
        {"=A1,B1", "\"'=A1,B1\","},
        {"ana=1+1", "ana=1+1,"},  // only the first character makes a formula
        {" =1", " =1,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.name));
        testing_support::TempDir dir;
        record::DataModel learner = learnerWithTime(c.name, 65);
        learner.cp_pontosA = -10;
        writeLearner(dir.path(), c.name, learner);
        report::ClassFolder folder = report::readLearnerFolder(dir.path());
        ASSERT_EQ(folder.learners.size(), 1u);
        const std::string csv = report::renderCsv(folder);
        EXPECT_TRUE(has(csv, "\n" + c.row)) << csv.substr(0, 400);
        EXPECT_TRUE(has(csv, ",1,65,-10,0,")) << "points below zero stay a number";
    }
}

}  // namespace
