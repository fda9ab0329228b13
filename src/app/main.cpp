#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/installed_designs.h"
#include "app/program.h"
#include "engine/backend/screen_rects.h"
#include "engine/backend/sdl_audio.h"
#include "engine/backend/sdl_offscreen.h"
#include "engine/backend/sdl_window.h"
#include "engine/backend/voices.h"
#include "report/report_command.h"
#include "runner/runner.h"

#ifndef MARVINDO_VOICE_PACK_DIR
#define MARVINDO_VOICE_PACK_DIR ""
#endif
#ifndef MARVINDO_VERSION_TEXT
// Used when the build defines no version text. The program source has the same fallback, and the
// two must agree: --version prints this one, the engine is given the other.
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
    "  --log FILE              window: write the log to FILE (default DATA/marvindo.log;\n"
    "                          '-' writes it to the terminal)\n"
    "  --set NAME=VALUE        change one setting (data_dir, account_host, branch_host, ...)\n"
    "  --help                  show this text\n"
    "  --version               show the version\n"
    "\n"
    "Script commands: start, open NAME, wait SECONDS, frames N, tap PATH,\n"
    "drag PATH TARGET_PATH, type PATH TEXT, choose PATH INDEX, back, call OPERATION [ARG],\n"
    "state, screen, tree [PATH], sounds, set FIELD VALUE, screenshot FILE, rects, help.\n"
    "'#' starts a comment.\n";

// The window's log, in the data folder; not a learner file's name.
const char* const kWindowLogName = "marvindo.log";

int fail(const std::string& message) {
    std::fprintf(stderr, "marvindo: %s\n", message.c_str());
    return 2;
}

// What the command line asks for.
struct Options {
    engine::WindowOptions window;
    bool fixedClock = false;
    bool headless = false;
    std::string script;
    std::optional<uint64_t> seed;
    double frameTime = 1.0 / 60;
    std::vector<std::string> assignments;  // NAME=VALUE, applied over the settings file
    std::string settingsFile;
    std::string logFile;
};

// The window's options (--renderer, --size, --frames, --window-shot) from their value;
// an error text when the value is wrong.
std::optional<std::string> readWindowOption(const std::string& a, const char* v, engine::WindowOptions& window) {
    const std::string text = v;
    if (a == "--renderer") {
        if (text != "gpu" && text != "software" && text != "auto") return "--renderer is auto, gpu or software";
        window.renderer = text == "gpu"        ? engine::RendererWish::Gpu
                          : text == "software" ? engine::RendererWish::Software
                                               : engine::RendererWish::Automatic;
    } else if (a == "--size") {
        int w = 0, h = 0;
        if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384)
            return "--size needs WIDTHxHEIGHT in pixels";
        window.width = w;
        window.height = h;
    } else if (a == "--frames") {
        char* end = nullptr;
        long n = std::strtol(v, &end, 10);
        if (!end || *end || n <= 0 || n > 100000000) return "--frames needs a positive whole number";
        window.frames = int(n);
    } else {
        window.shot = text;
    }
    return std::nullopt;
}

// The options that run the program without a window or change its settings (--script,
// --data-dir, --seed, --frame-time, --set, --settings) from their value.
std::optional<std::string> readRunOption(const std::string& a, const char* v, Options& o) {
    if (a == "--script") o.script = v;
    else if (a == "--data-dir") o.assignments.push_back(std::string("data_dir=") + v);
    else if (a == "--set") o.assignments.push_back(v);
    else if (a == "--settings") o.settingsFile = v;
    else if (a == "--seed") {
        char* end = nullptr;
        unsigned long long s = std::strtoull(v, &end, 10);
        if (!end || *end) return "--seed needs a whole number";
        o.seed = s;
    } else {
        char* end = nullptr;
        o.frameTime = std::strtod(v, &end);
        if (!end || *end || !(o.frameTime > 0 && o.frameTime <= 1)) return "--frame-time needs seconds in (0, 1]";
        o.fixedClock = true;
    }
    return std::nullopt;
}

