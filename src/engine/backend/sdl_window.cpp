#include "engine/backend/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "engine/backend/sdl_audio.h"
#include "engine/backend/sdl_canvas.h"
#include "engine/backend/sdl_offscreen.h"
#include "design/design.h"
#include "design/spoken_texts.h"
#include "engine/thread_priority.h"
#include "engine/engine.h"
#include "engine/frame_pacer.h"
#include "render/picture_gate.h"

namespace engine {

namespace {

// Queues the clips of a screen that just opened, so speech is ready before it is asked for.
void prepareClips(Screen& screen, MixerAudio& audio) {
    screen.root().forEach([&](Node& n) {
        if (n.sound && !n.sound->clip.empty()) audio.prepare(n.sound->clip);
    });
}

// Once every design is expanded, spare frames go through the screens one a frame and have
// the speech the voice pack lacks made and kept before a screen needs it.
struct SpeechAhead {
    std::vector<std::string> screens;
    size_t at = 0;
    bool listed = false;
    void next(Designs& source, MixerAudio& audio) {
        // The texts come from the design language's expansion; other sources have none.
        auto* designs = dynamic_cast<DesignLibrary*>(&source);
        if (!designs) return;
        if (!listed) screens = designs->screenNames(), listed = true;
        if (at >= screens.size()) return;
        std::vector<std::string> texts;
        if (spokenTextsOfScreen(*designs, screens[at++], texts)) return;  // its build reports it
        for (const std::string& text : texts) audio.prepareAhead(Clip::speech(text));
    }
};

}  // namespace

void presentPicture(SDL_Window* window, SDL_Renderer* renderer, const SdlCanvas& canvas, bool inSoftware) {
    if (inSoftware && !canvas.drewWhole() && !canvas.changed().empty()) {
        SDL_RenderFlush(renderer);
        std::vector<SDL_Rect> rects;
        for (const PixelRect& r : canvas.changed()) rects.push_back({r.x, r.y, r.w, r.h});
        if (SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size())) == 0) return;
    }
    SDL_RenderPresent(renderer);
}

namespace {

bool saveWindow(SDL_Renderer* renderer, int w, int h, const std::string& file, Log& log) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) log.line("cannot write the window picture " + file + ": " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// SDL falls back to drawing into memory when no display answers; a window nobody can see
// would play on at full speed, so unless that driver was asked for, there is no window.
bool noDisplay(Log& log) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!driver || (asked && *asked) || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0))
        return false;
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    std::string display = env("DISPLAY"), wayland = env("WAYLAND_DISPLAY");
    std::string why = display.empty() && wayland.empty()
                          ? "DISPLAY and WAYLAND_DISPLAY are not set"
                          : "DISPLAY='" + display + "' WAYLAND_DISPLAY='" + wayland + "' did not answer";
    log.line("no display to open a window on: " + why + " (only SDL's '" + driver + "' video driver started)");
    return true;
}

double secondsSince(uint64_t start) {
    return double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
}

}  // namespace

bool WindowInput::translate(const SDL_Event& e, InputEvent& out) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            down_ = true;
            out = {InputEvent::Kind::PointerDown, toCanvas(e.button.x, e.button.y), {}, 0};
            return true;
        case SDL_MOUSEMOTION:
            if (!down_) return false;
            out = {InputEvent::Kind::PointerMove, toCanvas(e.motion.x, e.motion.y), {}, 0};
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !down_) return false;
            down_ = false;
            out = {InputEvent::Kind::PointerUp, toCanvas(e.button.x, e.button.y), {}, 0};
            return true;
        case SDL_MOUSEWHEEL: {
            float dy = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            // Wheel down scrolls the content up, 60 pixels a notch.
            out = {InputEvent::Kind::Wheel, toCanvas(e.wheel.mouseX, e.wheel.mouseY), {}, -dy * 60};
            return true;
        }
        case SDL_TEXTINPUT:
            if (!text_) return false;
            out = {InputEvent::Kind::Text, {}, e.text.text, 0};
            return true;
        case SDL_KEYDOWN: {
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                if (e.key.repeat) return false;
                out = {InputEvent::Kind::Back, {}, {}, 0};
                return true;
            }
            if (!text_) return false;
            if (k == SDLK_BACKSPACE) out = {InputEvent::Kind::Submit, {}, "\b", 0};
            else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) out = {InputEvent::Kind::Submit, {}, "", 0};
            else return false;
            return true;
        }
        default: return false;
    }
}

