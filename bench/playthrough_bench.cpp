// A play-through as a child plays it, at 1280 x 800 in software as the window draws: the
// start screens, then every menu and activity in build order, tapping a button every
// half second, each activity ending with a save, on a disk made slow on purpose (every
// flush of a learner file waits 500 ms). Frames are paced to 60 a second as the window
// paces them (idle frames are neither drawn nor presented; they expand designs ahead).
// It prints the peak memory, the frames over 16.7 ms, each screen's first frame (whole
// or not, and its cost), and the frame thread's processor time per frame, so that the
// frames a quarter of one core (a cheap tablet's slower core) could not keep up with
// can be counted: those above 16.7 / 4 ms.
//
//   playthrough_bench [--seconds-per-screen S] [--flush-ms MS] [--learners N] [--files-on-frame 1]
//                     [--screens a,b,...]
// --screens plays only those screens, in that order (to look into one screen's frames).
// --files-on-frame 1 writes and lists on the frame thread, as before the file worker.
// --window 1 plays the same route in a real window (under a display, e.g. xvfb-run) and
// prints its peak memory only: what the window itself adds (its surface, X) shows there.
#include <SDL.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "engine/thread_priority.h"
#include "engine/backend/posix_storage.h"
#include "engine/backend/sdl_audio.h"
#include "engine/backend/renderer_choice.h"
#include "engine/backend/sdl_audio.h"
#include "engine/backend/sdl_canvas.h"
#include "engine/backend/sdl_offscreen.h"
#include "engine/backend/sdl_window.h"
#include "engine/http.h"
#include "render/picture_gate.h"
#include "record/functions_class.h"
#include "record/learner_file.h"

#ifndef MARVINDO_VOICE_PACK_DIR
#define MARVINDO_VOICE_PACK_DIR ""
#endif

namespace {

using Clock = std::chrono::steady_clock;

// A flash disk in a hurry: every flush takes `ms` more.
class SlowDisk : public engine::PosixStorage {
public:
    SlowDisk(std::string dir, int ms) : PosixStorage(std::move(dir)), ms_(ms) {}

protected:
    bool syncToDisk(int fd, const std::string& path) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms_));
        return PosixStorage::syncToDisk(fd, path);
    }

private:
    int ms_;
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Resident and peak resident memory of this process, in MB.
double statusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) / 1024.0;
    return 0;
}

std::string loadText() {
    std::ifstream in("/proc/loadavg");
    std::string a;
    in >> a;
    return a;
}

std::string rendererChosen() {
    // What the window would choose on this machine (a hidden window asks the GPU renderer).
    const bool device = engine::gpuDevicePresent();
    std::optional<engine::RendererFacts> gpu;
    if (device && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        if (SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN)) {
            if (SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED)) {
                gpu = engine::readRendererFacts(r);
                SDL_DestroyRenderer(r);
            }
            SDL_DestroyWindow(w);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return engine::chooseRenderer(engine::RendererWish::Automatic, device, gpu).said;
}

// A screen's first frames: the frame that opened it, and its first picture (whole when
// no frame before it showed the screen in parts).
struct ScreenFirst {
    std::string name;
    double openMs = 0, openCpuMs = 0;
    double pictureMs = 0, pictureCpuMs = 0;
    double openUpdateMs = 0;  // of which the engine's update (the screen built)
    bool whole = false, spread = false;
    int frames = 0;  // frames from the opening to the first picture
};

}  // namespace

