#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One request in flight; polled by the routine that waits on it. Dropping the last
// reference to a pending request cancels its transfer.
class HttpRequest {
public:
    virtual ~HttpRequest() = default;
    virtual bool done() const = 0;
    virtual int status() const = 0;  // HTTP status, 0 when no reply came
    virtual const std::string& text() const = 0;
    virtual const std::string& error() const = 0;  // empty on success
    // Response headers by name; "STATUS" holds the status line ("HTTP/1.1 200 OK").
    virtual const std::map<std::string, std::string>& headers() const = 0;

    // The reply as bytes (the text holds them unchanged).
    std::vector<uint8_t> bytes() const { return {text().begin(), text().end()}; }
    // Finished without a reply the caller can use: no connection, a transport error or
    // an error status.
    bool failed() const { return done() && !error().empty(); }
};

// Plain requests and URL-encoded form posts. Backends poll their transfers in `poll`,
// which the frame loop calls once per frame.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual std::shared_ptr<HttpRequest> get(const std::string& url) = 0;
    // The fields go into the body in the order given, names and values escaped.
    virtual std::shared_ptr<HttpRequest> postForm(const std::string& url,
                                                  const std::vector<std::pair<std::string, std::string>>& fields) = 0;
    virtual void poll() = 0;
    // Blocks until a transfer has news or `maxMillis` pass; returns at once when nothing
    // is in flight. Lets a headless driver wait for real sockets between frames.
    virtual void waitForActivity(int /*maxMillis*/) {}
    // Transfers still in flight.
    virtual size_t inFlight() const { return 0; }
};

}  // namespace engine
