/*
 * Runs HTTP transfers without blocking, on libcurl's multi interface. start() sets up a request
 * and adds it to the shared Core; poll() then moves the transfers along, and the body and header
 * callbacks run inside it. When one ends, poll() calls finish(), which fills in status and error
 * and frees the handle. There are no locks around this state, so a client and its requests belong
 * on one thread.
 */
#include "engine/backend/curl_http.h"

#include <curl/curl.h>

#include <map>
#include <mutex>

#include "engine/settings.h"

namespace engine {

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string trimLine(const char* data, size_t size) {
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace

class CurlRequestBase;

// The multi handle and the transfers on it. Requests keep it alive, so a request that
// outlives the client (held by a service destroyed later) still cleans up safely.
struct CurlHttp::Core {
    CURLM* multi = nullptr;
    // Plain pointers that own nothing: release() takes a request out before it dies, so poll()
    // does not meet a dead one.
    std::map<CURL*, CurlRequestBase*> active;
    Core() : multi(curl_multi_init()) {}
    ~Core() {
        if (multi) curl_multi_cleanup(multi);
    }
};

class CurlRequestBase : public HttpRequest {
public:
    CurlRequestBase(std::shared_ptr<CurlHttp::Core> core, size_t cap) : core_(std::move(core)), cap_(cap) {}
    ~CurlRequestBase() override { release(); }

    bool done() const override { return done_; }
    int status() const override { return status_; }
    const std::string& text() const override { return text_; }
    const std::string& error() const override { return error_; }
    const std::map<std::string, std::string>& headers() const override { return headers_; }

    // Sets the transfer up; false (and the request failed) when libcurl refuses.
    bool begin(const std::string& url, const std::string* body, const HttpLimits& limits) {
        easy_ = curl_easy_init();
        if (!easy_ || !core_->multi) return fail("the HTTP client could not start a transfer");
        // libcurl keeps only a pointer to POST data, so the copy must live as long as the
        // transfer; the caller's string may be gone by then.
        if (body) body_ = *body;
        bool ok = curl_easy_setopt(easy_, CURLOPT_URL, url.c_str()) == CURLE_OK;
        if (!ok) return fail("the address is not usable");
        // Keeps libcurl from using signals for its timeouts, which would affect the whole process
        // and its other threads.
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
        // Stops a reply whose announced length is over the cap. One that announces no length is
        // caught by onBody() as it arrives.
        curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(cap_));
        curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Marvindo2");
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlRequestBase::onBody);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlRequestBase::onHeader);
        curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
        if (body) {
            // POSTFIELDS sends application/x-www-form-urlencoded; the body stays ours.
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.c_str());
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body_.size()));
        }
        if (curl_multi_add_handle(core_->multi, easy_) != CURLM_OK) return fail("the HTTP client could not queue a transfer");
        core_->active[easy_] = this;
        return true;
    }

    // The response code must be read before release(), which frees the handle. Headers and text
    // stay with the request.
    void finish(CURLcode result) {
        long code = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
        status_ = int(code);
        if (result != CURLE_OK) {
            // A transfer stopped by onBody() ends as a plain write error; tooBig_ tells it from a
            // real one.
            if (tooBig_ || result == CURLE_FILESIZE_EXCEEDED)
                error_ = "the reply is larger than " + std::to_string(cap_) + " bytes";
            else
                error_ = curl_easy_strerror(result);  // never names the address
        } else if (status_ >= 400) {
            auto it = headers_.find("STATUS");
            error_ = it != headers_.end() && !it->second.empty() ? it->second : "HTTP error " + std::to_string(status_);
        }
        done_ = true;
        release();
    }