// Reads the command line into `o`; an exit code when the program ends here (--help,
// --version, a wrong option).
std::optional<int> readOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(("\n" + engine::voicesHelp()).c_str(), stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("marvindo %s\n", MARVINDO_VERSION_TEXT);
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--renderer" || a == "--size" || a == "--frames" || a == "--window-shot" || a == "--log" ||
                   a == "--script" || a == "--data-dir" || a == "--seed" || a == "--frame-time" || a == "--set" ||
                   a == "--settings") {
            const char* v = value();
            if (!v) return fail(a + " needs a value (see --help)");
            std::optional<std::string> wrong;
            if (a == "--log") o.logFile = v;
            else if (a == "--renderer" || a == "--size" || a == "--frames" || a == "--window-shot")
                wrong = readWindowOption(a, v, o.window);
            else
                wrong = readRunOption(a, v, o);
            if (wrong) return fail(*wrong);
        } else {
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    return std::nullopt;
}

// The settings file, then the assignments over it; an error text when one is unusable.
std::optional<std::string> loadSettings(const Options& o, engine::Settings& settings) {
    if (!o.settingsFile.empty()) {
        std::ifstream in(o.settingsFile);
        if (!in) return "cannot read settings file " + o.settingsFile;
        std::stringstream text;
        text << in.rdbuf();
        if (auto e = settings.loadFile(text.str(), o.settingsFile)) return e;
    }
    for (auto& a : o.assignments)
        if (auto e = settings.applyAssignment(a)) return e;
    // Installed (/usr/bin/marvindo2), the designs are the installed ones unless a setting names others.
    if (settings.get("designs_dir").empty())
        if (std::string installed = app::installedDesignsDir(app::runningProgramPath()); !installed.empty())
            if (auto e = settings.applyAssignment("designs_dir=" + installed)) return e;
    return std::nullopt;
}

int playInWindow(engine::Engine& e, Options& o, std::chrono::steady_clock::time_point started) {
    if (std::string problem = engine::displayProblem(); !problem.empty())
        return fail(problem + "; use --headless to run without one");
    // The game logs every frame: those lines go to a file (a fresh one each start) unless
    // "--log -" asks for the terminal, which then shows only what the player needs.
    std::string logFile = o.logFile.empty() ? e.storage().dataDir() + "/" + kWindowLogName : o.logFile;
    auto lastLine = std::make_shared<std::string>();
    std::shared_ptr<std::ofstream> logOut;
    if (logFile != "-") {
        logOut = std::make_shared<std::ofstream>(logFile, std::ios::trunc);
        if (!*logOut) return fail("cannot write the log file " + logFile + " (--log - writes the log here)");
        std::fprintf(stderr, "marvindo: the log goes to %s (--log - shows it here)\n", logFile.c_str());
        e.log().setSink([logOut, lastLine](const std::string& text) {
            *logOut << text << '\n' << std::flush;
            *lastLine = text;
        });
    }
    std::string designs = app::designsDir(e.settings());
    // An installed program plays the pack installed beside its designs, a build's the build's.
    std::string pack = app::installedVoicePackDir(app::runningProgramPath());
    if (pack.empty()) pack = MARVINDO_VOICE_PACK_DIR;
    // The window opens the audio device after its first frame.
    auto audio =
        std::make_unique<engine::MixerAudio>(e.log(), e.storage(), designs, e.settings().get("voice"), false, pack);
    engine::WindowOptions& window = o.window;
    window.audio = audio.get();
    e.setAudioBackend(std::move(audio));
    window.imageDir = designs;
    window.started = started;
    if (o.fixedClock) window.frameTime = o.frameTime;
    int rc = engine::runWindow(e, window);
    if (rc != 0) {
        // The reason is the log's last line, in the file when the log goes there.
        if (logOut) return fail(*lastLine + "; use --headless to run without one");
        return fail("cannot play in a window (see the line above); use --headless to run without one");
    }
    return 0;
}

int runHeadless(app::Program& program, const Options& o) {
    engine::Runner runner(program.engine(), std::cout, o.frameTime);
    program.addRunnerCommands(runner);
    engine::addScreenshotCommand(runner, program.engine(), app::designsDir(program.engine().settings()));
    engine::addRectsCommand(runner, program.engine());
    if (o.script.empty()) return runner.run(std::cin);
    std::ifstream in(o.script);
    if (!in) return fail("cannot read script " + o.script);
    return runner.run(in);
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
    Options options;
    if (auto exitCode = readOptions(argc, argv, options)) return *exitCode;
    engine::Settings settings;
    if (auto e = loadSettings(options, settings)) return fail(*e);

    std::string error;
    auto program = app::Program::create(settings, error);
    if (!program) return fail(error);
    if (options.seed) program->engine().random().seed(*options.seed);
    return options.headless ? runHeadless(*program, options) : playInWindow(program->engine(), options, started);
}
