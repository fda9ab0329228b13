// Under a file-size limit (ulimit -f) the game and the report run on: a write past the
// limit fails like a write to a full disk and is reported, instead of ending the program.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "record/functions_class.h"
#include "support/scenario.h"
#include "support/temp_dir.h"

using testing_support::lastState;
using testing_support::linesStartingWith;

namespace {

namespace fs = std::filesystem;

struct Finished {
    int status = -1;
    std::string output;  // standard output and error together
};

// Runs the program with `args` under a limit of `limitBytes` for every file it writes.
// Its output goes through a pipe, which the limit does not touch.
Finished runLimited(std::vector<std::string> args, rlim_t limitBytes) {
    Finished done;
    int out[2];
    if (::pipe(out) != 0) return done;
    args.insert(args.begin(), MARVINDO_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        const rlimit limit{limitBytes, limitBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        done.output.append(buf, size_t(n));
    }
    ::close(out[0]);
    if (child > 0) ::waitpid(child, &done.status, 0);
    return done;
}

std::string describe(int status) {
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
}

// A learner file takes more than a kilobyte; the small files of the start stay under it.
constexpr rlim_t kLimit = 1024;

TEST(FileSizeLimit, ASaveOverTheLimitShowsThePopupKeepsTheStateAndTheGameGoesOn) {
    testing_support::TempDir dir;
    const std::string script = dir.file("visit.txt");
    testing_support::writeText(script, "set matricula \"lucas\"\nopen checkpoint_menu1\ntap planeta1\nstate\n"
                                       "tree popupErro\nwait 3.5\nscreen\n");
    const std::string data = dir.file("data");
    Finished run = runLimited({"--headless", "--data-dir", data, "--script", script}, kLimit);
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << describe(run.status) << "\n" << run.output;
    EXPECT_EQ(lastState(run.output)["planetas_visitados"], 1) << "the learner state keeps the visit";
    const auto said = linesStartingWith(run.output, "log: the learner file " + data + "/userMV02_lucas.dat was not written: ");
    ASSERT_EQ(said.size(), 1u) << run.output;
    EXPECT_NE(said[0].find(std::strerror(EFBIG)), std::string::npos) << said[0];
    const auto popup = linesStartingWith(run.output, "tree popupErro");
    ASSERT_FALSE(popup.empty()) << run.output;
    EXPECT_EQ(popup[0], "tree popupErro") << "the popup is shown";
    EXPECT_NE(run.output.find(std::string("label=\"") + record::FunctionsClass::kSaveFailedMessage + "\""),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(linesStartingWith(run.output, "screen ck2q1l1").empty()) << "the visit still takes off\n" << run.output;
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "a temporary was left: " << e.path();
}

TEST(FileSizeLimit, AReportOverTheLimitSaysWhichFileItCouldNotWriteAndWhy) {
    testing_support::TempDir dir;
    fs::create_directory(dir.file("data"));
    const std::string page = dir.file("report.html");
    Finished run = runLimited({"report", "--data-dir", dir.file("data"), "--out", page}, kLimit);
    ASSERT_TRUE(WIFEXITED(run.status)) << describe(run.status) << "\n" << run.output;
    EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.output;
    EXPECT_NE(run.output.find("marvindo report: cannot write " + page + ": " + std::strerror(EFBIG) + "\n"),
              std::string::npos)
        << run.output;
}

}  // namespace
