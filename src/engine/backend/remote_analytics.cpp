/*
 * Queues analytics events and posts them one at a time to an HTTP endpoint, with a file mirroring
 * the queue so that it outlives the program. `event` stores locally, queues and rewrites the file;
 * `poll` checks the running request and starts the next. The front of the queue is the event being
 * sent, and it leaves only after a successful delivery.
 */
#include "engine/backend/remote_analytics.h"

#include <algorithm>
#include <sstream>

#include "engine/engine.h"
#include "engine/http.h"
#include "engine/json_text.h"

namespace engine {

RemoteAnalytics::RemoteAnalytics(Engine& engine, std::string url)
    : engine_(engine), local_(engine.storage(), engine.log()), url_(std::move(url)) {
    loadOutbox();
}

std::string RemoteAnalytics::outboxPath() const { return engine_.storage().dataDir() + "/analytics_outbox.jsonl"; }

// Refills the queue at construction. A bad line is logged and skipped without losing the others,
// and beyond the limit the oldest events go first.
void RemoteAnalytics::loadOutbox() {
    const std::string path = outboxPath();
    switch (engine_.storage().entryKind(path)) {
    case Storage::EntryKind::Missing: return;
    case Storage::EntryKind::Other:
        // A planted link would send whatever it points at; the next event replaces it.
        engine_.log().line("analytics: the outbox " + path + " is not a regular file; it is not read");
        return;
    case Storage::EntryKind::File: break;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!engine_.storage().read(path, bytes, error)) {
        engine_.log().line("analytics: cannot read the outbox " + path + ": " + error);
        return;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty()) continue;
        auto j = parseJsonText(line);
        if (j.is_discarded() || !j.is_object() || !j.contains("event") || !j["event"].is_string()) {
            engine_.log().line("analytics: outbox line " + std::to_string(number) + " is not an event; dropped");
            continue;
        }
        outbox_.push_back(std::move(j));
    }
    while (outbox_.size() > kOutboxLimit) outbox_.pop_front();
}

void RemoteAnalytics::storeOutbox() {
    std::string text;
    // An indent of -1 keeps each event on one line, which loadOutbox relies on. The replace
    // handler swaps invalid UTF-8 for a substitute character where dump would otherwise throw.
    for (const auto& e : outbox_) text += e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (!engine_.storage().replace(outboxPath(), std::vector<uint8_t>(text.begin(), text.end()), false, error))
        engine_.log().line("analytics: cannot keep the outbox: " + error);
}

void RemoteAnalytics::event(const std::string& name, const std::map<std::string, std::string>& data) {
    // A failure of the local store is only logged, so the event is still queued for delivery.
    try {
        local_.event(name, data);
    } catch (const std::exception& e) {
        engine_.log().line("analytics: event '" + name + "' not stored locally: " + e.what());
    }
    nlohmann::json e = {{"event", name}, {"data", nlohmann::json::object()}};
    for (const auto& [k, v] : data) e["data"][k] = v;
    outbox_.push_back(std::move(e));
    if (outbox_.size() > kOutboxLimit) {
        // The one being sent (if any) is the front; drop the oldest waiting one instead.
        outbox_.erase(outbox_.begin() + (sending_ ? 1 : 0));
        engine_.log().line("analytics: the outbox is full; the oldest waiting event was dropped");
    }
    storeOutbox();
}

void RemoteAnalytics::poll() {
    // The event is still at the front of the queue, so dropping the request is enough to have it
    // posted again.
    if (sending_ && engine_.http() != sentVia_) sending_.reset();  // the client was replaced: send again
    if (sending_) {
        if (!sending_->done()) return;
        // Moving the request out empties `sending_`, so after a failure or a success nothing
        // counts as running.
        auto finished = std::move(sending_);
        if (finished->failed()) {
            engine_.log().line("analytics: event '" + outbox_.front()["event"].get<std::string>() +
                               "' not delivered (" + finished->error() + "); next try in " +
                               std::to_string(int(delay_)) + " s");
            retryAt_ = engine_.time() + delay_;
            // Waits grow through 10, 20, 40, 80 and 160 to 300 seconds, then stay there. A success
            // resets them to 10.
            delay_ = std::min(delay_ * 2, kLastRetry);
            return;
        }
        outbox_.pop_front();
        delay_ = kFirstRetry;
        storeOutbox();
    }
    if (outbox_.empty() || engine_.time() < retryAt_) return;
    HttpClient* http = engine_.http();
    if (!http) {
        // Logged once, since poll would otherwise repeat it on each call while events wait.
        if (!toldNoClient_) engine_.log().line("analytics: no HTTP client; events stay in the data folder");
        toldNoClient_ = true;
        return;
    }
    const nlohmann::json& next = outbox_.front();
    // loadOutbox and `event` both ensure a text "event", but a stored line may lack "data", which
    // is then sent as an empty object.
    std::vector<std::pair<std::string, std::string>> fields = {
        {"event", next["event"].get<std::string>()},
        {"data", next.value("data", nlohmann::json::object()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)},
    };
    sending_ = http->postForm(url_, fields);
    // Kept only to be compared with the current client in the next poll.
    sentVia_ = http;
}

}  // namespace engine
