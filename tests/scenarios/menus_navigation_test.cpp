// The menus' buttons and the back key on the real designs: where each one leads.
#include <gtest/gtest.h>

#include "support/scenario.h"

using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// Each test plays a script in a fresh Scenario and finds out where it led from the last "screen "
// line of the output. lastScreen cuts the name out of that line: "screen settings 23" loses its
// first 7 characters and everything from the next space, which leaves "settings". Without such a
// line it returns an empty string, which matches none of the expected names.
std::string lastScreen(const std::string& out) {
    auto lines = linesStartingWith(out, "screen ");
    if (lines.empty()) return "";
    std::string l = lines.back().substr(7);
    return l.substr(0, l.find(' '));
}

TEST(MenusNavigation, ButtonsOpenTheirScreens) {
    // The steps may hold several commands, one per line. Those for ar-menu close the panel first,
    // because it is open when the screen opens and takes the taps meant for the buttons below it.
    struct Case {
        const char* from;
        const char* steps;
        const char* to;
    } cases[] = {
        {"menu", "tap btn1", "checkpoint_intro"},
        {"menu", "tap btn2", "menu_jogos"},
        {"menu", "tap btn3", "ar-menu"},
        {"menu", "tap btnSettings", "settings"},
        {"menu_jogos", "tap btnMenu", "menu"},
        {"ar-menu", "tap fechar\ntap btnMenu", "menu"},
        {"ar-menu", "tap fechar\ntap btnAjuda", "ar-menu"},
        {"settings", "tap btnMenu", "menu"},
        {"checkpoint_intro", "tap grupo2", "checkpoint_menu2"},
        {"checkpoint_intro", "tap grupo4", "checkpoint_menu4"},
        {"checkpoint_intro", "tap btnMenu", "menu"},
        {"checkpoint_menu3", "tap btnVoltar", "checkpoint_intro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ": " + c.steps);
        Scenario sc;
        std::string out = sc.play(std::string("open ") + c.from + "\n" + c.steps + "\nscreen\n");
        EXPECT_EQ(lastScreen(out), c.to) << out;
    }
}

TEST(MenusNavigation, TheBackKeyLeadsTowardsTheMainMenu) {
    // The way back goes one level at a time: a checkpoint menu leads to checkpoint_intro, not
    // straight to the main menu.
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {
        {"settings", "menu"},         {"menu_jogos", "menu"},         {"ar-menu", "menu"},
        {"checkpoint_intro", "menu"}, {"checkpoint_menu1", "checkpoint_intro"}, {"checkpoint_menu4", "checkpoint_intro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Scenario sc;
        EXPECT_EQ(lastScreen(sc.play(std::string("open ") + c.from + "\nback\nscreen\n")), c.to);
    }
}

TEST(MenusNavigation, TheArInformationPanelShowsOnOpeningAndCloses) {
    Scenario sc;
    std::string out = sc.play("open ar-menu\ntree popup\ntap btnAR1\nscreen\ntap fechar\ntree popup\n");
    auto trees = linesStartingWith(out, "tree popup");
    ASSERT_EQ(trees.size(), 2u) << out;
    // Equality matters here: a hidden node prints the same text with " [inactive]" after it, so a
    // prefix check would pass in both states.
    EXPECT_EQ(trees[0], "tree popup") << "shown when the menu opens";
    EXPECT_EQ(trees[1], "tree popup [inactive]");
    // The only screen line was printed after the tap on btnAR1 and before the panel was closed, so
    // that tap must have led nowhere.
    EXPECT_EQ(lastScreen(out), "ar-menu") << "the panel covers the menu until it is closed";
}

}  // namespace
