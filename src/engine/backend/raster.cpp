/*
 * Produces pictures and shapes as SDL surfaces on the CPU. Surfaces are handled as 32-bit ARGB
 * with straight alpha, and the pixel loops depend on that layout. A picture file is loaded,
 * converted to it, brought to the requested size and then tinted; shapes are computed pixel by
 * pixel from a distance function. Returned surfaces belong to the caller, and a null one means
 * failure.
 */
#include "engine/backend/raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>


namespace engine {

namespace {

// Signed distance from p to a rounded rectangle of size (w, h) at the origin.
float roundedDistance(float x, float y, float w, float h, float r) {
    // Symmetry folds the point into one quarter of the shape. Negative results are inside: for the
    // centre of a 100 by 50 shape with radius 10, qx is -40 and qy is -15, which gives -15 - 10 =
    // -25, the distance to the nearest edge.
    float qx = std::fabs(x - w / 2) - (w / 2 - r), qy = std::fabs(y - h / 2) - (h / 2 - r);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.f) - r;
}

}  // namespace

// Sizes below 1 become 1. SDL clears new pixels to zero, so those that the callers skip stay
// transparent.
SDL_Surface* newSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
}

// Shrinking averages all source pixels under a target pixel; enlarging blends the four nearest.
// `src` must already be ARGB8888, and it stays untouched. Weighting colours by alpha keeps the
// hidden colour of clear pixels out of the result: opaque red averaged with clear white gives red
// at alpha 128, not pink.
SDL_Surface* resample(const SDL_Surface* src, int w, int h) {
    SDL_Surface* dst = newSurface(w, h);
    if (!dst) return nullptr;
    const int sw = src->w, sh = src->h;
    // The source once in premultiplied floats: alpha 0..1, colours times alpha.
    std::vector<float> pm(size_t(sw) * size_t(sh) * 4);
    for (int y = 0; y < sh; ++y) {
        const uint32_t* row = (const uint32_t*)((const uint8_t*)src->pixels + y * src->pitch);
        float* out = &pm[size_t(y) * size_t(sw) * 4];
        for (int x = 0; x < sw; ++x) {
            uint32_t p = row[x];
            float a = float(p >> 24) / 255.f;
            out[4 * x] = a;
            out[4 * x + 1] = float((p >> 16) & 255) * a;
            out[4 * x + 2] = float((p >> 8) & 255) * a;
            out[4 * x + 3] = float(p & 255) * a;
        }
    }
    auto at = [&](int x, int y) { return &pm[(size_t(y) * size_t(sw) + size_t(x)) * 4]; };
    // `n` is the total weight behind the sum. Alpha is divided by it, while colours are divided by
    // the summed alpha, which undoes the premultiplication. With no alpha there is nothing to
    // divide by, and the pixel stays clear.
    auto store = [](uint32_t* px, const float sum[4], float n) {
        if (n <= 0 || sum[0] <= 0) return;
        auto chan = [&](float v) { return uint32_t(std::clamp(v / sum[0], 0.f, 255.f)); };
        *px = (uint32_t(std::lround(sum[0] / n * 255)) << 24) | (chan(sum[1]) << 16) | (chan(sum[2]) << 8) | chan(sum[3]);
    };
    const float fx = float(sw) / float(w), fy = float(sh) / float(h);
    // One shrinking axis is enough to choose averaging for both; an axis that grows then repeats
    // source pixels.
    if (fx > 1 || fy > 1) {
        std::vector<int> xs(size_t(w) + 1), ys(size_t(h) + 1);
        for (int x = 0; x < w; ++x) xs[size_t(x)] = std::min(sw - 1, int(float(x) * fx));
        for (int y = 0; y < h; ++y) ys[size_t(y)] = std::min(sh - 1, int(float(y) * fy));
        // At least one source pixel is always covered, even where an axis grows. From 10 columns
        // to 4, the starts are 0, 2, 5, 7 and the ends 2, 5, 7, 10, so no column is skipped or
        // counted twice.
        auto end = [](int start, float edge, int size) { return std::min(size, std::max(start + 1, int(edge))); };
        for (int y = 0; y < h; ++y) {
            uint32_t* row = (uint32_t*)((uint8_t*)dst->pixels + y * dst->pitch);
            const int y0 = ys[size_t(y)], y1 = end(y0, float(y + 1) * fy, sh);
            for (int x = 0; x < w; ++x) {
                const int x0 = xs[size_t(x)], x1 = end(x0, float(x + 1) * fx, sw);
                float sum[4] = {0, 0, 0, 0};
                for (int yy = y0; yy < y1; ++yy) {
                    const float* p = at(x0, yy);
                    for (int xx = x0; xx < x1; ++xx, p += 4)
                        for (int k = 0; k < 4; ++k) sum[k] += p[k];
                }
                store(&row[x], sum, float((y1 - y0) * (x1 - x0)));
            }
        }
        return dst;
    }
    struct Tap {
        int i0, i1;
        float u;
    };
    auto taps = [](int n, int size, float f) {
        std::vector<Tap> t(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Maps pixel centres, not corners, so the picture doesn't shift. From 2 columns to 4,
            // target 1 lies at 0.25: three quarters of column 0 and one quarter of column 1.
            // Target 0 lies at -0.25, where clamping makes both neighbours column 0.
            float c = (float(i) + 0.5f) * f - 0.5f;
            int base = int(std::floor(c));
            t[size_t(i)] = {std::clamp(base, 0, size - 1), std::clamp(base + 1, 0, size - 1), c - float(base)};
        }
        return t;
    };
    const std::vector<Tap> tx = taps(w, sw, fx), ty = taps(h, sh, fy);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = (uint32_t*)((uint8_t*)dst->pixels + y * dst->pitch);
        const Tap& v = ty[size_t(y)];
        for (int x = 0; x < w; ++x) {
            const Tap& u = tx[size_t(x)];
            // The four weights add up to 1, which is why store gets 1 as its total.
            const float w00 = (1 - u.u) * (1 - v.u), w10 = u.u * (1 - v.u), w01 = (1 - u.u) * v.u, w11 = u.u * v.u;
            const float *p00 = at(u.i0, v.i0), *p10 = at(u.i1, v.i0), *p01 = at(u.i0, v.i1), *p11 = at(u.i1, v.i1);
            float sum[4];
            for (int k = 0; k < 4; ++k) sum[k] = p00[k] * w00 + p10[k] * w10 + p01[k] * w01 + p11[k] * w11;
            store(&row[x], sum, 1);
        }
    }
    return dst;
}

