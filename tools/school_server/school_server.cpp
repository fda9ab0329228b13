/*
 * Answers the school's HTTP services from one JSON document and records the calls made to them. A
 * route handler records the request, checks the form key where its service has one, picks a reply
 * from a copy of the data and hands it to send(). Handlers run on the HTTP library's threads while
 * the owner may call setData(), requests() or stop(), so one mutex guards what they share. start()
 * binds the port before its thread begins to serve; stop() wakes delayed replies and then joins
 * that thread.
 */
#include "school_server/school_server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace school {

using nlohmann::json;

const char* const SchoolServer::kRefusal = "Login ou senha invalidos.";

namespace {

const char* const kLoadPath = "/plume_app/tessel/load_user2_mv.php";
const char* const kPartnerPath = "/plume_app/tessel/check_arvel.php";
const char* const kBranchPath = "/filiais-qz/dadosc/get2";
const char* const kAnalyticsPath = "/analytics";

// One key beginning with "$" is enough: {"$status": 500} steers the HTTP answer, while {"name":
// "Ana"} is plain data.
bool isSpecial(const json& reply) {
    if (!reply.is_object()) return false;
    for (auto& [k, v] : reply.items())
        if (!k.empty() && k[0] == '$') return true;
    return false;
}

// The learner id as the game forms it: the enrolment when it has 2 characters or more.
std::string learnerId(const std::map<std::string, std::string>& fields) {
    // An enrolment of "7" is too short and gives way to the email. With neither field the id is
    // empty.
    auto m = fields.find("matricula");
    if (m != fields.end() && m->second.size() >= 2) return m->second;
    auto e = fields.find("email");
    return e == fields.end() ? "" : e->second;
}

}  // namespace

// The mutex covers data, seen and stopped. The port and the thread have no lock, so start(),
// stop() and port() must not be called from several threads at once.
struct SchoolServer::Impl {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::atomic<bool> listening{false};
    json data;
    std::vector<Recorded> seen;
    int port = -1;

    // Handlers work on a copy, so setData() cannot change the document under them. The lock is
    // released on return, which matters because send() may take the same mutex, and it cannot be
    // locked twice by one thread.
    json snapshot() const {
        std::lock_guard<std::mutex> lock(mutex);
        return data;
    }

    std::string key(const char* name, const char* fallback) const {
        json d = snapshot();
        return d.contains(name) && d[name].is_string() ? d[name].get<std::string>() : std::string(fallback);
    }

    // Sends a REPLY; `wrap` turns a plain JSON value into the service's form.
    void send(const json& reply, httplib::Response& res, const std::function<json(const json&)>& wrap) {
        if (isSpecial(reply)) {
            int delay = reply.value("$delay_ms", 0);
            if (delay > 0) {
                std::unique_lock<std::mutex> lock(mutex);
                // Waiting on the condition instead of sleeping lets stop() cut a long delay short.
                // The mutex is free during the wait, so other requests go on.
                stopping.wait_for(lock, std::chrono::milliseconds(delay), [this] { return stopped; });
            }
            res.status = reply.value("$status", 200);
            std::string body = reply.value("$body", std::string());
            // "$bytes" replaces any "$body": 3 sends "xxx".
            if (reply.contains("$bytes")) body.assign(reply.value("$bytes", size_t(0)), 'x');
            res.set_content(body, "text/plain; charset=utf-8");
            return;
        }
        // Texts go out as they are, without the quotes dump() would add and without wrap.
        if (reply.is_string()) {
            res.set_content(reply.get<std::string>(), "text/plain; charset=utf-8");
            return;
        }
        res.set_content(wrap(reply).dump(), "application/json; charset=utf-8");
    }

    // Only a POST body is split into fields. A repeated name keeps its first value, because
    // emplace() does not overwrite.
    Recorded record(const httplib::Request& req) {
        Recorded r{req.method, req.path, req.body, {}};
        httplib::Params params;
        if (req.method == "POST") httplib::detail::parse_query_text(req.body, params);
        for (auto& [k, v] : params) r.fields.emplace(k, v);
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(r);
        return r;
    }

