/*
 * Draws shapes, pictures, emoji and text with SDL. drawItem turns an item into output pixels and
 * asks for a cached texture under a key built from its look; a missing one is made and handed to
 * copy, which blends it straight into a software target or goes through the renderer. A frame
 * budget can put the making off, and a null entry then means that nothing is drawn for it yet.
 * While collecting, missing textures become jobs instead; while measuring, the areas touched are
 * noted without drawing.
 */
#include "engine/backend/sdl_canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/thread_priority.h"
#include "engine/backend/canvas_make.h"
#include "engine/backend/picture_size.h"
#include "engine/backend/raster.h"
#include "engine/backend/surface_blend.h"
#include "engine/log.h"

namespace engine {

namespace {

// Listed in order of preference: openFirst takes the first one that opens.
const char* const kTextFonts[] = {"/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
const char* const kBoldFonts[] = {"/usr/share/fonts/truetype/andika/Andika-Bold.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
const char* const kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr int kEmojiStrike = 109;  // the colour emoji font's one bitmap size

template <size_t N>
TTF_Font* openFirst(const char* const (&paths)[N], Log& log, std::string& opened) {
    // If none opens, `opened` keeps its value, and the log names the first path with the error of
    // the last attempt.
    for (const char* p : paths)
        if (TTF_Font* f = TTF_OpenFont(p, 32)) {
            opened = p;
            return f;
        }
    log.line(std::string("cannot open a text font (") + paths[0] + "): " + TTF_GetError());
    return nullptr;
}

// Decodes one code point; malformed bytes count as U+FFFD.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = (unsigned char)s[i];
    // The top bits of the first byte tell how many bytes follow: 0xC3 >> 5 is 6, so one; 0xF0 >> 3
    // is 30, so three. A continuation byte in first place matches nothing and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut short by the end of the text counts as malformed. Only one byte is skipped,
    // so decoding picks up again at the next byte and the loop still moves on.
    if (extra < 0 || i + size_t(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    // The mask leaves the first byte's payload: 0x1F, 0x0F or 0x07 for one, two or three following
    // bytes. For the bytes C3 A9, 0xC3 gives 3, and (3 << 6) | 0x29 is 0xE9.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char d = (unsigned char)s[i + size_t(k)];
        if ((d & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

// Code points that change or join the emoji before them: the zero width joiner, the emoji
// variation selector, the enclosing keycap, skin tones and tag characters.
bool joinsEmoji(uint32_t cp) {
    return cp == 0x200D || cp == 0xFE0F || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0020 && cp <= 0xE007F);
}

struct Run {
    std::string text;
    bool emoji = false;
};

// Splits a text into runs of the text font and runs of the emoji font.
std::vector<Run> splitRuns(const std::string& text, const Fonts& f) {
    std::vector<Run> runs;
    size_t i = 0;
    while (i < text.size()) {
        size_t start = i;
        uint32_t cp = nextCodePoint(text, i);
        bool prevEmoji = !runs.empty() && runs.back().emoji;
        bool emoji = false;
        // ASCII stays with the text font even where the emoji font has a glyph for it. Without an
        // emoji font everything becomes one text run.
        if (f.emoji && cp > 0x7F) {
            // A joiner goes with the run before it, so a hand and its skin tone reach the font as
            // one string. At the start or after plain text it stays in the text font.
            if (joinsEmoji(cp)) emoji = prevEmoji;
            else emoji = !TTF_GlyphIsProvided32(f.regular, cp) && TTF_GlyphIsProvided32(f.emoji, cp);
        }
        if (runs.empty() || runs.back().emoji != emoji) runs.push_back({"", emoji});
        // The original bytes are copied, not encoded again from the code point, so malformed ones
        // pass through unchanged.
        runs.back().text.append(text, start, i - start);
    }
    return runs;
}

// Tells files from emoji by the ending alone; a picture name without a known ending is drawn as an
// emoji.
bool isImageFile(const std::string& picture) {
    auto dot = picture.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = picture.substr(dot + 1);
    for (char& c : ext) c = char(std::tolower((unsigned char)c));
    return ext == "png" || ext == "svg" || ext == "jpg" || ext == "jpeg" || ext == "bmp" || ext == "webp";
}

// Picture files are ours, under the image folder: no absolute paths, no "..".
bool safeRelative(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    size_t start = 0;
    // Each part between slashes is compared as a whole, so "a/../b.png" is refused while
    // "a..b.png" passes. Backslashes separate parts too.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

Fonts* Fonts::get(Log& log) {
    // Never destroyed: the faces live as long as the process and stay reachable.
    static Fonts& fonts = *new Fonts;
    // The fonts are tried once. After a failure later calls return null without logging again.
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (!TTF_WasInit() && TTF_Init() != 0) {
            log.line(std::string("cannot start SDL_ttf: ") + TTF_GetError());
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(openLock());
        fonts.regular = openFirst(kTextFonts, log, fonts.regularFile);
        fonts.bold = openFirst(kBoldFonts, log, fonts.boldFile);
        // Both pointers may then name the same face, which is why the destructor compares them
        // before closing.
        if (!fonts.bold) fonts.bold = fonts.regular, fonts.boldFile = fonts.regularFile;
        fonts.emoji = TTF_OpenFont(kEmojiFont, kEmojiStrike);
        if (!fonts.emoji) log.line(std::string("cannot open the emoji font (") + kEmojiFont + "): " + TTF_GetError());
    }
    return fonts.regular ? &fonts : nullptr;
}

std::mutex& Fonts::openLock() {
    static std::mutex& lock = *new std::mutex;
    return lock;
}

// Gives another thread faces of its own, opened from the same files so that texts measure alike.
// Opening and closing faces goes through the one lock shared by all Fonts objects.
std::unique_ptr<Fonts> Fonts::another(const Fonts& like) {
    std::lock_guard<std::mutex> lock(openLock());
    auto f = std::make_unique<Fonts>();
    f->mostFaces = kMostWorkerFaces;
    f->regularFile = like.regularFile, f->boldFile = like.boldFile;
    f->regular = TTF_OpenFont(f->regularFile.c_str(), 32);
    // Keeps the sharing of the original: where bold fell back to the regular face, it does so here
    // too.
    f->bold = like.bold == like.regular ? f->regular : TTF_OpenFont(f->boldFile.c_str(), 32);
    f->emoji = like.emoji ? TTF_OpenFont(kEmojiFont, kEmojiStrike) : nullptr;
    if (!f->regular || !f->bold) return nullptr;
    return f;
}

Fonts::~Fonts() {
    std::lock_guard<std::mutex> lock(openLock());
    for (auto& faces : sized)
        for (auto& [size, face] : faces) TTF_CloseFont(face);
    if (bold && bold != regular) TTF_CloseFont(bold);
    if (regular) TTF_CloseFont(regular);
    if (emoji) TTF_CloseFont(emoji);
}

// Returns a face at the size asked for, opening it on first use. The pointer is good only until
// later calls for other sizes push the face out, so fetch it again instead of storing it.
TTF_Font* Fonts::at(bool boldFace, int size) {
    auto& faces = sized[boldFace ? 1 : 0];
    // Bold sizes are stored as negative numbers, so one map can order both kinds by use: regular
    // 24 is 24 and bold 24 is -24.
    const int key = boldFace ? -size : size;
    auto it = faces.find(size);
    if (it != faces.end()) {
        usedAt[key] = ++uses;
        return it->second;
    }
    std::unique_lock<std::mutex> lock(openLock());
    TTF_Font* f = TTF_OpenFont((boldFace ? boldFile : regularFile).c_str(), size);
    if (!f) {
        // The shared face, resized: slower, but the text still shows.
        f = boldFace ? bold : regular;
        TTF_SetFontSize(f, size);
        // This face belongs to the object and is not entered in the cache, so the clean-up below
        // cannot close it.
        return f;
    }
    faces.emplace(size, f);
    usedAt[key] = ++uses;
    // Each face keeps the glyphs it rendered; texts that shrink to fit try many sizes.
    // The faces used longest ago close (a text asks for fewer sizes than are kept).
    while (usedAt.size() > mostFaces) {
        // Use numbers only grow, so the smallest marks the face used longest ago, and the one just
        // opened has the largest.
        auto oldest = std::min_element(usedAt.begin(), usedAt.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
        auto& from = sized[oldest->first < 0 ? 1 : 0];
        auto face = from.find(std::abs(oldest->first));
        TTF_CloseFont(face->second);  // the lock is held
        from.erase(face);
        usedAt.erase(oldest);
    }
    return f;
}

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, Log& log, std::string imageDir)
    : renderer_(renderer), log_(log), imageDir_(std::move(imageDir)), fonts_(Fonts::get(log)) {}

SdlCanvas::~SdlCanvas() {
    // Taking the result waits for the worker to finish, and the surfaces in it belong to whoever
    // takes them. The same holds for the decodes below.
    if (batch_.valid())
        for (Made& m : batch_.get())
            if (m.surface) SDL_FreeSurface(m.surface);
    for (auto& [k, d] : decoding_)
        if (SDL_Surface* s = d.get()) SDL_FreeSurface(s);
    // Destroys textures, so the canvas has to go before the renderer it draws with.
    for (auto& [k, e] : cache_) release(e);
}

void SdlCanvas::release(Entry& e) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.pixels) SDL_FreeSurface(e.pixels);
    e.texture = nullptr;
    e.pixels = nullptr;
}

// Stores a surface under its key and takes ownership of it on each path: it is either freed once a
// texture is made or kept in the entry. A null surface stores nothing, so the same key is tried
// again at the next request.
const SdlCanvas::Entry* SdlCanvas::keep(const std::string& key, SDL_Surface* surface, float caretX, float caretH) {
    if (!surface) return nullptr;
    int w = surface->w, h = surface->h;
    SDL_Texture* t = nullptr;
    // With a software target the pixels themselves are kept for direct blending, and textureOf
    // makes a texture from them only if a scaled, turned or tinted copy needs one.
    if (!direct_ || surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        t = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        surface = nullptr;
        if (!t) {
            log_.line(std::string("cannot make a texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    ++made_;
    // overBudget reads this count to tell whether the frame has already made something.
    ++madeNow_;
    Entry& e = cache_[key];
    // An entry being replaced first gives back its share, at four bytes a pixel: 100 x 50 counts
    // as 20000.
    if (e.texture || e.pixels) keptBytes_ -= size_t(e.w) * size_t(e.h) * 4;
    release(e);
    e = Entry{t, surface, w, h, caretX, caretH, frame_};
    keptBytes_ += size_t(w) * size_t(h) * 4;
    return &e;
}

// Makes the texture on first need and keeps it in the entry. After a failure it stays null, and
// the next copy tries again.
SDL_Texture* SdlCanvas::textureOf(const Entry* e) {
    if (!e->texture && e->pixels) {
        e->texture = SDL_CreateTextureFromSurface(renderer_, e->pixels);
        if (!e->texture) log_.line(std::string("cannot make a texture: ") + SDL_GetError());
        else SDL_SetTextureBlendMode(e->texture, SDL_BLENDMODE_BLEND);
    }
    return e->texture;
}

namespace {

std::string colourKey(Color c) {
    // Eight hex digits and the closing zero fit in 12 bytes; opaque red becomes "ff0000ff".
    char text[12];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return text;
}

}  // namespace

const SdlCanvas::Entry* SdlCanvas::shapeTexture(int w, int h, float radius, float border, Color fill, Color line,
                                                int corner) {
    // corner < 0: the whole shape; 0..3: the top-left, top-right, bottom-left or bottom-right
    // w x w corner of any such shape.
    std::string key = "shape:" + std::to_string(corner) + ":" + std::to_string(w) + "x" + std::to_string(h) + ":" +
                      std::to_string(int(std::lround(radius * 4))) + ":" + std::to_string(int(std::lround(border * 4))) +
                      ":" + colourKey(fill) + colourKey(line);
    // Radius and border enter the key in quarter pixels, so radii of 7.9 and 8 (both 32) share the
    // texture made first.
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.usedAt = frame_;
        return &it->second;
    }
    // Only the description is recorded, with the key the result is to be stored under. The null
    // result makes copy skip the shape on this pass.
    if (collecting_) {
        MakeJob job = MakeJob::of(MakeJob::Kind::Shape, key);
        job.w = w, job.h = h, job.radius = radius, job.border = border, job.fill = fill, job.line = line;
        job.corner = corner;
        collected_.push_back(std::move(job));
        return nullptr;
    }
    if (overBudget()) return nullptr;
    if (corner < 0) return keep(key, rasterShape(w, h, radius, border, fill, line, 0, 0, w, h));
    int c = w;
    // A corner is cut out of a shape twice its size, so it does not depend on the real width and
    // height. Bit 0 of the number means right and bit 1 bottom: corner 3 at 8 pixels is the 8 x 8
    // part at (8, 8) of a 16 x 16 shape.
    return keep(key, rasterShape(2 * c, 2 * c, radius, border, fill, line, (corner & 1) ? c : 0, (corner & 2) ? c : 0, c, c));
}

SDL_Surface* renderEmoji(TTF_Font* emojiFont, const std::string& emoji) {
    SDL_Surface* out = nullptr;
    if (emojiFont) {
        SDL_Surface* raw = TTF_RenderUTF8_Blended(emojiFont, emoji.c_str(), SDL_Color{255, 255, 255, 255});
        if (raw) {
            out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        }
        if (out) {
            // The colour glyphs come premultiplied; store them straight.
            for (int y = 0; y < out->h; ++y) {
                uint32_t* row = (uint32_t*)((uint8_t*)out->pixels + y * out->pitch);
                for (int x = 0; x < out->w; ++x) {
                    uint32_t p = row[x], a = p >> 24;
                    // Alpha 0 would divide by zero, and at 255 both forms are the same.
                    if (a == 0 || a == 255) continue;
                    // Divides the alpha back out: a channel of 64 at alpha 128 becomes 64 * 255 /
                    // 128 = 127. The cap catches a channel that rounding left above its alpha,
                    // which would otherwise spill into the next one.
                    auto un = [&](uint32_t c) { return std::min<uint32_t>(255, c * 255 / a); };
                    row[x] = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
                }
            }
        }
    }
    return out;
}

// The surface is shared, so a worker still scaling it keeps it alive even if the cache lets go. A
// failed render is stored as an empty pointer, so the font is not asked again while that entry
// remains.
std::shared_ptr<SDL_Surface> SdlCanvas::emojiSurface(const std::string& emoji) {
    emojiUsedAt_[emoji] = frame_;
    auto it = emoji_.find(emoji);
    if (it != emoji_.end()) return it->second;
    SDL_Surface* out = renderEmoji(fonts_ ? fonts_->emoji : nullptr, emoji);
    std::shared_ptr<SDL_Surface> kept(out, [](SDL_Surface* s) { SDL_FreeSurface(s); });
    emoji_[emoji] = kept;
    return kept;
}

// Shrinks the box to the picture's aspect and keeps the side that limits it. An aspect of 0 marks
// a picture that could not be read; it is remembered too, and the box stays as given.
void SdlCanvas::fitImage(const std::string& picture, int& w, int& h) {
    auto it = aspect_.find(picture);
    if (it == aspect_.end()) {
        float a = 0;
        if (safeRelative(picture)) {
            // The header says it without drawing the picture (an SVG drawn here took most of
            // a first frame); decoding is the fallback.
            const std::string path = imageDir_ + "/" + picture;
            a = pictureAspectFromHeader(path);
            if (a <= 0)
                if (SDL_Surface* s = IMG_Load(path.c_str())) {
                    a = s->h > 0 ? float(s->w) / float(s->h) : 0;
                    SDL_FreeSurface(s);
                }
        }
        it = aspect_.emplace(picture, a).first;
    }
    float a = it->second;
    if (a <= 0) return;
    // A 200 x 100 box is wider than a square picture, so its width becomes 100; a 100 x 200 box
    // keeps its width and gets a height of 100.
    if (float(w) / float(h) > a) w = std::max(1, int(std::lround(float(h) * a)));
    else h = std::max(1, int(std::lround(float(w) / a)));
}

// Tells whether making another texture has to wait for a later frame. A budget of 0 or less means
// no limit.
bool SdlCanvas::overBudget() {
    // Every frame makes at least one new texture, so a screen always comes together.
    if (budgetMs_ <= 0 || madeNow_ == 0) return false;
    double ms = double(SDL_GetPerformanceCounter() - drawStart_) * 1000.0 / double(SDL_GetPerformanceFrequency());
    if (ms <= budgetMs_) return false;
    // Records that something was put off, so that the picture on screen is known to be incomplete.
    pending_ = true;
    return true;
}

const SdlCanvas::Entry* SdlCanvas::pictureTexture(const std::string& picture, int w, int h, Color tint) {
    std::string key = "pic:" + picture + ":" + std::to_string(w) + "x" + std::to_string(h) + ":" + colourKey(tint);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.usedAt = frame_;
        return &it->second;
    }
    // A picture that could not be made is not tried again every frame (it would keep the
    // canvas pending, and the window drawing, for good).
    if (auto f = failed_.find(picture); f != failed_.end() && f->second) return nullptr;
    const bool file = isImageFile(picture);
    if (file && !safeRelative(picture)) {
        if (!failed_[picture]) log_.line("picture '" + picture + "' is not a file under the designs folder");
        failed_[picture] = true;
        return nullptr;
    }
    // Files decode and emoji glyphs scale on a worker within a frame budget, and show once
    // ready; the glyph itself renders here (the font is not shared across threads) and
    // the worker holds it while it scales it.
    auto d = decoding_.find(key);
    if (collecting_) {
        // A decode started earlier will deliver this key, and a job for it would do the same work
        // twice.
        if (d != decoding_.end()) return nullptr;  // on its way already
        MakeJob job = MakeJob::of(MakeJob::Kind::Picture, key);
        job.picture = picture, job.path = imageDir_ + "/" + picture, job.file = file;
        job.w = w, job.h = h, job.tint = tint;
        collected_.push_back(std::move(job));
        return nullptr;
    }
    if (d == decoding_.end()) {
        std::shared_ptr<SDL_Surface> glyph;
        if (!file) {
            // Only emoji are held to the budget here, as rendering the glyph happens on this
            // thread; starting a file's decode costs little and is let through.
            if (overBudget()) return nullptr;
            const bool fresh = !emoji_.count(picture);
            glyph = emojiSurface(picture);
            if (fresh) ++madeNow_;  // rendering a glyph is this frame's work too
            if (!glyph) {
                if (!failed_[picture]) log_.line("cannot draw picture '" + picture + "'");
                failed_[picture] = true;
                return nullptr;
            }
        }
        // Everything is captured by value and the canvas itself is not, because this may run on
        // another thread while the canvas goes on drawing. Without a glyph the picture is a file.
        auto make = [path = imageDir_ + "/" + picture, glyph, w, h, tint] {
            if (!glyph) return decodePicture(path, w, h, tint);
            SDL_Surface* scaled = resample(glyph.get(), w, h);
            tintSurface(scaled, tint);
            return scaled;
        };
        // With no limit the work is done right here on the calling thread, and the entry is ready
        // on return.
        if (budgetMs_ <= 0) return keepPicture(key, picture, make());
        auto onWorker = [make] {
            lowerThisThread();
            SDL_Surface* made = make();
            SDL_TLSCleanup();  // SDL keeps an error text per thread; this thread ends here
            return made;
        };
        // The future has to be stored: one from std::async waits in its destructor, so dropping it
        // would hold up this frame until the decode ended.
        d = decoding_.emplace(key, std::async(std::launch::async, onWorker)).first;
    }
    // Without a budget (a screenshot) the picture is waited for.
    if (budgetMs_ > 0 && d->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        pending_ = true;
        return nullptr;
    }
    // A future gives its result once, and the surface then belongs to this call, so the record
    // goes at once. The next request finds the picture in the cache.
    SDL_Surface* made = d->second.get();
    decoding_.erase(d);
    return keepPicture(key, picture, made);
}

// The shared ending for pictures made here or on a worker. A failure is logged once for each
// picture.
const SdlCanvas::Entry* SdlCanvas::keepPicture(const std::string& key, const std::string& picture, SDL_Surface* made) {
    if (!made) {
        if (!failed_[picture]) log_.line("cannot draw picture '" + picture + "'");
        failed_[picture] = true;
        return nullptr;
    }
    return keep(key, made);
}

// Breaks a text into lines, shrinks it until it fits and draws it on one surface that the caller
// owns. It touches no canvas state: fonts and emoji come in as arguments, so a thread with Fonts
// of its own can call it.
SDL_Surface* renderText(Fonts& fonts, const DrawItem& item, int maxW, int maxH, int px, const GlyphSource& glyphs,
                        float& caretX, float& caretH) {
    TTF_Font* font = fonts.at(item.bold, std::max(6, px));
    std::vector<Run> runs = splitRuns(item.text, fonts);

    // Lines of words; each word keeps its runs so emoji stay whole.
    struct Word {
        std::vector<Run> runs;
        bool breakBefore = false;
    };
    // Begins with one empty word, so there is a last word to add to even when the text opens with
    // an emoji or a space.
    std::vector<Word> words(1);
    for (const Run& r : runs) {
        if (r.emoji) {
            words.back().runs.push_back(r);
            continue;
        }
        std::string piece;
        for (char c : r.text) {
            if (c == ' ' || c == '\n') {
                if (!piece.empty()) words.back().runs.push_back({piece, false});
                piece.clear();
                // On a single line spaces stay inside the one word, as there is nowhere to wrap,
                // and are measured along with it.
                if (item.singleLine && c == ' ') {
                    words.back().runs.push_back({" ", false});
                    continue;
                }
                words.push_back({});
                // The break belongs to the word after the newline. It only takes effect on a line
                // that already holds something, so two newlines in a row do not leave a blank
                // line.
                words.back().breakBefore = c == '\n';
            } else {
                piece += c;
            }
        }
        if (!piece.empty()) words.back().runs.push_back({piece, false});
    }

    int size = std::max(6, px);
    auto runWidth = [&](const Run& r, int lineH) {
        int w = 0, h = 0;
        if (r.emoji) {
            TTF_SizeUTF8(fonts.emoji, r.text.c_str(), &w, &h);
            int eh = std::max(1, TTF_FontHeight(fonts.emoji));
            // Emoji are measured at the font's own bitmap size and scaled to nine tenths of a
            // line: 120 wide and 120 high on a line of 40 comes to 36.
            return int(std::lround(double(w) * lineH * 0.9 / eh));
        }
        TTF_SizeUTF8(font, r.text.c_str(), &w, &h);
        return w;
    };
    std::vector<std::vector<Run>> lines;
    std::vector<int> widths;
    int lineH = 0, spaceW = 0;
    // Each round lays out the whole text again at the current size, since widths, spaces and line
    // height change with it. From 40 the sizes run 36, 32, 28, 25, 22, 19; the loop stops at the
    // first one not above half the starting size, fitting or not.
    for (;;) {
        font = fonts.at(item.bold, size);
        lineH = TTF_FontLineSkip(font);
        int sh = 0;
        TTF_SizeUTF8(font, " ", &spaceW, &sh);
        lines.assign(1, {});
        widths.assign(1, 0);
        bool tooWide = false;
        for (const Word& w : words) {
            int ww = 0;
            for (const Run& r : w.runs) ww += runWidth(r, lineH);
            bool empty = lines.back().empty();
            // A word moves down only from a line that has something on it. One wider than the box
            // therefore stays on its own line and marks the size as too wide.
            if (!empty && (w.breakBefore || (!item.singleLine && widths.back() + spaceW + ww > maxW))) {
                lines.push_back({});
                widths.push_back(0);
                empty = true;
            }
            if (!empty) {
                lines.back().push_back({" ", false});
                widths.back() += spaceW;
            }
            for (const Run& r : w.runs) lines.back().push_back(r);
            widths.back() += ww;
            if (widths.back() > maxW) tooWide = true;
        }
        // One line passes the height test even in a box lower than the line, so a low box alone
        // does not shrink a text that has a single line.
        bool fits = !tooWide && int(lines.size()) * lineH <= std::max(maxH, lineH);
        // A field's text keeps its size; the part past the box is clipped when drawn.
        if (fits || item.keepEnd || size <= std::max(6, px / 2)) break;
        size = std::max(6, int(size * 0.9));
    }
    int surfaceW = 1;
    // Limits the surface when a text stays too wide at the smallest size: twice the box, or 4096
    // for a text that keeps its end. What lies beyond is cut off.
    const int widest = item.keepEnd ? 4096 : std::max(maxW, 1) * 2;
    for (int w : widths) surfaceW = std::max(surfaceW, std::min(w, widest));
    SDL_Surface* out = newSurface(surfaceW, int(lines.size()) * lineH);
    if (!out) return nullptr;
    SDL_Color c{item.color.r, item.color.g, item.color.b, 255};
    caretX = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        int x = item.align == Align::Left ? 0 : item.align == Align::Right ? surfaceW - widths[li] : (surfaceW - widths[li]) / 2;
        // The start position becomes negative, so the beginning falls off the left edge and the
        // last letters stay visible.
        if (item.keepEnd && widths[li] > surfaceW) x = surfaceW - widths[li];  // the end, where the caret is
        int y = int(li) * lineH;
        // Neighbouring text runs render as one string, so spacing and kerning stay natural.
        std::vector<Run> merged;
        for (const Run& r : lines[li]) {
            if (!merged.empty() && merged.back().emoji == r.emoji && !r.emoji) merged.back().text += r.text;
            else merged.push_back(r);
        }
        for (const Run& r : merged) {
            if (r.emoji) {
                int w = runWidth(r, lineH);
                int eh = int(std::lround(lineH * 0.9));
                std::shared_ptr<SDL_Surface> glyph = glyphs(r.text);
                if (glyph && w > 0) {
                    SDL_Surface* scaled = resample(glyph.get(), w, eh);
                    if (scaled) {
                        // Copied with its alpha, not blended: blending into the still empty
                        // surface would mix soft edges with its transparent black.
                        SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_NONE);
                        SDL_Rect at{x, y + (lineH - eh) / 2, w, eh};
                        SDL_BlitSurface(scaled, nullptr, out, &at);
                        SDL_FreeSurface(scaled);
                    }
                }
                // Moves on even when the glyph is missing, which leaves a gap and keeps the rest
                // of the line where it was measured.
                x += w;
                continue;
            }
            SDL_Surface* t = TTF_RenderUTF8_Blended(font, r.text.c_str(), c);
            if (!t) continue;
            SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, y, t->w, t->h};
            SDL_BlitSurface(t, nullptr, out, &at);
            // The step is the measured width and not the width of the rendered surface, so
            // positions agree with the widths the lines were laid out by.
            int w = 0, h = 0;
            TTF_SizeUTF8(font, r.text.c_str(), &w, &h);
            x += w;
            SDL_FreeSurface(t);
        }
        // Overwritten for each line, so the caret ends up after the last one.
        caretX = float(x);
    }
    // Letters were rendered opaque and emoji have alpha of their own; applying the colour's alpha
    // once here fades both alike.
    tintSurface(out, Color{255, 255, 255, item.color.a});
    caretH = float(lineH);
    return out;
}

// The key has to name everything renderText lets show in the pixels. An item field it starts to
// read must be added here, or texts that differ in it would share one picture.
const SdlCanvas::Entry* SdlCanvas::textTexture(const DrawItem& item, int maxW, int maxH, int px) {
    std::string colour = colourKey(item.color);
    std::string key = "text:" + std::to_string(px) + ":" + std::to_string(maxW) + "x" + std::to_string(maxH) + ":" +
                      (item.bold ? "b" : "r") + (item.singleLine ? "1" : "n") + (item.keepEnd ? "e" : "") +
                      char('0' + int(item.align)) + colour +
                      ":" + item.text;
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.usedAt = frame_;
        return &it->second;
    }
    // The budget does not count while collecting, as that pass only records jobs.
    if (!fonts_ || (!collecting_ && overBudget())) return nullptr;
    if (collecting_) {
        MakeJob job = MakeJob::of(MakeJob::Kind::Text, key);
        job.item = item;
        job.w = maxW, job.h = maxH, job.px = px;
        collected_.push_back(std::move(job));
        return nullptr;
    }
    float caretX = 0, caretH = 0;
    SDL_Surface* out =
        renderText(*fonts_, item, maxW, maxH, px, [this](const std::string& e) { return emojiSurface(e); }, caretX, caretH);
    return keep(key, out, caretX, caretH);
}

// Blends a colour over a rectangle of the target surface (four 8-bit channels, the colour
// already in the surface's layout with a full alpha byte), two channels per multiply. The
// same sum as SDL's blend: dst = src * a + dst * (1 - a), for every channel.
bool SdlCanvas::blendInto(int x, int y, int w, int h, Color c, uint8_t alpha) {
    // The result tells whether the fill is dealt with. False sends the caller to the renderer
    // instead; true also covers a rectangle that lies wholly outside the clip or the surface.
    SDL_Surface* s = direct_;
    if (!s || s->format->BytesPerPixel != 4) return false;
    SDL_Rect want{x, y, w, h}, clip{clipX_, clipY_, clipW_, clipH_}, area, bounds{0, 0, s->w, s->h};
    if (!SDL_IntersectRect(&want, &clip, &area) || !SDL_IntersectRect(&area, &bounds, &area)) return true;
    // What the renderer has queued lies under this fill.
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    const uint32_t src = SDL_MapRGBA(s->format, c.r, c.g, c.b, 255);
    const uint32_t a = alpha, keep = 255 - alpha;
    // Each 32-bit value holds two channels in 16-bit lanes. The weights add up to 255, so a lane
    // reaches at most 255 * 255 + 128 = 65153, and 65407 after the rounding step, and does not
    // carry into its neighbour.
    const uint32_t srcRB = (src & 0x00FF00FF) * a, srcGA = ((src >> 8) & 0x00FF00FF) * a;
#if defined(__SSE2__)
    // Four pixels at a time, each channel in a 16-bit lane.
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepV = _mm_set1_epi16(int16_t(keep));
    // The colour's share and the rounding half are the same for each pixel, so they are added up
    // once before the loop.
    const __m128i srcV = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set1_epi32(int(src)), zero),
                                                       _mm_set1_epi16(int16_t(a))),
                                       _mm_set1_epi16(128));
    auto blend16 = [&](__m128i d) {
        // Divides by 255 with rounding, without a division. White at alpha 128 over black: 255 *
        // 128 + 128 = 32768, plus 32768 >> 8 = 128 makes 32896, and >> 8 gives 128.
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(d, keepV), srcV);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
#endif
    for (int row = 0; row < area.h; ++row) {
        uint32_t* p = (uint32_t*)((uint8_t*)s->pixels + (area.y + row) * s->pitch) + area.x;
        int i = 0;
#if defined(__SSE2__)
        // Whole groups of four only. A row of 10 pixels takes two rounds, and the plain loop below
        // does the last two with the same rounding.
        for (; i + 4 <= area.w; i += 4) {
            __m128i d = _mm_loadu_si128((const __m128i*)(p + i));
            __m128i lo = blend16(_mm_unpacklo_epi8(d, zero)), hi = blend16(_mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128((__m128i*)(p + i), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i < area.w; ++i) {
            uint32_t d = p[i];
            uint32_t rb = (d & 0x00FF00FF) * keep + srcRB + 0x00800080;
            uint32_t ga = ((d >> 8) & 0x00FF00FF) * keep + srcGA + 0x00800080;
            // x / 255, rounded, for both 16-bit lanes at once.
            rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
            // Not shifted back down like the other pair: these channels were moved down by 8 to be
            // multiplied, and their results already stand in the upper byte of each lane, where
            // they belong in the pixel.
            ga = (ga + ((ga >> 8) & 0x00FF00FF)) & 0xFF00FF00;
            p[i] = rb | ga;
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return true;
}

void SdlCanvas::fillRect(int x, int y, int w, int h, Color c, float fade) {
    // Callers may pass empty strips: a shape whose border is as wide as its corners leaves no side
    // strips, and a width of 0 ends here.
    if (w <= 0 || h <= 0) return;
    uint8_t a = uint8_t(std::lround(float(c.a) * fade));
    if (a == 0) return;
    // Noted before the measuring test, so a measuring pass learns of the same areas that a drawing
    // pass would touch.
    note(PixelRect{x, y, w, h}, false);
    if (measuring_) return;
    // When the direct blend does not apply, the fill goes on to the renderer at the end.
    if (a < 255 && blendInto(x, y, w, h, c, a)) return;
    if (a == 255 && direct_) {
        // Straight into the target: the renderer's own fill goes through its command queue.
        SDL_Rect want{x, y, w, h}, clip{clipX_, clipY_, clipW_, clipH_}, area;
        if (!SDL_IntersectRect(&want, &clip, &area)) return;
        SDL_Rect bounds{0, 0, direct_->w, direct_->h};
        if (direct_->format->BytesPerPixel == 4 && SDL_IntersectRect(&area, &bounds, &area)) {
            SDL_RenderFlush(renderer_);
            fillSurface(direct_, area, SDL_MapRGBA(direct_->format, c.r, c.g, c.b, 255));
        }
        // Returns even if nothing of the rectangle lay on the surface. Only a target with another
        // pixel size goes on to the renderer.
        if (direct_->format->BytesPerPixel == 4) return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, a);
    SDL_Rect r{x, y, w, h};
    SDL_RenderFillRect(renderer_, &r);
}

void SdlCanvas::copy(const Entry* e, const SDL_FRect& at, Color tint, float fade, float rotate, SDL_FPoint about) {
    // No entry means the texture is not made yet or cannot be made; the item is left out of this
    // pass.
    if (!e) return;
    const uint8_t alpha = uint8_t(std::lround(float(tint.a) * std::clamp(fade, 0.f, 1.f)));
    // Unscaled, unturned, untinted copies into a software target: blended straight into its pixels.
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    // The direct path copies pixel for pixel, so the size must match the entry and the position
    // must be whole. A tint, a turn or a half pixel sends the copy to the renderer.
    const bool straight = directBlends_ && e->pixels && rotate == 0 && white && std::fabs(at.w - float(e->w)) < 0.01f &&
                          std::fabs(at.h - float(e->h)) < 0.01f && at.x == std::round(at.x) &&
                          at.y == std::round(at.y);
    if (straight) {
        note(PixelRect{int(at.x), int(at.y), e->w, e->h}, false);
    } else {
        // SDL scales and turns copies itself, sampling from where the clip starts: such a copy
        // is drawn again whole or not at all, so a partial redraw never shifts its pixels.
        float x0 = at.x, y0 = at.y, x1 = at.x + at.w, y1 = at.y + at.h;
        if (rotate != 0) {
            // Turned about `about`: within the circle through its farthest corner.
            float reach = 0;
            // Turned about its centre, a 6 x 8 copy reaches hypot(3, 4) = 5 pixels, so a 10 x 10
            // box covers it at any angle.
            for (float cx : {x0, x1})
                for (float cy : {y0, y1}) reach = std::max(reach, std::hypot(cx - about.x, cy - about.y));
            x0 = about.x - reach, x1 = about.x + reach, y0 = about.y - reach, y1 = about.y + reach;
        }
        // Rounded outward with two pixels to spare on each side: a copy from 10.4 to 20.2 is noted
        // as 8 to 23.
        const int ix = int(std::floor(x0)) - 2, iy = int(std::floor(y0)) - 2;
        note(PixelRect{ix, iy, int(std::ceil(x1)) + 2 - ix, int(std::ceil(y1)) + 2 - iy}, true);
    }
    if (measuring_) return;
    if (straight) {
        SDL_RenderFlush(renderer_);  // what the renderer has queued lies under this copy
        SDL_Rect clip{clipX_, clipY_, clipW_, clipH_};
        // If the blend reports that it did not draw, the copy still goes through a texture below.
        if (blendSurface(e->pixels, direct_, int(at.x), int(at.y), clip, alpha)) return;
    }
    SDL_Texture* texture = textureOf(e);
    if (!texture) return;
    // Set for each copy, because the texture is cached and would keep the colour and alpha of
    // whoever drew it last.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, alpha);
    if (rotate == 0) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &at);
    } else {
        // SDL takes the turning point relative to the corner of the target rectangle, not to the
        // window.
        SDL_FPoint centre{about.x - at.x, about.y - at.y};
        SDL_RenderCopyExF(renderer_, texture, nullptr, &at, rotate, &centre, SDL_FLIP_NONE);
    }
}

void SdlCanvas::drawShape(const DrawItem& item, const SDL_FRect& dst, int ownW, int ownH) {
    const float s = map_.scale;
    float r = item.radius * s, b = item.border * s;
    // A border thinner than half a pixel is dropped and its colour made clear; from there up, B
    // below makes it at least one pixel.
    Color line = b >= 0.5f ? item.borderColor : Color{0, 0, 0, 0};
    SDL_FPoint about{dst.x + dst.w / 2, dst.y + dst.h / 2};
    bool still = item.rotate == 0 && std::fabs(item.zoom.x - 1) < 1e-3f && std::fabs(item.zoom.y - 1) < 1e-3f;
    // The edges are rounded, not the size, so shapes that share an edge still meet. From 10.4 with
    // a width of 10.4 the shape runs from 10 to 21, and a neighbour starting at 20.8 also begins
    // at 21.
    int X = int(std::lround(dst.x)), Y = int(std::lround(dst.y));
    int W = int(std::lround(dst.x + dst.w)) - X, H = int(std::lround(dst.y + dst.h)) - Y;
    int B = line.a ? std::max(1, int(std::lround(b))) : 0;
    // The radius stops at half the shorter side, which turns a low, wide shape into a pill.
    r = std::min(r, float(std::min(W, H)) / 2);
    // The corner squares must hold both the curve and the border, so that what remains between
    // them is plain rectangles.
    int C = std::max(int(std::ceil(r)), B);
    // See-through rounded shapes come whole too: a blended corner texture and a blended
    // plain rectangle round differently, which leaves faint squares at the corners.
    bool seeThrough = C > 0 && (item.color.a < 255 || (B > 0 && line.a < 255));
    // The last two tests catch shapes too small for two corners side by side, where the squares
    // would overlap.
    if (!still || seeThrough || 2 * C > W || 2 * C > H) {
        // Turning, growing or see-through: one texture of the whole shape at its own size, stretched.
        copy(shapeTexture(ownW, ownH, r, b, item.color, line, -1), dst, Color{255, 255, 255, 255}, item.fade,
             item.rotate, about);
        return;
    }
    // Still: corners from small textures, the rest as plain rectangles.
    if (C > 0)
        for (int k = 0; k < 4; ++k) {
            // Bit 0 of k picks the right side and bit 1 the bottom, the same numbering
            // shapeTexture uses.
            SDL_FRect at{float((k & 1) ? X + W - C : X), float((k & 2) ? Y + H - C : Y), float(C), float(C)};
            copy(shapeTexture(C, C, r, float(B), item.color, line, k), at, Color{255, 255, 255, 255}, item.fade, 0, about);
        }
    // The inside is one middle block and two side strips that do not overlap. For 100 x 100 with C
    // 10 and B 2: 80 x 96 at (10, 2), then 8 x 80 at x 2 and at x 90.
    fillRect(X + C, Y + B, W - 2 * C, H - 2 * B, item.color, item.fade);
    fillRect(X + B, Y + C, C - B, H - 2 * C, item.color, item.fade);
    fillRect(X + W - C, Y + C, C - B, H - 2 * C, item.color, item.fade);
    if (B > 0) {
        // The border strips run only between the corners, whose textures already carry their part
        // of the line in the same whole width B.
        fillRect(X + C, Y, W - 2 * C, B, line, item.fade);
        fillRect(X + C, Y + H - B, W - 2 * C, B, line, item.fade);
        fillRect(X, Y + C, B, H - 2 * C, line, item.fade);
        fillRect(X + W - B, Y + C, B, H - 2 * C, line, item.fade);
    }
}

void SdlCanvas::drawItem(const DrawItem& item) {
    const float s = map_.scale;
    SDL_FRect dst{map_.offsetX + item.rect.x * s, map_.offsetY + item.rect.y * s, item.rect.w * s, item.rect.h * s};
    if (dst.w <= 0.5f || dst.h <= 0.5f || item.fade <= 0) return;
    // A zoom of 0 or less counts as 1, which also keeps the divisions below from dividing by zero.
    float zx = item.zoom.x > 0 ? item.zoom.x : 1, zy = item.zoom.y > 0 ? item.zoom.y : 1;
    // The item's own size in output pixels, before any zoom.
    int ownW = std::max(1, int(std::lround(dst.w / zx))), ownH = std::max(1, int(std::lround(dst.h / zy)));
    SDL_FPoint about{dst.x + dst.w / 2, dst.y + dst.h / 2};
    switch (item.kind) {
        case DrawItem::Kind::Shape: drawShape(item, dst, ownW, ownH); return;
        case DrawItem::Kind::Picture: {
            int w = ownW, h = ownH;
            // Emoji glyphs are square; picture files keep their aspect when asked to.
            if (!isImageFile(item.picture)) w = h = std::min(ownW, ownH);
            else if (item.preserveAspect) fitImage(item.picture, w, h);
            const Entry* e = pictureTexture(item.picture, w, h, item.color);
            SDL_FRect at{dst.x + (dst.w - float(w) * zx) / 2, dst.y + (dst.h - float(h) * zy) / 2, float(w) * zx,
                         float(h) * zy};
            // A still picture is moved to whole pixels, which copy needs for its direct path and
            // which keeps the picture sharp.
            if (item.rotate == 0 && zx == 1 && zy == 1) at.x = std::round(at.x), at.y = std::round(at.y);
            copy(e, at, Color{255, 255, 255, 255}, item.fade, item.rotate, about);
            return;
        }
        case DrawItem::Kind::Text: {
            int px = int(std::lround(item.fontSize * s));
            // An empty text needs no texture, but goes on so that a field can still show its
            // caret.
            const Entry* e = item.text.empty() ? nullptr : textTexture(item, ownW, ownH, px);
            // With no texture the height is estimated at 1.2 times the font size, which places the
            // caret about where a line would be.
            float tw = e ? float(e->w) * zx : 0, th = e ? float(e->h) * zy : float(px) * 1.2f * zy;
            float x = item.align == Align::Left    ? dst.x
                      : item.align == Align::Right ? dst.x + dst.w - tw
                                                   : dst.x + (dst.w - tw) / 2;
            float y = dst.y + (dst.h - th) / 2;
            // A field's text wider than its box shows its end, with room for the caret.
            float caretRoom = 2 + float(std::max(2, int(3 * s)));
            // At scale 1 the room is 2 + 3 = 5 pixels, so a text 98 wide in a box of 100 is
            // already moved left, to end 5 pixels before the edge.
            if (item.keepEnd && tw + caretRoom > dst.w) x = dst.x + dst.w - tw - caretRoom;
            if (item.rotate == 0 && zx == 1 && zy == 1) x = std::round(x), y = std::round(y);
            if (e) copy(e, SDL_FRect{x, y, tw, th}, Color{255, 255, 255, 255}, item.fade, item.rotate, about);
            if (item.caret) {
                float cx = x + (e ? e->caretX * zx : 0);
                float ch = e ? e->caretH * zy : th;
                // The caret stands on the last line: with three lines of 20 starting at y 100, it
                // is 100 + 60 - 20 = 140.
                float cy = e ? y + th - ch : y;
                // Covers the middle eight tenths of the line height and is at least two pixels
                // wide, so it stays visible at small scales.
                fillRect(int(cx + 2), int(cy + ch * 0.1f), std::max(2, int(3 * s)), int(ch * 0.8f), item.color, item.fade);
            }
            return;
        }
    }
}

}  // namespace engine
