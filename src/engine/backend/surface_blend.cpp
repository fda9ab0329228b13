/*
 * Blends one 32-bit surface over another and fills rectangles with a single value. blendSurface
 * checks the formats, clips the source rectangle to the clip and the target, then goes row by row:
 * groups of four pixels through SSE2 where it is compiled in, the rest through blendPixel. Both
 * paths use the same rounded division by 255, so a pixel's result does not depend on its place in
 * the row. The target is locked around the pixel loops when SDL requires it.
 */
#include "engine/backend/surface_blend.h"

#include <SDL.h>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255, rounded, for x up to 65025.
inline uint32_t div255(uint32_t x) {
    // At the top of the range 65025 + 128 = 65153, and adding 254 gives 65407, which shifts down
    // to 255. Both sums stay below 65536, so the same steps fit the 16-bit lanes of div255x8.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t blendPixel(uint32_t s, uint32_t d, uint32_t fade) {
    uint32_t a = s >> 24;
    // Alpha 128 at fade 128 gives 16384, which div255 turns into 64.
    if (fade != 255) a = div255(a * fade);
    if (a == 0) return d;
    if (a == 255) return s | 0xFF000000u;
    const uint32_t keep = 255 - a;
    uint32_t out = (div255(255 * a + (d >> 24) * keep)) << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= div255(((s >> shift) & 255) * a + ((d >> shift) & 255) * keep) << shift;
    return out;
}

#if defined(__SSE2__)
inline __m128i div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels in 16-bit lanes: source with a full alpha byte, its (faded) alpha in every lane.
inline __m128i blend2(__m128i s, __m128i a, __m128i d) {
    const __m128i full = _mm_set1_epi16(255);
    return div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
}

inline __m128i alphaLanes(__m128i px16) {
    // Lane 3 of each pixel holds its alpha; the two shuffles copy it over that pixel's other
    // lanes.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

}  // namespace

bool blendTargetSuits(const SDL_Surface* dst) {
    return dst && dst->format->BytesPerPixel == 4 && (dst->format->Amask == 0xFF000000u || dst->format->Amask == 0) &&
           dst->format->Rmask == 0x00FF0000u && dst->format->Bmask == 0x000000FFu;
}

bool blendSurface(SDL_Surface* src, SDL_Surface* dst, int x, int y, const SDL_Rect& clip, uint8_t fade) {
    if (!src || src->format->format != SDL_PIXELFORMAT_ARGB8888 || !blendTargetSuits(dst)) return false;
    SDL_Rect want{x, y, src->w, src->h}, bounds{0, 0, dst->w, dst->h}, area;
    // Having nothing to draw counts as success; false is kept for surfaces that do not suit or
    // cannot be locked.
    if (!SDL_IntersectRect(&want, &clip, &area) || !SDL_IntersectRect(&area, &bounds, &area)) return true;
    if (fade == 0) return true;
    if (SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) != 0) return false;
    const uint32_t f = fade;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaByte = _mm_set1_epi32(int(0xFF000000u));
    const __m128i fadeV = _mm_set1_epi16(int16_t(fade));
#endif
    for (int row = 0; row < area.h; ++row) {
        // Goes back to source coordinates: with x = -10 and a clip starting at 0, area.x is 0 and
        // the row starts at source pixel 10. Pitch counts bytes, hence the uint8_t arithmetic.
        const uint32_t* s = (const uint32_t*)((const uint8_t*)src->pixels + (area.y - y + row) * src->pitch) + (area.x - x);
        uint32_t* d = (uint32_t*)((uint8_t*)dst->pixels + (area.y + row) * dst->pitch) + area.x;
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= area.w; i += 4) {
            __m128i sv = _mm_loadu_si128((const __m128i*)(s + i));
            __m128i alphas = _mm_and_si128(sv, alphaByte);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue;  // all clear
            if (fade == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaByte)) == 0xFFFF) {
                _mm_storeu_si128((__m128i*)(d + i), sv);  // all solid
                continue;
            }
            __m128i dv = _mm_loadu_si128((const __m128i*)(d + i));
            // With the source alpha byte forced to 255, the alpha lane works out 255 * a + dst *
            // (255 - a), as blendPixel does.
            __m128i solid = _mm_or_si128(sv, alphaByte);
            __m128i sLo = _mm_unpacklo_epi8(sv, zero), sHi = _mm_unpackhi_epi8(sv, zero);
            __m128i aLo = alphaLanes(sLo), aHi = alphaLanes(sHi);
            if (fade != 255) aLo = div255x8(_mm_mullo_epi16(aLo, fadeV)), aHi = div255x8(_mm_mullo_epi16(aHi, fadeV));
            __m128i lo = blend2(_mm_unpacklo_epi8(solid, zero), aLo, _mm_unpacklo_epi8(dv, zero));
            __m128i hi = blend2(_mm_unpackhi_epi8(solid, zero), aHi, _mm_unpackhi_epi8(dv, zero));
            _mm_storeu_si128((__m128i*)(d + i), _mm_packus_epi16(lo, hi));
        }
#endif
        // Takes the pixels left over after the groups of four, or the whole row without SSE2.
        for (; i < area.w; ++i) d[i] = blendPixel(s[i], d[i], f);
    }
    if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
    return true;
}

// Does no clipping and no format check of its own. A failed lock leaves the surface unfilled
// without a report.
void fillSurface(SDL_Surface* dst, const SDL_Rect& area, uint32_t pixel) {
    if (area.w <= 0 || area.h <= 0) return;
    if (SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) != 0) return;
    for (int row = 0; row < area.h; ++row) {
        uint32_t* d = (uint32_t*)((uint8_t*)dst->pixels + (area.y + row) * dst->pitch) + area.x;
        std::fill_n(d, area.w, pixel);
    }
    if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
}

}  // namespace engine
