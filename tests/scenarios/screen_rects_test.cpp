// The drawn rectangles the layout check and the runner's `rects` read: an object turned a
// quarter (a street's name along the street) is listed where it is drawn, a tall strip.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/backend/screen_rects.h"
#include "engine/engine.h"
#include "support/scenario.h"

namespace {

TEST(ScreenRects, ALabelTurnedAQuarterIsATallStripOnItsStreet) {
    testing_support::Scenario scenario;
    scenario.play("open ck2q4l1\n");
    const std::vector<engine::DrawnObject> drawn = engine::drawnObjects(scenario.program().engine());
    auto find = [&](const std::string& path) {
        auto it = std::find_if(drawn.begin(), drawn.end(), [&](const engine::DrawnObject& o) { return o.path == path; });
        EXPECT_NE(it, drawn.end()) << path;
        return it == drawn.end() ? engine::DrawnObject{} : *it;
    };
    const engine::DrawnObject sign = find("ck2q4l1/mapa/Green Street/placa");
    const engine::DrawnObject street = find("ck2q4l1/mapa/Green Street");
    const engine::Rect laidOut = scenario.node("mapa/Green Street/placa").worldRect();
    EXPECT_GT(laidOut.w, laidOut.h) << "the sign is laid out wide, then turned";
    EXPECT_FLOAT_EQ(sign.rect.w, laidOut.h);
    EXPECT_FLOAT_EQ(sign.rect.h, laidOut.w);
    EXPECT_GT(sign.ink.h, sign.ink.w) << "its words run down the street";
    EXPECT_GE(sign.ink.x, street.rect.x);
    EXPECT_LE(sign.ink.x + sign.ink.w, street.rect.x + street.rect.w);
    // An unturned sign keeps the box it is laid out in.
    const engine::DrawnObject plain = find("ck2q4l1/mapa/Apple Road/placa");
    const engine::Rect box = scenario.node("mapa/Apple Road/placa").worldRect();
    EXPECT_FLOAT_EQ(plain.rect.x, box.x);
    EXPECT_FLOAT_EQ(plain.rect.w, box.w);
}

}  // namespace