std::string displayProblem() {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((hint && *hint) || !env("SDL_VIDEODRIVER").empty()) return "";
    const std::string display = env("DISPLAY"), wayland = env("WAYLAND_DISPLAY");
    if (display.empty() && wayland.empty()) return "no display to open a window on: DISPLAY and WAYLAND_DISPLAY are not set";
    if (wayland.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return "";
}

namespace {

// Starts the display and opens the game's window; nullptr (and a log line) when there is
// no display or no window.
SDL_Window* openWindow(const WindowOptions& options, Log& log) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (std::string problem = displayProblem(); !problem.empty()) {
        log.line(problem);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log.line(std::string("cannot start the display: ") + SDL_GetError());
        return nullptr;
    }
    if (noDisplay(log)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow("Marvindo 2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                          options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log.line(std::string("cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    return window;
}

// The renderer the window draws with: the GPU one unless it would draw in software itself
// (the log says which), else SDL's software renderer; nullptr when neither opens.
SDL_Renderer* openRenderer(SDL_Window* window, const WindowOptions& options, Log& log) {
    SDL_Renderer* renderer = nullptr;
    std::optional<RendererFacts> gpu;
    const bool gpuDevice = options.gpuDevice ? options.gpuDevice() : gpuDevicePresent();
    if (tryGpu(options.renderer, gpuDevice)) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) log.line(std::string("no GPU renderer, drawing in software: ") + SDL_GetError());
        else gpu = options.rendererFacts ? options.rendererFacts(renderer) : readRendererFacts(renderer);
    }
    const RendererChoice choice = chooseRenderer(options.renderer, gpuDevice, gpu);
    log.line(choice.said);
    if (choice.software && renderer) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer) {
        // A software renderer presents through the plain window surface; probing for GPU
        // presentation of that surface alone costs more than the first frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) log.line(std::string("cannot draw in the window: ") + SDL_GetError());
    return renderer;
}

// "video x11, renderer software" for the log; `inSoftware` when the renderer draws into
// the window's surface.
std::string describeRenderer(SDL_Renderer* renderer, bool& inSoftware) {
    std::string drawnBy = std::string("video ") + (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?");
    inSoftware = false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        drawnBy += std::string(", renderer ") + info.name;
        inSoftware = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    return drawnBy;
}

// Hands the window's events to the game; true when the window is to close.
bool takeEvents(Engine& engine, WindowInput& input, PictureGate& gate, SdlCanvas& canvas) {
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit = true;
        // The shown picture may be gone or the wrong size: the next frame draws.
        if (e.type == SDL_WINDOWEVENT && e.window.event != SDL_WINDOWEVENT_MOVED &&
            e.window.event != SDL_WINDOWEVENT_ENTER && e.window.event != SDL_WINDOWEVENT_LEAVE) {
            gate.invalidate();
            canvas.invalidate();
        }
        InputEvent event;
        if (input.translate(e, event)) engine.input().queue(std::move(event));
    }
    return quit;
}

// The system's text input follows the focused field (so an on-screen keyboard opens over it).
void followTextInput(Engine& engine, WindowInput& input, bool& textInput, const CanvasMapping& map, float px, float py) {
    Node* focus = engine.input().focused();
    bool wantText = focus && focus->input && focus->activeInHierarchy();
    if (wantText == textInput) return;
    textInput = wantText;
    input.setTextInput(wantText);
    if (wantText) {
        Rect r = focus->worldRect();
        Vec2 p = map.toWindow({r.x, r.y});
        SDL_Rect area{int(p.x / px), int(p.y / py), int(r.w * map.scale / px), int(r.h * map.scale / py)};
        SDL_SetTextInputRect(&area);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace

int runWindow(Engine& engine, const WindowOptions& options) {
    Log& log = engine.log();
    keepMemoryLean();
    SDL_Window* window = openWindow(options, log);
    if (!window) return 1;
    SDL_Renderer* renderer = openRenderer(window, options, log);
    if (!renderer) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    bool inSoftware = false;  // the renderer draws into the window's surface
    const std::string drawnBy = describeRenderer(renderer, inSoftware);
    // Renderers may claim vertical sync without it (the software one does), so the pacer
    // goes by how fast frames really come.
    SDL_DisplayMode mode{};
    int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    FramePacer pacer(SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);

    int result = 0;
    engine.files().startWorker();
    {
        SdlCanvas canvas(renderer, log, options.imageDir);
        // A new screen's texts, shapes and pictures are made over a few frames, so the loop
        // never stalls; the old picture stays on show until the new one is whole.
        constexpr int kMostHeldFrames = 30;
        int held = 0;
        DrawList list;
        PictureGate gate;
        engine.open(0);
        engine.applyPendingOpen();
        const Screen* prepared = nullptr;
        bool textInput = false;
        WindowInput input;
        bool firstFrame = true;
        bool designsReady = false;
        SpeechAhead speakAhead;
        SDL_StopTextInput();
        uint64_t last = SDL_GetPerformanceCounter();
        const uint64_t opened = last;
        const double tick = 1.0 / double(SDL_GetPerformanceFrequency());
        double firstShown = 0, lastShown = 0;
        int stepped = 0, drawn = 0;
        for (int frame = 0; options.frames <= 0 || frame < options.frames; ++frame) {
            double began = secondsSince(opened);
            int outW = 0, outH = 0, winW = 0, winH = 0;
            SDL_GetRendererOutputSize(renderer, &outW, &outH);
            SDL_GetWindowSize(window, &winW, &winH);
            CanvasMapping map = CanvasMapping::fit(outW, outH);
            float px = winW > 0 ? float(outW) / float(winW) : 1, py = winH > 0 ? float(outH) / float(winH) : 1;
            input.setMapping(map, {px, py});
            if (options.beforeFrame) options.beforeFrame(frame);
            if (takeEvents(engine, input, gate, canvas)) break;

            uint64_t now = SDL_GetPerformanceCounter();
            double dt = options.frameTime > 0 ? options.frameTime : std::clamp(double(now - last) * tick, 0.0, 0.1);
            last = now;
            const double updateStarted = secondsSince(opened);
            engine.frame(firstFrame && options.frameTime <= 0 ? 0 : dt);
            const double updateMs = (secondsSince(opened) - updateStarted) * 1000;

            if (Screen* s = engine.screen(); s && s != prepared && options.audio) {
                prepared = s;
                prepareClips(*s, *options.audio);
            }
            if (options.audio) options.audio->pump(0.004);

            followTextInput(engine, input, textInput, map, px, py);

            buildFrame(engine, list);
            bool lastFrame = options.frames > 0 && frame + 1 == options.frames;
            bool shot = lastFrame && !options.shot.empty();
            ++stepped;
            lastShown = secondsSince(opened);
            // A frame whose picture has not changed is neither drawn nor presented; the
            // loop still steps the game at the display's rate, paced by the clock.
            bool changed = gate.needsDrawing(list, outW, outH);
            if (!changed && !shot && !canvas.pending()) {
                // Spare time: one more screen design read and expanded ahead of its visit.
                if (!designsReady) designsReady = !engine.designs().prepareNext();
                else if (options.audio) speakAhead.next(engine.designs(), *options.audio);
                double wait = pacer.afterSkip(began, secondsSince(opened));
                if (wait > 0 && options.frameTime <= 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
                continue;
            }
            // Asking for the output size made the software renderer take the window's
            // current surface (it changes when the window is resized).
            canvas.drawInto(inSoftware ? SDL_GetWindowSurface(window) : nullptr);
            canvas.setMakeBudget(shot ? 0 : SdlCanvas::frameMakeBudget(updateMs));
            canvas.draw(list, outW, outH);
            if (canvas.pending() && !shot && ++held < kMostHeldFrames) {
                double wait = pacer.afterSkip(began, secondsSince(opened));
                if (wait > 0 && options.frameTime <= 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
                continue;
            }
            held = 0;
            if (shot && !saveWindow(renderer, outW, outH, options.shot, log)) result = 1;
            presentPicture(window, renderer, canvas, inSoftware);
            ++drawn;
            if (firstFrame) {
                firstFrame = false;
                firstShown = lastShown;
                auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - options.started);
                char text[48];
                std::snprintf(text, sizeof text, "first frame drawn after %.1f ms", ms.count());
                log.line(text + std::string(" (") + drawnBy + ")");
                // Probing for a sound card can stall; the first frame is already shown.
                if (options.audio) options.audio->openDevice();
            }
            // A fixed clock (a test run) plays its frames as fast as they can be drawn.
            double wait = pacer.afterPresent(began, secondsSince(opened));
            if (wait > 0 && options.frameTime <= 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
        SDL_StopTextInput();
        if (stepped > 1 && lastShown > firstShown) {
            char text[128];
            std::snprintf(text, sizeof text, "window closed after %d frames, %.1f a second (%s), %d drawn", stepped,
                          (stepped - 1) / (lastShown - firstShown),
                          pacer.displayPaces() ? "as the display takes them" : "paced to 60", drawn);
            log.line(text);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The window is gone; a save still on its way to the disk is finished now.
    engine.files().finish();
    return result;
}

}  // namespace engine
