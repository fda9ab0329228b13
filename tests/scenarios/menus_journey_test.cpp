// The checkpoint journey played through the real designs: the visit count on the
// introduction, first and repeated picks, the ship and the activity opening 3 s later.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/scenario.h"

using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// Each test builds a script of commands, plays it in a Scenario of its own and checks the text
// that comes back, or the last state line read as JSON. Where a test goes on with more, the
// program keeps its screen, state and clock, and the text returned holds just the new part. That
// is what lets a test say that something did not happen in the second half. The waits in the
// scripts are chosen to fall just before and just after the end of the 3 s take-off.
bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

// The prefix search also returns longer lines, so each is compared whole before it counts. A line
// equal to the text adds 1, and one that merely starts with it adds 0.
int count(const std::string& out, const std::string& line) {
    int n = 0;
    for (auto& l : linesStartingWith(out, line)) n += l == line;
    return n;
}

// The activity screen was opened, or the engine said its design is missing.
bool triedToOpen(const std::string& out, const std::string& activity, const std::string& from) {
    // The space after the name keeps a longer name with the same start from matching. Either line
    // proves that the menu asked for this activity, so the check holds with or without its design
    // file.
    return has(out, "screen " + activity + " ") ||
           has(out, "log: screen '" + activity + "' has no design: " + MARVINDO_DESIGNS_DIR + "/" + activity + ".json is missing; staying on '" + from + "'");
}

TEST(MenusJourney, IntroductionShowsTheVisitCountWithTwoDigits) {
    struct Case {
        int visits;
        const char* shown;
    } cases[] = {{0, "00"}, {9, "09"}, {20, "20"}};
    for (const Case& c : cases) {
        Scenario sc;
        // The count is set before the introduction opens and the tree is printed straight after,
        // so the label has to be filled in by the opening itself.
        std::string out = sc.play("set planetas_visitados " + std::to_string(c.visits) +
                                  "\nopen checkpoint_intro\ntree planets\n");
        EXPECT_TRUE(has(out, "log: CARREGA DATA MODEL...")) << out;
        EXPECT_TRUE(has(out, std::string("contador label=\"") + c.shown + "\"")) << c.visits << "\n" << out;
    }
}

TEST(MenusJourney, FirstPickCountsAndSavesARepeatedPickDoesNot) {
    Scenario sc;
    // Starting from 3 tells a count that went up by one from a count set to 1: the first pick must
    // give 4, and the repeated pick further down must leave it at 4.
    std::string out = sc.play(
        "set matricula \"ana\"\nset planetas_visitados 3\n"
        "open checkpoint_intro\nopen checkpoint_menu2\ntap planeta4\nstate\n");
    nlohmann::json s = lastState(out);
    EXPECT_EQ(s["planetas_visitados"], 4);
    EXPECT_EQ(s["m2_p4"], true);
    EXPECT_EQ(count(out, "log: Salvar data model..."), 1) << out;
    // The file is written at the pick, before the take-off ends.
    EXPECT_TRUE(has(out, "VAMOS SALVAR OS DADOS!! >" + sc.dataDir() + "/userMV02_ana.dat")) << out;
    EXPECT_FALSE(testing_support::readText(sc.dataDir() + "/userMV02_ana.dat").empty());

    // Back on the menu (as the activity's menu button does): the same planet again.
    out = sc.more("open checkpoint_menu2\ntap planeta4\nstate\nsounds\nopen checkpoint_intro\ntree planets\n");
    s = lastState(out);
    EXPECT_EQ(s["planetas_visitados"], 4);
    // The earlier save is not in this text, because out now holds only what more returned. A match
    // here would be a second save.
    EXPECT_FALSE(has(out, "Salvar data model...")) << out;
    EXPECT_FALSE(has(out, "VAMOS SALVAR")) << out;
    // Both names sit in one string, so the two sounds must be on neighbouring lines and in this
    // order.
    EXPECT_TRUE(has(out, "sound inicio\nsound ship_sound\n")) << "a repeated pick still plays both sounds\n" << out;
    EXPECT_TRUE(has(out, "contador label=\"04\"")) << out;
}

