#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/canvas_make.h"
#include "render/damage.h"
#include "render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_FRect;
struct SDL_FPoint;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;

// The fonts every canvas shares: Andika for text (regular and bold) and Noto Color
// Emoji for pictures and emoji inside texts. Opened once per process.
struct Fonts {
    TTF_Font* regular = nullptr;
    TTF_Font* bold = nullptr;
    TTF_Font* emoji = nullptr;
    // Opens the fonts (and SDL_ttf) on first use; false, logged, without a text font.
    static Fonts* get(Log& log);
    // Faces of the same files for another thread (nullptr when they cannot be opened).
    static std::unique_ptr<Fonts> another(const Fonts& like);
    Fonts() = default;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    ~Fonts();
    // Held while any thread opens or closes a face: SDL_ttf's FreeType library is shared.
    static std::mutex& openLock();
    // The text font at a pixel size, one face per size: resizing a face drops the glyphs
    // it has rendered, which made every label of a new screen render its glyphs afresh.
    TTF_Font* at(bool boldFace, int size);

    std::string regularFile, boldFile;
    std::unordered_map<int, TTF_Font*> sized[2];  // [bold] by size
    // Sized faces kept open: few on the frame thread, whose faces live as long as the
    // program; more on a worker, whose faces close with its batch, since a text shrinking
    // to fit tries some six sizes and a face closed under it is opened again per label
    // (the batch of a chooser of 100 learners took 350 ms, and its picture came in parts).
    static constexpr size_t kMostFaces = 4;
    static constexpr size_t kMostWorkerFaces = 16;
    size_t mostFaces = kMostFaces;
    std::unordered_map<int, uint64_t> usedAt;     // by size, bold ones negative
    uint64_t uses = 0;
};

// Draws draw lists on an SDL renderer (a window's or an offscreen one). Texts, pictures
// and shapes become textures once, at the size they are drawn, and are kept while used.
class SdlCanvas {
public:
    // `imageDir` is where picture files named by designs are looked up.
    SdlCanvas(SDL_Renderer* renderer, Log& log, std::string imageDir);
    ~SdlCanvas();
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Clears the output (`width` x `height` pixels) and draws the list on the canvas
    // fitted into it.
    void draw(const DrawList& list, int width, int height);

    // The surface a software renderer draws into, or nullptr (GPU renderers). See-through
    // fills are then blended straight into its pixels: SDL's own blended fill costs
    // several milliseconds for a full-screen veil.
    void drawInto(SDL_Surface* target) { direct_ = target; }

    // At most this many ms of a frame go on drawing while new textures are made (0: no
    // limit); what is left is made in the frames after, and picture files then decode on a
    // worker. pending() says the last frame left something out.
    void setMakeBudget(double ms) { budgetMs_ = ms; }
    // The window's budget for a frame whose update took `updateMs`: what is left of 8 ms,
    // at least 2, so a new screen comes together within a 60 Hz frame and soon after.
    static double frameMakeBudget(double updateMs) { return updateMs < 6 ? 8 - updateMs : 2; }
    bool pending() const { return pending_ || !decoding_.empty() || batch_.valid(); }
    // The last draw() drew nothing: it waits for a worker making a new screen's textures,
    // for at most `seconds` (0.3 by default; then the frame makes them itself).
    bool waitedForWorker() const { return waited_; }
    void setMostWaitForWorker(double seconds) { mostWait_ = seconds; }

    // On a software target the canvas keeps what it drew and, when the last picture came
    // out whole on the same surface, draws again only the parts the new list changes (on
    // by default). changed() says which: empty after a whole picture.
    void setDrawChangesOnly(bool on) { changesOnly_ = on; }
    const std::vector<PixelRect>& changed() const { return damage_.rects(); }
    bool drewWhole() const { return whole_; }
    // What the target shows was lost or changed by someone else: the next picture is whole.
    void invalidate() { shownWhole_ = false; }

