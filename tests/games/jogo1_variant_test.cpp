// The practice variant `jogo1` of the describing-words game on a small screen of the
// same layout: selections by name, a check per phase, every answer moving on.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "games/game_components.h"
#include "record/record_components.h"
#include "support/test_engine.h"

namespace {

// Seven options, 96 wide and 110 apart, centred from x = -330 to 330. They must not overlap,
// because the tests tap by position. Phase 0 alone starts active.
std::string pickPhase(int k) {
    // Phases 0 to 6 and 8 to 14 use different operations; the right answers have two options in
    // the first group and three from phase 8 on.
    std::string op = k <= 7 ? "ClickResposta" : "ClickResposta2";
    std::string options;
    for (int i = 1; i <= 7; ++i)
        options += std::string(i > 1 ? "," : "") + R"({"name": ")" + std::to_string(i) + R"(", "size": [96, 96], "pos": [)" +
                   std::to_string(i * 110 - 440) + R"(, 0], "button": true, "on": ")" + op + R"("})";
    return R"({"name": "fase)" + std::to_string(k) + R"(", "anchor": "fill", "active": )" + (k == 0 ? "true" : "false") +
           R"(, "children": [{"name": "opcoes", "anchor": "fill", "children": [)" + options + "]}]}";
}
// The slots start hidden and blank. The empty "celulas" node keeps "letras" at child index 1, as
// in the full design.
std::string typePhase(int k, int letters) {
    std::string slots;
    for (int i = 0; i < letters; ++i) slots += std::string(i ? "," : "") + R"({"name": "l)" + std::to_string(i) + R"(", "active": false, "label": ""})";
    return R"({"name": "fase)" + std::to_string(k) +
           R"(", "anchor": "fill", "active": false, "children": [{"name": "palavras", "children": [{"name": "celulas"}, {"name": "letras", "children": [)" +
           slots + "]}]}]}";
}

std::string design() {
    // Slots per typing phase, read at k / 2. Each count equals the length of that phase's word in
    // the full play below, such as 12 for ONGURPLEROWN.
    const int letters[] = {12, 11, 9, 10, 12, 8, 11, 11};
    std::string phases;
    for (int k = 0; k < 16; ++k) phases += (k ? "," : "") + (k % 2 ? typePhase(k, letters[k / 2]) : pickPhase(k));
    std::string keys;
    // Keys are 20 wide and 24 apart, from x = -300 for A to 300 for Z, so a tap at a key's centre
    // hits no neighbour.
    for (char c = 'A'; c <= 'Z'; ++c) keys += std::string(c > 'A' ? "," : "") + R"({"name": ")" + c + R"(", "size": [20, 20], "pos": [)" + std::to_string((c - 'A') * 24 - 300) + R"(, -300], "button": true, "on": "ClickLetra"})";
    return R"({"components": ["jogo1", "FunctionsClass"], "root": {"children": [
      {"name": "telas", "anchor": "fill", "children": [)" + phases + R"(]},
      {"name": "teclado", "active": false, "children": [)" + keys + R"(]},
      {"name": "fundo_teclado", "active": false},
      {"name": "btn_check", "pos": [0, 300], "button": true, "on": "VerificaResposta"}, {"name": "btn_audio", "pos": [200, 300], "button": true, "on": "PlayAudio"},
      {"name": "btn_check2", "pos": [-200, 300], "button": true, "on": "CheckResposta", "active": false},
      {"name": "plus10", "active": false, "animator": {"params": {"anima": 0}}},
      {"name": "minus10", "active": false, "animator": {"params": {"anima": 0}}},
      {"name": "placar", "label": "0"}, {"name": "placar_inteiro"}, {"name": "title"}, {"name": "loading", "active": false},
      {"name": "certo", "sound": {"effect": "right"}}, {"name": "errado", "sound": {"effect": "wrong"}},
      {"name": "vitoria", "sound": {"effect": "victory"}}]}})";
}

// The learner is declared before the engine, so it is built first and destroyed last, and the
// components registered with it never outlive it.
struct Jogo1Variant : ::testing::Test {
    record::DataModel learner;
    testing_support::TestEngine t{{"pratica", "checkpoint_menu4"}};

