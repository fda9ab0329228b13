#include "report/learner_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "record/learner_file.h"
#include "shell/select_users.h"

namespace report {

namespace {

// Learner files hold about two kilobytes; anything far larger is not one.
constexpr off_t kLargestLearnerFile = 4 << 20;

// Reads a regular file without following a link, without blocking on a pipe or device,
// and without taking a lock. Returns the reason when it cannot.
std::string readRegularFile(const std::string& path, std::vector<uint8_t>& out, int64_t& changedAt) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ELOOP) return "é um link · is a link";
        return std::string("não abre · cannot be opened: ") + std::strerror(errno);
    }
    struct stat st {};
    std::string problem;
    if (::fstat(fd, &st) != 0) problem = std::string("cannot be examined: ") + std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) problem = "não é um arquivo comum · is not a regular file";
    else if (st.st_size > kLargestLearnerFile) problem = "grande demais · too large (" + std::to_string(st.st_size) + " bytes)";
    if (problem.empty()) {
        changedAt = int64_t(st.st_mtime);
        out.resize(size_t(st.st_size));
        size_t got = 0;
        while (got < out.size()) {
            ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = std::string("erro de leitura · read error: ") + std::strerror(errno);
                break;
            }
            if (n == 0) break;
            got += size_t(n);
        }
        out.resize(got);
    }
    ::close(fd);
    return problem;
}

// Why a file the reader refused is not a learner's progress, in words a teacher reads.
std::string plainReason(const std::vector<uint8_t>& bytes, const std::string& detail) {
    if (bytes.empty()) return "o arquivo está vazio · the file is empty";
    // A learner file starts with the stream's header record (type 0); one that starts so
    // and then stops was cut short (a copy or a save interrupted).
    const bool ranOut = detail.rfind("input ends", 0) == 0 || detail.find(" bytes left") != std::string::npos;
    if (ranOut && bytes[0] == 0) return "o arquivo está cortado · the file is cut short";
    return "não é um arquivo de aluno · this file is not a learner file";
}

}  // namespace

ClassFolder readLearnerFolder(const std::string& dataDir, const std::string& prefix, const std::string& partnerSuffix) {
    namespace fs = std::filesystem;
    ClassFolder folder;
    folder.dataDir = dataDir;
    folder.dataDirs = {dataDir};
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dataDir, ec), end;
    if (ec) {
        folder.problem = ec.message();
        return folder;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) {
            folder.problem = ec.message();
            break;
        }
        std::string name = it->path().filename().string();
        // The chooser's rule: the prefix, then at least one character of id, then ".dat".
        // The "Just play" file (the prefix and ".dat") is read too, and shown apart.
        if (prefix.empty() || name.size() < 4 || name.compare(name.size() - 4, 4, ".dat") != 0) continue;
        size_t at = name.find(prefix);
        if (at == std::string::npos || (name.size() - (at + prefix.size()) <= 4 && name != prefix + ".dat")) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
        std::vector<uint8_t> bytes;
        LearnerRecord r;
        record::DataModel learner;
        std::string problem = readRegularFile(dataDir + "/" + name, bytes, r.savedAt), detail;
        if (problem.empty()) {
            if (auto bad = record::decodeLearnerFile(bytes, learner)) {
                problem = plainReason(bytes, *bad);
                detail = *bad;
            }
        }
        if (!problem.empty()) {
            folder.unreadable.push_back({name, problem, detail, 0});
            continue;
        }
        size_t at = name.find(prefix) + prefix.size();
        r.fileName = name;
        r.id = record::idFromFileNamePart(name.substr(at, name.size() - at - 4));
        r.shownName = shell::selectusers::buttonLabel(r.id, partnerSuffix);
        r.tablets = {0};
        r.progress = progressOf(learner);
        r.planetsVisited = learner.planetas_visitados;
        if (name == prefix + ".dat") folder.justPlay.push_back(std::move(r));
        else folder.learners.push_back(std::move(r));
    }
    std::stable_sort(folder.learners.begin(), folder.learners.end(),
                     [](const LearnerRecord& a, const LearnerRecord& b) { return a.shownName < b.shownName; });
    return folder;
}

}  // namespace report
