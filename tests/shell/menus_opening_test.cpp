// A menu whose target screen cannot open stays usable: the engine keeps the screen and
// the loading indicator goes away again.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "record/data_model.h"
#include "shell/shell_components.h"
#include "support/test_engine.h"

using testing_support::TestEngine;

namespace {

// The target fails in two ways: it has no design, or it has one that the engine refuses to open.
// In both the menu has to survive with its indicator hidden, or the catching object over the whole
// screen would keep taking the taps.
TEST(MenusOpening, TheLoadingIndicatorGoesAwayWhenTheTargetCannotOpen) {
    struct Case {
        const char* gamesMenuDesign;  // nullptr: not built
        const char* logLine;
    } cases[] = {
        {nullptr, "screen 'menu_jogos' has no design: menu_jogos.json is missing; staying on 'menu'"},
        {R"({"components": ["menu_jogos"], "root": {"children": [{"name": "x", "on": {"tap": "nothing"}}]}})",
         "cannot open screen 'menu_jogos'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        // Declared before the engine and so destroyed after it, since the menu components are
        // registered with this learner.
        record::DataModel learner;
        TestEngine t({"menu", "menu_jogos"});
        shell::registerMenuComponents(t.registry, learner);
        t.addScreen("menu", R"({"components": ["menu"], "root": {"children": [
            {"name": "btnJogos", "size": [200, 200], "button": true, "on": {"tap": "gotoGames"}},
            {"name": "loading", "anchor": "fill", "active": false, "catch": true}]}})");
        if (c.gamesMenuDesign) t.addScreen("menu_jogos", c.gamesMenuDesign);
        t.start();
        engine::Screen& menu = t.open("menu");
        // Starts after the menu has opened, so it collects the lines of the failed switch and not
        // those of the start.
        engine::LogCapture log(t.engine().log());
        engine::Node* loading = menu.root().find("loading");

        // Calls the handler directly instead of tapping, so the state before the next frame can be
        // seen.
        ASSERT_TRUE(menu.run(*menu.component("menu"), "gotoGames", {}));
        EXPECT_TRUE(loading->activeSelf()) << "shown while the switch is pending";
        t.frames(2);  // the switch fails at the end of the first frame
        // Compares addresses: the same screen object must still be open, not a new one of the same
        // name. An ASSERT, because `loading` points into that screen.
        ASSERT_EQ(t.engine().screen(), &menu);
        EXPECT_FALSE(loading->activeSelf());
        bool logged = false;
        // A prefix match, because the line may go on with details after the expected text.
        for (auto& l : log.lines()) logged |= l.rfind(c.logLine, 0) == 0;
        EXPECT_TRUE(logged);
    }
}

}  // namespace
