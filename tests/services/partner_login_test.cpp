// The partner-platform login on its real screen design, against the school server.
#include <gtest/gtest.h>

#include <sstream>

#include "record/learner.h"
#include "record/record_components.h"
#include "services_support.h"
#include "shell/shell_components.h"

using nlohmann::json;
using services_test::LiveServer;

namespace {

struct PartnerLoginTest : ::testing::Test {
    record::DataModel learner;
    testing_support::TestEngine t{{"login_intro", "login", "menu"}};
    std::unique_ptr<LiveServer> live;
    std::unique_ptr<engine::LogCapture> logs;

    void SetUp() override {
        record::registerRecordComponents(t.registry, learner);
        shell::registerShellComponents(t.registry, learner);
        services_test::addRealTemplates(t);
        services_test::addRealScreen(t, "login_intro");
        t.addScreen("login", R"({"root": {}})");
        t.addScreen("menu", R"({"root": {}})");
        t.start();
        logs = std::make_unique<engine::LogCapture>(t.engine().log());
        // Two accounts give two outcomes: one has a status text and the other an empty one. A name
        // that is not listed here gives the third, a refusal.
        live = std::make_unique<LiveServer>(json{{"partner_accounts",
                                                  {{"maria@arvel.com.br", "ATIVO"}, {"joao@arvel.com.br", ""}}}});
        // The address and the client have to be in place before login_intro is opened below.
        t.engine().settings().set("account_host", live->host());
        services_test::installHttp(t.engine());
        t.open("login_intro");
    }

    engine::Node* node(const std::string& name) { return t.engine().screen()->root().find(name); }

    // Types the user name on the name panel, confirms, and plays until the check is over.
    void confirm(const std::string& user) {
        // The button exists only on the first panel. The test for that panel lets confirm() run
        // several times in one test, when the name panel is already showing.
        if (node("tela_inicial")->activeSelf()) services_test::tap(t.engine(), "btnArvel");
        services_test::type(t.engine(), "email", user);
        services_test::tap(t.engine(), "btnEntrar");
        ASSERT_TRUE(services_test::pumpUntil(t.engine(), [&] { return t.engine().screen()->scheduler().pending() == 0; }));
        EXPECT_FALSE(node("loading")->activeSelf());
    }

    // The analytics events stored in the data folder, as "NAME email".
    std::vector<std::string> events() {
        // The file holds one JSON object per line, and the result keeps that order, so back() is
        // the latest event. A missing file gives an empty list, and an event without an email
        // shows "?".
        std::vector<std::string> out;
        std::string path = t.dir.file("analytics.jsonl");
        if (!t.engine().storage().exists(path)) return out;
        std::istringstream in(testing_support::readText(path));
        for (std::string line; std::getline(in, line);) {
            json e = json::parse(line);
            out.push_back(e["event"].get<std::string>() + " " + e["data"].value("email", std::string("?")));
        }
        return out;
    }
    std::string popup() { return services_test::popupText(t.engine()); }
};

TEST_F(PartnerLoginTest, PanelsSwitchAndTheScreenOpensOnTheFirstPanel) {
    EXPECT_TRUE(node("tela_inicial")->activeSelf());
    EXPECT_FALSE(node("tela2")->activeSelf());
    services_test::tap(t.engine(), "btnArvel");
    EXPECT_FALSE(node("tela_inicial")->activeSelf());
    EXPECT_TRUE(node("tela2")->activeSelf());
    services_test::tap(t.engine(), "btnVoltar");
    EXPECT_TRUE(node("tela_inicial")->activeSelf());
    services_test::tap(t.engine(), "btnOutroLogin");
    EXPECT_EQ(t.engine().screen()->name(), "login");
}

TEST_F(PartnerLoginTest, APositiveReplySetsTheEmailAndKeepsTheEnrolment) {
    // The screen adds the partner's domain to the typed name, so "maria" is checked and stored as
    // the full address. The enrolment number stays empty, and learnerId() then falls back to the
    // email.
    confirm("maria");
    EXPECT_EQ(learner.email, "maria@arvel.com.br");
    EXPECT_EQ(learner.matricula, "");
    EXPECT_EQ(record::learnerId(learner), "maria@arvel.com.br");
    EXPECT_TRUE(learner.logado);
    // The order matters: the attempt is recorded first, and the success only after the reply.
    EXPECT_EQ(events(), (std::vector<std::string>{"ValidaLoginARVEL maria@arvel.com.br", "LoginOK maria@arvel.com.br"}));
    auto requests = live->server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/plume_app/tessel/check_arvel.php");
    EXPECT_EQ(requests[0].body, "myform_hash=Wk7pLm2XvB&Email=maria%40arvel.com.br");
    EXPECT_TRUE(logs->contains("STATUS >>HTTP/1.1 200 OK"));
    EXPECT_TRUE(logs->contains("<tessel>SALVEI -> maria@arvel.com.br"));
    EXPECT_EQ(popup(), "");
    EXPECT_EQ(t.engine().screen()->name(), "login_intro");
    EXPECT_TRUE(t.engine().storage().list(t.dir.path(), "*.dat").empty()) << "a check writes no learner file";
}

TEST_F(PartnerLoginTest, RepliesThatSignNobodyIn) {
    // The three rows end differently. An unknown name shows the refusal, a known name with an
    // empty status shows no popup and leaves just a log line, and an empty name is stopped before
    // a request is made. The attempt is recorded in all three, even for the empty name.
    const struct {
        const char* user;
        const char* message;
        const char* logLine;
        const char* lastEvent;
    } cases[] = {
        {"pedro", "Login Failed!", "<tessel>Login Failed!", "ValidaLoginARVEL pedro@arvel.com.br"},
        {"joao", "", "<tessel>Nenhum anterior...", "ValidaLoginARVEL joao@arvel.com.br"},
        {"", "You need to insert your email.", "<tessel>You need to insert your email.", "ValidaLoginARVEL @arvel.com.br"},
    };
    // An email from before makes it visible if a failed check overwrites or clears it.
    learner.email = "before@example.com";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        // The server keeps its list of requests between cases, so it is emptied to let the count
        // below cover this case alone.
        live->server.clearRequests();
        // confirm() is called again on the same open screen, so a popup left by the previous case
        // would be read as this one's. The "joao" row, which expects no text, depends on this.
        node("popupErro")->setActive(false);
        confirm(c.user);
        EXPECT_EQ(popup(), c.message);
        EXPECT_TRUE(logs->contains(c.logLine));
        EXPECT_EQ(events().back(), c.lastEvent);
        EXPECT_EQ(learner.email, "before@example.com");
        EXPECT_EQ(live->server.requests().size(), std::string(c.user).empty() ? 0u : 1u);
    }
    EXPECT_EQ(std::string(school::SchoolServer::kRefusal).size(), 25u);
}

