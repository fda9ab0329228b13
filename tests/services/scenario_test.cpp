// The whole program with the real designs against the school server: the branch
// directory of the login screen and the partner login followed by the progress download.
#include <gtest/gtest.h>

#include "engine/http.h"
#include "services_support.h"
#include "support/scenario.h"

using nlohmann::json;
using services_test::LiveServer;
using testing_support::Scenario;

namespace {

using Options = std::vector<std::string>;

// Builds one directory row of nine columns. Only the last four vary: state, city, branch and type,
// at indexes 5 to 8. The first five are fixed filler.
json row(const std::string& uf, const std::string& city, const std::string& branch, const std::string& type) {
    return json::array({"1", "OV1", "2020-01-01", "ativo", "11", uf, city, branch, type});
}

// Every test calls serve() or openDirectory() first, since the program does not exist until then.
// The scenario is declared after the server and so is destroyed before it.
struct ServicesInTheProgram : ::testing::Test {
    std::unique_ptr<LiveServer> live;
    std::unique_ptr<Scenario> s;

    void serve(const json& data) {
        // The server has to start first, because its port is known only then and goes into the
        // program's settings. Both hosts point to this one server.
        live = std::make_unique<LiveServer>(data);
        s = std::make_unique<Scenario>(std::vector<std::string>{"account_host=" + live->host(),
                                                                "branch_host=" + live->host()});
    }
    engine::Engine& engine() { return s->program().engine(); }
    // A path that leads nowhere is recorded as a test failure with the reason, and null is
    // returned. Callers use the result directly, so they need a path that exists in the design.
    engine::Node* at(const std::string& path) {
        std::string error;
        engine::Node* n = engine::findPath(engine().screen()->root(), path, &error);
        EXPECT_NE(n, nullptr) << error;
        return n;
    }
    // Plays frames until the open screen has no routine waiting.
    void settle() {
        ASSERT_TRUE(services_test::pumpUntil(engine(), [&] { return engine().screen()->scheduler().pending() == 0; }));
    }
    Options options(const std::string& list) { return at(list)->dropdown->options; }
    // Opens the login screen and fetches the directory from the server.
    void openDirectory(const json& rows) {
        serve(json{{"branches", rows}});
        s->play("open login\ntap btnProcurar\n");
        settle();
        ASSERT_EQ(live->server.requests().size(), 1u);
        EXPECT_EQ(live->server.requests()[0].path, "/filiais-qz/dadosc/get2");
    }
};

TEST_F(ServicesInTheProgram, TheStateListFromTheServerIsSortedWithoutRepeats) {
    openDirectory(json::array({row("SP", "Santos", "Centro", "Filial"), row("RJ", "Niterói", "Icaraí", "OVMA"),
                               row("SP", "Campinas", "Taquaral", "Franquia")}));
    // Entry 0 is the prompt and the last entry is a single space. RJ comes before SP although its
    // row arrived second, and the two SP rows give one entry.
    EXPECT_EQ(options("DDUF"), (Options{"Selecione uma UF", "RJ", "SP", " "}));
}

TEST_F(ServicesInTheProgram, TheLaterOfTwoEqualBranchesDecides) {
    openDirectory(json::array({row("RJ", "Rio", "Centro", "Franquia"), row("RJ", "Rio", "Centro", "Filial")}));
    // The number after each list is an index. As 0 is the prompt, 1 is the first real entry. Each
    // choice fills the next list, so state, city and branch must be chosen in this order.
    s->more("choose DDUF 1\nchoose DDCidade 1\nchoose DDUnidade 1\ntap OKButton\n");
    EXPECT_TRUE(at("tela2")->activeSelf());
    EXPECT_TRUE(at("tela2/#0")->activeSelf()) << "Filial, the later row, opens the first variant";
    EXPECT_FALSE(at("tela2/#1")->activeSelf());
}

TEST_F(ServicesInTheProgram, ConfirmingAtTheBranchPlaceholderFindsNoBranch) {
    openDirectory(json::array({row("RJ", "Rio", "Centro", "Filial")}));
    // The branch is chosen and then set back to entry 0, so confirming has a state and a city but
    // no branch. The first panel must stay open.
    s->more("choose DDUF 1\nchoose DDCidade 1\nchoose DDUnidade 1\nchoose DDUnidade 0\ntap OKButton\n");
    EXPECT_EQ(services_test::popupText(engine()), "Erro ao encontrar sua filial");
    EXPECT_TRUE(at("tela1")->activeSelf());
}

TEST_F(ServicesInTheProgram, APartnerLearnerSignsInThenFetchesTheProgressAndReachesTheMenu) {
    // The games totals are left out on purpose, as the client accepts a reply without them. Slot c
    // has a time of 40, above zero, and so marks m1_p3 as visited.
    json progress = {{"augmented-reality_completude_feito", "1"}, {"augmented-reality_completude_total", "3"},
                     {"checkpoints_completude_feito", "1"},       {"checkpoints_completude_total", "21"},
                     {"checkpoints_tempo_c", "40"},               {"games_pontos_b", "30"}};
    serve(json{{"partner_accounts", {{"maria@arvel.com.br", "ATIVO"}}},
               {"progress", {{"maria@arvel.com.br", progress}}}});
    s->play("open login_intro\ntap btnArvel\ntype email maria\ntap btnEntrar\n");
    // The login has to finish before the next tap, because the progress request is made with the
    // email that the login stores.
    settle();
    EXPECT_EQ(s->program().learner().email, "maria@arvel.com.br");
    s->more("tap btnProgresso\n");
    ASSERT_TRUE(services_test::pumpUntil(engine(), [&] { return engine().screen()->name() == "menu"; }));
    const auto& learner = s->program().learner();
    EXPECT_TRUE(learner.m1_p3);
    EXPECT_EQ(learner.cp_tempoC, 40);
    EXPECT_EQ(learner.games_pontosB, 30);
    // With no enrolment number, the field is still sent but empty, and the server finds the record
    // by email. The saved file takes its name from the email as well.
    EXPECT_EQ(live->server.requests().back().body,
              "myform_hash=HBWRPOTC4178&app_id=8&matricula=&email=maria%40arvel.com.br");
    EXPECT_TRUE(engine().storage().exists(s->dataDir() + "/userMV02_maria@arvel.com.br.dat"));
}

}  // namespace
