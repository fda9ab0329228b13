/*
 * Runs a real engine on designs that a test writes as JSON text. Registry and designs are filled
 * first, start() builds the engine from them, and open() and the frame helpers then drive that
 * engine, so they need start() to have run.
 */
#include "support/test_engine.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/backend/posix_storage.h"

namespace testing_support {

TestEngine::TestEngine(std::vector<std::string> screens) : screens_(std::move(screens)) {}

engine::Engine& TestEngine::start() {
    engine::Settings settings;
    settings.set("data_dir", dir.path());
    // A second call replaces the engine over the same data folder, and references to the earlier
    // engine or its screens then dangle.
    engine_ = std::make_unique<engine::Engine>(settings, std::make_unique<engine::PosixStorage>(dir.path()),
                                               engine::ScreenTable(screens_), registry, designs);
    return *engine_;
}

void TestEngine::addScreen(const std::string& name, const std::string& designJson) {
    designs.addScreen(name, nlohmann::json::parse(designJson), name + ".json");
}

void TestEngine::addTemplate(const std::string& name, const std::string& nodeJson) {
    designs.addTemplate(name, nlohmann::json::parse(nodeJson), "templates.json");
}

engine::Screen& TestEngine::open(const std::string& name) {
    engine_->open(name);
    // Applies the request at once, so screen() below can be read without running a frame.
    engine_->applyPendingOpen();
    engine::Screen* s = engine_->screen();
    if (!s || s->name() != name) ADD_FAILURE() << "screen " << name << " did not open";
    // Thrown rather than handing back no screen: the test ends as a failure, not a crash.
    if (!s) throw std::runtime_error("screen " + name + " did not open");
    return *s;
}

void TestEngine::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine_->frame(dt);
}

// A part frame counts as a whole one: 0.04 s at 1/60 is 2.4, so 3 frames. The 1e-9 keeps a
// quotient that rounding left just above 6 from becoming 7.
void TestEngine::runFor(double seconds, double dt) { frames(int(std::ceil(seconds / dt - 1e-9)), dt); }

}  // namespace testing_support
