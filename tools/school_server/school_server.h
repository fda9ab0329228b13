#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace school {

// One request as the server saw it.
struct Recorded {
    std::string method;
    std::string path;
    std::string body;                           // raw, as it came on the wire
    std::map<std::string, std::string> fields;  // the form fields, decoded
};

// Plays the school's three services on 127.0.0.1 from a data file (see sample_data.json
// and the README): the progress download, the partner-platform check and the branch
// directory feed, plus an analytics endpoint. A test and demo tool, not part of the game.
//
// Data: {"form_key", "partner_form_key", "progress": {LEARNER_ID: REPLY},
//        "partner_accounts": {E_MAIL: REPLY}, "branches": REPLY, "analytics": REPLY}.
// A REPLY is a JSON value sent as the service would (a progress object is sent as a
// one-element array, a partner status text as {"name": TEXT}), a string sent verbatim,
// or an object with "$"-keys for failures: "$status" (HTTP status), "$body" (text),
// "$bytes" (a body of that many bytes), "$delay_ms" (answer that much later).
class SchoolServer {
public:
    explicit SchoolServer(nlohmann::json data = nlohmann::json::object());
    ~SchoolServer();
    SchoolServer(const SchoolServer&) = delete;
    SchoolServer& operator=(const SchoolServer&) = delete;

    // Serves on 127.0.0.1 in a thread of its own; port 0 takes a free port. Returns the
    // port, or -1 when it cannot bind.
    int start(int port = 0);
    // Stops serving; delayed replies are cut short.
    void stop();
    int port() const;

    void setData(nlohmann::json data);
    std::vector<Recorded> requests() const;
    void clearRequests();

    // The 25-character text of a refused partner login.
    static const char* const kRefusal;
    // What is wrong with a data file, or nothing.
    static std::optional<std::string> check(const nlohmann::json& data);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace school
