/*
 * Renders the game's current frame into a 32-bit memory surface and hands it out as a PNG or as
 * single pixels. A frame goes from the engine's node tree to a draw list, then through the canvas
 * and SDL's software renderer into the surface. Saving and pixel reads take whatever the last
 * render left there, so render comes first.
 */
#include "engine/backend/sdl_offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backend/sdl_canvas.h"
#include "engine/engine.h"
#include "runner/runner.h"

namespace engine {

void buildFrame(Engine& engine, DrawList& list) {
    if (Node* shown = engine.shownRoot()) buildDrawList(*shown, &engine.input(), engine.time(), list);
    else list.clear();
}

// A failure here is logged, not thrown: renderer_ stays null, which ok() and render() test.
OffscreenRenderer::OffscreenRenderer(Log& log, std::string imageDir, int width, int height)
    : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        log.line(std::string("cannot make an offscreen surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log.line(std::string("cannot make an offscreen renderer: ") + SDL_GetError());
        return;
    }
    canvas_ = std::make_unique<SdlCanvas>(renderer_, log, std::move(imageDir));
    canvas_->drawInto(surface_);
}

// Teardown runs against construction: the canvas draws through the renderer, and the renderer into
// the surface.
OffscreenRenderer::~OffscreenRenderer() {
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenRenderer::render(Engine& engine, std::string& error) {
    if (!renderer_) {
        error = "no offscreen renderer";
        return false;
    }
    buildFrame(engine, list_);
    canvas_->draw(list_, width_, height_);
    // SDL may still hold queued draw commands; flushing puts them into the surface before anyone
    // reads it.
    SDL_RenderFlush(renderer_);
    return true;
}

bool OffscreenRenderer::savePng(const std::string& file, std::string& error) const {
    if (!surface_) {
        error = "no offscreen surface";
        return false;
    }
    if (IMG_SavePNG(surface_, file.c_str()) != 0) {
        error = "cannot write " + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

// Outside the surface the answer is 0, the same as a fully transparent black pixel.
uint32_t OffscreenRenderer::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // Rows are pitch bytes apart: with a pitch of 5120, pixel (2, 1) starts at byte 5120 + 8 =
    // 5128.
    return *(const uint32_t*)((const uint8_t*)surface_->pixels + y * surface_->pitch + x * 4);
}

void addScreenshotCommand(Runner& runner, Engine& engine, const std::string& imageDir) {
    // One renderer for the whole script, so its textures are made once.
    auto shared = std::make_shared<std::unique_ptr<OffscreenRenderer>>();
    // Copies of this lambda share the one renderer through the shared_ptr; the engine is held by
    // reference and must outlive them.
    auto shoot = [shared, &engine, imageDir](const std::vector<std::string>& args, const std::string&,
                                             std::string& error) {
        if (args.size() != 1) {
            error = "usage: screenshot FILE";
            return false;
        }
        if (!*shared) *shared = std::make_unique<OffscreenRenderer>(engine.log(), imageDir);
        OffscreenRenderer& r = **shared;
        return r.render(engine, error) && r.savePng(args[0], error);
    };
    runner.addCommand({"screenshot", "FILE", 0, false, "write the screen as the window would show it to a PNG", shoot});
}

}  // namespace engine
