#pragma once
#include <deque>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/analytics.h"

namespace engine {

class Engine;
class HttpClient;
class HttpRequest;

// Keeps every event in the data folder like LocalAnalytics, and also delivers it to an
// HTTP endpoint (a form post with the fields "event" and "data", the data as a JSON
// object). Events wait in an outbox ("analytics_outbox.jsonl", so they survive a
// restart) and go one at a time, in order; a failed delivery is tried again later on the
// program's clock, backing off from 10 s to 5 min. Nothing here ever stops play.
class RemoteAnalytics : public Analytics {
public:
    RemoteAnalytics(Engine& engine, std::string url);
    void event(const std::string& name, const std::map<std::string, std::string>& data = {}) override;
    void poll() override;

    size_t waiting() const { return outbox_.size(); }
    static constexpr double kFirstRetry = 10;
    static constexpr double kLastRetry = 300;
    static constexpr size_t kOutboxLimit = 500;

private:
    std::string outboxPath() const;
    void loadOutbox();
    void storeOutbox();

    Engine& engine_;
    LocalAnalytics local_;
    std::string url_;
    std::deque<nlohmann::json> outbox_;
    std::shared_ptr<HttpRequest> sending_;
    HttpClient* sentVia_ = nullptr;
    double retryAt_ = 0;
    double delay_ = kFirstRetry;
    bool toldNoClient_ = false;
};

}  // namespace engine
