#pragma once
#include <chrono>
#include <string>

namespace engine {

class Engine;
class MixerAudio;

struct WindowOptions {
    bool software = false;     // SDL's software renderer instead of the GPU one
    int width = 1280, height = 800;
    int frames = 0;            // stop after this many frames (0: until the window closes)
    double frameTime = 0;      // fixed seconds per frame (0: the real clock)
    std::string shot;          // after the last frame, write what the window shows to this PNG
    std::string imageDir;      // where picture files of the designs are
    MixerAudio* audio = nullptr;  // speech is prepared ahead between frames when given
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Plays the game in a window: the first screen opens, then each frame takes the mouse,
// touch and keys, steps the engine and draws the screen fitted into the window.
// Returns 0 when the window closes, 1 (logged) when no window can be made.
int runWindow(Engine& engine, const WindowOptions& options);

}  // namespace engine
