// The progress download against the school server on loopback.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/http.h"
#include "record/functions_class.h"
#include "record/learner_file.h"
#include "record/learner_fields.h"
#include "record/record_components.h"
#include "services_support.h"

using nlohmann::json;
using services_test::LiveServer;

namespace {

// A slot's letter is its position in this string: index 0 is a and index 20 is u, so the loops
// over 8, 3 and 21 slots stay inside it.
const char* const kLetters = "abcdefghijklmnopqrstu";

// A progress record with every member: game, AR and checkpoint counters all distinct.
json fullProgress() {
    json p = {{"games_completude_feito", "3"},
              {"games_completude_total", "8"},
              {"augmented-reality_completude_feito", "1"},
              {"augmented-reality_completude_total", "3"},
              {"checkpoints_completude_feito", "4"},
              {"checkpoints_completude_total", "21"}};
    // Times count up from 100 and points go up in tens, so a value that lands in the wrong slot or
    // field shows up. Slot d, for example, gets time "103" and points "30". The values are
    // strings, which the client has to turn into numbers.
    for (int k = 0; k < 8; ++k) {
        p[std::string("games_tempo_") + kLetters[k]] = std::to_string(100 + k);
        p[std::string("games_pontos_") + kLetters[k]] = std::to_string(10 * k);
    }
    for (int k = 0; k < 3; ++k) p[std::string("augmented-reality_tempo_") + kLetters[k]] = std::to_string(60 + k);
    // Even slots get k + 1 and odd slots get "0", so 11 of the 21 times are above zero: c (k = 2)
    // is "3" and b is "0". The points run from 0 down to -200, which also puts negative counters
    // through the parser.
    for (int k = 0; k < 21; ++k) {
        p[std::string("checkpoints_tempo_") + kLetters[k]] = k % 2 ? "0" : std::to_string(k + 1);
        p[std::string("checkpoints_pontos_") + kLetters[k]] = std::to_string(-10 * k);
    }
    return p;
}

// Only the members the client reads without a presence check.
json requiredOnly() {
    return {{"augmented-reality_completude_feito", "0"},
            {"augmented-reality_completude_total", "3"},
            {"checkpoints_completude_feito", "0"},
            {"checkpoints_completude_total", "21"}};
}

// Each test follows the same path: serve() sets the server's reply and the HTTP client, download()
// taps the button, and the checks then read the learner, the log, the screen name and the saved
// file. Members are destroyed in reverse order, so the log capture goes before the engine it
// listens to, and the learner outlives the engine whose components write to it.
struct DownloadTest : ::testing::Test {
    bool menuBuilt = true;  // without a design for "menu", opening it leaves the popup in view
    record::DataModel learner;
    testing_support::TestEngine t{{"first", "menu", "second"}};
    std::unique_ptr<LiveServer> live;
    std::unique_ptr<engine::LogCapture> logs;

    void SetUp() override {
        // The components are given this learner, so the tests can read straight from it what the
        // download wrote.
        record::registerRecordComponents(t.registry, learner);
        services_test::addRealTemplates(t);
        // The button runs the download routine. The popup must be named "popupErro" because
        // popupText() looks it up by that name.
        t.addScreen("first", R"({"components": ["FunctionsClass"], "root": {"children": [
            {"name": "btnProgresso", "size": [200, 100], "button": true, "on": {"tap": "LoadData_User"}},
            {"use": "loading"}, {"use": "popup", "name": "popupErro"}]}})");
        if (menuBuilt) t.addScreen("menu", R"({"root": {}})");
        t.addScreen("second", R"({"root": {}})");
        t.start();
        logs = std::make_unique<engine::LogCapture>(t.engine().log());
        // This number is also the key of the reply in serve() and part of the file name in
        // fileWritten(), so the three have to change together.
        learner.matricula = "12345";
        learner.email = "ana@example.com";
    }

    // Call this before download(), so that the address and the client are in place when the screen
    // opens. The reply is filed under the fixture's enrolment number. The timeout is in seconds,
    // and the default cap of 1 << 20 is 1,048,576 bytes.
    void serve(const json& reply, double totalTimeout = 5, size_t cap = 1 << 20) {
        live = std::make_unique<LiveServer>(json{{"progress", {{"12345", reply}}}});
        t.engine().settings().set("account_host", live->host());
        services_test::installHttp(t.engine(), totalTimeout, cap);
    }

    // Taps the control and plays frames until the routine has ended.
    void download() {
        t.open("first");
        services_test::tap(t.engine(), "btnProgresso");
        // A successful download may leave the screen, while a refused one ends with no routine
        // pending, so either sign counts as the end. tap() has already played one frame, which
        // gives the routine its start before pending() is first read.
        ASSERT_TRUE(services_test::pumpUntil(t.engine(), [&] {
            return t.engine().screen()->name() != "first" || t.engine().screen()->scheduler().pending() == 0;
        })) << "the download did not end";
    }

    std::string screen() { return t.engine().screen()->name(); }
    // This tests existence alone. A loop over several cases has to delete the file first, or an
    // earlier case would answer for a later one.
    bool fileWritten() { return t.engine().storage().exists(t.dir.file("userMV02_12345.dat")); }
    bool logged(const std::string& line) { return logs->contains(line); }
};