// Draws only the cw by ch window of the w by h shape that starts at (x0, y0), so one large shape
// can be made in pieces. Positions are always measured in the full shape, and that keeps the
// pieces matching at their seams.
SDL_Surface* rasterShape(int w, int h, float r, float b, Color fill, Color border, int x0, int y0, int cw, int ch) {
    SDL_Surface* s = newSurface(cw, ch);
    if (!s) return nullptr;
    r = std::clamp(r, 0.f, float(std::min(w, h)) / 2);
    // The border's inner edge shares the corner centre with the outer one, so its radius is
    // smaller by the border width, down to a square corner.
    const float inR = std::max(0.f, r - b);
    auto pixelAt = [&](float cx, float cy) -> uint32_t {
        // Turns distance into pixel coverage for smooth edges: a pixel centre on the edge gets
        // 0.5, one at half a pixel or more inside gets 1.
        float outer = std::clamp(0.5f - roundedDistance(cx, cy, float(w), float(h), r), 0.f, 1.f);
        if (outer <= 0) return 0;
        float inner = b <= 0 ? outer
                             : std::clamp(0.5f - roundedDistance(cx - b, cy - b, float(w) - 2 * b, float(h) - 2 * b, inR),
                                          0.f, 1.f);
        // Keeps the border's share, outer - inner, from going negative.
        inner = std::min(inner, outer);
        float af = float(fill.a) / 255 * inner, ab = float(border.a) / 255 * (outer - inner);
        float a = af + ab;
        if (a <= 0) return 0;
        // Mixes by coverage times alpha, then divides by the total to get straight colours: with
        // both colours opaque, outer 1 and inner 0.25, the result is a quarter fill and three
        // quarters border.
        auto chan = [&](uint8_t f, uint8_t g) { return uint32_t(std::lround((float(f) * af + float(g) * ab) / a)); };
        return (uint32_t(std::lround(a * 255)) << 24) | (chan(fill.r, border.r) << 16) | (chan(fill.g, border.g) << 8) |
               chan(fill.b, border.b);
    };
    // Pixels this far inside the left and right edges (or the top and bottom ones) are clear
    // of the corners: along such a span the shape does not change, so a row's middle is one
    // pixel repeated, and the rows between the top and bottom bands are all the same row.
    const float deep = std::max(r, b) + 1;
    auto middle = [&](int i, int size) {
        // With width 100, radius 10 and border 2, `deep` is 11, so columns 11 to 88 are middle
        // ones.
        float c = float(i) + 0.5f;
        return c >= deep && c <= float(size) - deep;
    };
    // Points at the first middle row finished in this surface; later middle rows are copied from
    // it.
    const uint32_t* sameRow = nullptr;
    for (int y = 0; y < ch; ++y) {
        uint32_t* row = (uint32_t*)((uint8_t*)s->pixels + y * s->pitch);
        const bool middleRow = middle(y + y0, h);
        if (middleRow && sameRow) {
            std::copy(sameRow, sameRow + cw, row);
            continue;
        }
        const float cy = float(y + y0) + 0.5f;
        bool haveMiddle = false;
        uint32_t middlePixel = 0;
        for (int x = 0; x < cw; ++x) {
            if (middle(x + x0, w)) {
                // Computed once per row, since the colour still varies from row to row in the top
                // and bottom bands.
                if (!haveMiddle) middlePixel = pixelAt(float(x + x0) + 0.5f, cy), haveMiddle = true;
                row[x] = middlePixel;
            } else {
                row[x] = pixelAt(float(x + x0) + 0.5f, cy);
            }
        }
        if (middleRow) sameRow = row;
    }
    return s;
}

// Multiplies each channel, alpha included, in place. Opaque white would change nothing and returns
// early. A null surface is accepted, which decodePicture needs when resampling fails.
void tintSurface(SDL_Surface* s, Color c) {
    if (!s || c == Color{255, 255, 255, 255}) return;
    for (int y = 0; y < s->h; ++y) {
        uint32_t* row = (uint32_t*)((uint8_t*)s->pixels + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            uint32_t p = row[x];
            // Adding 127 rounds to the nearest: 200 times 128 gives 100, and a factor of 255 keeps
            // the value exactly.
            auto mul = [](uint32_t v, uint8_t k) { return (v * k + 127) / 255; };
            row[x] = (mul(p >> 24, c.a) << 24) | (mul((p >> 16) & 255, c.r) << 16) | (mul((p >> 8) & 255, c.g) << 8) |
                     mul(p & 255, c.b);
        }
    }
}


SDL_Surface* decodePicture(const std::string& path, int w, int h, Color tint) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* base = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!base) return nullptr;
    // At the right size, `scaled` is `base` itself, so `base` may be freed only when resample
    // returned something else.
    SDL_Surface* scaled = base->w == w && base->h == h ? base : resample(base, w, h);
    if (scaled != base) SDL_FreeSurface(base);
    tintSurface(scaled, tint);
    return scaled;
}

}  // namespace engine
