// A drag played with the device's own pointer events: the window's input mapping turns
// them into canvas events, and the game judges the drop as it does for the runner.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backend/sdl_window.h"
#include "support/scenario.h"

namespace {

SDL_Event pointer(Uint32 type, engine::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = int(at.x);
        e.motion.y = int(at.y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(at.x);
        e.button.y = int(at.y);
    }
    return e;
}

TEST(WindowDragTest, APointerDraggedOverATargetDropsTheItemThere) {
    testing_support::Scenario s;
    ASSERT_NE(s.play("open jogo7\nframes 1\n").find("log: Timer"), std::string::npos);
    engine::Engine& engine = s.program().engine();
    // A window of 640 x 400 points: every point is two canvas pixels.
    engine::WindowInput in;
    in.setMapping(engine::CanvasMapping::fit(640, 400), {1, 1});
    auto toWindow = [](engine::Vec2 canvas) { return engine::Vec2{canvas.x / 2, canvas.y / 2}; };
    engine::Node& item = s.node("fase1/itens/2");
    const engine::Vec2 from = toWindow(item.worldRect().center());
    const engine::Vec2 to = toWindow(s.node("fase1/alvos/2").worldRect().center());

    auto send = [&](const SDL_Event& e) {
        engine::InputEvent out;
        ASSERT_TRUE(in.translate(e, out));
        engine.input().queue(out);
        s.more("frames 1\n");
    };
    send(pointer(SDL_MOUSEBUTTONDOWN, from));
    for (int i = 1; i <= 5; ++i) {
        send(pointer(SDL_MOUSEMOTION, from + (to - from) * (float(i) / 5)));
        if (i == 2) {
            EXPECT_EQ(engine.input().dragged(), &item) << "the item is lifted";
            EXPECT_NEAR(item.worldRect().center().y, (from + (to - from) * 0.4f).y * 2, 2) << "and follows the finger";
        }
    }
    send(pointer(SDL_MOUSEBUTTONUP, to));
    s.more("frames 1\n");
    EXPECT_FALSE(item.activeSelf()) << "an item is dropped once";
    EXPECT_TRUE(s.node("fase1/marcas").child(1)->activeSelf());
    EXPECT_EQ(s.node("placar").text(), "10");
}

}  // namespace
