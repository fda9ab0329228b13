#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "design/design.h"
#include "engine/engine.h"
#include "support/temp_dir.h"

namespace testing_support {

// An engine over a temporary data folder with designs given in the test, for unit
// tests of components and of the engine itself. Screen names come from `screens`
// (build order); each screen's design is added with addScreen.
class TestEngine {
public:
    explicit TestEngine(std::vector<std::string> screens = {"first", "second", "third"});
    engine::ComponentRegistry registry;
    engine::DesignLibrary designs;
    TempDir dir;

    // Builds the engine (after the registry and designs are filled).
    engine::Engine& start();
    engine::Engine& engine() { return *engine_; }
    void addScreen(const std::string& name, const std::string& designJson);
    void addTemplate(const std::string& name, const std::string& nodeJson);
    // Opens a screen now and returns it (fails the test when it does not open).
    engine::Screen& open(const std::string& name);
    void frames(int n, double dt = 1.0 / 60);
    void runFor(double seconds, double dt = 1.0 / 60);

private:
    std::vector<std::string> screens_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
