#pragma once
#include <map>
#include <memory>

#include "engine/http.h"

namespace engine {
class Settings;
}

namespace web {

// HTTP through the browser's fetch: the page runs each transfer and keeps its outcome;
// `poll` (once a frame) collects the finished ones. The same limits as the desktop's
// (http_connect_timeout, http_total_timeout, http_max_reply_bytes); the browser cannot
// tell connecting from waiting, so the whole transfer has the total timeout. The
// browser's cross-origin rules apply: a reply the service did not allow is a failure.
class FetchHttp : public engine::HttpClient {
public:
    explicit FetchHttp(const engine::Settings& settings);
    ~FetchHttp() override;

    std::shared_ptr<engine::HttpRequest> get(const std::string& url) override;
    std::shared_ptr<engine::HttpRequest> postForm(
        const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields) override;
    void poll() override;
    size_t inFlight() const override { return active_.size(); }

    // "name=value&..." with everything but letters, digits and -._~ percent-escaped.
    static std::string formBody(const std::vector<std::pair<std::string, std::string>>& fields);

    class Request;

private:
    std::shared_ptr<engine::HttpRequest> start(const std::string& url, const std::string* body);

    long timeoutMs_ = 15000;
    size_t maxReplyBytes_ = 1 << 20;
    std::map<int, std::weak_ptr<Request>> active_;  // by the page's transfer id
};

}  // namespace web
