// What a component declares once: typed design values and numbered sound lists.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "support/test_engine.h"

namespace {

TEST(DesignValues, ReadTheirTypeAndRefuseOthers) {
    using nlohmann::json;
    int i = 7;
    float f = 0;
    double d = 0;
    bool b = false;
    std::string s;
    engine::Vec2 v;
    std::vector<int> is;
    std::vector<std::string> ss;
    // The result is an error, so false means that the value was accepted and true that it was
    // refused.
    EXPECT_FALSE(engine::readDesignValue(json(-3), i));
    EXPECT_EQ(i, -3);
    EXPECT_TRUE(engine::readDesignValue(json(1.5), i)) << "a whole number";
    // 2 to the power of 40 does not fit an int; it is refused, not cut down to its low bits.
    EXPECT_TRUE(engine::readDesignValue(json(int64_t(1) << 40), i)) << "beyond 32 bits";
    EXPECT_EQ(i, -3) << "a refused value leaves the field";
    EXPECT_FALSE(engine::readDesignValue(json(1.5), f));
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(engine::readDesignValue(json("1.5"), f));
    // A whole number is good enough for a floating field, while the reverse, 1.5 for an int, is
    // refused above.
    EXPECT_FALSE(engine::readDesignValue(json(2), d));
    EXPECT_FALSE(engine::readDesignValue(json(true), b));
    // Numbers do not pass as flags: 1 is refused although C++ itself would convert it to true.
    EXPECT_TRUE(engine::readDesignValue(json(1), b));
    EXPECT_FALSE(engine::readDesignValue(json("CAFÉ"), s));
    EXPECT_TRUE(engine::readDesignValue(json(3), s));
    EXPECT_FALSE(engine::readDesignValue(json::parse("[-600, 600]"), v));
    EXPECT_EQ(v, (engine::Vec2{-600, 600}));
    // A vector needs both coordinates; a list of one is refused.
    EXPECT_TRUE(engine::readDesignValue(json::parse("[1]"), v));
    EXPECT_FALSE(engine::readDesignValue(json::parse("[1, 2, 3]"), is));
    EXPECT_EQ(is, (std::vector<int>{1, 2, 3}));
    // One bad element refuses the whole list, and the three numbers read before stay in the field,
    // so no half-read list is left behind.
    EXPECT_TRUE(engine::readDesignValue(json::parse("[1, \"x\"]"), is));
    EXPECT_EQ(is.size(), 3u);
    EXPECT_FALSE(engine::readDesignValue(json::parse("[\"a\", \"b\"]"), ss));
    EXPECT_TRUE(engine::readDesignValue(json::parse("{}"), ss));
}

// A component with no behaviour, holding one field of each declared kind: a numbered sound list, a
// number and a list of texts.
class numbered : public engine::Component {
public:
    std::vector<engine::SoundSource*> som;
    float speed = 0;
    std::vector<std::string> words;
};

// Tests first choose through define() whether the sounds are required, then add the screen and
// start the engine.
struct NumberedTest : ::testing::Test {
    testing_support::TestEngine t{{"first"}};
    void define(bool required) {
        t.registry.define<numbered>("numbered", [] { return std::make_unique<numbered>(); })
            .sounds("som", 3, &numbered::som, required)
            .value("speed", &numbered::speed)
            .value("words", &numbered::words);
    }
};

TEST_F(NumberedTest, SoundsAreBoundInNumberOrderAndValuesByType) {
    define(true);
    // The sounds stand in the order 3, 1, 2, so the test fails if they are bound in the order of
    // the design and not by number.
    t.addScreen("first", R"({"components": [{"type": "numbered", "values": {"speed": 2.5, "words": ["A", "B"]}}],
      "root": {"children": [{"name": "som3", "sound": {"effect": "right"}}, {"name": "som1", "sound": {"effect": "wrong"}},
                            {"name": "som2", "sound": {"effect": "victory"}}]}})");
    t.start();
    auto& c = *t.open("first").get<numbered>("numbered");
    ASSERT_EQ(c.som.size(), 3u);
    // Numbers start at one by default while the vector starts at zero, so som[0] holds "som1".
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c.som[size_t(k)]->field, "som" + std::to_string(k + 1));
    EXPECT_EQ(c.speed, 2.5f);
    EXPECT_EQ(c.words, (std::vector<std::string>{"A", "B"}));
}

TEST_F(NumberedTest, AnOptionalListKeepsItsLengthWithGaps) {
    define(false);
    t.addScreen("first", R"({"components": ["numbered"], "root": {"children": [{"name": "som2", "sound": {"effect": "right"}}]}})");
    t.start();
    auto& c = *t.open("first").get<numbered>("numbered");
    ASSERT_EQ(c.som.size(), 3u);
    // A missing optional sound leaves a null at its own index and the later ones do not move up:
    // "som2" stays at index 1. Code that uses such a list has to check for null.
    EXPECT_EQ(c.som[0], nullptr);
    EXPECT_NE(c.som[1], nullptr);
    EXPECT_EQ(c.som[2], nullptr);
}

TEST_F(NumberedTest, AListMayBeNumberedFromZero) {
    // The last argument is the first number of the list, so with 0 and a length of 2 the names are
    // som0 and som1.
    t.registry.define<numbered>("numbered", [] { return std::make_unique<numbered>(); }).sounds("som", 2, &numbered::som, true, 0);
    t.addScreen("first", R"({"components": ["numbered"], "root": {"children": [
      {"name": "som1", "sound": {"effect": "right"}}, {"name": "som0", "sound": {"effect": "wrong"}}]}})");
    t.start();
    auto& c = *t.open("first").get<numbered>("numbered");
    ASSERT_EQ(c.som.size(), 2u);
    EXPECT_EQ(c.som[0]->field, "som0");
    EXPECT_EQ(c.som[1]->field, "som1");
}

TEST_F(NumberedTest, AMistypedValueFailsTheBuildNamingTheField) {
    define(false);
    t.addScreen("first", R"({"components": [{"type": "numbered", "values": {"speed": "fast"}}], "root": {}})");
    t.start();
    engine::LogCapture logs(t.engine().log());
    // Opens through the engine itself, because the helper t.open() returns a reference to a screen
    // and here none gets built.
    t.engine().open("first");
    t.engine().applyPendingOpen();
    // No screen was open before the failed build, so there is none to fall back to.
    EXPECT_EQ(t.engine().screen(), nullptr);
    bool named = false;
    for (auto& l : logs.lines()) named |= l.find("field speed: expected a number") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
