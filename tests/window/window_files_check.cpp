// Run under an X server (the window files test starts it with xvfb-run). Two checks:
//   window_files_check close event|sigterm
//     a screen saves the learner file on its tenth frame; the flush is held at a gate until
//     the window has closed (by a close event, or SIGTERM, which SDL turns into one); the
//     window must still finish the save. Prints "points N" (what the file holds, -1 when
//     unreadable) and "closing line after close: yes|no".
//   window_files_check renderer "GL TEXT"
//     the window asks for the GPU renderer, which is made to say it is "GL TEXT"; prints
//     the log lines that name the renderer.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl_window.h"
#include "design/design.h"
#include "engine/engine.h"
#include "learner_files.h"
#include "record/functions_class.h"
#include "record/learner_file.h"
#include "record/record_components.h"
#include "support/gated_storage.h"
#include "support/temp_dir.h"

namespace {

// Saves once, on its tenth frame, the learner "kid" with 70 points.
class SaveOnFrameTen : public engine::Component {
public:
    explicit SaveOnFrameTen(record::DataModel& learner) : learner_(learner) {}
    void update(float) override {
        if (++frames_ != 10) return;
        learner_.matricula = "kid";
        learner_.cp_pontosA = 70;
        if (Functions) Functions->Save("");
    }
    record::FunctionsClass* Functions = nullptr;

private:
    record::DataModel& learner_;
    int frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return std::fprintf(stderr, "usage: window_files_check close event|sigterm | renderer TEXT\n"), 2;
    const std::string mode = argv[1], how = argv[2];
    testing_support::TempDir dir;
    record::DataModel learner;
    learner.DB_Array = nullptr;
    engine::ComponentRegistry registry;
    record::registerRecordComponents(registry, learner);
    registry.define<SaveOnFrameTen>("SaveOnFrameTen", [&learner] { return std::make_unique<SaveOnFrameTen>(learner); })
        .ref("Functions", "FunctionsClass", &SaveOnFrameTen::Functions);
    engine::DesignLibrary designs;
    designs.addScreen("play",
                      nlohmann::json::parse(R"({"components": ["FunctionsClass", "SaveOnFrameTen"]})"),
                      "play.json");
    engine::Settings settings;
    settings.set("data_dir", dir.path());
    auto owned = std::make_unique<testing_support::GatedStorage>(dir.path());
    testing_support::GatedStorage* storage = owned.get();
    engine::Engine e(settings, std::move(owned), engine::ScreenTable({"play"}), registry, designs);

    std::vector<std::string> lines;
    bool closed = false;
    e.log().setSink([&](const std::string& line) {
        lines.push_back(line);
        // The loop has ended: the disk may go on now.
        if (line.rfind("window closed after", 0) == 0) {
            closed = true;
            storage->open();
        }
    });
    engine::WindowOptions options;
    options.frameTime = 1.0 / 60;
    if (mode == "close") {
        options.renderer = engine::RendererWish::Software;
        options.frames = 600;  // a bound only: the close comes first
        storage->shut();
        storage->onHeld = [how] {
            if (how == "sigterm") {
                std::raise(SIGTERM);
            } else {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        };
    } else if (mode == "renderer") {
        options.frames = 3;
        options.gpuDevice = [] { return true; };
        options.rendererFacts = [how](SDL_Renderer*) { return engine::RendererFacts{"opengl", how}; };
    } else {
        return std::fprintf(stderr, "unknown check '%s'\n", mode.c_str()), 2;
    }
    if (engine::runWindow(e, options) != 0) {
        for (const std::string& l : lines) std::fprintf(stderr, "%s\n", l.c_str());
        return 2;
    }
    if (mode == "renderer") {
        for (const std::string& l : lines)
            if (l.rfind("renderer:", 0) == 0 || l.rfind("first frame drawn", 0) == 0) std::printf("%s\n", l.c_str());
        return 0;
    }
    record::DataModel back;
    const auto bytes = nrbf_test::readBytes(dir.file("userMV02_kid.dat"));
    const bool readable = !bytes.empty() && !record::decodeLearnerFile(bytes, back);
    bool closingAfterClose = false, seenClose = false;
    for (const std::string& l : lines) {
        if (l.rfind("window closed after", 0) == 0) seenClose = true;
        if (seenClose && l == "<tessel>=====================================") closingAfterClose = true;
    }
    std::printf("points %d\nclosing line after close: %s\nwindow closed: %s\n", readable ? back.cp_pontosA : -1,
                closingAfterClose ? "yes" : "no", closed ? "yes" : "no");
    return 0;
}
