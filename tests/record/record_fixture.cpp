/*
 * Gives each record test a fresh engine over a temporary data folder, with its components and
 * screens in place. SetUp registers the components and designs before the engine is built with
 * them, starts the log capture, and ends in reopen. That call fetches the FunctionsClass pointer
 * the tests save and load through, so it has to run again whenever a test wants a new screen.
 */
#include "record_fixture.h"

#include <algorithm>

#include "record/record_components.h"

namespace record_test {

void RecordTest::SetUp() {
    learner.DB_Array = nullptr;
    record::registerRecordComponents(registry, learner);
    const std::string popup = R"({"name": "popupErro", "active": false, "children": [
        {"name": "fundo"}, {"name": "painel"}, {"name": "icone"},
        {"name": "mensagem", "children": [{"name": "texto", "label": {"text": ""}}]}]})";
    designs.addScreen("activity", nlohmann::json::parse(R"({"components": ["FunctionsClass"], "root": {"children": [)" +
                                                        popup + "]}}"),
                      "activity.json");
    designs.addScreen("menu", nlohmann::json::parse(R"({"components": ["FunctionsClass"]})"), "menu.json");
    engine::Settings settings;
    settings.set("data_dir", dir.path());
    // The plain pointer is taken before the move empties s; tests reach failReplace and
    // durableAsked through it.
    auto s = std::make_unique<FlakyStorage>(dir.path());
    storage = s.get();
    engine = std::make_unique<engine::Engine>(settings, std::move(s), engine::ScreenTable({"activity", "menu"}),
                                              registry, designs);
    log = std::make_unique<engine::LogCapture>(engine->log());
    reopen();
}

std::vector<std::string> RecordTest::listedUsers() {
    functions->GetUsers();
    std::vector<std::string> listed;
    for (const auto& u : learner.users)
        if (u) listed.push_back(*u);
    // Sorted so that expectations don't depend on the order of the listing.
    std::sort(listed.begin(), listed.end());
    return listed;
}

void RecordTest::reopen() {
    engine->open("activity");
    engine->applyPendingOpen();
    ASSERT_NE(engine->screen(), nullptr);
    functions = engine->screen()->get<record::FunctionsClass>("FunctionsClass");
    ASSERT_NE(functions, nullptr);
}

}  // namespace record_test
