#pragma once
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "record/data_model.h"
#include "school_server/school_server.h"
#include "support/test_engine.h"

namespace services_test {

// The school server on a free loopback port for one test.
struct LiveServer {
    explicit LiveServer(nlohmann::json data = nlohmann::json::object());
    school::SchoolServer server;
    int port = -1;
    std::string host() const { return "http://127.0.0.1:" + std::to_string(port); }
};

// A loopback port that nothing listens on (a server was there and has stopped).
int closedPort();

// Runs frames of 1/60 s until `until` holds, waiting for the sockets between frames (the
// virtual clock only moves with the frames). False when `maxFrames` pass first.
bool pumpUntil(engine::Engine& engine, const std::function<bool()>& until, int maxFrames = 3000);

// Taps an object by path as a finger would (down and up at its centre, one frame).
void tap(engine::Engine& engine, const std::string& path);
// Types into a text field by path.
void type(engine::Engine& engine, const std::string& path, const std::string& text);

// The message the popup "popupErro" shows, or "" when it is hidden.
std::string popupText(engine::Engine& engine);

// Adds the shared templates of the real designs.
void addRealTemplates(testing_support::TestEngine& t);
// Adds a real screen design from the designs folder.
void addRealScreen(testing_support::TestEngine& t, const std::string& screen);

// Installs the libcurl client with these limits.
void installHttp(engine::Engine& engine, double totalTimeout = 5, size_t maxReply = 1 << 20);

}  // namespace services_test
