#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "engine/backend/clip_worker.h"
#include "engine/backend/sdl_audio.h"
#include "engine/backend/sdl_offscreen.h"
#include "engine/backend/sdl_window.h"
#include "engine/runner.h"
#include "report/report_command.h"

#ifndef MARVINDO_VERSION_TEXT
#define MARVINDO_VERSION_TEXT "0.0.0"
#endif

namespace {

const char* kUsage =
    "Usage: marvindo [OPTIONS]\n"
    "       marvindo report [--data-dir DIR] [--out FILE] [--csv FILE]   (see marvindo report --help)\n"
    "Marvindo 2: English practice games for children.\n"
    "\n"
    "  (no options)            play in a window\n"
    "  --headless              run without a window, driven by a script\n"
    "  --script FILE           the script for --headless (default: standard input)\n"
    "  --data-dir DIR          where learner files are kept\n"
    "  --seed N                seed of the random source\n"
    "  --frame-time S          seconds per frame of the virtual clock (default 1/60)\n"
    "  --settings FILE         read settings (NAME=VALUE lines)\n"
    "  --renderer auto|gpu|software  how the window draws (default auto: the GPU renderer\n"
    "                          unless it draws in software itself, then the software one)\n"
    "  --size WxH              window size in pixels (default 1280x800)\n"
    "  --frames N              window: close after N frames (with --frame-time, a fixed clock)\n"
    "  --window-shot FILE      window: write the last frame it showed to a PNG\n"
    "  --log FILE              window: write the log to FILE instead of the terminal\n"
    "  --set NAME=VALUE        change one setting (data_dir, account_host, branch_host, ...)\n"
    "  --help                  show this text\n"
    "  --version               show the version\n"
    "\n"
    "Script commands: start, open NAME, wait SECONDS, frames N, tap PATH,\n"
    "drag PATH TARGET_PATH, type PATH TEXT, choose PATH INDEX, back, call OPERATION [ARG],\n"
    "state, screen, tree [PATH], sounds, set FIELD VALUE, screenshot FILE, help.\n"
    "'#' starts a comment.\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "marvindo: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    // Under a file-size limit (ulimit -f) a write past it would end the program; ignored,
    // the write fails instead (EFBIG) and is reported like a full disk: the game keeps the
    // learner state and shows its popup, the report says which file it could not write.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc > 1 && std::string(argv[1]) == "report")
        return report::runReportCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
    engine::Settings settings;
    engine::WindowOptions window;
    bool fixedClock = false;
    bool headless = false;
    std::string script;
    std::optional<uint64_t> seed;
    double frameTime = 1.0 / 60;
    std::vector<std::string> assignments;
    std::string settingsFile;
    std::string logFile;

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("marvindo %s\n", MARVINDO_VERSION_TEXT);
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--renderer" || a == "--size" || a == "--frames" || a == "--window-shot") {
            const char* v = value(a.c_str());
            if (!v) return fail(a + " needs a value (see --help)");
            std::string text = v;
            if (a == "--renderer") {
                if (text != "gpu" && text != "software" && text != "auto")
                    return fail("--renderer is auto, gpu or software");
                window.renderer = text == "gpu"        ? engine::RendererWish::Gpu
                                  : text == "software" ? engine::RendererWish::Software
                                                       : engine::RendererWish::Automatic;
            } else if (a == "--size") {
                int w = 0, h = 0;
                if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384)
                    return fail("--size needs WIDTHxHEIGHT in pixels");
                window.width = w;
                window.height = h;
            } else if (a == "--frames") {
                char* end = nullptr;
                long n = std::strtol(v, &end, 10);
                if (!end || *end || n <= 0 || n > 100000000) return fail("--frames needs a positive whole number");
                window.frames = int(n);
            } else {
                window.shot = text;
            }
        } else if (a == "--log") {
            const char* v = value(a.c_str());
            if (!v) return fail(a + " needs a value (see --help)");
            logFile = v;
        } else if (a == "--script" || a == "--data-dir" || a == "--seed" || a == "--frame-time" || a == "--set" ||
                   a == "--settings") {
            const char* v = value(a.c_str());
            if (!v) return fail(a + " needs a value (see --help)");
            if (a == "--script") script = v;
            else if (a == "--data-dir") assignments.push_back(std::string("data_dir=") + v);
            else if (a == "--set") assignments.push_back(v);
            else if (a == "--settings") settingsFile = v;
            else if (a == "--seed") {
                char* end = nullptr;
                unsigned long long s = std::strtoull(v, &end, 10);
                if (!end || *end) return fail("--seed needs a whole number");
                seed = s;
            } else {
                char* end = nullptr;
                frameTime = std::strtod(v, &end);
                if (!end || *end || !(frameTime > 0 && frameTime <= 1)) return fail("--frame-time needs seconds in (0, 1]");
                fixedClock = true;
            }
        } else {
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    if (!settingsFile.empty()) {
        std::ifstream in(settingsFile);
        if (!in) return fail("cannot read settings file " + settingsFile);
        std::stringstream text;
        text << in.rdbuf();
        if (auto e = settings.loadFile(text.str(), settingsFile)) return fail(*e);
    }
    for (auto& a : assignments)
        if (auto e = settings.applyAssignment(a)) return fail(*e);

    std::string error;
    auto program = app::Program::create(settings, error);
    if (!program) return fail(error);
    if (seed) program->engine().random().seed(*seed);

    if (!headless) {
        engine::Engine& e = program->engine();
        // The game logs every frame; a player can keep those lines out of the terminal.
        std::shared_ptr<std::ofstream> logOut;
        if (!logFile.empty()) {
            logOut = std::make_shared<std::ofstream>(logFile, std::ios::app);
            if (!*logOut) return fail("cannot write the log file " + logFile);
            e.log().setSink([logOut](const std::string& text) { *logOut << text << '\n' << std::flush; });
        }
        std::string designs = app::designsDir(e.settings());
        // The window opens the audio device after its first frame.
        auto audio = std::make_unique<engine::ClipWorker>(
            std::make_unique<engine::MixerAudio>(e.log(), e.storage(), designs, e.settings().get("voice"), false));
        window.audio = audio.get();
        e.setAudioBackend(std::move(audio));
        window.imageDir = designs;
        window.started = started;
        if (fixedClock) window.frameTime = frameTime;
        int rc = engine::runWindow(e, window);
        if (rc != 0) return fail("cannot play in a window (see the line above); use --headless to run without one");
        return 0;
    }
    engine::Runner runner(program->engine(), std::cout, frameTime);
    program->addRunnerCommands(runner);
    engine::addScreenshotCommand(runner, program->engine(), app::designsDir(program->engine().settings()));
    if (script.empty()) return runner.run(std::cin);
    std::ifstream in(script);
    if (!in) return fail("cannot read script " + script);
    return runner.run(in);
}
