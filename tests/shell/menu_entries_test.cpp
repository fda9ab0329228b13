// A menu gains an entry for an activity of the table that its design does not show: a
// copy of the design's last entry with the activity's picture, words or number, whose
// tap runs the menu's operation with the activity's number, placed clear of the others.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/screen.h"
#include "shell/menu_entries.h"
#include "support/test_engine.h"

using activity::ActivityRow;
using activity::Menu;

namespace {

// Keeps each argument it is given in call order, so a test can compare the taps it ran with a
// plain list of numbers.
class Picker : public engine::Component {
public:
    void pick(int k) { picked.push_back(k); }
    std::vector<int> picked;
};

// The made-up menu is built with entries 1 and 2 only, so the third row is the one its design
// lacks. The " · " in that row's name is what the copy's label is expected to turn into a line
// break.
const std::vector<ActivityRow> kRows = {
    {"a1", "a1", Menu::AR, 1, 'A', 13, 0, "✋", "One"},
    {"a2", "a2", Menu::AR, 2, 'B', 14, 0, "🐄", "Two"},
    {"a3", "a3", Menu::AR, 3, 'C', activity::kAppended, 0, "🔭", "Olhe em volta · Look around"},
};

// The pointers refer to kRows itself, which is constant and outlives every test.
std::vector<const ActivityRow*> rows() {
    std::vector<const ActivityRow*> p;
    for (const ActivityRow& r : kRows) p.push_back(&r);
    return p;
}

// An entry of the made-up menu: a button bound to pick(k) with a picture and a label.
std::string entry(int k, int x, int y) {
    // The number serves as name suffix, tap argument and label: entry(2, 0, -40) gives "item2",
    // pick(2) and the text "2".
    const std::string n = std::to_string(k);
    return R"({"name": "item)" + n + R"(", "size": [200, 200], "pos": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "button": true, "on": {"tap": {"op": "pick", "arg": )" + n + R"(}}, "children": [
              {"name": "figura", "size": [100, 100], "picture": "⭐"},
              {"name": "texto", "anchor": "bottom", "size": [200, 40], "label": ")" + n + R"("}]})";
}

// A menu screen of two entries in "grade", laid out in a row or placed by hand.
struct MadeUpMenu {
    testing_support::TestEngine t{{"menu"}};
    engine::Screen* screen = nullptr;
    Picker* menu = nullptr;
    explicit MadeUpMenu(bool layout) {
        // The component and its operation are registered before the screen opens, because the
        // design refers to both by name.
        t.registry.define<Picker>("Picker", [] { return std::make_unique<Picker>(); }).op("pick", &Picker::pick);
        t.addScreen("menu", std::string(R"({"components": ["Picker"], "root": {"children": [{"name": "grade", "anchor": "fill")") +
                                (layout ? R"(, "layout": {"type": "row", "spacing": [20, 0]})" : "") +
                                R"(, "children": [)" + entry(1, -300, 150) + "," + entry(2, 0, -40) + "]}]}}");
        t.start();
        screen = &t.open("menu");
        menu = screen->get<Picker>("Picker");
    }
    engine::Node* node(const std::string& name) { return screen->root().find(name); }
};

// Rectangles that merely touch count as apart: one from x 0 with width 200 and another starting at
// x 200 do not overlap.
bool apart(const engine::Rect& a, const engine::Rect& b) {
    return a.x >= b.x + b.w || b.x >= a.x + a.w || a.y >= b.y + b.h || b.y >= a.y + a.h;
}

TEST(MenuEntries, AnEntryTheDesignLacksIsACopyShowingTheActivityAndRunningItsNumber) {
    for (bool showsNumber : {false, true}) {
        SCOPED_TRACE(showsNumber ? "planet" : "tile");
        MadeUpMenu m(true);
        const shell::MenuEntries entries{"grade", "item", "pick", showsNumber};
        ASSERT_EQ(shell::addMissingEntries(*m.menu, entries, rows()), std::vector<std::string>{"item3"});
        engine::Node* copy = m.node("item3");
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->parent(), m.node("grade"));
        EXPECT_EQ(copy->siblingIndex(), 2);
        EXPECT_EQ(copy->find("figura")->image->picture, "🔭");
        EXPECT_EQ(copy->find("texto")->text(), showsNumber ? "3" : "Olhe em volta\nLook around");
        EXPECT_EQ(m.node("item2")->find("texto")->text(), "2") << "the design's own entries stay";
        // The copy's tap runs first and item1's second. The expected {3, 1} shows that the copy
        // carries its own number and that the original entry kept its argument.
        ASSERT_TRUE(m.screen->run(*copy->binding(engine::Event::Tap)));
        ASSERT_TRUE(m.screen->run(*m.node("item1")->binding(engine::Event::Tap)));
        EXPECT_EQ(m.menu->picked, (std::vector<int>{3, 1}));
        // A frame passes before the rectangles are read, so that the row has placed the new child.
        // The 200 added below is an entry's width.
        m.t.frames(1);
        EXPECT_GE(copy->worldRect().x, m.node("item2")->worldRect().x + 200) << "the row places the copy last";
        EXPECT_TRUE(shell::addMissingEntries(*m.menu, entries, rows()).empty()) << "a second call adds nothing";
    }
}

TEST(MenuEntries, WithoutALayoutTheCopyTakesTheMirroredPlaceOfTheFirstEntry) {
    MadeUpMenu m(false);
    shell::addMissingEntries(*m.menu, {"grade", "item", "pick", true}, rows());
    engine::Node* copy = m.node("item3");
    ASSERT_NE(copy, nullptr);
    // The first entry stands at (-300, 150), so its mirrored place keeps x and flips the sign of
    // y. That is 300 from item1 vertically and 300 from item2 horizontally, more than the entries'
    // size of 200.
    EXPECT_EQ(copy->position, (engine::Vec2{-300, -150}));
    m.t.frames(1);
    for (const char* other : {"item1", "item2"}) EXPECT_TRUE(apart(copy->worldRect(), m.node(other)->worldRect())) << other;
}

TEST(MenuEntries, AMenuWithoutItsContainerOrEntriesSaysSoAndAddsNothing) {
    MadeUpMenu m(true);
    engine::LogCapture log(m.t.engine().log());
    EXPECT_TRUE(shell::addMissingEntries(*m.menu, {"planetas", "item", "pick", true}, rows()).empty());
    EXPECT_TRUE(log.contains("<tessel>'menu' has no object 'planetas' for its activities"));
    // Here the container exists but no child has the prefix "tile", so the message names the first
    // row's number and activity, tile1 and a1.
    EXPECT_TRUE(shell::addMissingEntries(*m.menu, {"grade", "tile", "pick", true}, rows()).empty());
    EXPECT_TRUE(log.contains("<tessel>'menu' has no entry tile1 to copy for a1"));
}

}  // namespace
