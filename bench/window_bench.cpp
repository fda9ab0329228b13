// Frame cost of the window front end at 1280 x 800 with the software renderer: for every
// built screen, a steady frame (engine update plus render, drawing only what changed, as
// the window does), the same with the whole picture drawn every frame, and the first
// frames after switching to it; then the cost of starting up to the first drawn frame. A
// summary of the worst screens follows the table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>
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

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double p95(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 95 / 100)];
}

// One program and one renderer for the whole run, as in the window.
struct Bench {
    std::unique_ptr<app::Program> program = makeProgram();
    std::unique_ptr<engine::OffscreenRenderer> renderer;
    Bench() {
        if (!program) return;
        // The chooser lists a full device: 100 learners.
        auto& users = program->learner().users;
        for (size_t i = 0; i < users.size(); ++i) users[i] = "learner" + std::to_string(1000 + i) + "@escola.com.br";
        renderer = std::make_unique<engine::OffscreenRenderer>(program->engine().log(),
                                                               app::designsDir(program->engine().settings()));
    }
    engine::Engine& e() { return program->engine(); }
    double lastUpdate = 0;  // ms of the last frame's engine update
    bool budgeted = false;  // the renderer makes new textures within the window's budget
    // Update plus render of one frame, in ms.
    double frame(double dt = 1.0 / 60) {
        std::string error;
        auto t0 = Clock::now();
        e().frame(dt);
        lastUpdate = msSince(t0);
        if (budgeted) renderer->canvas()->setMakeBudget(engine::SdlCanvas::frameMakeBudget(lastUpdate));
        renderer->render(e(), error);
        return msSince(t0);
    }
    bool openNow(const std::string& name) {
        e().open(name);
        e().applyPendingOpen();
        return e().screen() && e().screen()->name() == name;
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

std::vector<std::string> builtScreens() {
    std::vector<std::string> names;
    Bench& b = bench();
    if (!b.program) return names;
    for (int pos = 0; b.e().table().name(pos); ++pos) {
        const std::string& name = *b.e().table().name(pos);
        if (b.e().designs().hasScreen(name) && b.openNow(name)) names.push_back(name);
    }
    return names;
}

struct Figures {
    double steadyMedian = 0, steadyP95 = 0, wholeMedian = 0, wholeP95 = 0, first = 0, firstUpdate = 0, firstSecondWorst = 0, back = 0;
    int firstWhole = 0;  // frames until the new screen's picture is complete
    // The first frame that shows the new screen (the ones before wait for the worker that
    // makes its textures, the last picture on show), and whether it came whole in one frame.
    double firstPicture = 0;
    bool firstPictureWhole = false;
};
std::map<std::string, Figures> results;

// Where the child comes from before each switch: the main menu (or the first screen).
std::string homeScreen() { return bench().e().designs().hasScreen("menu") ? "menu" : *bench().e().table().name(0); }

// The first frame of a screen the renderer has never drawn (it follows the home screen),
// the worst frame of its first second, then steady frames once it has settled, then the
// first frame of coming back to it after half a minute on the home screen.
void BM_Screen(benchmark::State& state, std::string name) {
    Bench& b = bench();
    if (!b.program || !b.renderer) return state.SkipWithError("no program");
    Figures f;
    std::vector<double> steady, update, whole;
    for (auto _ : state) {
        // A fresh renderer: nothing of this screen is made yet.
        b.renderer = std::make_unique<engine::OffscreenRenderer>(b.e().log(), app::designsDir(b.e().settings()));
        b.budgeted = true;
        b.openNow(homeScreen());
        for (int i = 0; i < 10; ++i) b.frame();
        b.e().open(name);
        f.first = b.frame();  // the frame that switches
        f.firstUpdate = b.lastUpdate;
        f.firstSecondWorst = f.first;
        f.firstWhole = 1;
        // Frames paced as the window paces them (the worker runs between them) until the
        // first picture of the screen.
        engine::SdlCanvas& canvas = *b.renderer->canvas();
        bool spread = false;
        double picture = f.first;
        for (int i = 0; i < 60 && canvas.pending(); ++i) {
            if (!canvas.waitedForWorker()) spread = true;  // a picture drawn in parts
            std::this_thread::sleep_for(std::chrono::microseconds(16667) -
                                        std::chrono::duration<double, std::milli>(picture));
            picture = b.frame();
            ++f.firstWhole;
            f.firstSecondWorst = std::max(f.firstSecondWorst, picture);
        }
        f.firstPicture = picture;
        f.firstPictureWhole = !spread && !canvas.pending();
        for (int i = 0; i < 60; ++i) f.firstSecondWorst = std::max(f.firstSecondWorst, b.frame());
        // The window sleeps between frames, and picture workers finish then; a bench pinned
        // to one core never sleeps, so it waits for them here, as a child's second would.
        for (int waited = 0; waited < 2000 && b.renderer->canvas()->pending(); ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            b.frame();
        }
        for (int i = 0; i < 120; ++i) {
            steady.push_back(b.frame());
            update.push_back(b.lastUpdate);
        }
        b.renderer->canvas()->setDrawChangesOnly(false);
        for (int i = 0; i < 120; ++i) whole.push_back(b.frame());
        b.renderer->canvas()->setDrawChangesOnly(true);
        b.e().open(homeScreen());
        for (int i = 0; i < 30 * 60; ++i) b.frame();
        b.e().open(name);
        f.back = b.frame();
    }
    f.steadyMedian = median(steady);
    f.steadyP95 = p95(steady);
    f.wholeMedian = median(whole);
    f.wholeP95 = p95(whole);
    results[name] = f;
    state.counters["steady_median_ms"] = f.steadyMedian;
    state.counters["steady_p95_ms"] = f.steadyP95;
    state.counters["whole_median_ms"] = f.wholeMedian;
    state.counters["whole_p95_ms"] = f.wholeP95;
    state.counters["update_median_ms"] = median(update);
    state.counters["first_ms"] = f.first;
    state.counters["first_update_ms"] = f.firstUpdate;
    state.counters["first_second_worst_ms"] = f.firstSecondWorst;
    state.counters["back_ms"] = f.back;
    state.counters["frames_to_whole"] = f.firstWhole;
    state.counters["first_picture_ms"] = f.firstPicture;
    state.counters["first_picture_whole"] = f.firstPictureWhole ? 1 : 0;
}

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
        ms.push_back(msSince(t0));
    }
    state.counters["median_ms"] = median(ms);
    state.counters["p95_ms"] = p95(ms);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void printWorst() {
    if (results.empty()) return;
    auto worst = [](const char* what, double Figures::*field) {
        auto it = std::max_element(results.begin(), results.end(),
                                   [&](const auto& a, const auto& b) { return a.second.*field < b.second.*field; });
        std::printf("  %-24s %7.2f ms  (%s)\n", what, it->second.*field, it->first.c_str());
    };
    std::printf("\nworst of %zu screens:\n", results.size());
    worst("steady median:", &Figures::steadyMedian);
    worst("steady p95:", &Figures::steadyP95);
    worst("whole picture, median:", &Figures::wholeMedian);
    worst("whole picture, p95:", &Figures::wholeP95);
    worst("first frame:", &Figures::first);
    worst("first picture:", &Figures::firstPicture);
    worst("first second, worst:", &Figures::firstSecondWorst);
    worst("coming back:", &Figures::back);
    int whole = 0, within = 0;
    for (const auto& [name, f] : results) {
        whole += f.firstPictureWhole;
        within += f.firstPictureWhole && f.firstPicture <= 16 && f.first <= 16;
    }
    std::printf("  first pictures whole in one frame: %d of %zu screens; whole, with it and the opening frame within 16 ms: %d\n",
                whole, results.size(), within);
}

}  // namespace

int main(int argc, char** argv) {
    for (const std::string& name : builtScreens())
        benchmark::RegisterBenchmark(("BM_Screen/" + name).c_str(), BM_Screen, name)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printWorst();
    return 0;
}
