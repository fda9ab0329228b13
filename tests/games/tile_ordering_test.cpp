// The tile ordering that the word-order games share, on a small game of one ordering phase.
#include <gtest/gtest.h>

#include "games/game_frame.h"
#include "record/record_components.h"
#include "support/test_engine.h"

namespace {

// One ordering phase with the expected order "12".
class TileGame : public games::GameFrame {
public:
    // The phase range starts and ends at 0, matching the single node fase0 in the design.
    TileGame(record::DataModel& learner, const activity::ActivityInfo& info)
        : GameFrame(learner, info, {.firstPhase = 0, .lastPhase = 0}) {}
    // Both tiles share this handler, and it names no direction: the area where the tapped tile
    // sits decides whether it goes to the answer row or back.
    void CLickPergunta() { tapTile("area", areaOrigem, areaDestino); }
    // The answer is the tiles' names joined in child order. A row of seta, 2, 1 reads as "21",
    // because names longer than one character are skipped, and so fails against "12".
    void BtnCheck() {
        OrdemResposta = readOrder(*areaDestino);
        if (OrdemResposta == "12") {
            Acertou();
        } else {
            // Everything in the row goes back, the seta node included, last child first: seta, 2,
            // 1 in the row becomes 1, 2, seta in the area. OrdemResposta was read before this, so
            // it still holds the wrong order afterwards.
            returnTiles(*areaDestino, *areaOrigem);
            Errou();
        }
    }
    // Both node pointers are bound by name in SetUp() and take the nodes given in the design's
    // fields entry, here area and linha.
    engine::Node* areaOrigem = nullptr;
    engine::Node* areaDestino = nullptr;
    std::string OrdemResposta;
};

// The names matter to the tests. Tile names are single characters because the answer is built from
// them, and the tap entries must match the names given to op(). The tiles start as 2, 1, so the
// right order is not the one they already stand in.
const char* kDesign = R"({
  "components": [{"type": "TileGame", "fields": {"areaOrigem": "area", "areaDestino": "linha"}}, "FunctionsClass"],
  "root": {"children": [
    {"name": "telas", "anchor": "fill", "children": [{"name": "fase0", "anchor": "fill", "children": [
      {"name": "area", "pos": [0, -200], "size": [600, 120], "layout": {"type": "row"}, "children": [
        {"name": "2", "size": [100, 100], "button": true, "on": {"tap": "CLickPergunta"}},
        {"name": "1", "size": [100, 100], "button": true, "on": {"tap": "CLickPergunta"}}]},
      {"name": "linha", "pos": [0, 100], "size": [600, 120], "layout": {"type": "row"}, "children": [
        {"name": "seta", "size": [40, 40]}]},
      {"name": "verificar", "pos": [0, 300], "size": [120, 100], "button": true, "on": {"tap": "BtnCheck"}}]}]},
    {"name": "plus10", "active": false, "animator": {"params": {"anima": 0}}},
    {"name": "minus10", "active": false, "animator": {"params": {"anima": 0}}},
    {"name": "placar", "label": "0"}, {"name": "placar_inteiro"}, {"name": "title"}, {"name": "loading", "active": false},
    {"name": "certo", "sound": {"effect": "right"}}, {"name": "errado", "sound": {"effect": "wrong"}},
    {"name": "vitoria", "sound": {"effect": "victory"}}
  ]}})";

// Members are destroyed in reverse order, so the log capture goes before the engine whose log it
// reads, and the engine goes before the learner that was registered with it.
struct TileOrdering : ::testing::Test {
    record::DataModel learner;
    testing_support::TestEngine t{{"tiles"}};
    engine::Node* area = nullptr;
    engine::Node* row = nullptr;
    std::unique_ptr<engine::LogCapture> logs;

    void SetUp() override {
        record::registerRecordComponents(t.registry, learner);
        const activity::ActivityInfo info{.screen = "tiles", .component = "TileGame",
                                          .family = record::Family::Game, .slot = 'B', .menu = "menu_jogos"};
        games::defineGame<TileGame>(t.registry, learner, info, games::Keyboard::None)
            .op("CLickPergunta", &TileGame::CLickPergunta)
            .op("BtnCheck", &TileGame::BtnCheck)
            .object("areaOrigem", &TileGame::areaOrigem)
            .object("areaDestino", &TileGame::areaDestino);
        t.addScreen("tiles", kDesign);
        t.start();
        logs = std::make_unique<engine::LogCapture>(t.engine().log());
        t.open("tiles");
        t.frames(1);
        area = t.engine().screen()->root().find("area");
        row = t.engine().screen()->root().find("linha");
    }
    // Goes through the input queue instead of calling the handler, so the tap binding is tested
    // too. The node's place is worked out on each call because tiles move. A failed ASSERT_TRUE
    // leaves only this helper; the test itself goes on.
    void tap(const std::string& name) {
        engine::Node* n = t.engine().screen()->root().find(name);
        ASSERT_TRUE(n) << name;
        engine::Vec2 c = n->worldRect().center();
        t.engine().input().queue({engine::InputEvent::Kind::PointerDown, c, {}, 0});
        t.engine().input().queue({engine::InputEvent::Kind::PointerUp, c, {}, 0});
        t.frames(1);
    }
    static std::string names(const engine::Node& n) {
        std::string out;
        for (int i = 0; i < n.childCount(); ++i) out += n.child(i)->name() + " ";
        return out;
    }
};

TEST_F(TileOrdering, TileTappedTwiceGoesToTheAnswerRowAndBack) {
    tap("1");
    EXPECT_EQ(names(*row), "seta 1 ");
    EXPECT_EQ(names(*area), "2 ");
    tap("1");
    EXPECT_EQ(names(*row), "seta ");
    EXPECT_EQ(names(*area), "2 1 ");
    // A tile that has moved twice must still take taps, or it could not be played again.
    EXPECT_TRUE(t.engine().screen()->root().find("1")->catchesPointer);
    EXPECT_TRUE(logs->contains("CLICOU 1 parent: area (Layout)"));
    EXPECT_TRUE(logs->contains("CLICOU 1 parent: linha (Layout)"));
    EXPECT_TRUE(logs->contains("joga para Destino"));
    EXPECT_TRUE(logs->contains("volta para origem"));
}

TEST_F(TileOrdering, CheckReadsOneCharacterNamesAndReturnsAWrongOrder) {
    tap("1");
    tap("2");
    tap("verificar");
    auto* game = t.engine().screen()->get<TileGame>("TileGame");
    EXPECT_EQ(game->OrdemResposta, "12") << "longer names in the answer row are not read";
    EXPECT_EQ(game->score, 10);

    tap("1");  // back to the tile area, then in again after "2"
    tap("1");
    EXPECT_EQ(names(*row), "seta 2 1 ");
    tap("verificar");
    EXPECT_EQ(game->OrdemResposta, "21");
    EXPECT_EQ(game->score, 0);
    EXPECT_EQ(names(*row), "");
    EXPECT_EQ(names(*area), "1 2 seta ") << "the row's children go back last first";
}

}  // namespace
