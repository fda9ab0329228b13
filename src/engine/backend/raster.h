#pragma once
#include <string>

#include "engine/geometry.h"

struct SDL_Surface;

namespace engine {

// Pixel work on straight-alpha ARGB8888 surfaces. None of it touches shared state, so the
// canvas runs it on worker threads too.

// A clear surface of at least 1 x 1 pixels, or nullptr.
SDL_Surface* newSurface(int w, int h);
// Resamples in premultiplied space (no dark fringes): an area average when shrinking,
// bilinear when growing.
SDL_Surface* resample(const SDL_Surface* src, int w, int h);
// Part (x0, y0, cw, ch) of a rounded rectangle of size w x h with a border, border over
// fill, edges smoothed by coverage.
SDL_Surface* rasterShape(int w, int h, float r, float b, Color fill, Color border, int x0, int y0, int cw, int ch);
// Multiplies the pixels by a colour (its alpha too), so a steady tint costs nothing per frame.
void tintSurface(SDL_Surface* s, Color c);
// A picture file decoded at a size and tint, or nullptr.
SDL_Surface* decodePicture(const std::string& path, int w, int h, Color tint);

}  // namespace engine
