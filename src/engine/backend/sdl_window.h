#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "engine/backend/renderer_choice.h"

#include "engine/input.h"
#include "render/draw_list.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Engine;
class MixerAudio;
class SdlCanvas;

struct WindowOptions {
    RendererWish renderer = RendererWish::Automatic;
    // What the device and a GPU renderer say of themselves (tests give their own);
    // gpuDevicePresent and readRendererFacts when empty.
    std::function<bool()> gpuDevice;
    std::function<RendererFacts(SDL_Renderer*)> rendererFacts;
    int width = 1280, height = 800;
    int frames = 0;            // stop after this many frames (0: until the window closes)
    double frameTime = 0;      // fixed seconds per frame (0: the real clock)
    std::string shot;          // after the last frame, write what the window shows to this PNG
    std::string imageDir;      // where picture files of the designs are
    MixerAudio* audio = nullptr;  // a new screen's clips are prepared ahead when given
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    // Called before each frame's events with the frame's number: a benchmark plays the game
    // in the window through it (opening screens, queueing taps) as a script would.
    std::function<void(int frame)> beforeFrame;
};

// Turns the device's events into the engine's: the left button or a finger (SDL makes
// touches into mouse events) as the pointer, the wheel, typed text, Backspace and Enter
// for a focused field, Escape and Android's back key as the back key.
class WindowInput {
public:
    // `map` places the canvas in the output; `pixelsPerPoint` converts window points
    // (events) to output pixels (high-density screens have more than one).
    void setMapping(const CanvasMapping& map, Vec2 pixelsPerPoint) {
        map_ = map;
        perPoint_ = pixelsPerPoint;
    }
    void setTextInput(bool on) { text_ = on; }
    // False when the event means nothing to the game.
    bool translate(const SDL_Event& e, InputEvent& out);
    Vec2 toCanvas(int x, int y) const { return map_.toCanvas({float(x) * perPoint_.x, float(y) * perPoint_.y}); }

private:
    CanvasMapping map_;
    Vec2 perPoint_{1, 1};
    bool text_ = false;
    bool down_ = false;
};

// Plays the game in a window: the first screen opens, then each frame takes the mouse,
// touch and keys, steps the engine and draws the screen fitted into the window. Learner
// files are written on the engine's file worker meanwhile; when the window closes (or
// the program is asked to end: SDL turns SIGTERM into a close), what is queued is written
// before this returns. Returns 0 when the window closes, 1 (logged) when no window can be made.
int runWindow(Engine& engine, const WindowOptions& options);

// Why no window can open here, found before SDL starts (its own probing would print its
// complaints first): "" when there is a display to try. With only DISPLAY set it also
// makes SDL try X11 alone.
std::string displayProblem();

// Shows what the canvas drew. A software picture drawn in parts goes to the screen in those
// parts only: the window surface keeps the rest of the last picture.
void presentPicture(SDL_Window* window, SDL_Renderer* renderer, const SdlCanvas& canvas, bool inSoftware);

}  // namespace engine
