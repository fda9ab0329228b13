/*
 * Starts a school server on loopback for the service tests and drives the engine by hand against
 * it. Tests put a client in place with installHttp(), queue input with tap() or type(), then call
 * pumpUntil() to play frames until the reply has been handled, and read the outcome with
 * popupText(). Time moves in fixed steps of 1/60 second, so routines advance only when a test
 * plays a frame.
 */
#include "services_support.h"

#include <gtest/gtest.h>

#include "engine/backend/curl_http.h"
#include "engine/http.h"

namespace services_test {

LiveServer::LiveServer(nlohmann::json data) : server(std::move(data)) {
    // Port 0 asks the system for a free port, and a negative result means the start failed.
    // ADD_FAILURE is used because the ASSERT macros return from the function, which a constructor
    // doesn't allow.
    port = server.start(0);
    if (port < 0) ADD_FAILURE() << "the school server did not start";
}

// Starting and stopping a server yields a port that was just free and that nothing listens on, so
// a connection to it is refused.
int closedPort() {
    school::SchoolServer s;
    int port = s.start(0);
    s.stop();
    return port;
}

bool pumpUntil(engine::Engine& engine, const std::function<bool()>& until, int maxFrames) {
    // The condition is tested before each frame and once more after the last, so a result reached
    // in the final frame still counts. Waiting on the sockets gives real replies time to arrive
    // instead of using up the frames at once.
    for (int i = 0; i < maxFrames; ++i) {
        if (until()) return true;
        if (engine::HttpClient* http = engine.http()) http->waitForActivity(20);
        engine.frame(1.0 / 60);
    }
    return until();
}

void tap(engine::Engine& engine, const std::string& path) {
    std::string error;
    engine::Node* n = engine.screen() ? engine::findPath(engine.screen()->root(), path, &error) : nullptr;
    ASSERT_NE(n, nullptr) << path << ": " << error;
    engine::Vec2 c = n->worldRect().center();
    // Press and release are queued at the same point and handled in one frame, which makes a tap.
    engine.input().queue({engine::InputEvent::Kind::PointerDown, c, {}, 0});
    engine.input().queue({engine::InputEvent::Kind::PointerUp, c, {}, 0});
    engine.frame(1.0 / 60);
}

void type(engine::Engine& engine, const std::string& path, const std::string& text) {
    std::string error;
    engine::Node* n = engine.screen() ? engine::findPath(engine.screen()->root(), path, &error) : nullptr;
    ASSERT_NE(n, nullptr) << path << ": " << error;
    engine.input().typeText(*engine.screen(), *n, text);
}

std::string popupText(engine::Engine& engine) {
    engine::Node* popup = engine.screen() ? engine.screen()->root().find("popupErro") : nullptr;
    if (!popup || !popup->activeSelf()) return "";
    // The text is found by position, not by name: the first child of the popup's fourth child.
    // Reordering the popup design would break this.
    return popup->child(3)->child(0)->text();
}

void addRealTemplates(testing_support::TestEngine& t) {
    for (const char* file : {"common.json", "menus.json"}) {
        auto j = nlohmann::json::parse(
            testing_support::readText(std::string(MARVINDO_DESIGNS_DIR) + "/templates/" + file));
        for (auto& [name, node] : j["templates"].items()) t.designs.addTemplate(name, node, file);
    }
}

void addRealScreen(testing_support::TestEngine& t, const std::string& screen) {
    std::string file = std::string(MARVINDO_DESIGNS_DIR) + "/" + screen + ".json";
    t.designs.addScreen(screen, nlohmann::json::parse(testing_support::readText(file)), file);
}

void installHttp(engine::Engine& engine, double totalTimeout, size_t maxReply) {
    engine::HttpLimits limits;
    limits.connectTimeoutMs = 2000;
    // Seconds become whole milliseconds, so 0.3 gives 300.
    limits.totalTimeoutMs = long(totalTimeout * 1000);
    limits.maxReplyBytes = maxReply;
    engine.setHttp(std::make_unique<engine::CurlHttp>(limits));
}

}  // namespace services_test