TEST_F(DownloadTest, FillsTheLearnerStateSavesAndOpensTheMenu) {
    serve(fullProgress());
    // These values are set beforehand to tell apart what a download resets from what it keeps: the
    // place, photo, rotation and cards go back to 0 or empty, while ww_selo2 stays true.
    learner.localidade = 3;
    learner.my_photo = "me.png";
    learner.ultima_rotacao = 90;
    learner.PlayerCards_Array = "cards";
    learner.ww_selo2 = true;
    learner.m1_p2 = true;  // slot b's time is 0: the flag stays as it was
    download();

    EXPECT_EQ(screen(), "menu");
    EXPECT_TRUE(fileWritten());
    auto requests = live->server.requests();
    // One tap must lead to exactly one request. The body is compared as a whole, which fixes the
    // order of the fields and the escaping of "@" as %40.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/plume_app/tessel/load_user2_mv.php");
    EXPECT_EQ(requests[0].body, "myform_hash=HBWRPOTC4178&app_id=8&matricula=12345&email=ana%40example.com");

    json s = record::learnerToJson(learner);
    EXPECT_EQ(s["matricula"], "12345");
    EXPECT_EQ(s["email"], "ana@example.com");
    EXPECT_EQ(s["localidade"], 0);
    EXPECT_EQ(s["logado"], true);
    EXPECT_EQ(s["my_photo"], "");
    EXPECT_EQ(s["ultima_rotacao"], 0);
    EXPECT_EQ(s["PlayerCards_Array"], "");
    EXPECT_EQ(s["ww_selo2"], true);
    EXPECT_EQ(s["games_feitas"], 3);
    EXPECT_EQ(s["games_total"], 8);
    EXPECT_EQ(s["ar_feitas"], 1);
    EXPECT_EQ(s["ar_total"], 3);
    EXPECT_EQ(s["cp_feitas"], 4);
    EXPECT_EQ(s["cp_total"], 21);
    // The reply names slots with small letters and the state with capitals: games_tempo_d becomes
    // games_tempoD, here 103.
    for (int k = 0; k < 8; ++k) {
        std::string L(1, char('A' + k));
        EXPECT_EQ(s["games_tempo" + L], 100 + k) << L;
        EXPECT_EQ(s["games_pontos" + L], 10 * k) << L;
    }
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s[std::string("ar_tempo") + char('A' + k)], 60 + k);
    for (int k = 0; k < 21; ++k) {
        std::string L(1, char('A' + k));
        EXPECT_EQ(s["cp_tempo" + L], k % 2 ? 0 : k + 1) << L;
        EXPECT_EQ(s["cp_pontos" + L], -10 * k) << L;
    }
    EXPECT_EQ(s["planetas_visitados"], 11);  // letters a, c, e, ... u
    // The 21 slots fill the four groups in order, with 5, 5, 6 and 5 flags. Slot k has index 10
    // and so is m3_p1, and slot u has index 20 and is m4_p5. The flags expected to be false belong
    // to odd indexes: 3, 11, 15 and 19.
    EXPECT_TRUE(learner.m1_p1 && learner.m1_p2 && learner.m1_p3 && learner.m3_p1 && learner.m4_p5);
    EXPECT_FALSE(learner.m1_p4 || learner.m3_p2 || learner.m3_p6 || learner.m4_p4);

    EXPECT_TRUE(logged("<tessel>Fazendo POST ->12345"));
    EXPECT_TRUE(logged("<tessel> ==>1"));
    EXPECT_TRUE(logged("Peguei o valor TRUE =>True"));
    EXPECT_TRUE(logged(">>>>>> RECEBI COMPLETUDE: 3 / 8"));
    for (const auto& l : logs->lines()) {
        EXPECT_EQ(l.find("HBWRPOTC4178"), std::string::npos) << "the form key stays out of the log: " << l;
        EXPECT_EQ(l.find("127.0.0.1"), std::string::npos) << "the host stays out of the log: " << l;
    }
    EXPECT_EQ(services_test::popupText(t.engine()), "");

    // The file holds what the state holds.
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(t.engine().storage().read(t.dir.file("userMV02_12345.dat"), bytes, error)) << error;
    record::DataModel reread;
    // Decoding into a new model makes sure the values come from the file and not from the learner
    // in memory; nullopt means that decoding succeeded. Slot u has k = 20, so its time is 21.
    ASSERT_EQ(record::decodeLearnerFile(bytes, reread), std::nullopt);
    EXPECT_EQ(reread.cp_tempoU, 21);
    EXPECT_EQ(reread.games_pontosB, 10);
    EXPECT_TRUE(reread.m4_p5);
}

