// Frame cost of the window front end: engine update plus a software render at 1280 x 800
// of the busiest screen design, and the cost of starting up to the first drawn frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/program.h"
#include "engine/backend/sdl_canvas.h"
#include "engine/backend/sdl_offscreen.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string tempDataDir() {
    char pattern[] = "/tmp/marvindo-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "/tmp";
}

std::unique_ptr<app::Program> makeProgram() {
    engine::Settings settings;
    settings.set("data_dir", tempDataDir());
    std::string error;
    auto p = app::Program::create(settings, error);
    if (!p) std::fprintf(stderr, "cannot start: %s\n", error.c_str());
    else p->engine().log().setSink(nullptr);
    return p;
}

int countNodes(engine::Node& root) {
    int n = 0;
    root.forEach([&](engine::Node& x) { n += x.activeInHierarchy() ? 1 : 0; });
    return n;
}

// Opens the screen with the most showing objects.
std::string openBusiest(engine::Engine& e) {
    std::string best;
    int most = -1;
    for (int pos = 0; e.table().name(pos); ++pos) {
        const std::string& name = *e.table().name(pos);
        if (!e.designs().hasScreen(name)) continue;
        e.open(name);
        e.applyPendingOpen();
        if (!e.screen() || e.screen()->name() != name) continue;
        int n = countNodes(e.screen()->root());
        if (n > most) most = n, best = name;
    }
    e.open(best);
    e.applyPendingOpen();
    return best + " (" + std::to_string(most) + " objects)";
}

void report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

void BM_FullFrameOfTheBusiestScreen(benchmark::State& state) {
    auto p = makeProgram();
    if (!p) return state.SkipWithError("no program");
    engine::Engine& e = p->engine();
    std::string name = openBusiest(e);
    engine::OffscreenRenderer r(e.log(), app::designsDir(e.settings()));
    std::string error;
    r.render(e, error);  // the first frame makes the textures
    std::vector<double> ms, update;
    uint64_t made = r.canvas()->texturesMade();
    for (auto _ : state) {
        auto t0 = Clock::now();
        e.frame(1.0 / 60);
        auto t1 = Clock::now();
        r.render(e, error);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        update.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(update.begin(), update.end());
    if (!update.empty()) state.counters["update_median_ms"] = update[update.size() / 2];
    state.SetLabel(name);
    state.counters["textures_per_frame"] = double(r.canvas()->texturesMade() - made) / double(std::max<size_t>(1, ms.size()));
    report(state, ms);
}
BENCHMARK(BM_FullFrameOfTheBusiestScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Program start (designs, components), the first screen, its first frame and render.
void BM_StartToFirstFrame(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto p = makeProgram();
        if (!p) return state.SkipWithError("no program");
        engine::Engine& e = p->engine();
        e.open(0);
        e.applyPendingOpen();
        e.frame(0);
        engine::OffscreenRenderer r(e.log(), app::designsDir(e.settings()));
        std::string error;
        r.render(e, error);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    report(state, ms);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
