// The progress report for a class of 100 learners, from their learner files on disk to
// the HTML page and the spreadsheet rows. It should take well under 100 ms; a school's
// 1,000 learners stay under a second, and a class of 40 over three tablets (every learner
// on each, merged into one row) costs about what 120 files cost. Then the
// report command at 10,000 learners in a process of its own, for its peak memory (set
// MARVINDO_REPORT_BENCH_DIR to keep that folder, e.g. to run another version's command on it).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "record/learner.h"
#include "record/learner_file.h"
#include "report/activities.h"
#include "report/learner_folder.h"
#include "report/report_command.h"
#include "report/report_page.h"

namespace {

struct ClassFolder {
    std::string path;
    bool keep = false;
    explicit ClassFolder(int learners, int saves = 0, const char* at = nullptr) {
        char tmpl[] = "/tmp/marvindo-report-bench-XXXXXX";
        if (at && *at) {
            path = at;
            keep = true;
            std::filesystem::create_directories(path);
        } else {
            path = mkdtemp(tmpl);
        }
        for (int n = 0; n < learners; ++n) {
            record::DataModel m;
            m.matricula = "aluno" + std::to_string(n);
            m.planetas_visitados = n % 21;
            m.games_tempoA = 10 * saves;  // each tablet's copy differs
            int k = 0;
            for (const report::Activity& a : report::activities()) {
                if ((k + n) % 3 != 0) *record::slotSeconds(m, a.family, a.slot) = 30 + (k * 17 + n) % 600;
                if (int32_t* p = record::slotPoints(m, a.family, a.slot)) *p = ((k + n) % 11 - 3) * 10;
                ++k;
            }
            auto bytes = record::encodeLearnerFile(m, "Marvindo2, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
            std::ofstream(path + "/userMV02_" + *m.matricula + ".dat", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
    }
    ~ClassFolder() {
        if (!keep) std::filesystem::remove_all(path);
    }
};

void ReportOfAClass(benchmark::State& state) {
    ClassFolder folder(int(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        report::ClassFolder read = report::readLearnerFolder(folder.path);
        std::string html = report::renderHtml(read, "2024-05-01 10:00");
        std::string csv = report::renderCsv(read);
        bytes = html.size() + csv.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["page_bytes"] = double(bytes);
}
BENCHMARK(ReportOfAClass)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void ReportOfAClassOnThreeTablets(benchmark::State& state) {
    const int learners = int(state.range(0));
    ClassFolder first(learners, 1), second(learners, 2), third(learners, 3);
    size_t bytes = 0;
    for (auto _ : state) {
        report::ClassFolder read = report::readLearnerFolders({first.path, second.path, third.path});
        std::string html = report::renderHtml(read, "2024-05-01 10:00");
        std::string csv = report::renderCsv(read);
        bytes = html.size() + csv.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["page_bytes"] = double(bytes);
}
BENCHMARK(ReportOfAClassOnThreeTablets)->Arg(40)->Unit(benchmark::kMillisecond);

// `marvindo report` on a folder of that many learners, in a child process: its peak
// resident memory and its time.
void ReportCommandPeakMemory(benchmark::State& state) {
    ClassFolder folder(int(state.range(0)), 0, std::getenv("MARVINDO_REPORT_BENCH_DIR"));
    const std::string out = folder.path + ".html", csv = folder.path + ".csv";
    double peakMb = 0, seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        pid_t child = fork();
        if (child == 0) {
            std::ostringstream text, errors;
            _exit(report::runReportCommand({"--data-dir", folder.path, "--out", out, "--csv", csv}, text, errors));
        }
        int status = 0;
        struct rusage usage {};
        wait4(child, &status, 0, &usage);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        peakMb = double(usage.ru_maxrss) / 1024.0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the report command failed");
    }
    state.counters["peak_mb"] = peakMb;
    state.counters["seconds"] = seconds;
    state.counters["page_mb"] = double(std::filesystem::file_size(out)) / 1048576.0;
    std::filesystem::remove(out);
    std::filesystem::remove(csv);
}
BENCHMARK(ReportCommandPeakMemory)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
