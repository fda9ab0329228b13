#pragma once
#include <cstdint>

struct SDL_Surface;
struct SDL_Rect;

namespace engine {

// Blends a straight-alpha ARGB8888 surface, unscaled, over a 32-bit target at (x, y), inside
// `clip`, with every source alpha scaled by `fade` (255: as is). The same sums as SDL's
// blended copy (colour: src * a + dst * (1 - a); alpha: a + dst * (1 - a)), four pixels at a
// time, without SDL's per-pixel general blitter. False when the surfaces do not suit.
bool blendSurface(SDL_Surface* src, SDL_Surface* dst, int x, int y, const SDL_Rect& clip, uint8_t fade);
// Whether blendSurface can draw into this surface (32-bit, red, green, blue in ARGB places).
bool blendTargetSuits(const SDL_Surface* dst);

// Fills `area` (already inside the surface) of a 32-bit surface with one pixel value, with
// plain stores: SDL's fill streams past the cache, so the blends that follow read the
// pixels back from memory.
void fillSurface(SDL_Surface* dst, const SDL_Rect& area, uint32_t pixel);

}  // namespace engine