private:
    bool fail(const std::string& why) {
        error_ = why;
        done_ = true;
        release();
        return false;
    }

    // Can run more than once, from finish() or fail() and again from the destructor; the null
    // handle makes the later calls do nothing. A handle must leave the multi handle before it is
    // cleaned up, and one that was never added is not in active.
    void release() {
        if (!easy_) return;
        if (core_->active.erase(easy_)) curl_multi_remove_handle(core_->multi, easy_);
        curl_easy_cleanup(easy_);
        easy_ = nullptr;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* r = static_cast<CurlRequestBase*>(self);
        size_t n = size * count;
        // Tested before appending, so text_ never grows past the cap. With a cap of 100 and 90
        // bytes held, a piece of 20 is refused whole and 90 remain.
        if (r->text_.size() + n > r->cap_) {
            r->tooBig_ = true;
            return 0;  // ends the transfer with a write error
        }
        r->text_.append(data, n);
        return n;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto* r = static_cast<CurlRequestBase*>(self);
        size_t n = size * count;
        std::string line = trimLine(data, n);
        // The status line is stored whole under STATUS, and finish() uses it as the error for
        // replies of 400 and up.
        if (line.rfind("HTTP/", 0) == 0) {
            // A new status line: a redirect or an interim reply starts the headers anew.
            r->headers_.clear();
            r->headers_["STATUS"] = line;
        } else if (auto colon = line.find(':'); colon != std::string::npos && colon > 0) {
            std::string name = line.substr(0, colon);
            size_t v = line.find_first_not_of(" \t", colon + 1);
            std::string value = v == std::string::npos ? "" : line.substr(v);
            // A repeated header is joined to the first with a comma: values a and b become "a, b".
            // Names keep the case the server sent, and the map tells cases apart.
            auto [it, fresh] = r->headers_.emplace(name, value);
            if (!fresh) it->second += ", " + value;
        }
        return n;
    }

    std::shared_ptr<CurlHttp::Core> core_;
    size_t cap_;
    CURL* easy_ = nullptr;
    std::string body_;
    bool done_ = false;
    bool tooBig_ = false;
    int status_ = 0;
    std::string text_;
    std::string error_;
    std::map<std::string, std::string> headers_;
};

// Timeouts are given in seconds and rounded to milliseconds, so 2.5 becomes 2500. A missing, zero
// or negative setting leaves the default in place, as does a cap under one byte.
HttpLimits HttpLimits::fromSettings(const Settings& settings) {
    HttpLimits l;
    double connect = settings.number("http_connect_timeout", 0);
    double total = settings.number("http_total_timeout", 0);
    double cap = settings.number("http_max_reply_bytes", 0);
    if (connect > 0) l.connectTimeoutMs = long(connect * 1000 + 0.5);
    if (total > 0) l.totalTimeoutMs = long(total * 1000 + 0.5);
    if (cap >= 1) l.maxReplyBytes = size_t(cap);
    return l;
}

CurlHttp::CurlHttp(HttpLimits limits) : limits_(limits) {}

CurlHttp::~CurlHttp() = default;

std::shared_ptr<HttpRequest> CurlHttp::start(const std::string& url, const std::string* body) {
    // libcurl and its TLS libraries start with the first request: a child who only plays
    // never pays their memory (some megabytes).
    if (!core_) {
        globalInit();
        core_ = std::make_shared<Core>();
    }
    auto request = std::make_shared<CurlRequestBase>(core_, limits_.maxReplyBytes);
    // The result can be ignored: a request that failed to begin is already done() and carries its
    // error, so callers handle it like any other failure.
    request->begin(url, body, limits_);
    return request;
}

std::shared_ptr<HttpRequest> CurlHttp::get(const std::string& url) { return start(url, nullptr); }

std::shared_ptr<HttpRequest> CurlHttp::postForm(const std::string& url,
                                                const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body = formBody(fields);
    return start(url, &body);
}

std::string CurlHttp::formBody(const std::vector<std::pair<std::string, std::string>>& fields) {
    // postForm() comes here before start() has run, so libcurl may not be set up yet.
    globalInit();
    // Escaping keeps a value from breaking the form: "a&b c" becomes "a%26b%20c". If libcurl
    // returns null, the text becomes empty.
    auto escape = [](const std::string& s) {
        char* e = curl_easy_escape(nullptr, s.data(), int(s.size()));
        std::string out = e ? e : "";
        curl_free(e);
        return out;
    };
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += escape(name) + "=" + escape(value);
    }
    return body;
}

// Transfers advance only while this is called, so it has to be called again and again until the
// requests are done.
void CurlHttp::poll() {
    if (!core_ || !core_->multi || core_->active.empty()) return;
    int running = 0;
    curl_multi_perform(core_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(core_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = core_->active.find(msg->easy_handle);
        if (it == core_->active.end()) continue;
        // msg must not be read after this call, as libcurl drops the message once its handle is
        // removed.
        it->second->finish(msg->data.result);  // removes it from `active`
    }
}

void CurlHttp::waitForActivity(int maxMillis) {
    if (!core_ || !core_->multi || core_->active.empty()) return;
    // Only waits, until a transfer has something to do or the time is up; poll() must still be
    // called to move the data.
    curl_multi_poll(core_->multi, nullptr, 0, maxMillis, nullptr);
}

size_t CurlHttp::inFlight() const { return core_ ? core_->active.size() : 0; }

}  // namespace engine
