// The augmented-reality screens played through the runner with the real designs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/engine.h"
#include "support/scenario.h"

using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// Each test starts with a fresh scenario and a known learner, but opens its screens itself,
// because the time before and after the introduction matters here.
struct ArScreens : ::testing::Test {
    Scenario s;
    void SetUp() override { s.play("set matricula \"ana01\"\n"); }
    engine::Engine& engine() { return s.program().engine(); }
    engine::Node& node(const std::string& path) { return s.node(path); }
    const record::DataModel& learner() { return s.program().learner(); }
    std::string screenName() { return engine().screen()->name(); }
    bool fileWritten() { return std::filesystem::exists(s.dataDir() + "/userMV02_ana01.dat"); }
};

TEST_F(ArScreens, Ar3StoresTheSecondsOfAVisitOnceThenOpensTheMenu) {
    // One second passes before the introduction is closed and two after it, which makes the 3 s
    // expected below.
    s.more("open ar3\nwait 1\ntap comecar\nwait 2\n");
    EXPECT_FALSE(node("intro_group").activeSelf());
    // Two taps on the back button before the menu has loaded.
    engine::Component* screen = engine().screen()->component("ar3_script");
    // The capture starts before both calls, so a second finish would show up as a second "GAME
    // OVER WIN!" line.
    engine::LogCapture logs(engine().log());
    engine().screen()->run(*screen, "back_menu", {});
    // The menu is only requested so far and the old screen is still running, so the second call
    // does reach the component. It must not store again.
    engine().screen()->run(*screen, "back_menu", {});
    EXPECT_TRUE(node("loading").activeSelf());
    // Only here does the menu replace the old screen; the component pointer taken from that screen
    // is not used after this.
    engine().applyPendingOpen();

    EXPECT_EQ(screenName(), "ar-menu");
    EXPECT_EQ(std::count(logs.lines().begin(), logs.lines().end(), "GAME OVER WIN!"), 1);
    EXPECT_EQ(learner().ar_feitas, 1);
    EXPECT_EQ(learner().ar_tempoC, 3) << "the seconds count from the opening, introduction included";
    EXPECT_TRUE(fileWritten());

    s.more("open ar3\nwait 2\ntap voltar\n");
    EXPECT_EQ(screenName(), "ar-menu");
    EXPECT_EQ(learner().ar_feitas, 1) << "a later visit adds seconds without counting again";
    // The 2 s of this visit are added to the 3 s already stored.
    EXPECT_EQ(learner().ar_tempoC, 5);
}

TEST_F(ArScreens, Ar3VisitOfNoWholeSecondCountsAgainNextTime) {
    s.more("open ar3\ntap voltar\n");
    EXPECT_EQ(learner().ar_feitas, 1);
    EXPECT_EQ(learner().ar_tempoC, 0);
    // A visit counts while the stored seconds are still 0. The first visit left them at 0, so this
    // one raises the count to 2; after a first visit of 3 s, as in the test above, it would stay
    // at 1.
    s.more("open ar3\nwait 1\ntap voltar\n");
    EXPECT_EQ(learner().ar_feitas, 2);
    EXPECT_EQ(learner().ar_tempoC, 1);
}

TEST_F(ArScreens, Ar1AndAr2ShowTheirIntroductionAndGoBackStoringNothing) {
    struct Case {
        std::string screen;
        bool groupAtOpen;
        std::string camera;  // the object shown when the introduction closes, if any
    };
    // The screens differ at opening: ar1 hides its group and has no camera to check, while ar2
    // shows its group and switches AR_camera on only when the introduction closes.
    for (const Case& c : {Case{"ar1", false, ""}, Case{"ar2", true, "AR_camera"}}) {
        SCOPED_TRACE(c.screen);
        s.more("open " + c.screen + "\n");
        EXPECT_TRUE(node("intro_group").activeSelf());
        EXPECT_EQ(node("GRP_group").activeSelf(), c.groupAtOpen);
        if (!c.camera.empty()) {
            EXPECT_FALSE(node(c.camera).activeSelf());
        }
        s.more("tap comecar\nwait 2\n");
        EXPECT_FALSE(node("intro_group").activeSelf());
        if (!c.camera.empty()) {
            EXPECT_TRUE(node(c.camera).activeSelf());
        }
        s.more("tap voltar\n");
        EXPECT_EQ(screenName(), "ar-menu");
    }
    EXPECT_EQ(learner().ar_feitas, 0);
    // The sum covers the seconds of both screens in one check.
    EXPECT_EQ(learner().ar_tempoA + learner().ar_tempoB, 0);
    EXPECT_FALSE(fileWritten());
}

TEST_F(ArScreens, TheArMenuOpensEachScreen) {
    for (const std::string k : {"1", "2", "3"}) {
        // The menu is opened anew in each round because the tap on its button has left it. The
        // number joins button and screen, so btnAR2 must lead to ar2.
        s.more("open ar-menu\ntap fechar\ntap btnAR" + k + "\n");
        EXPECT_EQ(screenName(), "ar" + k);
    }
}

}  // namespace
