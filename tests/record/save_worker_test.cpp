// Saves on the file worker, with a disk that holds each learner-file flush at a gate: the
// record is the learner state at the call, results come back in the order asked for,
// the newest of two unstarted saves wins, and reading or listing a file waits for its save.
#include <algorithm>
#include <thread>

#include <gtest/gtest.h>

#include "design/design.h"
#include "engine/engine.h"
#include "learner_files.h"
#include "record/functions_class.h"
#include "record/learner_file.h"
#include "record/record_components.h"
#include "support/gated_storage.h"
#include "support/temp_dir.h"

namespace {

class SaveWorkerTest : public ::testing::Test {
public:
    void SetUp() override {
        learner.DB_Array = nullptr;
        record::registerRecordComponents(registry, learner);
        const std::string popup = R"({"name": "popupErro", "active": false, "children": [
            {"name": "fundo"}, {"name": "painel"}, {"name": "icone"},
            {"name": "mensagem", "children": [{"name": "texto", "label": {"text": ""}}]}]})";
        for (const char* screen : {"activity", "menu", "ar-menu"})
            designs.addScreen(screen,
                              nlohmann::json::parse(R"({"components": ["FunctionsClass"], "root": {"children": [)" +
                                                    popup + "]}}"),
                              std::string(screen) + ".json");
        engine::Settings settings;
        settings.set("data_dir", dir.path());
        auto s = std::make_unique<testing_support::GatedStorage>(dir.path());
        storage = s.get();
        engine = std::make_unique<engine::Engine>(
            settings, std::move(s), engine::ScreenTable({"activity", "menu", "ar-menu"}), registry, designs);
        log = std::make_unique<engine::LogCapture>(engine->log());
        open("activity");
        engine->files().startWorker();
    }
    void TearDown() override {
        storage->open();
        engine->files().finish();
    }
    void open(const std::string& screen) {
        engine->open(screen);
        engine->applyPendingOpen();
        functions = engine->screen()->get<record::FunctionsClass>("FunctionsClass");
        ASSERT_NE(functions, nullptr);
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) engine->frame(0.1);
    }
    std::string path(const std::string& name) const { return dir.path() + "/" + name; }
    int32_t pointsInFile(const std::string& id) {
        record::DataModel back;
        EXPECT_EQ(record::decodeLearnerFile(nrbf_test::readBytes(path("userMV02_" + id + ".dat")), back), std::nullopt);
        return back.cp_pontosA;
    }
    // The log lines that start with one of `kinds`, in their order.
    std::vector<std::string> linesOf(const std::vector<std::string>& kinds) const {
        std::vector<std::string> out;
        for (const std::string& line : log->lines())
            for (const std::string& k : kinds)
                if (line.rfind(k, 0) == 0) out.push_back(line);
        return out;
    }

    testing_support::TempDir dir;
    record::DataModel learner;
    engine::ComponentRegistry registry;
    engine::DesignLibrary designs;
    testing_support::GatedStorage* storage = nullptr;
    std::unique_ptr<engine::Engine> engine;
    record::FunctionsClass* functions = nullptr;
    std::unique_ptr<engine::LogCapture> log;
};

