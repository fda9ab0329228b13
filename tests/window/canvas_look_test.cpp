// How the canvas draws fields and see-through panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl_offscreen.h"
#include "support/test_engine.h"
#include "window_support.h"

using engine::OffscreenRenderer;
using testing_support::TestEngine;

namespace {

bool dark(uint32_t p) { return ((p >> 16) & 255) < 100 && ((p >> 8) & 255) < 100 && (p & 255) < 100; }

// Dark (text) pixels in columns [x0, x1) of rows [y0, y1).
int darkPixels(OffscreenRenderer& r, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += dark(r.pixel(x, y));
    return n;
}

TEST(CanvasLookTest, LongTextStaysInsideTheFieldAndShowsItsEnd) {
    TestEngine t;
    std::vector<std::string> notes;
    defineTapNotes(t.registry, notes);
    // The field spans x 440..840, y 352..448 on the 1280 x 800 canvas.
    t.addScreen("first", R"({"components": ["TapNotes"], "root": {"children": [
      {"name": "fundo", "anchor": "fill", "color": "#ffffff", "shape": true},
      {"name": "campo", "size": [400, 96], "color": "#ffffff", "shape": {"radius": 20, "border": 4, "borderColor": "#8ecae6"},
       "input": {"placeholder": "", "size": 40}}]}})");
    t.start();
    t.open("first");
    engine::Node* field = t.engine().screen()->root().find("campo");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->input);
    OffscreenRenderer r(t.engine().log(), MARVINDO_DESIGNS_DIR);
    std::string error;

    struct Case {
        const char* what;
        std::string text;
    } cases[] = {{"short", "Ana"}, {"wider than the field", std::string(40, 'W') + "ana"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field->input->text = c.text;
        ASSERT_TRUE(r.render(t.engine(), error)) << error;
        EXPECT_EQ(darkPixels(r, 0, 440, 352, 448), 0) << "nothing left of the field";
        EXPECT_EQ(darkPixels(r, 840, 1280, 352, 448), 0) << "nothing right of the field";
        EXPECT_GT(darkPixels(r, 440, 840, 352, 448), 200) << "the text shows";
    }
    // The long text's last letters sit at the field's right end, at the text's own size:
    // its glyphs are as tall as the short text's.
    auto rowsWithInk = [&](int x0, int x1) {
        int rows = 0;
        for (int y = 352; y < 448; ++y) rows += darkPixels(r, x0, x1, y, y + 1) > 0;
        return rows;
    };
    field->input->text = "W";
    ASSERT_TRUE(r.render(t.engine(), error));
    int ownHeight = rowsWithInk(440, 840);
    field->input->text = std::string(40, 'W');
    ASSERT_TRUE(r.render(t.engine(), error));
    EXPECT_GT(darkPixels(r, 760, 840, 352, 448), 100) << "the end is in view";
    EXPECT_GE(rowsWithInk(440, 840), ownHeight - 1) << "the text is not shrunk";
}

// A see-through rounded panel is one even colour inside: no lighter or darker squares
// where its corners meet its middle.
TEST(CanvasLookTest, ASeeThroughRoundedPanelIsEvenInside) {
    TestEngine t;
    std::vector<std::string> notes;
    defineTapNotes(t.registry, notes);
    // The panel spans x 340..940, y 250..550.
    t.addScreen("first", R"({"components": ["TapNotes"], "root": {"children": [
      {"name": "fundo", "anchor": "fill", "color": "#bfe7ff", "shape": true},
      {"name": "painel", "size": [600, 300], "color": "#ffffffb0", "shape": {"radius": 40, "border": 4, "borderColor": "#8ecae6"}}]}})");
    t.start();
    t.open("first");
    OffscreenRenderer r(t.engine().log(), MARVINDO_DESIGNS_DIR);
    std::string error;
    ASSERT_TRUE(r.render(t.engine(), error)) << error;
    const uint32_t middle = r.pixel(640, 400);
    int odd = 0;
    // Inside the border and clear of the rounded edge: corners' insides, edges, middle.
    for (int y = 270; y < 530; ++y)
        for (int x = 360; x < 920; ++x) {
            bool nearCorner = (x < 380 || x > 900) && (y < 290 || y > 510);
            if (!nearCorner && r.pixel(x, y) != middle) ++odd;
        }
    EXPECT_EQ(odd, 0);
}

}  // namespace
