// The learner file's save (encode, write beside, replace) and load (read, decode),
// as FunctionsClass does them, on a typical learner part-way through.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/backend/posix_storage.h"
#include "record/learner_fields.h"
#include "record/learner_file.h"

namespace {

const char* kLibrary = "Marvindo2, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

record::DataModel typicalLearner() {
    record::DataModel m;
    m.matricula = "20231187";
    m.email = "maria.souza@escola.com.br";
    m.planetas_visitados = 7;
    m.m1_p1 = m.m1_p2 = m.m1_p3 = m.m2_p1 = true;
    m.cp_feitas = 6;
    m.cp_tempoA = 95;
    m.cp_pontosA = 110;
    m.games_feitas = 3;
    m.games_tempoD = 140;
    m.games_pontosD = 70;
    return m;
}

struct Folder {
    std::string path;
    Folder() {
        char tmpl[] = "/tmp/marvindo-bench-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

void Save(benchmark::State& state) {
    Folder folder;
    engine::PosixStorage storage(folder.path);
    const bool durable = state.range(0) != 0;
    const record::DataModel learner = typicalLearner();
    const std::string file = folder.path + "/userMV02_20231187.dat";
    std::string error;
    for (auto _ : state) {
        auto bytes = record::encodeLearnerFile(learner, kLibrary);
        if (!storage.replace(file, bytes, durable, error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(Save)->Arg(0)->Arg(1)->ArgName("flush")->Unit(benchmark::kMicrosecond);

void Load(benchmark::State& state) {
    Folder folder;
    engine::PosixStorage storage(folder.path);
    const std::string file = folder.path + "/userMV02_20231187.dat";
    std::string error;
    storage.replace(file, record::encodeLearnerFile(typicalLearner(), kLibrary), false, error);
    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        record::DataModel learner;
        if (!storage.read(file, bytes, error) || record::decodeLearnerFile(bytes, learner))
            state.SkipWithError("the learner file did not load");
        benchmark::DoNotOptimize(learner.cp_pontosA);
    }
}
BENCHMARK(Load)->Unit(benchmark::kMicrosecond);


// The state of the b_learner golden file, as its JSON in the repository's fixtures gives it.
record::DataModel bLearnerState() {
    record::DataModel m;
    std::ifstream in(std::string(MARVINDO_FIXTURES_DIR) + "/learner-files/b_learner.read.json");
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    if (!state.is_object()) return m;
    for (const auto& [name, value] : state.items())
        if (name.empty() || name[0] != '_') record::setLearnerField(m, name, value);
    return m;
}

// Encoding the b_learner state in memory (no file work).
void EncodeInMemory(benchmark::State& state) {
    const record::DataModel learner = bLearnerState();
    size_t size = 0;
    for (auto _ : state) {
        auto bytes = record::encodeLearnerFile(learner, kLibrary);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(EncodeInMemory)->Unit(benchmark::kMicrosecond);

// Decoding those bytes in memory, into a learner state made fresh each time and into
// one that is reused (its texts keep their buffers), as a loaded learner is.
void ParseInMemory(benchmark::State& state) {
    const std::vector<uint8_t> bytes = record::encodeLearnerFile(bLearnerState(), kLibrary);
    const bool reuse = state.range(0) != 0;
    record::DataModel reused;
    for (auto _ : state) {
        if (reuse) {
            if (record::decodeLearnerFile(bytes, reused)) state.SkipWithError("b_learner did not decode");
            benchmark::DoNotOptimize(reused.cp_pontosA);
        } else {
            record::DataModel learner;
            if (record::decodeLearnerFile(bytes, learner)) state.SkipWithError("b_learner did not decode");
            benchmark::DoNotOptimize(learner.cp_pontosA);
        }
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(ParseInMemory)->Arg(0)->Arg(1)->ArgName("reuse")->Unit(benchmark::kMicrosecond);

// The platform's formatter on the same file in the same run, for comparison, when the
// Mono cross-check tool was built beside us.
void timeMono() {
#if defined(MARVINDO_MONO_TOOL)
    const std::string file = std::string(MARVINDO_FIXTURES_DIR) + "/learner-files/b_learner.dat";
    const std::string command = std::string("'") + MARVINDO_MONO + "' '" + MARVINDO_MONO_TOOL + "' time '" + file + "'";
    std::fflush(stdout);
    if (std::system(command.c_str()) != 0) std::printf("the Mono timing did not run: %s\n", command.c_str());
#else
    std::printf("Mono figures: not built (mcs and mono are needed)\n");
#endif
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    timeMono();
    return 0;
}
