#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "render/draw_list.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class Engine;
class Log;
class Runner;
class SdlCanvas;

// Draws the open screen into a surface with SDL's software renderer: no display needed.
class OffscreenRenderer {
public:
    OffscreenRenderer(Log& log, std::string imageDir, int width = int(kCanvasWidth), int height = int(kCanvasHeight));
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    // Draws the current frame of the open screen (an empty canvas when none is open).
    bool render(Engine& engine, std::string& error);
    bool savePng(const std::string& file, std::string& error) const;
    // 0xAARRGGBB at an output pixel.
    uint32_t pixel(int x, int y) const;
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Surface* surface() const { return surface_; }
    SdlCanvas* canvas() const { return canvas_.get(); }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    DrawList list_;
};

// Draws the screen of `engine` the way the window would (into `list`).
void buildFrame(Engine& engine, DrawList& list);

// Adds the runner command `screenshot FILE`: the current frame at 1280 x 800 to a PNG.
void addScreenshotCommand(Runner& runner, Engine& engine, const std::string& imageDir);

}  // namespace engine
