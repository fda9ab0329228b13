/*
 * Runs each HTTP request as a transfer on the page, known here by an integer id. Starting one
 * gives the caller a shared request and keeps only a weak pointer in `active_`, so the caller
 * decides how long it lives. Polling copies a finished outcome into the request and releases the
 * page's transfer; until then the request reports not done. Letting go of an unfinished request
 * cancels its transfer.
 */
#include "web/web_http.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "engine/settings.h"

// The page's side (front.js): starts a transfer and returns its id; a finished transfer
// reports its status (0: no reply), body, headers ("Name: value" lines) and error.
EM_JS(int, web_http_start, (const char* url, const char* body, int timeoutMs, int maxBytes), {
    return Module.front.httpStart(UTF8ToString(url), body ? UTF8ToString(body) : null, timeoutMs, maxBytes);
});
EM_JS(int, web_http_state, (int id), { return Module.front.httpState(id); });
// The text is copied with its closing zero into memory from malloc, which the caller must free;
// takeString does so.
EM_JS(char*, web_http_part, (int id, int part), {
    const text = Module.front.httpPart(id, part);
    const n = lengthBytesUTF8(text) + 1;
    const p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});
// The body as bytes (one char per byte, as the desktop keeps it).
EM_JS(int, web_http_body, (int id, char** out), {
    const bytes = Module.front.httpBody(id);
    const p = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, p);
    HEAPU32[out >> 2] = p;
    return bytes.length;
});
EM_JS(void, web_http_drop, (int id), { Module.front.httpDrop(id); });

namespace web {

namespace {

// Takes ownership of `p`: the buffer is freed once copied, and null gives an empty string.
std::string takeString(char* p) {
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

}  // namespace

class FetchHttp::Request : public engine::HttpRequest {
public:
    explicit Request(int id) : id_(id) {}
    ~Request() override {
        // finish has already dropped the transfer when `done_` is set, and a request that could
        // not start has no positive id to drop.
        if (!done_ && id_ > 0) web_http_drop(id_);  // cancels the transfer
    }
    bool done() const override { return done_; }
    int status() const override { return status_; }
    const std::string& text() const override { return text_; }
    const std::string& error() const override { return error_; }
    const std::map<std::string, std::string>& headers() const override { return headers_; }

    void fail(const std::string& why) {
        error_ = why;
        done_ = true;
    }

    // Collects the outcome of a finished transfer.
    void finish() {
        status_ = std::atoi(takeString(web_http_part(id_, 0)).c_str());
        error_ = takeString(web_http_part(id_, 1));
        std::string lines = takeString(web_http_part(id_, 2));
        char* body = nullptr;
        int n = web_http_body(id_, &body);
        // Built from the length rather than up to a zero, so a body with zero bytes inside stays
        // whole.
        text_.assign(body, body + n);
        std::free(body);
        size_t start = 0;
        while (start < lines.size()) {
            size_t end = lines.find('\n', start);
            if (end == std::string::npos) end = lines.size();
            std::string line = lines.substr(start, end - start);
            start = end + 1;
            size_t colon = line.find(':');
            if (colon == std::string::npos || colon == 0) continue;
            std::string name = line.substr(0, colon);
            // Skips the colon and the space after it: in "Age: 5" the colon is at 3 and the value
            // starts at 5. For "Age:" the minimum gives 4, the end of the line, so the value is
            // empty instead of substr throwing.
            std::string value = line.substr(std::min(line.size(), colon + 2));
            auto [it, fresh] = headers_.emplace(name, value);
            // A header sent more than once becomes one entry, its values joined in order: "a" and
            // "b" give "a, b".
            if (!fresh) it->second += ", " + value;
        }
        // An error reported by the page is kept. Otherwise a status from 400 up counts as a
        // failure, described by the "STATUS" entry if it has text, else for example by "HTTP error
        // 404".
        if (error_.empty() && status_ >= 400) {
            auto it = headers_.find("STATUS");
            error_ = it != headers_.end() && !it->second.empty() ? it->second : "HTTP error " + std::to_string(status_);
        }
        web_http_drop(id_);
        done_ = true;
    }

    int id() const { return id_; }

private:
    int id_;
    bool done_ = false;
    int status_ = 0;
    std::string text_, error_;
    std::map<std::string, std::string> headers_;
};

// Settings that are absent or zero leave the defaults of the header in place. Seconds become whole
// milliseconds, rounded to the nearest: 1.5 gives 1500.
FetchHttp::FetchHttp(const engine::Settings& settings) {
    double total = settings.number("http_total_timeout", 0);
    double cap = settings.number("http_max_reply_bytes", 0);
    if (total > 0) timeoutMs_ = long(total * 1000 + 0.5);
    if (cap >= 1) maxReplyBytes_ = size_t(cap);
}

FetchHttp::~FetchHttp() {
    for (auto& [id, weak] : active_) web_http_drop(id);
}

std::shared_ptr<engine::HttpRequest> FetchHttp::start(const std::string& url, const std::string* body) {
    int id = web_http_start(url.c_str(), body ? body->c_str() : nullptr, int(timeoutMs_), int(maxReplyBytes_));
    auto request = std::make_shared<Request>(id);
    // A request that fails here is done at once and never enters `active_`, so poll and inFlight
    // don't see it.
    if (id <= 0) request->fail("the browser could not start the request");
    else active_[id] = request;
    return request;
}

std::shared_ptr<engine::HttpRequest> FetchHttp::get(const std::string& url) { return start(url, nullptr); }

std::shared_ptr<engine::HttpRequest> FetchHttp::postForm(
    const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body = formBody(fields);
    return start(url, &body);
}

// Erasing returns the next entry, so the loop advances by hand. The locked pointer keeps the
// request alive while finish fills it.
void FetchHttp::poll() {
    for (auto it = active_.begin(); it != active_.end();) {
        auto request = it->second.lock();
        if (!request) {
            it = active_.erase(it);  // dropped by its caller, which cancelled it
            continue;
        }
        // State 0 means the transfer is still running; it stays for a later poll.
        if (web_http_state(it->first) == 0) {
            ++it;
            continue;
        }
        request->finish();
        it = active_.erase(it);
    }
}

std::string FetchHttp::formBody(const std::vector<std::pair<std::string, std::string>>& fields) {
    // Works byte by byte, so a UTF-8 letter of two bytes gives two escapes: "é" becomes %C3%A9. A
    // space becomes %20, not a plus sign.
    auto escape = [](const std::string& s) {
        std::string out;
        for (unsigned char c : s) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~') {
                out += char(c);
            } else {
                // Room for the percent sign, two hex digits and the closing zero; the unsigned
                // byte keeps the number to two digits.
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                out += hex;
            }
        }
        return out;
    };
    std::string body;
    for (const auto& [name, value] : fields) {
        // Each pair adds at least "=", so an empty body means that no pair came before, even if
        // names and values are empty.
        if (!body.empty()) body += '&';
        body += escape(name) + "=" + escape(value);
    }
    return body;
}

}  // namespace web
