// The branch directory of the login screen, on its real design, fed by a fake HTTP client.
#include "account_support.h"
#include "shell/login.h"

using account_test::at;
using account_test::FakeHttp;
using account_test::hasLine;
using account_test::screenName;
using testing_support::Scenario;

namespace {

using Options = std::vector<std::string>;

// A feed row: items 0 to 4 are not read; 5 state, 6 city, 7 branch, 8 type.
nlohmann::json row(const std::string& uf, const std::string& city, const std::string& branch, const std::string& type) {
    return nlohmann::json::array({"1", "x", "x", "x", "x", uf, city, branch, type});
}

// Each test gets its own scenario, and load() starts a new program in it, so it can be called
// repeatedly, as the loop over the branch types does. The host set here is the front part of the
// address that the fake client records.
struct Directory : ::testing::Test {
    Scenario s{{"branch_host=http://branches.test"}};
    // Not owned: the engine holds the client after load(). The pointer is good until the program
    // is restarted or another client is set.
    FakeHttp* http = nullptr;

    // Opens the login screen and asks for the feed, which answers `feed`.
    std::string load(const nlohmann::json& feed) {
        // Has to come before setHttp: play() builds a new engine, and a client given to the
        // previous one would be gone.
        s.play("open login\n");
        auto fake = std::make_unique<FakeHttp>();
        // Taken before the move below, which leaves `fake` empty.
        http = fake.get();
        http->next->body = feed.dump();
        s.program().engine().setHttp(std::move(fake));
        // The fake reply is finished from the start, so two frames are enough for the screen to
        // pick it up and fill the state list.
        return s.more("tap btnProcurar\nframes 2\n");
    }
    Options options(const std::string& list) { return at(s, list)->dropdown->options; }
    int value(const std::string& list) { return at(s, list)->dropdown->value; }
};

// Three rows with the states SP, RJ, SP give two entries. The placeholder takes index 0, so the
// states start at index 1 and the " " entry comes after the last of them; the `choose` numbers in
// the other tests count this way.
TEST_F(Directory, TheStateListIsSortedWithoutRepeatsBetweenPlaceholderAndSpace) {
    std::string out = load(nlohmann::json::array({row("SP", "Santos", "Centro", "Filial"), row("RJ", "Niterói", "Icaraí", "OVMA"),
                            row("SP", "Campinas", "Taquaral", "Franquia")}));
    // Comparing the whole list also shows that one tap sends exactly one request.
    EXPECT_EQ(http->asked, (Options{"http://branches.test/filiais-qz/dadosc/get2"}));
    EXPECT_EQ(options("DDUF"), (Options{"Selecione uma UF", "RJ", "SP", " "}));
    EXPECT_EQ(value("DDUF"), 0);
    EXPECT_TRUE(hasLine(out, "log: Espera o request...")) << out;
    EXPECT_FALSE(at(s, "Grp_Cidades")->activeSelf());
    EXPECT_FALSE(at(s, "Grp_Unidades")->activeSelf());
    EXPECT_FALSE(at(s, "OKButton")->activeSelf());
}

// The type under test belongs to the Paulista row alone. The other rows are there to be filtered
// out: another city, another state, or another branch of the same city.
TEST_F(Directory, ChoicesNarrowTheListsAndTheBranchTypePicksTheNamePanel) {
    const struct {
        std::string type;
        int variant;  // -1: no known type
    } cases[] = {{"Filial", 0}, {"OVMA", 1}, {"Franquia", 1}, {"Escola", -1}, {"", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        load(nlohmann::json::array({row("SP", "São Paulo", "Paulista", c.type), row("SP", "Santos", "Gonzaga", "Filial"),
              row("SP", "sorocaba", "Centro", "Filial"), row("SP", "São Paulo", "Moema", "Filial"),
              row("MG", "Belo Horizonte", "Savassi", "OVMA")}));
        // MG sorts before SP, so SP is index 2.
        std::string out = s.more("choose DDUF 2\n");  // SP
        EXPECT_TRUE(at(s, "Grp_Cidades")->activeSelf());
        EXPECT_TRUE(hasLine(out, "log: UF = SP")) << out;
        // Belo Horizonte is dropped with its state, and São Paulo appears once although two rows
        // name it. "sorocaba" comes last by its letters; its small initial does not move it.
        EXPECT_EQ(options("DDCidade"), (Options{"Selecione uma Cidade", "Santos", "São Paulo", "sorocaba", " "}));
        EXPECT_TRUE(hasLine(out, "log: Insere CIDADES ->>São Paulo")) << out;
        s.more("choose DDCidade 2\n");
        EXPECT_TRUE(at(s, "Grp_Unidades")->activeSelf());
        // Gonzaga and Centro belong to other cities, which leaves two branches. Index 2 is
        // Paulista, the row with the type under test.
        EXPECT_EQ(options("DDUnidade"), (Options{"Selecione uma Unidade", "Moema", "Paulista", " "}));
        EXPECT_FALSE(at(s, "OKButton")->activeSelf());
        s.more("choose DDUnidade 2\n");
        EXPECT_TRUE(at(s, "OKButton")->activeSelf());
        out = s.more("tap OKButton\n");
        // The type is logged as it came, before it is known to be usable: the unknown "Escola"
        // appears here too, and for an empty type the line ends right after the arrow.
        EXPECT_TRUE(hasLine(out, "log: ACHEI ==>" + c.type)) << out;
        if (c.variant >= 0) {
            EXPECT_FALSE(at(s, "tela1")->activeSelf());
            EXPECT_TRUE(at(s, "tela2")->activeSelf());
            EXPECT_EQ(at(s, "tela2/#0")->activeSelf(), c.variant == 0);
            EXPECT_EQ(at(s, "tela2/#1")->activeSelf(), c.variant == 1);
            EXPECT_FALSE(at(s, "popupErro")->activeSelf());
        } else {
            EXPECT_TRUE(at(s, "tela1")->activeSelf());
            EXPECT_FALSE(at(s, "tela2")->activeSelf());
            EXPECT_EQ(at(s, "popupErro/#3/#0")->text(), "Erro ao encontrar sua filial");
            EXPECT_TRUE(hasLine(out, "log: Erro ao encontrar sua filial")) << out;
        }
    }
}

TEST_F(Directory, AStateWithoutCitiesStillShowsTheCityGroup) {
    load(nlohmann::json::array({row("SP", "Santos", "Gonzaga", "Filial")}));
    // With one state the options are placeholder, SP and " ", so index 2 is the blank entry. No
    // row has that state, and the city list is left with its two fixed entries.
    s.more("choose DDUF 2\n");  // the " " option
    EXPECT_TRUE(at(s, "Grp_Cidades")->activeSelf());
    EXPECT_EQ(options("DDCidade"), (Options{"Selecione uma Cidade", " "}));
}

// The two rows share state, city and branch and collapse into one option. Franquia would open
// "tela2/#1" and Filial opens "tela2/#0", so the panel shows which row was used.
TEST_F(Directory, TheLaterOfTwoEqualBranchesDecides) {
    load(nlohmann::json::array({row("RJ", "Rio", "Centro", "Franquia"), row("RJ", "Rio", "Centro", "Filial")}));
    s.more("choose DDUF 1\nchoose DDCidade 1\nchoose DDUnidade 1\ntap OKButton\n");
    EXPECT_EQ(options("DDUnidade"), (Options{"Selecione uma Unidade", "Centro", " "}));
    EXPECT_TRUE(at(s, "tela2/#0")->activeSelf()) << "Filial, the later row, opens the first variant";
}

TEST_F(Directory, ConfirmingAtThePlaceholderFindsNoBranch) {
    load(nlohmann::json::array({row("RJ", "Rio", "Centro", "Filial")}));
    // Index 2 is the " " entry. Passing through it makes a choice in the list, after which the
    // button can be tapped with the list back on the placeholder.
    s.more("choose DDUF 1\nchoose DDCidade 1\nchoose DDUnidade 2\nchoose DDUnidade 0\ntap OKButton\n");
    EXPECT_EQ(at(s, "popupErro/#3/#0")->text(), "Erro ao encontrar sua filial");
    EXPECT_TRUE(at(s, "tela1")->activeSelf());
    // A confirmed branch's type stays: confirming at the placeholder afterwards goes on.
    s.more("tap fechar\nchoose DDUnidade 1\ntap OKButton\ntap voltar\nchoose DDUnidade 0\ntap OKButton\n");
    EXPECT_TRUE(at(s, "tela2")->activeSelf());
}

// The cases are a failed transfer, a text that breaks off, valid JSON of the wrong kind, and
// 100000 nested arrays, which must end in an error at the 200 level limit and not exhaust the
// stack.
TEST_F(Directory, AFailedOrBrokenFeedOnlyReachesTheLog) {
    const struct {
        std::string failure, body;
        int status;
        std::string logLine;
    } cases[] = {
        {"Couldn't connect to server", "", 0, "log: WWW Error: Couldn't connect to server"},
        {"", "[[\"1\"", 200, "log: WWW Error: the branch feed is not a JSON array"},
        {"", "{\"a\": 1}", 200, "log: WWW Error: the branch feed is not a JSON array"},
        {"", std::string(100000, '[') + std::string(100000, ']'), 200,
         "log: WWW Error: the branch feed: nested too deep (more than 200 levels)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logLine);
        // load() does not fit here, because it dumps a valid JSON value and these cases need
        // broken text, a failure message and a status of their own.
        s.play("open login\n");
        auto fake = std::make_unique<FakeHttp>();
        fake->next->failure = c.failure;
        fake->next->body = c.body;
        fake->next->code = c.status;
        s.program().engine().setHttp(std::move(fake));
        std::string out = s.more("call GetData \"\"\nframes 2\n");
        EXPECT_TRUE(hasLine(out, c.logLine)) << out;
        // Even the " " entry is missing, since it is added when a feed is shown.
        EXPECT_EQ(options("DDUF"), (Options{"Selecione uma UF"})) << "the design's list is left as it was";
        EXPECT_EQ(screenName(s), "login");
    }
}

// The BA row ends after its state, item 5, so its city reads as an empty text; the plain string in
// the feed is no row at all. Neither puts an empty entry into a list: the states are AL and BA,
// and BA (index 2) offers no city.
TEST_F(Directory, RowsWithMissingItemsReadAsEmptyTexts) {
    load(nlohmann::json::array({nlohmann::json::array({"1", "x", "x", "x", "x", "BA"}), "not a row",
                                row("AL", "Maceió", "Ponta Verde", "Filial")}));
    EXPECT_EQ(options("DDUF"), (Options{"Selecione uma UF", "AL", "BA", " "}));
    s.more("choose DDUF 2\n");
    EXPECT_EQ(options("DDCidade"), (Options{"Selecione uma Cidade", " "}));
}

TEST_F(Directory, WithoutAnHttpClientTheRequestIsLogged) {
    s.play("open login\n");
    // Done after play(), which made the engine that the client is taken from.
    s.program().engine().setHttp(nullptr);
    std::string out = s.more("tap btnProcurar\n");
    EXPECT_NE(out.find("log: WWW Error: this program has no HTTP client"), std::string::npos) << out;
}

// Accents and case matter when the letters are equal: "Águas" follows "abc" because g comes after
// b. "São Paulo" and "Zé" stand before their plain forms in the input, so their change of place
// comes from the comparison and not from the stable sort, which would leave equal names in input
// order.
TEST(DirectoryOrder, LettersComeFirstThenAccentsThenCase) {
    std::vector<std::string> names = {"Sorocaba", "São Paulo", "santos", "Santos", "Sao Paulo", "Águas", "abc", "Zé", "ze"};
    std::stable_sort(names.begin(), names.end(), shell::login::collateLess);
    EXPECT_EQ(names, (Options{"abc", "Águas", "santos", "Santos", "Sao Paulo", "São Paulo", "Sorocaba", "ze", "Zé"}));
}

}  // namespace
