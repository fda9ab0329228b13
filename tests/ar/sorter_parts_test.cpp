// The sorters' parts on small designs of their own: the list-driven AnimalsGame and
// its Ganhou event, and a sorter cell removing a refused copy inside the drop handling.
#include <gtest/gtest.h>

#include <algorithm>

#include "ar/animals_game.h"
#include "ar/ar_components.h"
#include "record/data_model.h"
#include "record/record_components.h"
#include "said.h"
#include "support/test_engine.h"

using engine::InputEvent;
using engine::Node;
using testing_support::TestEngine;

namespace {

// Counts the Ganhou events the design binds to it.
class Winner : public engine::Component {
public:
    void Won() { ++wins; }
    // A counter and not a flag, so an event raised twice shows as 2.
    int wins = 0;
};

struct SorterParts : ::testing::Test {
    Said said;
    TestEngine t{{"first"}};
    record::DataModel learner;
    void SetUp() override {
        // The operation is registered under the name Won, which is how the design's event binding
        // for Ganhou reaches this component.
        t.registry.define<Winner>("Winner", [] { return std::make_unique<Winner>(); }).op("Won", &Winner::Won);
        record::registerRecordComponents(t.registry, learner);
        ar::registerArComponents(t.registry);
        ar::registerAr1(t.registry, learner, {"first", "ar1_script", record::Family::AugmentedReality, 'A', "first"});
    }
    // Adds the design, starts the engine and installs the recording backend before the screen
    // opens. Templates that a design needs are added by the test before this call.
    engine::Screen& open(const std::string& design) {
        t.addScreen("first", design);
        t.start();
        t.engine().sound().setBackend(said);
        return t.open("first");
    }
    Node* find(const std::string& path) { return engine::findPath(t.engine().screen()->root(), path); }
    int count(const std::string& name) {
        int n = 0;
        // Nodes already marked for destruction are left out, so a removed animal or copy does not
        // count even while it is still in the tree.
        t.engine().screen()->root().forEach([&](Node& x) { n += x.name() == name && !x.beingDestroyed(); });
        return n;
    }
};

// The argument is JSON text that goes into the design without quotes, so "[]" becomes an empty
// list. Its entries name the som_ nodes below as their clips, and the two lights start switched
// off.
std::string animalsDesign(const std::string& animals) {
    return R"({"components": ["Winner"], "root": {"children": [
      {"name": "jogo", "sound": {}, "components": [{"type": "AnimalsGame", "values": {"animals": )" + animals + R"(},
        "events": {"Ganhou": "Won"}}]},
      {"name": "animalHold", "size": [300, 300]},
      {"name": "farm_over", "active": false}, {"name": "wild_over", "active": false},
      {"name": "certo", "sound": {"effect": "right"}}, {"name": "errado", "sound": {"effect": "wrong"}},
      {"name": "som_cow", "sound": {"say": "A cow."}}, {"name": "som_lion", "sound": {"say": "A lion."}}]}})";
}

TEST_F(SorterParts, AnimalsGameWithAnEmptyListWinsAtOnce) {
    engine::Screen& s = open(animalsDesign("[]"));
    engine::LogCapture logs(t.engine().log());
    // With nothing in the list the first call already finds no animal left, so it raises the event
    // straight away.
    s.run(*s.component("AnimalsGame"), "NextAnimal", {});
    EXPECT_EQ(s.get<Winner>("Winner")->wins, 1);
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"CHAMADO!!"});
    // An answer now is not taken, so the end is not raised again.
    s.run(*s.component("AnimalsGame"), "CheckAnswer", 0);
    // Longer than the 2 s change-over. Had the answer been taken, NextAnimal would have run again
    // in this time and wins would be 2.
    t.runFor(3);
    EXPECT_EQ(s.get<Winner>("Winner")->wins, 1);
}

TEST_F(SorterParts, AnimalsGameMovesOnAfterEveryAnswerAndRaisesGanhouAtTheEnd) {
    // The list refers to animals by template name, and the nodes made from the templates are later
    // counted under the same names.
    t.addTemplate("cow", R"({"name": "cow", "picture": "🐄"})");
    t.addTemplate("lion", R"({"name": "lion", "picture": "🦁"})");
    engine::Screen& s = open(animalsDesign(R"([{"animal": "cow", "animalClip": "som_cow", "place": 0},
                                                 {"animal": "lion", "animalClip": "som_lion", "place": 1}])"));
    auto* game = s.get<ar::AnimalsGame>("AnimalsGame");
    engine::LogCapture logs(t.engine().log());
    s.run(*game, "NextAnimal", {});
    t.frames(1);
    EXPECT_EQ(count("cow"), 1);
    EXPECT_EQ(said.take(), std::vector<std::string>{"AnimalsGame: A cow."});
    // The index already points to the next entry while the cow, entry 0, is on the screen.
    EXPECT_EQ(game->index, 1);

    // An answer is compared with the animal's place, 0 for farm and 1 for wild. The cow has place
    // 0, so 1 is wrong.
    s.run(*game, "CheckAnswer", 1);  // the cow is not wild
    // This would be the right answer, but only the first one counts for each animal: the result
    // stays false and no second sound is played.
    s.run(*game, "CheckAnswer", 0);  // not taken: the answer was given
    EXPECT_FALSE(game->answersCorrect);
    EXPECT_EQ(said.take(), std::vector<std::string>{"AnimalsGame: wrong"});
    t.runFor(2.05);
    EXPECT_EQ(count("cow"), 0);
    EXPECT_EQ(count("lion"), 1) << "a wrong answer moves on too";

    // The lion has place 1, so the answer is right and the wild light stays on until the
    // change-over ends.
    s.run(*game, "CheckAnswer", 1);
    EXPECT_TRUE(find("wild_over")->activeSelf());
    EXPECT_FALSE(find("farm_over")->activeSelf());
    // The last answer does not raise the event itself. It comes after the wait, when NextAnimal
    // runs a third time and finds the list used up.
    EXPECT_EQ(s.get<Winner>("Winner")->wins, 0);
    t.runFor(2.05);
    EXPECT_EQ(s.get<Winner>("Winner")->wins, 1);
    EXPECT_EQ(count("lion"), 0);
    EXPECT_FALSE(find("wild_over")->activeSelf());
    std::vector<std::string> lines = logs.lines();
    // One "CHAMADO!!" stands for each run of NextAnimal: for the cow, for the lion and for the
    // end.
    EXPECT_EQ(lines, (std::vector<std::string>{"CHAMADO!!", "Errado", "CHAMADO!!", "Certa", "CHAMADO!!"}));
}

