// Run under an X server (the present test starts it with xvfb-run): plays ck2q1l2 in a real
// window with the software renderer, drawing in parts and presenting as the window does,
// then reads the window back from the X server and counts the pixels that differ from a
// whole offscreen render of the same frame. Prints "parts N differing M".
#include <cstdio>

#include "app/program.h"
#include "engine/backend/sdl_canvas.h"
#include "engine/backend/sdl_offscreen.h"
#include "engine/backend/sdl_window.h"
#include "support/temp_dir.h"

// X11's headers define names (None, Bool) that clash with ours: they come last.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

int main() {
    testing_support::TempDir dir;
    engine::Settings settings;
    settings.set("data_dir", dir.path());
    std::string error;
    auto program = app::Program::create(settings, error);
    if (!program) return std::fprintf(stderr, "cannot start: %s\n", error.c_str()), 2;
    engine::Engine& e = program->engine();
    e.log().setSink(nullptr);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "no video: %s\n", SDL_GetError()), 2;
    SDL_Window* window = SDL_CreateWindow("present check", 0, 0, 1280, 800, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!renderer || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::fprintf(stderr, "no X11 window: %s\n", SDL_GetError()), 2;
    int parts = 0;
    {
        engine::SdlCanvas canvas(renderer, e.log(), app::designsDir(e.settings()));
        engine::OffscreenRenderer whole(e.log(), app::designsDir(e.settings()));
        whole.canvas()->setDrawChangesOnly(false);
        e.open("ck2q1l2");
        e.applyPendingOpen();
        engine::DrawList list;
        for (int frame = 0; frame < 300; ++frame) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            e.frame(1.0 / 60);
            if (frame == 120) {  // a right card: badge, sound mark, change of phase
                engine::Vec2 at = e.screen()->root().find("olho")->worldRect().center();
                e.input().queue({engine::InputEvent::Kind::PointerDown, at, {}, 0});
                e.input().queue({engine::InputEvent::Kind::PointerUp, at, {}, 0});
            }
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer, &w, &h);
            canvas.drawInto(SDL_GetWindowSurface(window));
            engine::buildFrame(e, list);
            canvas.draw(list, w, h);
            if (!canvas.drewWhole()) ++parts;
            engine::presentPicture(window, renderer, canvas, true);
        }
        whole.render(e, error);
        Display* display = info.info.x11.display;
        XSync(display, False);
        XImage* shown = XGetImage(display, info.info.x11.window, 0, 0, 1280, 800, AllPlanes, ZPixmap);
        if (!shown) return std::fprintf(stderr, "cannot read the window back\n"), 2;
        long differing = 0;
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 1280; ++x)
                if ((XGetPixel(shown, x, y) & 0xFFFFFF) != (whole.pixel(x, y) & 0xFFFFFF)) ++differing;
        XDestroyImage(shown);
        std::printf("parts %d differing %ld\n", parts, differing);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