TEST(MenusJourney, EachGroupMarksItsOwnFlagAndOpensItsActivityThreeSecondsLater) {
    // One pick from each group, so that a mix-up between groups shows in the flag, the activity or
    // the sound. Group 4 is the one that takes off with a different sound.
    struct Case {
        int group, pick;
        const char* flag;
        const char* activity;
        const char* takeOffSound;
    } cases[] = {
        {1, 1, "m1_p1", "ck2q1l1", "ship_sound"},
        {2, 5, "m2_p5", "ck2q2l5", "ship_sound"},
        {3, 5, "m3_p5", "ck2q3l5", "ship_sound"},
        {4, 2, "m4_p2", "ck2q4l2", "ship_horn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity);
        Scenario sc;
        const std::string menu = "checkpoint_menu" + std::to_string(c.group);
        // The state is printed before the wait, so the flag and the count are checked as the pick
        // left them. At 2.95 s the menu must still be there; the 0.1 s added below makes 3.05 s,
        // just past the take-off.
        std::string out = sc.play("set matricula \"bia\"\nopen checkpoint_intro\nopen " + menu + "\ntap planeta" +
                                  std::to_string(c.pick) + "\nsounds\ntree nave\nstate\nwait 2.95\nscreen\n");
        nlohmann::json s = lastState(out);
        EXPECT_EQ(s[c.flag], true);
        EXPECT_EQ(s["planetas_visitados"], 1);
        // None of the cases picks this planet, so a pick that marked more than its own flag could
        // be caught here.
        EXPECT_EQ(s["m3_p6"], false);
        EXPECT_TRUE(has(out, std::string("sound inicio\nsound ") + c.takeOffSound + "\n")) << out;
        EXPECT_TRUE(has(out, "tree nave picture=\"🚀\" anima=1")) << out;
        EXPECT_TRUE(has(out, "screen " + menu + " ")) << "still on the menu just before 3 s\n" << out;
        EXPECT_FALSE(triedToOpen(out, c.activity, menu)) << out;

        out = sc.more("wait 0.1\nscreen\n");
        EXPECT_TRUE(triedToOpen(out, c.activity, menu)) << out;
    }
}

TEST(MenusJourney, ClickLogsNameTheGroupAndTheFirstPlanetOfGroupOne) {
    Scenario sc;
    // The group is opened by its button here, not by name. No time passes between the two planets,
    // so the second tap comes while the first take-off is still running.
    std::string out = sc.play(
        "set matricula \"cris\"\nset planetas_visitados 6\nopen checkpoint_intro\ntap grupo1\nscreen\n"
        "tap planeta1\ntap planeta5\n");
    EXPECT_TRUE(has(out, "log: Click1\n")) << out;
    EXPECT_TRUE(has(out, "screen checkpoint_menu1 ")) << out;
    EXPECT_TRUE(has(out, "log: START....\nlog: False\n")) << out;
    EXPECT_TRUE(has(out, "log: Planetas visitados =>7\n")) << out;
    EXPECT_TRUE(has(out, "log: Click 5\n")) << out;
    // Both picks are first picks and both count: 6 becomes 7 with planeta1 and 8 with planeta5.
    EXPECT_EQ(lastState(sc.more("state\n"))["planetas_visitados"], 8);
}

TEST(MenusJourney, ASecondPickDuringATakeOffLosesToTheFirst) {
    Scenario sc;
    // The first take-off starts at 0 s and the second at 1 s. The screen is read at 3.05 s, after
    // the first is due, and at 4.55 s, after the second would have been due at 4 s.
    std::string out = sc.play(
        "set matricula \"dani\"\nopen checkpoint_intro\nopen checkpoint_menu1\ntap planeta1\nwait 1\ntap planeta2\n"
        "state\nwait 2.05\nscreen\nwait 1.5\nscreen\n");
    nlohmann::json s = lastState(out);
    EXPECT_EQ(s["m1_p1"], true);
    EXPECT_EQ(s["m1_p2"], true);
    EXPECT_EQ(s["planetas_visitados"], 2);
    // The first take-off opens its activity, which ends the menu and the second take-off.
    auto screens = linesStartingWith(out, "screen ");
    // The same line twice shows that nothing replaced the activity in between. The whole line is
    // compared, so unlike triedToOpen this needs the activity's design to be there.
    EXPECT_EQ(screens, (std::vector<std::string>{"screen ck2q1l1 21", "screen ck2q1l1 21"})) << out;
    EXPECT_FALSE(has(out, "ck2q1l2")) << out;
}

TEST(MenusJourney, ATakeOffToAnUnknownPickOpensNothing) {
    Scenario sc;
    // The take-off is called directly with pick 6, without a tap on a planet, and 3.5 s is long
    // enough for it to end.
    std::string out = sc.play("open checkpoint_menu3\ncall WaitAndGO 6\nwait 3.5\nscreen\n");
    EXPECT_TRUE(has(out, "screen checkpoint_menu3 ")) << out;
    // The name must not appear at all, which rules out both an opened screen and the message about
    // a missing design.
    EXPECT_FALSE(has(out, "ck2q3l6")) << out;
    EXPECT_FALSE(has(out, "not built yet")) << out;
}

}  // namespace