TEST_F(SorterParts, ABadAnimalsListRefusesTheScreen) {
    // Place 2 is neither farm nor wild, and the entry has no clip, so the design must be refused
    // when it is opened.
    t.addScreen("first", animalsDesign(R"([{"animal": "cow", "place": 2}])"));
    t.start();
    // Opened through the engine directly, because the fixture's open returns a reference to a
    // screen and here there is none.
    t.engine().open("first");
    t.engine().applyPendingOpen();
    EXPECT_EQ(t.engine().screen(), nullptr);
}

// A refused copy dropped on a cell that holds a right item is removed by the cell's
// drop handler while the toolkit is still handling the drop (run under the sanitizer).
TEST_F(SorterParts, ARefusedCopyOverARightCellIsRemovedInsideTheDropHandling) {
    // Both source cells hand out copies and the basket accepts only fruit, so the apple is taken
    // and the carrot refused.
    open(R"({"root": {"children": [
      {"name": "fruta", "anchor": "top-left", "pos": [0, 0], "size": [150, 150], "drop_cell": {"kind": "drag"},
       "children": [{"name": "apple", "size": [100, 100], "drag": {"kind": "fruit"},
                     "components": [{"type": "DragDropItem", "values": {"dropName": "apple"}}],
                     "children": [{"name": "audioClip", "sound": {"say": "An apple."}}]}]},
      {"name": "legume", "anchor": "top-left", "pos": [0, 300], "size": [150, 150], "drop_cell": {"kind": "drag"},
       "children": [{"name": "carrot", "size": [100, 100], "drag": {"kind": "veg"},
                     "components": [{"type": "DragDropItem", "values": {"dropName": "carrot"}}],
                     "children": [{"name": "audioClip", "sound": {"say": "A carrot."}}]}]},
      {"name": "cesta", "anchor": "top-left", "pos": [600, 0], "size": [150, 150],
       "drop_cell": {"kind": "swap", "accepts": "fruit"}, "components": ["DragDropCell"]}]}})");
    auto drag = [&](const std::string& from, const std::string& to) {
        Node* item = find(from);
        Node* onto = find(to);
        ASSERT_TRUE(item && onto) << from << " " << to;
        // Both centres are read before the pointer goes down, so the path does not depend on what
        // moves during the drag.
        engine::Vec2 a = item->worldRect().center(), b = onto->worldRect().center();
        t.engine().input().queue({InputEvent::Kind::PointerDown, a, {}, 0});
        t.frames(1);
        // Moves in quarters of the way with a frame after each event, so the engine handles press,
        // moves and release one at a time as in a real drag.
        for (int i = 1; i <= 4; ++i) {
            t.engine().input().queue({InputEvent::Kind::PointerMove, a + (b - a) * (float(i) / 4), {}, 0});
            t.frames(1);
        }
        t.engine().input().queue({InputEvent::Kind::PointerUp, b, {}, 0});
        t.frames(1);
    };
    // Counted before the first drag, as a base for checking that each copy brings a component and
    // takes it away again.
    const size_t components = t.engine().screen()->components().size();
    drag("fruta/apple", "cesta");
    EXPECT_EQ(count("apple"), 2) << "the copy lies in the basket";
    EXPECT_EQ(t.engine().screen()->components().size(), components + 1) << "with a component of its own";

    // Starts after the apple has been dropped, so the single "DESTROY" line can only come from the
    // carrot.
    engine::LogCapture logs(t.engine().log());
    drag("legume/carrot", "cesta");
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"DESTROY"});
    EXPECT_EQ(count("carrot"), 1) << "only the source's own carrot is left";
    EXPECT_EQ(count("apple"), 2);
    EXPECT_EQ(t.engine().screen()->components().size(), components + 1) << "the copy's component ended with it";
    // Nothing is checked after these frames. They let the engine run on without the removed copy,
    // so that the sanitizer can report any later use of it.
    t.frames(3);
}

}  // namespace
