#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One request in flight; polled by the routine that waits on it.
class HttpRequest {
public:
    virtual ~HttpRequest() = default;
    virtual bool done() const = 0;
    virtual int status() const = 0;  // HTTP status, 0 when no reply came
    virtual const std::string& text() const = 0;
    virtual const std::string& error() const = 0;  // empty on success
    virtual const std::map<std::string, std::string>& headers() const = 0;
};

// Plain requests and URL-encoded form posts. Backends poll their transfers in `poll`,
// which the frame loop calls once per frame.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual std::shared_ptr<HttpRequest> get(const std::string& url) = 0;
    virtual std::shared_ptr<HttpRequest> postForm(const std::string& url,
                                                  const std::vector<std::pair<std::string, std::string>>& fields) = 0;
    virtual void poll() = 0;
};

}  // namespace engine
