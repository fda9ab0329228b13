// The falling-element mover on a screen of its own.
#include <gtest/gtest.h>

#include "ar/ar_components.h"
#include "record/data_model.h"
#include "record/record_components.h"
#include "support/test_engine.h"

namespace {

struct MoverTest : ::testing::Test {
    record::DataModel learner;
    testing_support::TestEngine t{{"sky"}};
    void SetUp() override {
        // The component types are registered before the design that names Mover is added and the
        // engine starts.
        record::registerRecordComponents(t.registry, learner);
        ar::registerArComponents(t.registry);
        t.addScreen("sky", R"({"root": {"children": [
          {"name": "folha", "anchor": "top", "pos": [0, -40], "size": [60, 60],
           "components": [{"type": "Mover", "values": {"speed": 600, "xPos": [-100, 100], "minYPos": -300}}]}]}})");
        t.start();
    }
    engine::Node& leaf() { return *t.engine().screen()->root().find("folha"); }
};

TEST_F(MoverTest, FallsAndRestartsAtItsHeightAtARandomPlace) {
    t.open("sky");
    EXPECT_EQ(leaf().position.y, -40);
    EXPECT_GE(leaf().position.x, -100);
    EXPECT_LE(leaf().position.x, 100);
    std::vector<float> xs;
    float lowest = leaf().position.y;
    // Falling from -40 towards 300 at 6 px a frame takes at most about 57 frames, so 200 frames
    // are enough for the three restarts required below.
    for (int frame = 0; frame < 200; ++frame) {
        float before = leaf().position.y;
        t.frames(1, 0.01);
        float y = leaf().position.y;
        // Positions grow downwards, so a smaller y can only be the jump back to the top.
        if (y < before) {  // restarted
            EXPECT_EQ(y, -40);
            // The fall limit of -300 in the design means 300 here. The check allows a restart up
            // to 40 px before it.
            EXPECT_GE(before + 6, 300 - 40) << "it restarts only once it has fallen to minYPos";
            xs.push_back(leaf().position.x);
        } else {
            EXPECT_NEAR(y - before, 6, 1e-3) << "600 px per second at 0.01 s per frame";
            lowest = std::max(lowest, y);
        }
    }
    EXPECT_LT(lowest, 300);
    ASSERT_GE(xs.size(), 3u);
    for (float x : xs) {
        EXPECT_GE(x, -100);
        EXPECT_LE(x, 100);
    }
    // Two restarts in a row at the same x would mean that the place is not drawn anew each time.
    EXPECT_NE(xs[0], xs[1]);
}

TEST_F(MoverTest, ReduceMotionKeepsTheElementStill) {
    // Set before the screen opens. At full speed the 50 frames below would move the leaf by 300
    // px, so an unchanged height is a clear result.
    t.engine().settings().set("reduce_motion", "true");
    t.open("sky");
    t.frames(50, 0.01);
    EXPECT_EQ(leaf().position.y, -40);
}

}  // namespace