TEST_F(PartnerLoginTest, AReplyNestedTooDeepIsAnAccessErrorNotACrash) {
    const std::string deep = std::string(100000, '{') + std::string(100000, '}');  // not even valid JSON
    const std::string nested = std::string(100000, '[') + std::string(100000, ']');
    // The braces are invalid JSON and the brackets are valid, yet both must give the same depth
    // message. The depth therefore has to be judged without relying on a successful parse.
    for (const std::string& body : {deep, nested}) {
        // Only the data changes; the server and its address stay, so the open screen can be used
        // again without reopening it.
        live->server.setData(json{{"partner_accounts", {{"maria@arvel.com.br", {{"$body", body}}}}}});
        node("popupErro")->setActive(false);
        confirm("maria");
        EXPECT_EQ(popup(), "Erro de acesso ao sistema!");
        EXPECT_TRUE(logs->contains("<tessel>the partner check reply: nested too deep (more than 200 levels)"));
        EXPECT_FALSE(learner.email.has_value());
    }
}

TEST_F(PartnerLoginTest, ANameThatEndsInTheSuffixGetsItTwice) {
    // The domain is added without looking at what was typed. The doubled address matches no
    // account, so the result is the ordinary refusal.
    confirm("maria@arvel.com.br");
    EXPECT_EQ(live->server.requests().at(0).fields.at("Email"), "maria@arvel.com.br@arvel.com.br");
    EXPECT_EQ(popup(), "Login Failed!");
}

TEST_F(PartnerLoginTest, NoConnectionShowsTheAccessErrorAndReportsIt) {
    t.engine().settings().set("account_host", "http://127.0.0.1:" + std::to_string(services_test::closedPort()));
    t.open("login_intro");  // takes the address when it opens
    confirm("maria");
    EXPECT_EQ(popup(), "Erro de acesso ao sistema!");
    // The event carries the address that was tried, although the learner's own email stays unset.
    EXPECT_EQ(events().back(), "LoginErrorARVEL maria@arvel.com.br");
    EXPECT_FALSE(learner.email.has_value());
    services_test::tap(t.engine(), "popupErro/fechar");
    EXPECT_EQ(popup(), "");
}

TEST_F(PartnerLoginTest, TheFormCarriesAnyNameIntact) {
    // Each of these characters has a meaning in a form body: "&" and "=" separate fields and
    // values, "+" stands for a space and "%" starts an escape. The name must arrive unchanged,
    // with the domain added at its end.
    const std::string name = "a&b=c’d +%";
    confirm(name);
    auto requests = live->server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fields.at("Email"), name + "@arvel.com.br");
    EXPECT_EQ(requests[0].fields.at("myform_hash"), "Wk7pLm2XvB");
    EXPECT_EQ(requests[0].body, "myform_hash=Wk7pLm2XvB&Email=a%26b%3Dc%E2%80%99d%20%2B%25%40arvel.com.br");
}

TEST_F(PartnerLoginTest, NoKeyOrHostReachesTheLog) {
    confirm("maria");
    for (const auto& l : logs->lines()) {
        EXPECT_EQ(l.find("Wk7pLm2XvB"), std::string::npos) << l;
        EXPECT_EQ(l.find("127.0.0.1"), std::string::npos) << l;
    }
}

}  // namespace
