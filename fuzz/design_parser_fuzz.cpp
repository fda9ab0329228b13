// libFuzzer target for screen designs. Each input is the text of a design file, read as the
// program reads one and built into a screen with the program's own components and the
// shared templates of designs/. It must either build (and then lay out and draw) or be
// refused with an error that names the file; nothing may throw out of the build.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/program.h"
#include "design/design.h"
#include "engine/backend/posix_storage.h"
#include "engine/http.h"
#include "render/draw_list.h"

#ifndef MARVINDO_DESIGNS_DIR
#error "build with -DMARVINDO_DESIGNS_DIR=\"<the repository's designs folder>\""
#endif

namespace {

constexpr const char* kFile = "fuzzed.json";

[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "design fuzz: %s\n", what.c_str());
    std::abort();
}

// The program, built once: its registry, the shared templates and an engine over an
// empty data folder that nothing writes (no screen opens), removed at exit.
char dataDir[] = "/tmp/marvindo-design-fuzz-XXXXXX";

app::Program& program() {
    static std::unique_ptr<app::Program> p = [] {
        char* dir = mkdtemp(dataDir);
        if (!dir) finding("cannot make a data folder");
        std::atexit([] { rmdir(dataDir); });
        engine::Settings settings;
        settings.applyAssignment(std::string("data_dir=") + dir);
        settings.applyAssignment(std::string("designs_dir=") + MARVINDO_DESIGNS_DIR);
        app::Program::Services services;
        services.storage = std::make_unique<engine::PosixStorage>(dir);
        services.designStorage = std::make_unique<engine::PosixStorage>(dir);
        std::string error;
        auto made = app::Program::create(settings, std::move(services), error);
        if (!made) finding("the program does not start: " + error);
        made->engine().log().setSink([](const std::string&) {});
        return made;
    }();
    return *p;
}

// DESIGN_FUZZ_SAY=1 prints what became of each input (to read a seed or a finding).
void say(const std::string& what) {
    static const bool on = std::getenv("DESIGN_FUZZ_SAY") != nullptr;
    if (on) std::fprintf(stderr, "design fuzz: %s\n", what.c_str());
}

void check(std::string_view text) {
    engine::Engine& engine = program().engine();
    engine::DesignLibrary& designs = program().designs();
    nlohmann::json design;
    std::string error;
    if (!engine::parseDesignText(text, kFile, design, error)) {
        say("refused: " + error);
        if (error.rfind(std::string(kFile) + ": ", 0) != 0) finding("a refusal without the file: " + error);
        return;
    }
    // Real designs name their screen ("initial"); every input is the design of one screen,
    // so that the library holds one entry however many inputs come.
    const std::string screen = "fuzzed";
    if (design.is_object() && design.contains("screen") && design["screen"].is_string()) design["screen"] = screen;
    designs.addScreen(screen, std::move(design), kFile);
    engine::ScreenBuilder builder(engine, designs, engine.registry());
    std::unique_ptr<engine::Screen> built;
    try {
        built = builder.build(screen, 0, error);
    } catch (const std::exception& e) {
        finding(std::string("the build threw: ") + e.what());
    }
    if (!built) {
        say("refused: " + error);
        if (error.rfind(std::string(kFile) + ": ", 0) != 0) finding("a refusal without the file: " + error);
        return;
    }
    engine::applyLayouts(built->root());
    engine::DrawList list;
    engine::buildDrawList(built->root(), &engine.input(), engine.time(), list);
    say("built, " + std::to_string(list.items.size()) + " things to draw");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
