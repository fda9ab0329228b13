#pragma once
#include <memory>
#include <optional>
#include <string>

#include "design/design.h"
#include "engine/engine.h"
#include "record/data_model.h"
#include "shell/file_exchange.h"

namespace engine {
class HttpClient;
class Runner;
class Storage;
}

namespace app {

// The whole program without a front end: the learner state, every component type,
// the designs and the engine. main() and the scenario tests both build it.
class Program {
public:
    // What the platform gives the program: the data folder, where designs are read
    // from, and the HTTP client (none: the services report that they have none).
    struct Services {
        std::unique_ptr<engine::Storage> storage;
        std::unique_ptr<engine::Storage> designStorage;
        std::unique_ptr<engine::HttpClient> http;
        // How learner files leave and reach the device (none: a folder in the data folder).
        std::unique_ptr<shell::FileExchange> files;
    };

    // The desktop program: files in the data folder, HTTP over libcurl (program_desktop.cpp).
    // Returns nothing and an error text when the data folder or the designs are unusable.
    static std::unique_ptr<Program> create(engine::Settings settings, std::string& error);
    // The same on the services a platform gives.
    static std::unique_ptr<Program> create(engine::Settings settings, Services services, std::string& error);

    engine::Engine& engine() { return *engine_; }
    engine::DesignLibrary& designs() { return designs_; }
    record::DataModel& learner() { return learner_; }

    // Adds the learner-state commands ("state", "set") to a runner.
    void addRunnerCommands(engine::Runner& runner);

private:
    Program() = default;
    record::DataModel learner_;
    engine::ComponentRegistry registry_;
    engine::DesignLibrary designs_;
    std::unique_ptr<engine::Storage> designStorage_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<shell::FileExchange> files_;
};

// The designs folder of this build, unless the "designs_dir" setting names another.
std::string designsDir(const engine::Settings& settings);

}  // namespace app
