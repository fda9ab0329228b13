// The progress report for a class of 100 learners, from their learner files on disk to
// the HTML page and the spreadsheet rows. It should take well under 100 ms; a school's
// 1,000 learners stay under a second, and a class of 40 over three tablets (every learner
// on each, merged into one row) costs about what 120 files cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "record/learner.h"
#include "record/learner_file.h"
#include "report/activities.h"
#include "report/learner_folder.h"
#include "report/report_page.h"

namespace {

struct ClassFolder {
    std::string path;
    explicit ClassFolder(int learners, int saves = 0) {
        char tmpl[] = "/tmp/marvindo-report-bench-XXXXXX";
        path = mkdtemp(tmpl);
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
    ~ClassFolder() { std::filesystem::remove_all(path); }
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

}  // namespace

BENCHMARK_MAIN();
