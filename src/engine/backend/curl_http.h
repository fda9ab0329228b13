#pragma once
#include <cstddef>
#include <memory>

#include "engine/http.h"

namespace engine {

class Settings;

struct HttpLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    size_t maxReplyBytes = 1 << 20;
    // From the settings http_connect_timeout, http_total_timeout (seconds) and
    // http_max_reply_bytes; values that do not read as positive numbers keep the defaults.
    static HttpLimits fromSettings(const Settings& settings);
};

// HTTP over libcurl's multi interface: every transfer advances in `poll`, which the frame
// loop calls once per frame; no thread of ours. Error texts never carry the address.
class CurlHttp : public HttpClient {
public:
    explicit CurlHttp(HttpLimits limits = {});
    ~CurlHttp() override;

    std::shared_ptr<HttpRequest> get(const std::string& url) override;
    std::shared_ptr<HttpRequest> postForm(const std::string& url,
                                          const std::vector<std::pair<std::string, std::string>>& fields) override;
    void poll() override;
    void waitForActivity(int maxMillis) override;
    size_t inFlight() const override;

    // "name=value&..." with every name and value percent-escaped, in the given order.
    static std::string formBody(const std::vector<std::pair<std::string, std::string>>& fields);

    struct Core;

private:
    std::shared_ptr<HttpRequest> start(const std::string& url, const std::string* body);
    HttpLimits limits_;
    std::shared_ptr<Core> core_;
};

}  // namespace engine