    void routes() {
        server.Post(kLoadPath, [this](const httplib::Request& req, httplib::Response& res) {
            Recorded r = record(req);
            // A field that was not sent reads as an empty text here. The entry this adds stays in
            // the handler's own copy, not in the recorded request.
            if (r.fields["myform_hash"] != key("form_key", "HBWRPOTC4178") || r.fields["app_id"] != "8") {
                res.status = 403;
                res.set_content("forbidden", "text/plain");
                return;
            }
            json d = snapshot();
            json progress = d.value("progress", json::object());
            std::string id = learnerId(r.fields);
            // No data for the learner: an array of one empty object, four characters.
            json reply = progress.is_object() && progress.contains(id) ? progress[id] : json("[{}]");
            // A single object becomes a list of one, {"a": 1} giving [{"a": 1}], and a list stays
            // as it is. The "[{}]" above is a text, so it skips this step.
            send(reply, res, [](const json& v) { return v.is_array() ? v : json::array({v}); });
        });
        server.Post(kPartnerPath, [this](const httplib::Request& req, httplib::Response& res) {
            Recorded r = record(req);
            if (r.fields["myform_hash"] != key("partner_form_key", "Wk7pLm2XvB")) {
                res.status = 403;
                res.set_content("forbidden", "text/plain");
                return;
            }
            json d = snapshot();
            json accounts = d.value("partner_accounts", json::object());
            const std::string& email = r.fields["Email"];
            // An unknown email gets the refusal as plain text. A known account given as the text
            // "x" becomes {"name": "x"}; the second lookup keeps the refusal, also a text, from
            // being turned into an account.
            json reply = accounts.is_object() && accounts.contains(email) ? accounts[email] : json(kRefusal);
            if (accounts.is_object() && accounts.contains(email) && reply.is_string())
                reply = json{{"name", reply.get<std::string>()}};  // an account's status
            send(reply, res, [](const json& v) { return v; });
        });
        server.Get(kBranchPath, [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            json d = snapshot();
            send(d.value("branches", json::array()), res, [](const json& v) { return v; });
        });
        server.Post(kAnalyticsPath, [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            json d = snapshot();
            if (d.contains("analytics")) return send(d["analytics"], res, [](const json& v) { return v; });
            res.status = 204;
        });
    }
};

SchoolServer::SchoolServer(json data) : impl_(std::make_unique<Impl>()) {
    impl_->data = std::move(data);
    impl_->routes();
    // One request per connection and short socket timeouts keep stop() quick.
    impl_->server.set_keep_alive_max_count(1);
    impl_->server.set_read_timeout(2, 0);
    impl_->server.set_write_timeout(2, 0);
    // A page on another origin (the browser build) may read the replies, and the partner
    // login's "STATUS" header with them; form posts and gets need no preflight, but an
    // OPTIONS request gets a clear answer too.
    impl_->server.set_default_headers({{"Access-Control-Allow-Origin", "*"},
                                       {"Access-Control-Expose-Headers", "STATUS"}});
    impl_->server.Options(R"(.*)", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Access-Control-Allow-Methods", "GET, POST");
        res.set_header("Access-Control-Allow-Headers", "Content-Type");
        res.status = 204;
    });
}

// Destroying a thread that was not joined would end the program.
SchoolServer::~SchoolServer() { stop(); }

int SchoolServer::start(int port) {
    // A second start() while running ignores its argument and returns the port in use.
    if (impl_->thread.joinable()) return impl_->port;
    // Binding happens on the caller's thread, so a port that is taken can be reported as -1.
    int bound = port == 0 ? impl_->server.bind_to_any_port("127.0.0.1")
                          : (impl_->server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) return -1;
    impl_->port = bound;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // Cleared for a start after a stop, or delayed replies would no longer wait.
        impl_->stopped = false;
    }
    // Set before the thread exists, or the loop below could see false and return too early. If
    // listening fails, the thread clears it and the loop still ends.
    impl_->listening = true;
    impl_->thread = std::thread([this] {
        impl_->server.listen_after_bind();
        impl_->listening = false;
    });
    // Serving starts on the thread; stop() right after start() must find it running.
    while (impl_->listening && !impl_->server.is_running()) std::this_thread::yield();
    return bound;
}

void SchoolServer::stop() {
    if (!impl_->thread.joinable()) return;
    {
        // Without the lock, a handler could test the flag, miss the notification and then sleep
        // through its full delay, holding up the join.
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopped = true;
    }
    impl_->stopping.notify_all();
    impl_->server.stop();
    impl_->thread.join();
}

// Gives -1 until a start() succeeds and keeps the last port after stop().
int SchoolServer::port() const { return impl_->port; }

// Requests that already hold a copy finish with the old data. The new document is not passed
// through check() here.
void SchoolServer::setData(json data) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->data = std::move(data);
}

std::vector<Recorded> SchoolServer::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->seen;
}

void SchoolServer::clearRequests() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->seen.clear();
}

// Returns the first problem found, or nothing. Absent keys pass, since the handlers have a default
// for each.
std::optional<std::string> SchoolServer::check(const json& data) {
    if (!data.is_object()) return "the data is not a JSON object";
    for (const char* k : {"form_key", "partner_form_key"})
        if (data.contains(k) && !data[k].is_string()) return std::string("\"") + k + "\" must be a text";
    for (const char* k : {"progress", "partner_accounts"})
        if (data.contains(k) && !data[k].is_object()) return std::string("\"") + k + "\" must be an object";
    // Branches may also be a text or a "$" reply: {"$status": 500} passes, {"x": 1} does not.
    if (data.contains("branches") && !data["branches"].is_array() && !isSpecial(data["branches"]) &&
        !data["branches"].is_string())
        return "\"branches\" must be a list of branch rows";
    return std::nullopt;
}

}  // namespace school
