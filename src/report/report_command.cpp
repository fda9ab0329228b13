/*
 * Runs the report from the command line: it parses the options, applies the settings, reads the
 * learner folders, then writes the HTML page and, if asked, the CSV. The result is 2 for a bad
 * option or setting, 1 when an output cannot be written and 0 otherwise; folders and learner files
 * that cannot be read are only named on `err`. Output goes through FileOut in the order open, put,
 * close. It remembers the first error, so the streaming code need not check each piece and the
 * result of close() tells whether all was written.
 */
#include "report/report_command.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <sstream>

#include "engine/settings.h"
#include "report/learner_folder.h"
#include "report/report_page.h"

namespace report {

const char* const kReportUsage =
    "Usage: marvindo report [OPTIONS]\n"
    "Writes the teachers' progress report of the learner files of a data folder.\n"
    "The learner files are only read.\n"
    "\n"
    "  --data-dir DIR     the data folder (default: the game's own); give it once per\n"
    "                     tablet (or folder of files exported from the browser) to\n"
    "                     report the class across them: one row per learner\n"
    "  --out FILE         the HTML page to write (default marvindo-report.html)\n"
    "  --csv FILE         also write the numbers for a spreadsheet\n"
    "  --settings FILE    read settings (NAME=VALUE lines)\n"
    "  --set NAME=VALUE   change one setting\n"
    "  --help             show this text\n";

namespace {

std::string now() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
    return buf;
}

// Writes a text file piece by piece as the page is made; a learner file's name is refused
// so a slip of the command line can never overwrite a child's progress.
class FileOut {
public:
    // Opens nothing yet. `err` is held by reference and must outlive this object.
    FileOut(const std::string& path, std::ostream& err) : path_(path), err_(err) {}
    // Covers the ways out that skip close(), which sets fd_ to -1 so that the descriptor is not
    // closed twice.
    ~FileOut() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool open() {
        // This has to come before the open call, because O_TRUNC empties an existing file at once.
        // The length test keeps size() - 4 from wrapping round on a short path.
        if (path_.size() >= 4 && path_.compare(path_.size() - 4, 4, ".dat") == 0) {
            err_ << "marvindo report: refusing to write " << path_ << " (a .dat name is a learner file's)\n";
            return false;
        }
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) reason_ = errno;
        return report();
    }
    // write() may take fewer bytes than asked, so the loop goes on from `done`, and a call
    // interrupted by a signal is repeated. After a real error this and later calls do nothing; the
    // reason waits for close() to report it.
    void put(std::string_view text) {
        for (size_t done = 0; fd_ >= 0 && reason_ == 0 && done < text.size();) {
            ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) reason_ = errno;
            else done += size_t(n);
        }
    }
    bool close() {
        // Closing can fail as well, since some file systems report a failed write only then. An
        // earlier reason is kept, as it came first.
        if (fd_ >= 0 && ::close(fd_) != 0 && reason_ == 0) reason_ = errno;
        fd_ = -1;
        return report();
    }

private:
    bool report() {
        if (reason_ == 0) return true;
        // The reason tells a full disk, a file-size limit or a missing permission apart.
        err_ << "marvindo report: cannot write " << path_ << ": " << std::strerror(reason_) << "\n";
        return false;
    }
    std::string path_;
    std::ostream& err_;
    int fd_ = -1;
    int reason_ = 0;
};

}  // namespace

int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    engine::Settings settings;
    std::string htmlPath = "marvindo-report.html", csvPath, settingsFile;
    std::vector<std::string> assignments, dataDirs;
    // Words are handled from left to right, so --help wins only over what comes after it.
    // --data-dir and --set add up, while for the other options the last value counts.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << kReportUsage;
            return 0;
        }
        if (a != "--data-dir" && a != "--out" && a != "--csv" && a != "--settings" && a != "--set") {
            err << "marvindo report: unknown option '" << a << "' (see marvindo report --help)\n";
            return 2;
        }
        if (i + 1 >= args.size()) {
            err << "marvindo report: " << a << " needs a value (see marvindo report --help)\n";
            return 2;
        }
        // The next word is taken as the value whatever it looks like. The last branch below can
        // only be --set, because the check above lets just five names through.
        const std::string& v = args[++i];
        if (a == "--data-dir") dataDirs.push_back(v);
        else if (a == "--out") htmlPath = v;
        else if (a == "--csv") csvPath = v;
        else if (a == "--settings") settingsFile = v;
        else assignments.push_back(v);
    }
    // The file is loaded before the --set assignments are applied, wherever they stood on the
    // command line, so a --set can change what the file has set.
    if (!settingsFile.empty()) {
        std::ifstream in(settingsFile);
        if (!in) {
            err << "marvindo report: cannot read settings file " << settingsFile << "\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        if (auto e = settings.loadFile(text.str(), settingsFile)) {
            err << "marvindo report: " << *e << "\n";
            return 2;
        }
    }
    for (const std::string& a : assignments)
        if (auto e = settings.applyAssignment(a)) {
            err << "marvindo report: " << *e << "\n";
            return 2;
        }

    // Looked up only now, so that a data_dir from the settings file or a --set counts. Folders
    // given with --data-dir replace it and are not added to it.
    if (dataDirs.empty()) dataDirs.push_back(settings.get("data_dir"));
    const ClassFolder folder = readLearnerFolders(dataDirs, "userMV02_", settings.get("partner_email_suffix"));
    // Reading problems do not stop the run: the page is still written and shows them too. `tablet`
    // is an index into the dataDirs of the result.
    if (!folder.problem.empty()) err << "marvindo report: the folder " << folder.dataDir << " could not be read: " << folder.problem << "\n";
    for (const UnreadableFile& f : folder.unreadable)
        err << "marvindo report: unreadable " << folder.dataDirs[f.tablet] << "/" << f.fileName << ": " << f.reason
            << (f.detail.empty() ? "" : " (" + f.detail + ")") << "\n";
    // The page goes to its file as it is made: at 10,000 learners it is over 200 MB.
    FileOut html(htmlPath, err);
    // Opening truncates the file, so it waits until options and settings have passed; a mistake
    // there leaves an earlier page as it was.
    if (!html.open()) return 1;
    streamHtml(folder, now(), [&html](std::string_view piece) { html.put(piece); });
    // The CSV is begun only once the page is complete, so a failure here leaves an existing CSV
    // untouched.
    if (!html.close()) return 1;
    if (!csvPath.empty()) {
        FileOut csv(csvPath, err);
        if (!csv.open()) return 1;
        streamCsv(folder, [&csv](std::string_view piece) { csv.put(piece); });
        if (!csv.close()) return 1;
    }
    out << "report: " << folder.learners.size() << " learners, " << folder.unreadable.size() << " unreadable -> " << htmlPath
        << (csvPath.empty() ? "" : ", " + csvPath) << "\n";
    return 0;
}

}  // namespace report