int main(int argc, char** argv) {
    double secondsPerScreen = 3;
    int flushMs = 500, learners = 30;
    bool filesOnFrame = false, inWindow = false;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--seconds-per-screen") secondsPerScreen = std::atof(argv[i + 1]);
        else if (a == "--flush-ms") flushMs = std::atoi(argv[i + 1]);
        else if (a == "--learners") learners = std::atoi(argv[i + 1]);
        else if (a == "--files-on-frame") filesOnFrame = std::atoi(argv[i + 1]) != 0;
        else if (a == "--window") inWindow = std::atoi(argv[i + 1]) != 0;
        else if (a == "--screens") only = argv[i + 1];
    }
    engine::keepMemoryLean();  // as the window does
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/marvindo-play-XXXXXX";
    const std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
    std::printf("renderer chosen: %s\n", rendererChosen().c_str());

    engine::Settings settings;
    settings.set("data_dir", dir);
    // A device used by a class: learner files the splash lists and the chooser shows.
    for (int n = 0; n < learners; ++n) {
        record::DataModel m;
        m.matricula = "aluno" + std::to_string(1000 + n);
        auto bytes = record::encodeLearnerFile(m, settings.get("library_name"));
        std::ofstream(dir + "/userMV02_" + *m.matricula + ".dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    app::Program::Services services;
    services.storage = std::make_unique<SlowDisk>(dir, flushMs);
    services.designStorage = std::make_unique<engine::PosixStorage>(dir);
    std::string error;
    auto program = app::Program::create(settings, std::move(services), error);
    if (!program) return std::fprintf(stderr, "cannot start: %s\n", error.c_str()), 1;
    engine::Engine& e = program->engine();
    e.log().setSink(nullptr);
    e.random().seed(7);
    const std::string designs = app::designsDir(e.settings());
    // As the window plays: clips made ready on the audio worker, from the build's voice pack.
    auto audio = std::make_unique<engine::MixerAudio>(e.log(), e.storage(), designs, "", true, MARVINDO_VOICE_PACK_DIR);
    engine::MixerAudio* mixer = audio.get();
    e.setAudioBackend(std::move(audio));
    if (!filesOnFrame) e.files().startWorker();

    std::vector<std::string> route = {"initial"};
    for (int pos = 0; e.table().name(pos); ++pos) {
        const std::string& name = *e.table().name(pos);
        if (pos > 0 && e.designs().hasScreen(name)) route.push_back(name);
    }
    if (!only.empty()) {
        route.clear();
        for (size_t at = 0; at <= only.size();) {
            size_t comma = std::min(only.find(',', at), only.size());
            route.push_back(only.substr(at, comma - at));
            at = comma + 1;
        }
    }
    std::mt19937 pick(7);
    // A tap on some button of the screen, as a child plays.
    auto tapSomething = [&] {
        if (!e.screen()) return;
        std::vector<engine::Node*> buttons;
        e.screen()->root().forEach([&](engine::Node& n) {
            if (n.button && n.activeInHierarchy()) buttons.push_back(&n);
        });
        if (buttons.empty()) return;
        engine::Vec2 at = buttons[pick() % buttons.size()]->worldRect().center();
        e.input().queue({engine::InputEvent::Kind::PointerDown, at, {}, 0});
        e.input().queue({engine::InputEvent::Kind::PointerUp, at, {}, 0});
    };
    int saves = 0;
    // The activity ends: its result is saved (the learner named by the chooser).
    auto saveResult = [&] {
        if (!e.screen()) return;
        if (auto* functions = e.screen()->get<record::FunctionsClass>("FunctionsClass")) {
            auto& l = program->learner();
            if (!l.matricula) l.matricula = "aluno1000";
            l.cp_tempoA += 3;
            functions->Save("");
            ++saves;
        }
    };
    const int framesPerScreen = int(secondsPerScreen * 60);
    if (inWindow) {
        engine::WindowOptions options;
        options.audio = mixer;
        options.imageDir = designs;
        options.beforeFrame = [&](int frame) {
            const size_t index = size_t(frame / framesPerScreen);
            if (frame % framesPerScreen == 0) {
                if (frame > 0) saveResult();
                if (index < route.size()) {
                    e.open(route[index]);
                } else {
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    SDL_PushEvent(&quit);
                }
            }
            if (frame % 30 == 15) tapSomething();
        };
        std::string said;
        e.log().setSink([&said](const std::string& line) {
            if (line.rfind("renderer:", 0) == 0 || line.rfind("window closed", 0) == 0) said += line + "\n";
        });
        const int rc = engine::runWindow(e, options);
        std::printf("window: %s%zu screens, %d saves; peak memory %.1f MB (VmHWM); load average %s\n", said.c_str(),
                    route.size(), saves, statusMb("VmHWM:"), loadText().c_str());
        std::filesystem::remove_all(dir);
        return rc;
    }
    engine::OffscreenRenderer renderer(e.log(), designs);
    engine::SdlCanvas& canvas = *renderer.canvas();

    engine::DrawList list;
    engine::PictureGate gate;
    std::vector<double> frameMs, cpuMs;
    std::vector<std::pair<std::string, int>> frameAt;  // each frame's screen and its frame there
    std::vector<ScreenFirst> firsts;
    const engine::Screen* seen = nullptr;
    bool designsReady = false, counting = false;
    int held = 0;
    const double frame = 1.0 / 60;
    const auto start = Clock::now();
    auto next = start;
    double rssAt[2] = {statusMb("VmRSS:"), 0};
    for (const std::string& screen : route) {
        e.open(screen);
        for (int f = 0; f < framesPerScreen; ++f) {
            const auto t0 = Clock::now();
            const double c0 = threadCpuMs();
            if (f % 30 == 15) tapSomething();
            const auto u0 = Clock::now();
            e.frame(frame);
            const double updateMs = std::chrono::duration<double, std::milli>(Clock::now() - u0).count();
            engine::Screen* s = e.screen();
            const bool fresh = s && s != seen;
            if (fresh) {
                seen = s;
                s->root().forEach([&](engine::Node& n) {
                    if (n.sound && !n.sound->clip.empty()) mixer->prepare(n.sound->clip);
                });
            }
            mixer->pump(0.004);  // as the window does: take the clips the audio worker made
            engine::buildFrame(e, list);
            const bool changed = gate.needsDrawing(list, 1280, 800);
            bool drew = false;
            if (!changed && !canvas.pending()) {
                if (!designsReady) designsReady = !e.designs().prepareNext();
            } else {
                canvas.setMakeBudget(engine::SdlCanvas::frameMakeBudget(updateMs));
                canvas.draw(list, 1280, 800);
                drew = true;
                if (canvas.pending() && ++held < 30) {
                } else {
                    held = 0;
                }
            }
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            const double cpu = threadCpuMs() - c0;
            if (fresh) {
                firsts.push_back({s->name(), ms, cpu});
                firsts.back().openUpdateMs = updateMs;
                counting = true;
            }
            if (counting && drew) {
                ScreenFirst& first = firsts.back();
                ++first.frames;
                if (!canvas.pending()) {
                    first.pictureMs = ms, first.pictureCpuMs = cpu;
                    first.whole = !first.spread;
                    counting = false;
                } else if (!canvas.waitedForWorker()) {
                    first.spread = true;  // drawn in parts over frames
                }
            }
            frameMs.push_back(ms);
            cpuMs.push_back(cpu);
            frameAt.push_back({s ? s->name() : screen, f});
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        saveResult();
        rssAt[1] = std::max(rssAt[1], statusMb("VmRSS:"));
        if (std::getenv("PLAY_TRACE"))
            {
            struct mallinfo2 mi = mallinfo2();
            std::printf("trace %-18s hwm %.1f rss %.1f MB textures %zu canvas %.1f MB heap in use %.1f mmap %.1f free %.1f\n",
                        screen.c_str(), statusMb("VmHWM:"), statusMb("VmRSS:"), canvas.texturesKept(), double(canvas.bytesKept()) / 1048576,
                        double(mi.uordblks) / 1048576, double(mi.hblkhd) / 1048576, double(mi.fordblks) / 1048576);
        }
    }
    e.files().finish();
    const double total = std::chrono::duration<double>(Clock::now() - start).count();

    const double quarter = 16.7 / 4;
    int over = 0, overQuarter = 0;
    double cpuSum = 0;
    for (size_t k = 0; k < frameMs.size(); ++k) {
        if (frameMs[k] > 16.7) ++over;
        if (cpuMs[k] > quarter) ++overQuarter;
        cpuSum += cpuMs[k];
    }
    int wholeFirsts = 0, within16 = 0, withinQuarter = 0;
    for (const ScreenFirst& f : firsts) {
        if (f.whole) ++wholeFirsts;
        if (f.whole && f.pictureMs <= 16) ++within16;
        if (f.whole && 4 * std::max(f.pictureCpuMs, f.openCpuMs) <= 16.7) ++withinQuarter;
    }
    std::printf("load average at the end: %s (15 cores)\n", loadText().c_str());
    std::printf("play: %zu screens, %zu frames in %.1f s, %d saves, flush %d ms, %d learner files, files %s\n",
                route.size(), frameMs.size(), total, saves, flushMs, learners,
                filesOnFrame ? "on the frame thread" : "on the file worker");
    std::printf("peak memory: %.1f MB (VmHWM); resident at the start %.1f MB, highest at a switch %.1f MB\n",
                statusMb("VmHWM:"), rssAt[0], rssAt[1]);
    std::printf("frames over 16.7 ms: %d of %zu\n", over, frameMs.size());
    std::printf("quarter core: frames whose frame-thread time x4 is over 16.7 ms: %d of %zu; mean %.2f ms a frame "
                "(x4: %.1f ms)\n",
                overQuarter, frameMs.size(), cpuSum / double(cpuMs.size()), 4 * cpuSum / double(cpuMs.size()));
    std::printf("first pictures whole: %d of %zu; whole within 16 ms: %d; whole with the opening frame and the "
                "first picture within a quarter core: %d\n",
                wholeFirsts, firsts.size(), within16, withinQuarter);
    // The frames that cost most, by the frame thread's time, and every frame over 16.7 ms.
    std::vector<size_t> worst(frameMs.size());
    for (size_t k = 0; k < worst.size(); ++k) worst[k] = k;
    std::sort(worst.begin(), worst.end(), [&](size_t a, size_t b) { return cpuMs[a] > cpuMs[b]; });
    worst.resize(std::min<size_t>(worst.size(), 8));
    for (size_t k = 0; k < frameMs.size(); ++k)
        if (frameMs[k] > 16.7 && std::find(worst.begin(), worst.end(), k) == worst.end()) worst.push_back(k);
    std::printf("costliest frames (frame thread ms, wall ms, screen, its frame):");
    for (size_t k : worst)
        std::printf(" %.2f/%.2f %s#%d;", cpuMs[k], frameMs[k], frameAt[k].first.c_str(), frameAt[k].second);
    std::printf("\n");
    std::printf("%-18s %8s %8s %8s %10s %10s %6s %6s\n", "screen", "open_ms", "open_cpu", "update", "picture_ms",
                "pic_cpu", "whole", "frames");
    for (const ScreenFirst& f : firsts)
        std::printf("%-18s %8.2f %8.2f %8.2f %10.2f %10.2f %6s %6d\n", f.name.c_str(), f.openMs, f.openCpuMs,
                    f.openUpdateMs, f.pictureMs, f.pictureCpuMs, f.whole ? "yes" : "no", f.frames);
    std::filesystem::remove_all(dir);
    return 0;
}
