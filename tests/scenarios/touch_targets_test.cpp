// Every control of every screen design is big enough for a child's finger: buttons and
// drop-down lists at least 80 x 80 canvas pixels, wherever they sit and whether or not
// they show when the screen opens.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "shell/screen_order.h"
#include "support/scenario.h"

namespace {

constexpr float kFinger = 80;

// Controls smaller than a finger, as "path WxH"; objects scaled to nothing (templates
// kept on the screen for copying) are not shown and are left out.
void smallControls(const engine::Node& n, const std::string& path, std::vector<std::string>& out) {
    engine::Vec2 s = n.worldScale();
    if (s.x == 0 || s.y == 0) return;
    const std::string here = path + "/" + n.name();
    engine::Rect r = n.worldRect();
    if ((n.button || n.dropdown) && (r.w < kFinger || r.h < kFinger))
        out.push_back(here + " " + std::to_string(int(r.w)) + "x" + std::to_string(int(r.h)));
    for (int i = 0; i < n.childCount(); ++i) smallControls(*n.child(i), here, out);
}

TEST(TouchTargets, EveryControlOfEveryDesignFitsAFinger) {
    int screens = 0;
    for (const std::string& name : testing_support::screensWithDesigns()) {
        testing_support::Scenario scenario;
        scenario.play("open " + name + "\n");
        engine::Screen* screen = scenario.program().engine().screen();
        ASSERT_NE(screen, nullptr) << name;
        ASSERT_EQ(screen->name(), name);
        std::vector<std::string> small;
        smallControls(screen->root(), name, small);
        EXPECT_TRUE(small.empty()) << ::testing::PrintToString(small);
        ++screens;
    }
    EXPECT_GT(screens, 0);
}

}  // namespace
