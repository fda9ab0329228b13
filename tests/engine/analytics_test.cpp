// The local analytics store: one JSON line per event, appended in order, whatever the text.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/analytics.h"
#include "engine/backend/posix_storage.h"
#include "engine/log.h"
#include "support/temp_dir.h"

namespace {

TEST(LocalAnalytics, AppendsOneLinePerEventAndKeepsBrokenTextReadable) {
    testing_support::TempDir dir;
    engine::PosixStorage storage(dir.path());
    engine::Log log;
    engine::LogCapture lines(log);
    engine::LocalAnalytics analytics(storage, log);
    analytics.event("ValidaLoginARVEL", {{"email", "ana"}});
    analytics.event("Launch");
    // A lone 0xE9 opens a three-byte UTF-8 sequence that never continues, and nlohmann's dump
    // throws on such text unless told otherwise.
    analytics.event("Odd", {{"name", std::string("caf\xe9")}});  // Latin-1, not UTF-8
    std::istringstream in(testing_support::readText(dir.file("analytics.jsonl")));
    std::vector<nlohmann::json> events;
    // parse throws on a blank or cut line, so an event split over two lines fails the test here.
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], nlohmann::json::parse(R"({"event": "ValidaLoginARVEL", "data": {"email": "ana"}})"));
    EXPECT_EQ(events[1]["event"], "Launch");
    // The three bytes are U+FFFD, the replacement character: the bad byte is swapped and the rest
    // of the name survives.
    EXPECT_EQ(events[2]["data"]["name"], "caf\xef\xbf\xbd");
    // Replacing a byte does not count as a failure to store, so nothing is logged.
    EXPECT_TRUE(lines.lines().empty());
}

TEST(LocalAnalytics, AStoreThatIsALinkIsLeftAloneAndTheEventIsLogged) {
    testing_support::TempDir dir, outside;
    const std::string target = outside.file("notes.txt");
    testing_support::writeText(target, "someone's notes\n");
    std::filesystem::create_symlink(target, dir.file("analytics.jsonl"));
    engine::PosixStorage storage(dir.path());
    engine::Log log;
    engine::LogCapture lines(log);
    engine::LocalAnalytics(storage, log).event("App launched");
    // This reads the link's target itself, so an event appended through the link would show up
    // here.
    EXPECT_EQ(testing_support::readText(target), "someone's notes\n");
    // The store must not swap the link for a regular file of its own either.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("analytics.jsonl")));
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{"analytics: cannot store event 'App launched': " +
                                                       dir.file("analytics.jsonl") +
                                                       " is a link, not a regular file; it is left alone"}));
}

}  // namespace