    uint64_t texturesMade() const { return made_; }
    size_t texturesKept() const { return cache_.size(); }
    // Pixels the canvas holds: kept textures and emoji glyphs.
    size_t bytesKept() const;

private:
    // A software target keeps the pixels and blends unscaled copies itself; the texture is
    // made only when a copy is scaled or turned (and always on GPU renderers).
    struct Entry {
        mutable SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;
        int w = 0, h = 0;
        float caretX = 0, caretH = 0;  // text: where the caret goes (pixels in the texture)
        uint64_t usedAt = 0;
    };
    const Entry* shapeTexture(int w, int h, float radius, float border, Color fill, Color line, int corner);
    const Entry* pictureTexture(const std::string& picture, int w, int h, Color tint);
    const Entry* keepPicture(const std::string& key, const std::string& picture, SDL_Surface* made);
    const Entry* textTexture(const DrawItem& item, int maxW, int maxH, int px);
    const Entry* keep(const std::string& key, SDL_Surface* surface, float caretX = 0, float caretH = 0);
    std::shared_ptr<SDL_Surface> emojiSurface(const std::string& emoji);
    void fitImage(const std::string& picture, int& w, int& h);
    void drawItem(const DrawItem& item);
    void drawShape(const DrawItem& item, const SDL_FRect& dst, int ownW, int ownH);
    void fillRect(int x, int y, int w, int h, Color c, float fade);
    bool blendInto(int x, int y, int w, int h, Color c, uint8_t alpha);
    void copy(const Entry* e, const SDL_FRect& at, Color tint, float fade, float rotate, SDL_FPoint about);
    SDL_Texture* textureOf(const Entry* e);
    static void release(Entry& e);
    // Where an item drew, and whether SDL scaled or turned a copy of it (see copy()).
    struct ItemArea {
        PixelRect bounds;
        bool whole = false;
    };
    bool findChanges(const DrawList& list, int width, int height, std::vector<ItemArea>& areas);
    void drawPass(const DrawList& list, const PixelRect& region, std::vector<ItemArea>& areas, bool noting);
    PixelRect itemClip(const DrawItem& item) const;
    void setClip(const PixelRect& r);
    void note(PixelRect r, bool whole);
    bool overBudget();
    // Many textures missing (a new screen): they are made on a worker while the last
    // picture stays on show, then the picture is drawn whole at once. True while the frame
    // waits for them (sdl_canvas_prepare.cpp).
    bool prepareAhead(const DrawList& list);
    void adopt(std::vector<Made> made);
    void collectFinished();
    void evict();
    void releaseUnused();

    SDL_Renderer* renderer_;
    Log& log_;
    std::string imageDir_;
    Fonts* fonts_;
    CanvasMapping map_;
    SDL_Surface* direct_ = nullptr;
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;  // the renderer's clip rectangle now
    PixelRect clip_, canvas_;
    bool directBlends_ = false;  // direct_ takes blendSurface
    // The last picture: its list, where each item drew, and on what.
    DrawList shown_;
    std::vector<ItemArea> shownAreas_;
    const SDL_Surface* shownOn_ = nullptr;
    int shownW_ = 0, shownH_ = 0;
    bool shownWhole_ = false, changesOnly_ = true, whole_ = true;
    Damage damage_;
    ItemArea* noting_ = nullptr;  // where the item being drawn notes its area
    bool measuring_ = false;      // note areas, draw nothing
    uint64_t frame_ = 0, made_ = 0;
    size_t keptBytes_ = 0;  // pixels held by the cache
    size_t released_ = 0;   // pixels let go since memory last went back to the system
    double budgetMs_ = 0;
    bool pending_ = false;
    uint64_t drawStart_ = 0;
    int madeNow_ = 0;  // textures made in this frame
    std::unordered_map<std::string, std::future<SDL_Surface*>> decoding_;  // picture files on workers
    std::unordered_map<std::string, Entry> cache_;
    // Glyphs at the font's one size; a worker scaling one holds it too.
    std::unordered_map<std::string, std::shared_ptr<SDL_Surface>> emoji_;
    std::unordered_map<std::string, uint64_t> emojiUsedAt_;
    std::unordered_map<std::string, bool> failed_;          // pictures already reported missing
    std::unordered_map<std::string, float> aspect_;         // picture files: width / height
    bool collecting_ = false;           // drawItem notes the textures it lacks, makes none
    std::vector<MakeJob> collected_;
    std::future<std::vector<Made>> batch_;
    uint64_t batchStart_ = 0;
    double mostWait_ = 0.3;
    bool waited_ = false;
};

}  // namespace engine
