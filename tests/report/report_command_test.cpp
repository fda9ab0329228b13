// `marvindo report` as a program option: its options, the files it writes, its refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "report/report_command.h"
#include "report_fixture.h"
#include "support/temp_dir.h"

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs the command with both its streams caught in strings and returns its exit code. Either
// pointer may be null when a test has no use for that stream.
int run(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr) {
    std::ostringstream o, e;
    int rc = report::runReportCommand(args, o, e);
    if (out) *out = o.str();
    if (err) *err = e.str();
    return rc;
}

TEST(ReportCommand, WritesThePageAndTheSpreadsheetOfTheDataFolder) {
    testing_support::TempDir data, out;
    record::DataModel ana;
    ana.matricula = "ana";
    ana.games_tempoB = 75;
    report_test::writeLearner(data.path(), "ana", ana);
    testing_support::writeText(data.file("userMV02_bad.dat"), "?");
    std::string said, complaints;
    // One unreadable file does not fail the command: the exit code stays 0 and the file is named
    // on the error stream.
    ASSERT_EQ(run({"--data-dir", data.path(), "--out", out.file("r.html"), "--csv", out.file("r.csv")}, &said, &complaints), 0);
    EXPECT_TRUE(has(said, "1 learners, 1 unreadable")) << said;
    EXPECT_TRUE(has(complaints, "unreadable " + data.path() + "/userMV02_bad.dat: não é um arquivo de aluno · this file is not a learner file ("))
        << complaints;
    EXPECT_TRUE(has(testing_support::readText(out.file("r.html")), "1 min 15 s"));
    // After the activity's name come done, seconds, points, planets visited, best points and
    // tablets. The game counts as done by its 75 seconds alone, with 0 points.
    EXPECT_TRUE(has(testing_support::readText(out.file("r.csv")), "\nana,userMV02_ana.dat,Games,J2,Palavras · Words,1,75,0,0,120,1\n"));
}

// Exit code 2 stands for options that cannot be taken, an unreadable settings file among them; 1
// stands for an output file that is refused or cannot be written.
TEST(ReportCommand, RefusesBadOptionsAndNeverWritesALearnerFileName) {
    testing_support::TempDir data;
    struct Case {
        std::vector<std::string> args;
        int rc;
        const char* complaint;
    } cases[] = {
        {{"--bogus"}, 2, "unknown option '--bogus'"},
        {{"--out"}, 2, "--out needs a value"},
        {{"--data-dir", data.path(), "--out", data.file("userMV02_ana.dat")}, 1, "refusing to write"},
        {{"--data-dir", data.path(), "--out", data.file("absent/r.html")}, 1, "cannot write"},
        {{"--set", "nonsense"}, 2, ""},
        {{"--settings", data.file("absent.txt")}, 2, "cannot read settings file"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(run(c.args, nullptr, &err), c.rc) << c.args[0];
        // An empty complaint is found in any text, so the `--set nonsense` case checks the exit
        // code alone.
        EXPECT_TRUE(has(err, c.complaint)) << err;
    }
    // The refusal has to come before the output is opened, or a file would be left under a
    // learner's name.
    EXPECT_FALSE(std::filesystem::exists(data.file("userMV02_ana.dat")));
    std::string help;
    EXPECT_EQ(run({"--help"}, &help), 0);
    EXPECT_TRUE(has(help, "Usage: marvindo report"));
}

}  // namespace
