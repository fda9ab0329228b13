#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/http.h"
#include "support/scenario.h"

namespace account_test {

// A reply that the test hands out; it finishes when the test says so.
struct FakeRequest : engine::HttpRequest {
    bool finished = true;
    int code = 200;
    std::string body, failure;
    std::map<std::string, std::string> hdrs;
    bool done() const override { return finished; }
    int status() const override { return code; }
    const std::string& text() const override { return body; }
    const std::string& error() const override { return failure; }
    const std::map<std::string, std::string>& headers() const override { return hdrs; }
};

// Answers every plain request with `next` and remembers the addresses asked for.
struct FakeHttp : engine::HttpClient {
    std::shared_ptr<FakeRequest> next = std::make_shared<FakeRequest>();
    std::vector<std::string> asked;
    std::shared_ptr<engine::HttpRequest> get(const std::string& url) override {
        asked.push_back(url);
        return next;
    }
    std::shared_ptr<engine::HttpRequest> postForm(const std::string& url,
                                                  const std::vector<std::pair<std::string, std::string>>&) override {
        asked.push_back(url);
        return next;
    }
    void poll() override {}
};

// The object at `path` on the open screen (fails the test when missing).
inline engine::Node* at(testing_support::Scenario& s, const std::string& path) {
    engine::Screen* screen = s.program().engine().screen();
    if (!screen) {
        ADD_FAILURE() << "no screen is open";
        return nullptr;
    }
    std::string error;
    engine::Node* n = engine::findPath(screen->root(), path, &error);
    if (!n) ADD_FAILURE() << error;
    return n;
}

inline std::string screenName(testing_support::Scenario& s) {
    engine::Screen* screen = s.program().engine().screen();
    return screen ? screen->name() : "(none)";
}

inline bool hasLine(const std::string& output, const std::string& line) {
    return output.find(line + "\n") != std::string::npos;
}

}  // namespace account_test
