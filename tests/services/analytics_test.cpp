// Analytics delivery: events kept locally and sent to the endpoint, retried on the
// program's clock after a failure.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/backend/remote_analytics.h"
#include "engine/http.h"
#include "services_support.h"

using nlohmann::json;
using services_test::LiveServer;

namespace {

// Posts events to a real loopback server and checks what arrives there, what stays in the data
// folder and when a failed event is tried again. SetUp starts the engine, installs the HTTP client
// and then gives the engine a sender aimed at the server, all before the screen opens. The tests
// post events through the engine and run frames, because delivery moves with the frames, then
// compare the server's requests with the number still waiting. The engine owns the sender; the raw
// pointer kept here follows the latest install().
struct AnalyticsTest : ::testing::Test {
    testing_support::TestEngine t{{"first"}};
    LiveServer live;
    engine::RemoteAnalytics* analytics = nullptr;

    void SetUp() override {
        t.addScreen("first", R"({"root": {}})");
        t.start();
        services_test::installHttp(t.engine());
        install();
        t.open("first");
    }
    // An empty host stands for the live server, whose address cannot be a default argument because
    // it comes from a member.
    void install(std::string host = "") {
        if (host.empty()) host = live.host();
        auto a = std::make_unique<engine::RemoteAnalytics>(t.engine(), host + "/analytics");
        analytics = a.get();
        t.engine().setAnalytics(std::move(a));
    }
    // Counts requests that reached the server, refused ones too: after a 500 this is 1 while
    // waiting() is also 1.
    size_t delivered() { return live.server.requests().size(); }
    // Plays frames until the delivery that is due (if any) is over and seen.
    void settle() {
        t.engine().frame(1.0 / 60);  // a due delivery starts here
        ASSERT_TRUE(services_test::pumpUntil(t.engine(), [&] { return t.engine().http()->inFlight() == 0; }, 600));
        // The wait can end before the sender has looked at the finished reply, so it gets one more
        // frame.
        t.engine().frame(1.0 / 60);
    }
};

TEST_F(AnalyticsTest, EventsAreStoredLocallyAndDeliveredInOrder) {
    t.engine().analytics().event("App launched");
    t.engine().analytics().event("LoginOK", {{"email", "maria@arvel.com.br"}});
    ASSERT_TRUE(services_test::pumpUntil(t.engine(), [&] { return analytics->waiting() == 0; }, 600));
    auto seen = live.server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].fields.at("event"), "App launched");
    EXPECT_EQ(json::parse(seen[0].fields.at("data")), json::object());
    EXPECT_EQ(seen[1].fields.at("event"), "LoginOK");
    EXPECT_EQ(json::parse(seen[1].fields.at("data")), (json{{"email", "maria@arvel.com.br"}}));
    // The file line leaves out "data" when the event has none, while the request sends an empty
    // object. Keys come in alphabetical order, so "data" stands before "event".
    EXPECT_EQ(testing_support::readText(t.dir.file("analytics.jsonl")),
              "{\"event\":\"App launched\"}\n{\"data\":{\"email\":\"maria@arvel.com.br\"},\"event\":\"LoginOK\"}\n");
}

TEST_F(AnalyticsTest, AFailedDeliveryIsTriedAgainLaterWithoutDisturbingPlay) {
    live.server.setData(json{{"analytics", {{"$status", 500}}}});
    engine::LogCapture logs(t.engine().log());
    t.engine().analytics().event("App launched");
    settle();
    EXPECT_EQ(delivered(), 1u);
    EXPECT_EQ(analytics->waiting(), 1u);
    EXPECT_TRUE(logs.contains(
        "analytics: event 'App launched' not delivered (HTTP/1.1 500 Internal Server Error); next try in 10 s"));

    live.server.setData(json::object());
    // 9.9 s and the few frames of settle() stay under the 10 s delay; the 0.2 s below passes it,
    // as 9.9 + 0.2 = 10.1.
    t.runFor(9.9);
    settle();
    EXPECT_EQ(delivered(), 1u) << "no new try before 10 s";
    t.runFor(0.2);
    settle();
    EXPECT_EQ(delivered(), 2u);
    EXPECT_EQ(analytics->waiting(), 0u);
    EXPECT_EQ(t.engine().screen()->name(), "first");
}

TEST_F(AnalyticsTest, UndeliveredEventsSurviveARestart) {
    install("http://127.0.0.1:" + std::to_string(services_test::closedPort()));
    t.engine().analytics().event("App launched");
    settle();
    EXPECT_EQ(analytics->waiting(), 1u);
    install();  // a new program on the same data folder, with the endpoint reachable
    // No frame has run since install(), so this count can come only from the folder.
    EXPECT_EQ(analytics->waiting(), 1u);
    ASSERT_TRUE(services_test::pumpUntil(t.engine(), [&] { return analytics->waiting() == 0; }, 600));
    EXPECT_EQ(live.server.requests().at(0).fields.at("event"), "App launched");
}

// The data folder's analytics files are the program's own: a link planted at either is
// neither read (its target would be sent) nor written through.
TEST_F(AnalyticsTest, LinksPlantedAtTheAnalyticsFilesAreNeitherReadNorWrittenThrough) {
    testing_support::TempDir outside;
    const std::string secret = outside.file("secret.jsonl");
    testing_support::writeText(secret, "{\"event\":\"private\"}\n");
    // Both links must be there before install(), which reads the outbox. create_symlink throws
    // when the name is taken, so no event may be posted earlier in this test.
    std::filesystem::create_symlink(secret, t.dir.file("analytics_outbox.jsonl"));
    std::filesystem::create_symlink(secret, t.dir.file("analytics.jsonl"));
    engine::LogCapture logs(t.engine().log());
    install();
    EXPECT_EQ(analytics->waiting(), 0u);
    EXPECT_TRUE(logs.contains("analytics: the outbox " + t.dir.file("analytics_outbox.jsonl") +
                              " is not a regular file; it is not read"));
    t.engine().analytics().event("App launched");
    ASSERT_TRUE(services_test::pumpUntil(t.engine(), [&] { return analytics->waiting() == 0; }, 600));
    // One request means that the new event went out although its local copy was refused, and that
    // the linked line did not.
    ASSERT_EQ(live.server.requests().size(), 1u);
    EXPECT_EQ(live.server.requests()[0].fields.at("event"), "App launched");
    EXPECT_EQ(testing_support::readText(secret), "{\"event\":\"private\"}\n");
    EXPECT_TRUE(logs.contains("analytics: cannot store event 'App launched': " + t.dir.file("analytics.jsonl") +
                              " is a link, not a regular file; it is left alone"));
}

}  // namespace