TEST_F(SaveWorkerTest, SavesKeepTheirOrderTheStateOfTheirCallAndTheNewestOfTwoUnstartedWins) {
    learner.matricula = "kid";
    learner.cp_pontosA = 10;
    storage->shut();
    ASSERT_TRUE(functions->Save(""));
    storage->waitUntilHeld();  // the first save is being flushed
    // Changed after the call: a save writes the state as it was when asked.
    learner.cp_pontosA = 20;
    ASSERT_TRUE(functions->Save(""));
    learner.cp_pontosA = 30;
    ASSERT_TRUE(functions->Save("menu"));
    learner.cp_pontosA = 99;
    frames(3);
    EXPECT_EQ(engine->screen()->name(), "activity") << "no screen opens before its save is written";
    EXPECT_EQ(linesOf({"<tessel>====="}).size(), 0u) << "no save has finished";
    std::vector<std::string> asked = linesOf({"VAMOS SALVAR"});
    EXPECT_EQ(asked.size(), 3u) << "the lines before the write come on the caller's turn";

    storage->open();
    engine->files().finish();
    frames(1);
    EXPECT_EQ(pointsInFile("kid"), 30) << "the newest of the unstarted saves";
    EXPECT_EQ(linesOf({"<tessel>====="}).size(), 3u) << "every save asked for is told it was written";
    EXPECT_EQ(engine->screen()->name(), "menu");
    // Each save's lines in their order: the three calls, then the three closings.
    std::vector<std::string> order = linesOf({"VAMOS SALVAR", "<tessel>====="});
    ASSERT_EQ(order.size(), 6u);
    EXPECT_TRUE(std::all_of(order.begin(), order.begin() + 3, [](auto& l) { return l.rfind("VAMOS", 0) == 0; }));
}

TEST_F(SaveWorkerTest, ALoadOrAListingWaitsForTheSaveOfItsFile) {
    struct Case {
        const char* what;
        std::function<void(SaveWorkerTest&)> act;
        std::function<void(SaveWorkerTest&)> check;
    };
    const std::vector<Case> cases = {
        {"load",
         [](SaveWorkerTest& t) {
             t.learner.cp_pontosA = 0;
             ASSERT_TRUE(t.functions->Load());
         },
         [](SaveWorkerTest& t) { EXPECT_EQ(t.learner.cp_pontosA, 50) << "the load read the file just saved"; }},
        {"listing",
         [](SaveWorkerTest& t) {
             t.open("ar-menu");  // a new splash service: the list fills from entry 0
             t.functions->GetUsers();
             t.engine->files().waitFor(t.dir.path());
         },
         [](SaveWorkerTest& t) { EXPECT_EQ(t.learner.users[0], std::string("new-kid")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        learner.users.fill(std::nullopt);
        learner.matricula = "new-kid";
        learner.cp_pontosA = 50;
        storage->shut();
        ASSERT_TRUE(functions->Save(""));
        storage->waitUntilHeld();
        // The disk finishes a moment later, while the caller already waits.
        std::thread disk([this] { storage->open(); });
        c.act(*this);
        disk.join();
        c.check(*this);
        std::string error;
        engine->storage().remove(path("userMV02_new-kid.dat"), error);
        open("activity");
    }
}

TEST_F(SaveWorkerTest, AFailedWriteOnTheWorkerShowsThePopupAndOpensNothing) {
    // A folder where the learner file should be: the save is refused on the worker.
    learner.matricula = "kid";
    std::string error;
    ASSERT_TRUE(engine->storage().makeDir(path("userMV02_kid.dat"), error)) << error;
    bool told = false, written = true;
    ASSERT_TRUE(functions->saveThen("menu", [&](bool w) {
        told = true;
        written = w;
    }));
    engine->files().finish();
    frames(1);
    EXPECT_TRUE(told);
    EXPECT_FALSE(written);
    EXPECT_EQ(engine->screen()->name(), "activity");
    EXPECT_TRUE(engine->screen()->root().find("popupErro")->activeSelf());
    EXPECT_TRUE(log->contains("the learner file " + path("userMV02_kid.dat") +
                              " is not a regular file; it is left alone and nothing was saved"));
}

TEST_F(SaveWorkerTest, ASaveWhoseScreenEndedIsStillWrittenButOpensNothing) {
    learner.matricula = "kid";
    learner.cp_pontosA = 70;
    storage->shut();
    ASSERT_TRUE(functions->Save("menu"));
    storage->waitUntilHeld();
    open("ar-menu");  // the child went on before the disk was done
    storage->open();
    engine->files().finish();
    frames(2);
    EXPECT_EQ(engine->screen()->name(), "ar-menu");
    EXPECT_EQ(pointsInFile("kid"), 70);
    EXPECT_EQ(linesOf({"<tessel>====="}).size(), 1u);
}

}  // namespace
