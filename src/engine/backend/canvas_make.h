#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "render/draw_list.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct Fonts;

// The pixel work of one texture the canvas lacks, described so that a worker can do it
// with fonts of its own (a face is never shared across threads).
struct MakeJob {
    enum class Kind { Text, Shape, Picture };
    static MakeJob of(Kind kind, std::string key) {
        MakeJob job;
        job.kind = kind;
        job.key = std::move(key);
        return job;
    }
    Kind kind = Kind::Text;
    std::string key;  // the canvas's cache key
    // Text: the item, the box (w x h output pixels) and the pixel size
    DrawItem item;
    int w = 0, h = 0, px = 0;
    // Shape: as rasterShape takes it (corner < 0: the whole shape)
    float radius = 0, border = 0;
    Color fill, line;
    int corner = -1;
    // Picture: an emoji or a picture file at w x h, tinted
    std::string picture, path;
    bool file = false;
    Color tint;
};

// What a job made: the surface (nullptr when it could not be made) and, for texts, where
// the caret goes.
struct Made {
    std::string key, picture;
    SDL_Surface* surface = nullptr;
    float caretX = 0, caretH = 0;
};

// Emoji glyphs at the font's one size, for emoji inside texts.
using GlyphSource = std::function<std::shared_ptr<SDL_Surface>(const std::string& emoji)>;

// A colour emoji glyph at the font's size, straight alpha, or nullptr.
SDL_Surface* renderEmoji(TTF_Font* emojiFont, const std::string& emoji);
// A text item's surface: wrapped to maxW, shrunk until it fits maxH (see DrawItem).
SDL_Surface* renderText(Fonts& fonts, const DrawItem& item, int maxW, int maxH, int px, const GlyphSource& glyphs,
                        float& caretX, float& caretH);
// Does the job with `fonts` (which belong to the calling thread).
Made makeOnWorker(const MakeJob& job, Fonts& fonts);

}  // namespace engine
