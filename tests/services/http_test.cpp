// The libcurl client: form bodies, replies, headers and limits on loopback.
#include <gtest/gtest.h>

#include "engine/backend/curl_http.h"
#include "services_support.h"

using nlohmann::json;
using services_test::LiveServer;

namespace {

// Polls the client until the request is over, waiting on its sockets (bounded).
bool finish(engine::HttpClient& http, const engine::HttpRequest& r) {
    // With up to 20 ms of waiting per round, 500 rounds give about 10 seconds before the helper
    // gives up. poll() drives the whole client, so other requests move on while this one is
    // awaited.
    for (int i = 0; i < 500 && !r.done(); ++i) {
        http.waitForActivity(20);
        http.poll();
    }
    return r.done();
}

TEST(CurlHttp, FormFieldsKeepTheirOrderAndEveryValueIsEscaped) {
    // Field b stays ahead of a, so nothing is sorted. Names are escaped as well as values, a space
    // becomes %20, and the curly apostrophe becomes its three UTF-8 bytes, E2 80 99.
    EXPECT_EQ(engine::CurlHttp::formBody({{"b", "2"}, {"a", "x y&z=w’"}, {"e mail", "a@b.c"}}),
              "b=2&a=x%20y%26z%3Dw%E2%80%99&e%20mail=a%40b.c");
    LiveServer live;
    engine::CurlHttp http;
    // The same rules seen from the other end: the server must decode exactly what was put in. A
    // bare "+" would arrive as a space, and a bare "&" would start a new field.
    auto r = http.postForm(live.host() + "/analytics", {{"event", "a&b=c’d"}, {"data", "{\"k\": \"+1\"}"}});
    ASSERT_TRUE(finish(http, *r));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->status(), 204);
    EXPECT_EQ(r->headers().at("STATUS"), "HTTP/1.1 204 No Content");
    auto seen = live.server.requests().at(0);
    EXPECT_EQ(seen.fields.at("event"), "a&b=c’d");
    EXPECT_EQ(seen.fields.at("data"), "{\"k\": \"+1\"}");
}

TEST(CurlHttp, RepliesAndFailures) {
    LiveServer live(json{{"branches", {{"0", "1", "2", "3", "4", "SP", "Santos", "Unidade Centro", "Filial"}}},
                         {"progress", {{"err", {{"$status", 503}, {"$body", "busy"}}}, {"big", {{"$bytes", 100000}}}}}});
    // The last limit is the reply cap of 4096 bytes, which the 100,000 bytes served for "big" go
    // beyond.
    engine::CurlHttp http(engine::HttpLimits{2000, 5000, 4096});
    auto get = http.get(live.host() + "/filiais-qz/dadosc/get2");
    auto busy = http.postForm(live.host() + "/plume_app/tessel/load_user2_mv.php",
                              {{"myform_hash", "HBWRPOTC4178"}, {"app_id", "8"}, {"matricula", "err"}});
    auto big = http.postForm(live.host() + "/plume_app/tessel/load_user2_mv.php",
                             {{"myform_hash", "HBWRPOTC4178"}, {"app_id", "8"}, {"matricula", "big"}});
    // Nothing has been polled yet, so all three requests are still open together. The count
    // returns to 0 once they are done, even though the test still holds their handles.
    EXPECT_EQ(http.inFlight(), 3u);
    for (auto* r : {get.get(), busy.get(), big.get()}) ASSERT_TRUE(finish(http, *r));
    EXPECT_FALSE(get->failed());
    EXPECT_EQ(json::parse(get->text())[0][7], "Unidade Centro");
    EXPECT_EQ(get->bytes().size(), get->text().size());
    // An HTTP error counts as a failure but keeps its status and body. The error text is the
    // server's status line.
    EXPECT_TRUE(busy->failed());
    EXPECT_EQ(busy->status(), 503);
    EXPECT_EQ(busy->error(), "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(busy->text(), "busy");
    EXPECT_TRUE(big->failed());
    EXPECT_EQ(big->error(), "the reply is larger than 4096 bytes");
    EXPECT_EQ(http.inFlight(), 0u);
}

// A page on another origin reads the replies only with these headers (the browser build).
TEST(SchoolServer, EveryReplyAllowsOtherOriginsAndExposesStatus) {
    LiveServer live;
    engine::CurlHttp http;
    auto get = http.get(live.host() + "/filiais-qz/dadosc/get2");
    // A wrong form key is answered with 403, which shows that the headers are sent on refusals as
    // well as on normal replies.
    auto refused = http.postForm(live.host() + "/plume_app/tessel/check_arvel.php", {{"myform_hash", "wrong"}});
    for (auto* r : {get.get(), refused.get()}) {
        ASSERT_TRUE(finish(http, *r));
        EXPECT_EQ(r->headers().at("Access-Control-Allow-Origin"), "*") << r->status();
        EXPECT_EQ(r->headers().at("Access-Control-Expose-Headers"), "STATUS") << r->status();
    }
    EXPECT_EQ(refused->status(), 403);
}

// The timeout is set in seconds and kept in milliseconds, so "2.5" becomes 2500. Text that is not
// a number leaves the built-in default in place.
TEST(CurlHttp, LimitsComeFromTheSettings) {
    engine::Settings s;
    s.set("http_connect_timeout", "2.5");
    s.set("http_total_timeout", "bad");
    s.set("http_max_reply_bytes", "2048");
    engine::HttpLimits l = engine::HttpLimits::fromSettings(s);
    EXPECT_EQ(l.connectTimeoutMs, 2500);
    EXPECT_EQ(l.totalTimeoutMs, engine::HttpLimits{}.totalTimeoutMs);
    EXPECT_EQ(l.maxReplyBytes, 2048u);
}

}  // namespace
