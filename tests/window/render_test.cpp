/*
 * Draws screens into an offscreen renderer and judges them by their pixels, log lines and texture
 * counts. Screens come either from the game itself, driven by script commands, or from small JSON
 * designs added to a bare test engine; both ways end in an engine whose open screen is handed to
 * render(). Pictures are copied into flat pixel vectors, so a later render can be compared with an
 * earlier one. The tests near the end set a make budget on the canvas before a render, which lets
 * work stay pending on a worker, and check the result against a render without a budget.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <set>
#include <sstream>
#include <thread>

#include "engine/backend/sdl_canvas.h"
#include "engine/backend/sdl_offscreen.h"
#include "runner/runner.h"
#include "support/scenario.h"
#include "support/test_engine.h"
#include "window_support.h"

using engine::OffscreenRenderer;
using testing_support::Scenario;
using testing_support::TestEngine;

namespace {

// Pixels that differ between two renders inside a canvas rectangle.
int changedPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, engine::Rect r) {
    // Both vectors must come from renders 1280 pixels wide, because a pixel's index is y * 1280 +
    // x: pixel (10, 2) is entry 2570. The rectangle is not clipped, so it has to lie inside the
    // canvas.
    int n = 0;
    // Edges are cut to whole pixels: x 10.6 with width 5 covers columns 10 to 14.
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
        for (int x = int(r.x); x < int(r.x + r.w); ++x)
            if (a[size_t(y) * 1280 + size_t(x)] != b[size_t(y) * 1280 + size_t(x)]) ++n;
    return n;
}

// Copies the picture row by row, the order changedPixels indexes. Being a copy, it stays as it was
// when the same renderer draws again.
std::vector<uint32_t> pixels(OffscreenRenderer& r) {
    std::vector<uint32_t> out;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) out.push_back(r.pixel(x, y));
    return out;
}

TEST(RenderTest, TheSplashShowsItsTextAndPictures) {
    Scenario s;
    s.play("start\nwait 1.5\n");
    engine::Engine& e = s.program().engine();
    ASSERT_EQ(e.screen()->name(), "intro");
    OffscreenRenderer r(e.log(), MARVINDO_DESIGNS_DIR);
    std::string error;
    ASSERT_TRUE(r.render(e, error)) << error;
    // The reference with everything visible; each hidden object below is compared with this one
    // picture.
    std::vector<uint32_t> shown = pixels(r);
    std::set<uint32_t> colours(shown.begin(), shown.end());
    EXPECT_GT(colours.size(), 200u);  // not blank: gradients of glyphs and pictures

    // Hiding one object changes the pixels where it was drawn, and only there.
    for (const char* name : {"nome", "subtitulo", "planeta", "foguete"}) {
        engine::Node* n = e.screen()->root().find(name);
        // No engine frame runs between the renders, so nothing moves and a changed pixel comes
        // from the hidden object alone.
        n->setActive(false);
        ASSERT_TRUE(r.render(e, error));
        std::vector<uint32_t> hidden = pixels(r);
        // Shown again before the next name is tried, or this object would count as a difference
        // there too.
        n->setActive(true);
        engine::Rect at = n->worldRect();
        // More than a fiftieth of the object's box must change: a 200 x 100 box needs over 400
        // pixels. The share is low because glyphs and pictures leave much of their box empty.
        EXPECT_GT(changedPixels(shown, hidden, at), int(at.w * at.h / 50)) << name;
        // Equal counts for the whole canvas and for the box mean that no pixel outside the box
        // changed.
        EXPECT_EQ(changedPixels(shown, hidden, {0, 0, 1280, 800}), changedPixels(shown, hidden, at)) << name;
    }
}

TEST(RenderTest, EmojiInsideATextAreDrawnInColour) {
    TestEngine t;
    std::vector<std::string> notes;
    defineTapNotes(t.registry, notes);
    t.addScreen("first", R"({"components": ["TapNotes"], "root": {"children": [
      {"name": "fundo", "anchor": "fill", "color": "#ffffff", "shape": true},
      {"name": "frase", "size": [800, 120], "label": {"text": "I like 🍎 apples", "size": 60, "color": "#000000"}}]}})");
    t.start();
    t.open("first");
    OffscreenRenderer r(t.engine().log(), MARVINDO_DESIGNS_DIR);
    std::string error;
    ASSERT_TRUE(r.render(t.engine(), error)) << error;
    int coloured = 0;
    // The label's 800 x 120 box in the middle of the 1280 x 800 canvas: x starts at (1280 - 800) /
    // 2 = 240 and y at (800 - 120) / 2 = 340.
    for (int y = 340; y < 460; ++y)
        for (int x = 240; x < 1040; ++x) {
            uint32_t p = r.pixel(x, y);
            int red = (p >> 16) & 255, green = (p >> 8) & 255, blue = p & 255;
            // Black text smoothed over white gives greys with red, green and blue about equal, so
            // it cannot pass a test that wants red high and the other two low.
            if (red > 150 && green < 100 && blue < 100) ++coloured;  // the apple, not black text
        }
    EXPECT_GT(coloured, 300);
}

// A tap where a button shows reaches it, whatever the window's size and shape.
TEST(RenderTest, ATapWhereAButtonIsDrawnReachesIt) {
    TestEngine t;
    std::vector<std::string> notes;
    defineTapNotes(t.registry, notes);
    // Both buttons call the same operation, which notes the name of the tapped object, so a tap
    // that lands on the wrong one is told apart from a tap that is lost.
    t.addScreen("first", R"({"components": ["TapNotes"], "root": {"children": [
      {"name": "fundo", "anchor": "fill", "color": "#ffffff", "shape": true},
      {"name": "alvo", "anchor": "top-left", "pos": [900, 560], "size": [120, 100], "color": "#ff00ff",
       "shape": {"radius": 20}, "button": true, "on": {"tap": "Tap"}},
      {"name": "outro", "anchor": "top-left", "pos": [100, 100], "size": [120, 100], "color": "#00ff00",
       "shape": true, "button": true, "on": {"tap": "Tap"}}]}})");
    t.start();
    t.open("first");
    struct Size {
        int w, h;
    };
    // The first size matches the canvas, the second is taller in shape and the third wider. At
    // 1600 x 600 the scale is 600 / 800 = 0.75, so the canvas is 960 wide with 320 pixels left
    // over on each side.
    for (Size size : {Size{1280, 800}, Size{900, 900}, Size{1600, 600}}) {
        OffscreenRenderer r(t.engine().log(), MARVINDO_DESIGNS_DIR, size.w, size.h);
        std::string error;
        ASSERT_TRUE(r.render(t.engine(), error)) << error;
        double sx = 0, sy = 0;
        int n = 0;
        // Finds the button from the picture and not from its design: the mean position of the pure
        // magenta pixels is its centre, as the rounded corners are symmetric. The mask drops
        // alpha, and blended edge pixels do not match.
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x)
                if ((r.pixel(x, y) & 0xFFFFFF) == 0xFF00FF) sx += x, sy += y, ++n;
        // Also keeps the division by n below from dividing by zero when no magenta was drawn.
        ASSERT_GT(n, 100) << size.w << "x" << size.h;
        engine::CanvasMapping map = engine::CanvasMapping::fit(size.w, size.h);
        // Input events carry canvas positions, so the window pixel goes back through the same fit
        // a window of this size has.
        engine::Vec2 at = map.toCanvas({float(sx / n), float(sy / n)});
        // One list serves the three sizes; without clearing it, the second size would also see the
        // first one's tap.
        notes.clear();
        // Press and release at one point are queued together, and the single frame below must make
        // one tap of them.
        t.engine().input().queue({engine::InputEvent::Kind::PointerDown, at, {}, 0});
        t.engine().input().queue({engine::InputEvent::Kind::PointerUp, at, {}, 0});
        t.frames(1);
        EXPECT_EQ(notes, std::vector<std::string>{"alvo"}) << size.w << "x" << size.h;
    }
}

TEST(RenderTest, TexturesAreMadeOnceNotEveryFrameEvenWhileABadgePops) {
    Scenario s;
    s.play("start\nwait 1.5\n");
    engine::Engine& e = s.program().engine();
    engine::Node* rocket = e.screen()->root().find("foguete");
    // Gives the rocket a running motion, so the frames below draw it in changing states instead of
    // repeating one still picture.
    rocket->animator = std::make_unique<engine::Animator>();
    rocket->animator->motion = "badge_pop";
    rocket->animator->params["anima"] = 1;
    OffscreenRenderer r(e.log(), MARVINDO_DESIGNS_DIR);
    std::string error;
    ASSERT_TRUE(r.render(e, error));
    e.frame(1.0 / 60);
    ASSERT_TRUE(r.render(e, error));
    // Counted after two renders with a frame between them, so the textures needed for the first
    // drawing and for the start of the motion are already in the count.
    uint64_t made = r.canvas()->texturesMade();
    // Half a second of motion, drawn at each step; a texture made anew for a changed scale or
    // position would raise the count.
    for (int i = 0; i < 30; ++i) {
        e.frame(1.0 / 60);
        ASSERT_TRUE(r.render(e, error));
    }
    EXPECT_EQ(r.canvas()->texturesMade(), made);
}

TEST(RenderTest, TheScreenshotCommandWritesTheFrameAsAPng) {
    Scenario s;
    s.play("start\n");
    engine::Engine& e = s.program().engine();
    std::ostringstream out;
    // A second runner over the scenario's engine. The screenshot command has to be added to it
    // before execute() can find it.
    engine::Runner runner(e, out, 1.0 / 60);
    engine::addScreenshotCommand(runner, e, MARVINDO_DESIGNS_DIR);
    std::string file = s.dataDir() + "/shot.png";
    std::string error;
    ASSERT_TRUE(runner.execute("screenshot " + file, error)) << error;
    // Reads the file back through the image library, so a file that exists but is no valid picture
    // fails here.
    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 800);
    SDL_FreeSurface(png);
    // Without a file name the command must fail; with a folder that does not exist it must fail
    // and name the path in its error.
    EXPECT_FALSE(runner.execute("screenshot", error));
    EXPECT_FALSE(runner.execute("screenshot /no/such/folder/x.png", error));
    EXPECT_NE(error.find("/no/such/folder/x.png"), std::string::npos);
}

// Every screen design of the game renders, and every picture it names can be drawn.
TEST(RenderTest, EveryScreenRendersAndEveryPictureExists) {
    Scenario s;
    s.play("start\n");
    engine::Engine& e = s.program().engine();
    OffscreenRenderer r(e.log(), MARVINDO_DESIGNS_DIR);
    int rendered = 0;
    // Walks the screen table by position until name() returns null, which marks its end. Names
    // that have no design are passed over.
    for (int pos = 0; e.table().name(pos); ++pos) {
        const std::string name = *e.table().name(pos);
        if (!e.designs().hasScreen(name)) continue;
        // Made anew for each screen, so the lines checked below belong to this screen and the
        // failure message names the right one.
        engine::LogCapture log(e.log());
        e.open(name);
        // open() leaves the change of screen pending; this carries it out now, so the check below
        // sees the new screen.
        e.applyPendingOpen();
        if (!e.screen() || e.screen()->name() != name) continue;  // a design still being written
        e.frame(1.0 / 60);
        std::string error;
        ASSERT_TRUE(r.render(e, error)) << error;
        ++rendered;
        // render() succeeds even when a picture is missing, so such a picture has to be looked for
        // in the log.
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find("cannot draw picture"), std::string::npos) << name << ": " << line;
    }
    // Guards against a loop that skipped nearly every name and so checked nothing.
    EXPECT_GE(rendered, 2);
}

// A picture may be an SVG file under the designs folder: it draws where its object is.
TEST(RenderTest, AnSvgPictureIsDrawn) {
    Scenario s;
    s.play("open ck2q4l2\n");
    engine::Engine& e = s.program().engine();
    engine::Node* road = e.screen()->root().find("grpTelas")->child(0)->find("road");
    ASSERT_NE(road, nullptr);
    // Makes sure the design still names an SVG here; with another kind of picture the test would
    // pass without testing what it is for.
    ASSERT_EQ(road->image->picture, "pictures/road.svg");
    OffscreenRenderer r(e.log(), MARVINDO_DESIGNS_DIR);
    std::string error;
    ASSERT_TRUE(r.render(e, error)) << error;
    std::vector<uint32_t> shown = pixels(r);
    road->setActive(false);
    ASSERT_TRUE(r.render(e, error));
    engine::Rect at = road->worldRect();
    // Hiding the road must change over a quarter of its box, so a few stray pixels are not enough:
    // a 400 x 100 box needs more than 10,000.
    EXPECT_GT(changedPixels(shown, pixels(r), at), int(at.w * at.h / 4));
}

}  // namespace

namespace {

// With a frame budget too small for anything new, a screen comes together over frames
// (picture files decoding on a worker) and ends exactly as it is drawn all at once.
TEST(RenderTest, ABudgetedCanvasFinishesThePictureOverFramesAndDrawsTheSame) {
    TestEngine t;
    std::vector<std::string> notes;
    defineTapNotes(t.registry, notes);
    t.addScreen("first", R"({"components": ["TapNotes"], "root": {"children": [
      {"name": "fundo", "anchor": "fill", "color": "#bfe7ff", "shape": true},
      {"name": "painel", "size": [600, 300], "color": "#ffffffb0", "shape": {"radius": 40, "border": 4, "borderColor": "#8ecae6"}},
      {"name": "roda", "anchor": "top-left", "pos": [40, 40], "size": [200, 200], "picture": "art/roulette_wheel.svg"},
      {"name": "fruta", "anchor": "top-left", "pos": [900, 500], "size": [120, 120], "picture": "🍎"},
      {"name": "frase", "size": [800, 120], "label": {"text": "I like apples", "size": 60, "color": "#000000"}}]}})");
    t.start();
    t.open("first");
    std::string error;
    // The reference: no budget is set, so one render makes everything and leaves nothing pending.
    OffscreenRenderer whole(t.engine().log(), MARVINDO_DESIGNS_DIR);
    ASSERT_TRUE(whole.render(t.engine(), error)) << error;
    EXPECT_FALSE(whole.canvas()->pending());

    OffscreenRenderer spread(t.engine().log(), MARVINDO_DESIGNS_DIR);
    // So small that it is spent as soon as one thing is made, which forces the work to spread over
    // many renders.
    spread.canvas()->setMakeBudget(1e-6);
    ASSERT_TRUE(spread.render(t.engine(), error)) << error;
    EXPECT_TRUE(spread.canvas()->pending());
    // Counts the render above as the first.
    int frames = 1;
    // Each frame makes at least one thing; the worker's picture arrives when it is ready.
    // The frames are bounded by time, not by their count: on a loaded machine (a sanitizer
    // build beside other tests) the worker may take seconds while frames run by the thousand.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (spread.canvas()->pending() && std::chrono::steady_clock::now() < giveUp) {
        ASSERT_TRUE(spread.render(t.engine(), error)) << error;
        ++frames;
        std::this_thread::yield();
    }
    ASSERT_FALSE(spread.canvas()->pending()) << "after " << frames << " frames";
    // The design needs several textures, so finishing in three renders or fewer would mean the
    // budget was not kept.
    EXPECT_GT(frames, 3);
    // No engine frame ran in between, so both canvases drew the same scene and must agree in every
    // pixel.
    EXPECT_EQ(pixels(spread), pixels(whole));
}

// A picture that cannot be made is tried once: it must not keep the canvas pending (the
// window would then draw every frame for good). A render without a budget (a screenshot)
// waits for a picture a budgeted frame left on a worker instead of leaving it out.
TEST(RenderTest, AMissingPictureLeavesNothingPendingAndAScreenshotWaitsForTheWorker) {
    TestEngine t;
    t.addScreen("first", R"({"root": {"children": [
      {"name": "roda", "anchor": "top-left", "pos": [40, 40], "size": [300, 300], "picture": "art/roulette_wheel.svg"},
      {"name": "falta", "anchor": "top-left", "pos": [600, 40], "size": [200, 200], "picture": "art/not_there.svg"}]}})");
    t.start();
    t.open("first");
    std::string error;
    // In place before the first render, so the first report of the missing picture is caught.
    engine::LogCapture log(t.engine().log());
    OffscreenRenderer r(t.engine().log(), MARVINDO_DESIGNS_DIR);
    r.canvas()->setMakeBudget(8);
    ASSERT_TRUE(r.render(t.engine(), error)) << error;
    EXPECT_TRUE(r.canvas()->pending()) << "the wheel decodes on a worker";
    // Zero means no limit: this render must wait for the wheel, not leave it out again.
    r.canvas()->setMakeBudget(0);
    ASSERT_TRUE(r.render(t.engine(), error)) << error;
    EXPECT_FALSE(r.canvas()->pending());
    engine::Rect wheel = t.engine().screen()->root().find("roda")->worldRect();
    int coloured = 0;
    for (int y = int(wheel.y); y < int(wheel.y + wheel.h); ++y)
        for (int x = int(wheel.x); x < int(wheel.x + wheel.w); ++x) coloured += r.pixel(x, y) != 0xFFFFFFFFu;
    EXPECT_GT(coloured, int(wheel.w * wheel.h / 2)) << "the wheel is drawn";
    r.canvas()->setMakeBudget(8);
    // With the budget back, the missing picture must not be queued again by later renders.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(r.render(t.engine(), error)) << error;
    EXPECT_FALSE(r.canvas()->pending());
    // Five renders have run by now, with and without a budget, and together they may log the
    // missing file one time.
    int missing = 0;
    for (const std::string& line : log.lines()) missing += line.find("art/not_there.svg") != std::string::npos;
    EXPECT_EQ(missing, 1) << "reported once";
}

}  // namespace

namespace {

// A new screen's textures are made on a worker while the last picture stays on show;
// its first picture is then drawn whole in one frame, the same as drawn without a budget.
TEST(RenderTest, ANewScreensFirstPictureWaitsForTheWorkerAndComesWhole) {
    TestEngine t;
    std::vector<std::string> notes;
    defineTapNotes(t.registry, notes);
    t.addScreen("first", R"({"components": ["TapNotes"], "root": {"children": [
      {"name": "fundo", "anchor": "fill", "color": "#ffd6a5", "shape": true},
      {"name": "titulo", "size": [800, 120], "label": {"text": "Hello", "size": 60, "color": "#000000"}}]}})");
    t.addScreen("second", R"({"components": ["TapNotes"], "root": {"children": [
      {"name": "fundo", "anchor": "fill", "color": "#bfe7ff", "shape": true},
      {"name": "painel", "size": [600, 300], "color": "#ffffffb0", "shape": {"radius": 40, "border": 4, "borderColor": "#8ecae6"}},
      {"name": "roda", "anchor": "top-left", "pos": [40, 40], "size": [200, 200], "picture": "art/roulette_wheel.svg"},
      {"name": "fruta", "anchor": "top-left", "pos": [900, 500], "size": [120, 120], "picture": "🍎"},
      {"name": "frase", "size": [800, 120], "label": {"text": "I like apples 🍏", "size": 60, "color": "#000000"}},
      {"name": "nome", "anchor": "top", "pos": [0, 40], "size": [600, 80], "label": {"text": "Marvindo", "size": 50, "bold": true}}]}})");
    t.start();
    t.open("second");
    std::string error;
    // The second screen is drawn first by a renderer of its own, as the reference for the end of
    // the test.
    OffscreenRenderer whole(t.engine().log(), MARVINDO_DESIGNS_DIR);
    ASSERT_TRUE(whole.render(t.engine(), error)) << error;

    t.open("first");
    OffscreenRenderer r(t.engine().log(), MARVINDO_DESIGNS_DIR);
    // The first screen is drawn without a budget, so the picture kept in `before` is complete.
    r.canvas()->setMakeBudget(0);
    ASSERT_TRUE(r.render(t.engine(), error)) << error;
    const std::vector<uint32_t> before = pixels(r);
    t.open("second");
    // Set after the first screen is drawn, so that the worker path is taken for the change to the
    // second.
    r.canvas()->setMakeBudget(8);
    r.canvas()->setMostWaitForWorker(600);  // however busy the machine is
    int waited = 0;
    // The bound turns a worker that does not finish into a failure instead of a hang; the
    // comparison at the end would then still find the first screen.
    for (int frames = 0; frames < 100000; ++frames) {
        ASSERT_TRUE(r.render(t.engine(), error)) << error;
        // False means this render drew the new screen instead of keeping the old picture, so the
        // canvas now holds what the checks below judge.
        if (!r.canvas()->waitedForWorker()) break;
        ++waited;
        ASSERT_EQ(pixels(r), before) << "while the worker makes the new screen, the last picture stays";
    }
    EXPECT_GT(waited, 0) << "the new screen's textures were made on the worker";
    EXPECT_FALSE(r.canvas()->pending()) << "the first picture drawn is whole";
    EXPECT_EQ(pixels(r), pixels(whole));
}

}  // namespace