    // Components and screens are registered before the engine starts and the design opens, since
    // the design refers to its components by name. The empty checkpoint_menu4 gives the menu
    // change a screen to arrive at.
    void SetUp() override {
        record::registerRecordComponents(t.registry, learner);
        games::registerJogo1(t.registry, learner,
                             {.screen = "jogo1", .component = "jogo1_app", .family = record::Family::Game, .slot = 'A', .menu = "menu_jogos"});
        t.addScreen("pratica", design());
        t.addScreen("checkpoint_menu4", R"({"root": {"children": []}})");
        t.start();
        t.open("pratica");
        t.frames(1);
    }
    engine::Node* find(const std::string& name) { return t.engine().screen()->root().find(name); }
    engine::Node* option(int k, const std::string& name) { return find("fase" + std::to_string(k))->find(name); }
    // Queues press and release at the node's centre, then runs one frame to handle both, so the
    // tap goes through real input. A null node fails the assertion and leaves this helper only;
    // the calling test goes on.
    void tap(engine::Node* n) {
        ASSERT_TRUE(n);
        engine::Vec2 c = n->worldRect().center();
        t.engine().input().queue({engine::InputEvent::Kind::PointerDown, c, {}, 0});
        t.engine().input().queue({engine::InputEvent::Kind::PointerUp, c, {}, 0});
        t.frames(1);
    }
    void select(int k, const std::vector<const char*>& names) {
        for (const char* n : names) tap(option(k, n));
    }
    // Letters have to be capitals, as they are used as key names without conversion.
    void type(const std::string& letters) {
        for (char c : letters) tap(find("teclado")->find(std::string(1, c)));
    }
    std::string score() { return find("placar")->text(); }
    // Returns the first active phase, so a second one showing at the same time would go unnoticed;
    // -1 means none.
    int shownPhase() {
        engine::Node* telas = find("telas");
        for (int i = 0; i < telas->childCount(); ++i)
            if (telas->child(i)->activeSelf()) return i;
        return -1;
    }
};

TEST_F(Jogo1Variant, SelectionTogglesItsColourAndTakesAtMostTwo) {
    tap(option(0, "3"));
    EXPECT_EQ(option(0, "3")->color.g, 249);
    EXPECT_EQ(option(0, "3")->color.b, 51);
    tap(option(0, "3"));
    EXPECT_EQ(option(0, "3")->color.b, 255) << "a second tap restores white";
    // Option 3 was released by its second tap, so 1 and 2 take both places and 4 finds none left.
    select(0, {"1", "2", "4"});
    EXPECT_EQ(option(0, "4")->color.b, 255) << "a third selection is refused";
    tap(find("btn_check"));
    // The pair 1 and 2 is judged; the right one for phase 0 is 3 and 7.
    EXPECT_EQ(score(), "-10");
    t.runFor(1.05);
    EXPECT_EQ(shownPhase(), 1) << "a wrong selection moves on too";
    EXPECT_FALSE(find("btn_check")->activeSelf());
    EXPECT_TRUE(find("btn_check2")->activeSelf());
    EXPECT_TRUE(find("teclado")->activeSelf());
}

TEST_F(Jogo1Variant, PlaysAllPhasesWithTheVariantKeyAndStoresNothing) {
    // One row for each picking phase, read at k / 2: row 4 belongs to phase 8, the first that
    // takes three options.
    const std::vector<std::vector<const char*>> picks = {{"3", "7"}, {"6", "2"}, {"4", "7"}, {"7", "3"},
                                                         {"1", "2", "6"}, {"5", "4", "1"}, {"2", "3", "5"}, {"1", "4", "5"}};
    const std::vector<std::string> words = {"ONGURPLEROWN", "ONGLACKREEN", "ONGLUELUE", "ONGROWNRAY",
                                            "ALLHUBBYMALL", "ALLHINIG",    "HORTHUBBYIG", "ALLHINRANGE"};
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE("phase " + std::to_string(k));
        ASSERT_EQ(shownPhase(), k);
        if (k % 2 == 0) {
            select(k, picks[size_t(k / 2)]);
            tap(find("btn_check"));
        } else {
            type(words[size_t(k / 2)]);
            // Each phase is worth ten points, so before its own check phase 3 shows 30, and all
            // sixteen end at 160.
            EXPECT_EQ(score(), std::to_string(10 * k)) << "a full word is not judged before the check";
            tap(find("btn_check2"));
        }
        t.runFor(1.05);
    }
    EXPECT_EQ(score(), "160");
    EXPECT_EQ(shownPhase(), -1);
    for (const char* hidden : {"btn_check", "btn_audio", "btn_check2", "teclado", "title"}) EXPECT_FALSE(find(hidden)->activeSelf()) << hidden;
    // Reaching the end view leaves the learner's time, points and finish count at zero.
    EXPECT_EQ(learner.games_tempoA, 0);
    EXPECT_EQ(learner.games_pontosA, 0);
    EXPECT_EQ(learner.games_feitas, 0);
}

TEST_F(Jogo1Variant, MenuButtonGoesToTheGroupFourMenu) {
    auto* c = t.engine().screen()->component("jogo1");
    ASSERT_TRUE(c);
    // No button in this small design is bound to gotoMenu, so the operation is run directly on the
    // component.
    t.engine().screen()->run(*c, "gotoMenu", {});
    // Lets the screen change take place before the name is read.
    t.frames(2);
    EXPECT_EQ(t.engine().screen()->name(), "checkpoint_menu4");
}

}  // namespace
