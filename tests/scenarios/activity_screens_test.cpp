// Every activity of the activity table, on its real design: it is built on its family's
// base (the service components, loading, badges and sounds are there) and the back key
// leads to its family's menu.
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

#include "app/activity_list.h"
#include "engine/engine.h"
#include "support/scenario.h"

using testing_support::Scenario;

namespace {

// The loops below use this to pass over activities that have no design file in the designs folder.
bool hasDesign(const std::string& screen) {
    return std::filesystem::exists(std::string(MARVINDO_DESIGNS_DIR) + "/" + screen + ".json");
}

// The screen is opened directly in a Scenario of its own, with no menu visited before it. The name
// returned therefore shows where the screen itself leads, not where the learner came from. The
// last wait gives the change of screen time to happen before the name is read.
std::string openedAfterBack(const std::string& screen) {
    Scenario s;
    s.play("open " + screen + "\nwait 0.5\nback\nwait 0.1\n");
    return s.program().engine().screen()->name();
}

TEST(ActivityScreens, BackKeyLeadsToTheFamilyMenu) {
    // The build order puts the games at 4-11, the AR screens at 13-15 and the
    // checkpoint activities at 21-22 and 26-43; their back key leads to these screens.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"jogo4", "menu_jogos"}, {"ar1", "ar-menu"}, {"ar2", "ar-menu"}, {"ar3", "ar-menu"}, {"ck2q1l1", "checkpoint_intro"}};
    for (const auto& [screen, expected] : cases) EXPECT_EQ(openedAfterBack(screen), expected) << screen;
}

TEST(ActivityScreens, EveryListedActivityHasTheBackKeyOfItsFamily) {
    for (const app::ActivityEntry& e : app::activityList()) {
        if (!hasDesign(e.info.screen)) continue;
        // Whatever is neither a game nor a checkpoint falls through to the AR menu, so a new
        // family would need its own branch here.
        const char* expected = e.info.family == record::Family::Game       ? "menu_jogos"
                               : e.info.family == record::Family::Checkpoint ? "checkpoint_intro"
                                                                             : "ar-menu";
        EXPECT_EQ(openedAfterBack(e.info.screen), expected) << e.info.screen;
    }
}

TEST(ActivityScreens, EveryListedActivityIsBuiltOnItsFamilyBase) {
    int checked = 0;
    for (const app::ActivityEntry& e : app::activityList()) {
        const std::string& name = e.info.screen;
        SCOPED_TRACE(name);
        if (!hasDesign(name)) continue;
        // The base is named in the design's JSON, so it is read from the file; the built screen is
        // then examined for what that base brings.
        std::ifstream in(std::string(MARVINDO_DESIGNS_DIR) + "/" + name + ".json");
        nlohmann::json design = nlohmann::json::parse(in);
        const std::string family = e.info.family == record::Family::Game         ? "game"
                                   : e.info.family == record::Family::Checkpoint ? "checkpoint"
                                                                                 : "ar";
        // A root without `use` gives an empty string, which matches neither accepted base and
        // fails the check.
        const std::string base = design["root"].value("use", "");
        EXPECT_TRUE(base == family + "_screen" || base == family + "_services") << "root uses '" << base << "'";

        Scenario s;
        s.play("open " + name + "\n");
        engine::Screen& screen = *s.program().engine().screen();
        // An assertion, not an expectation: if another screen is open, the lookups below would
        // describe the wrong one, so the test stops here.
        ASSERT_EQ(screen.name(), name);
        EXPECT_NE(screen.component(e.info.component), nullptr);
        EXPECT_NE(screen.component("FunctionsClass"), nullptr);
        EXPECT_NE(screen.component("SceneControl"), nullptr);
        // AR screens need just the loading object from this list; games and checkpoints must also
        // have the score, badge and menu objects.
        std::vector<std::string> objects = {"loading"};
        if (e.info.family != record::Family::AugmentedReality)
            objects.insert(objects.end(), {"plus10", "minus10", "placar", "certo", "vitoria", "btnMenu"});
        for (const std::string& object : objects) EXPECT_NE(screen.root().find(object), nullptr) << object;
        ++checked;
    }
    // Activities without a design are skipped, so this floor keeps the test from passing after
    // examining hardly anything.
    EXPECT_GE(checked, 5);
}

TEST(ActivityScreens, TheListNamesEachScreenAndSlotOnce) {
    std::set<std::string> screens;
    // Keyed by family and letter together, since a game and a checkpoint may both use slot A
    // without clashing.
    std::set<std::pair<int, char>> slots;
    for (const app::ActivityEntry& e : app::activityList()) {
        EXPECT_TRUE(screens.insert(e.info.screen).second) << e.info.screen;
        // ck2q3l3 and ck2q3l4 share slot M; no other pair may.
        if (e.info.screen != "ck2q3l4") {
            // Leaving out ck2q3l4 still guards slot M: ck2q3l3 enters it, so a third checkpoint on
            // M would fail the insertion whatever the order of the list.
            EXPECT_TRUE(slots.insert({int(e.info.family), e.info.slot}).second) << e.info.screen;
        }
        EXPECT_NE(e.registerType, nullptr);
        EXPECT_NE(app::findActivity(e.info.screen), nullptr);
    }
    // A screen that exists but is not an activity must give null, not some default entry.
    EXPECT_EQ(app::findActivity("menu"), nullptr);
}

}  // namespace