// One flag, opensMenu, stands for two results, because in these cases the file is written exactly
// when the menu opens.
struct UnchangedCase {
    const char* what;
    std::string reply;
    bool opensMenu;
    const char* logLine;
};

TEST_F(DownloadTest, RepliesThatChangeNothing) {
    // The replies fall into two groups. An empty result is a normal end: the learner is saved as
    // it stands and the menu opens. A reply of the wrong shape stops the routine on the first
    // screen without a file. Neither group shows the popup.
    const UnchangedCase cases[] = {
        {"four characters: no data for this learner", "[{}]", true, "Não foram encontrados dados deste user no e-orvia"},
        {"an empty array", "[]", true, "<tessel>Relatorio RECUPERADO: []"},
        {"an object, not an array", R"({"games_completude_feito": "3"})", false,
         "<tessel>the progress download reply is not a JSON array; nothing changed"},
        {"not JSON at all", "<html>oops</html>", false,
         "<tessel>the progress download reply is not a JSON array; nothing changed"},
        // 200 KB, under the reply cap; anything recursive over it would overflow the stack.
        {"arrays nested 100,000 deep", std::string(100000, '[') + std::string(100000, ']'), false,
         "<tessel>the progress download reply: nested too deep (more than 200 levels)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The parentheses turn the text into a JSON string, which the server sends as it stands,
        // so replies that are not valid JSON can be served too.
        serve(json(c.reply));
        t.open("second");  // a fresh FunctionsClass each time
        logs->clear();
        // A value other than zero makes a reset visible in the comparison below, so it has to be
        // set before the copy is taken.
        learner.cp_tempoA = 7;
        auto before = record::learnerToJson(learner);
        std::remove(t.dir.file("userMV02_12345.dat").c_str());
        download();
        EXPECT_EQ(record::learnerToJson(learner), before);
        EXPECT_EQ(screen(), c.opensMenu ? "menu" : "first");
        EXPECT_EQ(fileWritten(), c.opensMenu);
        EXPECT_TRUE(logged(c.logLine));
        EXPECT_EQ(services_test::popupText(t.engine()), "");
    }
}

TEST_F(DownloadTest, ACheckpointTimeOfZeroSetsNoVisit) {
    // The time starts at 99, so a stored 0 can be told from a field that was never touched. Slot k
    // maps to m3_p1, and as no other time is sent, the visit count is 0 for "0" and 1 for "35".
    const struct {
        const char* time;
        int seconds;
        bool visited;
    } cases[] = {{"0", 0, false}, {"35", 35, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        json p = requiredOnly();
        p["checkpoints_tempo_k"] = c.time;
        serve(p);
        learner.m3_p1 = false;
        learner.cp_tempoK = 99;
        download();
        EXPECT_EQ(learner.cp_tempoK, c.seconds);
        EXPECT_EQ(learner.m3_p1, c.visited);
        EXPECT_EQ(learner.planetas_visitados, c.visited ? 1 : 0);
        EXPECT_EQ(screen(), "menu");
    }
}

TEST_F(DownloadTest, AllTwentyOneTimesAboveZeroVisitEverySlot) {
    json p = requiredOnly();
    for (int k = 0; k < 21; ++k) p[std::string("checkpoints_tempo_") + kLetters[k]] = "5";
    serve(p);
    download();
    EXPECT_EQ(learner.planetas_visitados, 21);
    json s = record::learnerToJson(learner);
    // Three groups of 5 and one group of 6 make up the 21 slots.
    for (const char* g : {"m1_p", "m2_p", "m4_p"})
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(s[g + std::to_string(k)], true) << g << k;
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(s["m3_p" + std::to_string(k)], true) << "m3_p" << k;
}

TEST_F(DownloadTest, AnUnreadableCounterChangesNothing) {
    json p = fullProgress();
    // One bad value among many good ones: comparing the whole state shows that no counter is
    // applied unless the full reply can be read.
    p["checkpoints_pontos_c"] = "lots";
    serve(p);
    auto before = record::learnerToJson(learner);
    download();
    EXPECT_EQ(record::learnerToJson(learner), before);
    EXPECT_EQ(screen(), "first");
    EXPECT_FALSE(fileWritten());
}

struct DownloadFailureTest : DownloadTest {
    // The flag has to be set in the constructor, because SetUp() reads it when it decides whether
    // to add the menu. A base class member can't be set in the initializer list, so it is assigned
    // in the body.
    DownloadFailureTest() { menuBuilt = false; }
};

TEST_F(DownloadFailureTest, FailuresShowTheMessageAndStillSaveAndAskForTheMenu) {
    // Each row sets the limit it means to hit: a reply held for 20,000 ms against a timeout of 0.3
    // s, and 8 MiB against a cap of 64 KiB. The other rows keep the roomy defaults.
    const struct {
        const char* what;
        json reply;
        bool refused;
        double timeout;
        size_t cap;
    } cases[] = {
        {"connection refused", json("[]"), true, 5, 1 << 20},
        {"HTTP 500", json{{"$status", 500}, {"$body", "Internal Server Error"}}, false, 5, 1 << 20},
        {"a timeout", json{{"$delay_ms", 20000}, {"$body", "[]"}}, false, 0.3, 1 << 20},
        {"a reply far larger than the cap", json{{"$bytes", 8 << 20}}, false, 5, 64 << 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serve(c.reply, c.timeout, c.cap);
        // This must follow serve(), which writes the live address into the same setting, and come
        // before download() opens the screen.
        if (c.refused)
            t.engine().settings().set("account_host", "http://127.0.0.1:" + std::to_string(services_test::closedPort()));
        std::remove(t.dir.file("userMV02_12345.dat").c_str());
        auto before = record::learnerToJson(learner);
        logs->clear();
        download();
        EXPECT_EQ(services_test::popupText(t.engine()), "Erro de acesso ao sistema!");
        EXPECT_TRUE(logged("screen 'menu' has no design: menu.json is missing; staying on 'first'"));
        EXPECT_EQ(record::learnerToJson(learner), before);
        EXPECT_TRUE(fileWritten());
        std::string error;
        // rfind with position 0 matches only at the start of a line. The full text of the error is
        // kept so that it can be searched for the host below.
        for (auto& l : logs->lines())
            if (l.rfind("<tessel>the progress download failed: ", 0) == 0) error = l;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find("127.0.0.1"), std::string::npos) << "the host stays out of the log: " << error;
        // Drops this server before the next case starts its own; otherwise serve() would build the
        // new one while the old one still exists.
        live.reset();
    }
}

TEST_F(DownloadTest, LeavingTheScreenWhilePendingTakesTheRequestAlong) {
    serve(json{{"$delay_ms", 20000}, {"$body", "[]"}});
    t.open("first");
    services_test::tap(t.engine(), "btnProgresso");
    // Waits until the server has seen the request, so that leaving the screen really interrupts a
    // request under way and not one still to be sent.
    ASSERT_TRUE(services_test::pumpUntil(t.engine(), [&] { return !live->server.requests().empty(); }, 600));
    ASSERT_EQ(t.engine().http()->inFlight(), 1u);
    t.engine().open("second");
    // One frame after the switch, the count must have dropped from 1 to 0.
    t.engine().frame(1.0 / 60);
    EXPECT_EQ(t.engine().http()->inFlight(), 0u);
    live->server.stop();  // cut the held reply short
    // Thirty frames are half a second of play, room for a late reply to show itself through a
    // screen change, a file or a log line.
    for (int i = 0; i < 30; ++i) t.engine().frame(1.0 / 60);
    EXPECT_EQ(screen(), "second");
    EXPECT_FALSE(fileWritten());
    for (auto& l : logs->lines()) EXPECT_EQ(l.rfind("RECEBI DO POST", 0), std::string::npos) << l;
}

}  // namespace
