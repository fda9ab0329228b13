// A canvas that draws again only what a frame changes must show, after every frame, the
// very pixels of a canvas that draws the whole picture each time. Real screens are played
// frame by frame: pulsing cards, badges, a dragged item, the spinning wheel, falling
// leaves, typing with a blinking caret, screen changes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/backend/sdl_canvas.h"
#include "engine/backend/sdl_offscreen.h"
#include "runner/runner.h"
#include "support/scenario.h"

using engine::InputEvent;
using engine::OffscreenRenderer;
using testing_support::Scenario;

namespace {

// A test calls open() first, since it creates both renderers. From then on step() advances the one
// shared engine and compare() draws that same frame on both, so a difference can only come from
// how it was drawn.
class ChangedParts : public ::testing::Test {
protected:
    Scenario s;
    std::unique_ptr<OffscreenRenderer> parts, whole;
    // Both counts run on across several open() calls in a test. drawnInParts lets a test prove
    // that partial drawing really happened, as matching pixels alone would not show it.
    int frames = 0, drawnInParts = 0;

    engine::Engine& e() { return s.program().engine(); }

    void open(const std::string& screen) {
        s.play("start\nopen " + screen + "\n");
        parts = std::make_unique<OffscreenRenderer>(e().log(), MARVINDO_DESIGNS_DIR);
        whole = std::make_unique<OffscreenRenderer>(e().log(), MARVINDO_DESIGNS_DIR);
        whole->canvas()->setDrawChangesOnly(false);
        compare("opened " + screen);
    }

    // Both canvases draw the frame; the first pixel that differs fails the test.
    void compare(const std::string& when) {
        std::string error;
        ASSERT_TRUE(parts->render(e(), error)) << error;
        ASSERT_TRUE(whole->render(e(), error)) << error;
        // Guards the reference: if it too had been drawn in parts, both pictures could share the
        // same mistake.
        ASSERT_TRUE(whole->canvas()->drewWhole());
        if (!parts->canvas()->drewWhole()) ++drawnInParts;
        ++frames;
        const SDL_Surface* a = parts->surface();
        const SDL_Surface* b = whole->surface();
        for (int y = 0; y < a->h; ++y) {
            // Rows are pitch bytes apart, which may be more than width times 4, so the offset is
            // taken on byte pointers before the cast.
            const auto* ra = (const uint32_t*)((const uint8_t*)a->pixels + y * a->pitch);
            const auto* rb = (const uint32_t*)((const uint8_t*)b->pixels + y * b->pitch);
            // Equal rows are skipped here, so the search below is sure to find a differing pixel
            // before the row ends.
            if (std::memcmp(ra, rb, size_t(a->w) * 4) == 0) continue;
            int x = 0;
            while (ra[x] == rb[x]) ++x;
            FAIL() << when << " (frame " << frames << " on " << e().screen()->name() << "): pixel " << x << "," << y
                   << " is " << std::hex << ra[x] << " drawn in parts, " << rb[x] << " drawn whole";
        }
    }

    void step(int n, const std::string& when) {
        // A fatal assertion in compare() returns only from compare(), so the loop has to look for
        // it to stop at the first bad frame.
        for (int i = 0; i < n && !HasFatalFailure(); ++i) {
            e().frame(1.0 / 60);
            compare(when);
        }
    }

    engine::Vec2 centre(const std::string& path) { return s.node(path).worldRect().center(); }

    // Press and release are both queued before the single frame that follows.
    void tap(const std::string& path) {
        engine::Vec2 at = centre(path);
        e().input().queue({InputEvent::Kind::PointerDown, at, {}, 0});
        e().input().queue({InputEvent::Kind::PointerUp, at, {}, 0});
        step(1, "tap " + path);
    }

    void drag(const std::string& from, const std::string& to) {
        // Both centres are read before the press, because the dragged item's own centre moves with
        // it.
        engine::Vec2 a = centre(from), b = centre(to);
        e().input().queue({InputEvent::Kind::PointerDown, a, {}, 0});
        step(1, "drag " + from);
        for (int i = 1; i <= 12; ++i) {
            // Each move gets its own frame: i = 3 is a quarter of the way and i = 12 lands on b. A
            // whole drag takes 14 frames with the press and the drop.
            e().input().queue({InputEvent::Kind::PointerMove, a + (b - a) * (float(i) / 12), {}, 0});
            step(1, "drag " + from + " to " + to);
        }
        e().input().queue({InputEvent::Kind::PointerUp, b, {}, 0});
        step(1, "drop on " + to);
    }
};

TEST_F(ChangedParts, PulsingCardsBadgesAndAChangeOfPhase) {
    open("ck2q1l2");
    step(60, "cards pulsing");
    tap("imagens1/nariz");  // wrong
    step(70, "after a wrong card");
    tap("imagens1/olho");  // right
    step(170, "after a right card");
    // Out of 303 frames compared: 1 on opening, 60, 70 and 170 stepped, and 1 for each tap.
    EXPECT_GT(drawnInParts, 200);
}

TEST_F(ChangedParts, DraggingThingsIntoTheirBoxes) {
    open("ar1");
    step(5, "intro panel");
    tap("comecar");
    step(30, "board");
    drag("fonte_ball/ball", "drop1");
    step(20, "right drop");
    drag("fonte_apple/apple", "drop4");
    step(40, "wrong drop going home");
    EXPECT_GT(drawnInParts, 60);
}

TEST_F(ChangedParts, TheRouletteWheelSpinningAndStopping) {
    open("ck2q2l2");
    step(10, "still wheel");
    tap("btnGirar");
    step(300, "spinning");  // the turning wheel covers most of the canvas: drawn whole
    EXPECT_GT(drawnInParts, 50);
}

TEST_F(ChangedParts, FallingLeavesAndTwinklingStars) {
    open("ar3");
    step(30, "intro panel");
    tap("comecar");
    step(150, "sky");
    // Replaces both renderers, so the second screen starts with no picture kept from the first.
    open("ar2");
    tap("comecar");
    step(150, "leaves");
    EXPECT_GT(drawnInParts, 100);
}

TEST_F(ChangedParts, TypingANameWithTheCaretBlinkingThenLeavingTheScreen) {
    open("login");
    tap("opcao0");
    step(10, "the form");
    e().input().typeText(*e().screen(), s.node("email"), "ana.silva@escola");
    step(80, "typed, caret blinking");
    s.more("back\n");
    step(30, "back from the form");
    EXPECT_GT(drawnInParts, 5);
}

}  // namespace
