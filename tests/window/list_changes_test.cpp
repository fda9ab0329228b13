// A canvas that draws again only where a new list differs from the last one must show
// what a whole picture of the new list shows, also when the unchanged start and end of
// the two lists could be matched over the same items: a see-through item drawn twice
// is not the item drawn once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>

#include "engine/backend/sdl_canvas.h"
#include "engine/log.h"

namespace {

// A canvas drawing into a 1280 x 800 surface of its own with SDL's software renderer.
class Target {
public:
    explicit Target(engine::Log& log) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1280, 800, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) return;
        canvas_ = std::make_unique<engine::SdlCanvas>(renderer_, log, MARVINDO_DESIGNS_DIR);
        canvas_->drawInto(surface_);
    }
    ~Target() {
        canvas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool ok() const { return canvas_ != nullptr; }
    engine::SdlCanvas& canvas() { return *canvas_; }
    void draw(const engine::DrawList& list) {
        canvas_->draw(list, surface_->w, surface_->h);
        SDL_RenderFlush(renderer_);
    }
    // The first pixel that differs from `other`'s, as text; "" when none does.
    std::string firstDifference(const Target& other) const {
        const SDL_Surface* a = surface_;
        const SDL_Surface* b = other.surface_;
        for (int y = 0; y < a->h; ++y) {
            const auto* ra = (const uint32_t*)((const uint8_t*)a->pixels + y * a->pitch);
            const auto* rb = (const uint32_t*)((const uint8_t*)b->pixels + y * b->pitch);
            if (std::memcmp(ra, rb, size_t(a->w) * 4) == 0) continue;
            int x = 0;
            while (ra[x] == rb[x]) ++x;
            char text[96];
            std::snprintf(text, sizeof text, "pixel %d,%d is %08x drawn in parts, %08x drawn whole", x, y, ra[x], rb[x]);
            return text;
        }
        return "";
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::SdlCanvas> canvas_;
};

// Half see-through rectangles that overlap one another, one per letter.
engine::DrawList listOf(const std::string& letters) {
    engine::DrawList list;
    for (char c : letters) {
        engine::DrawItem item;
        const int k = c - 'A';
        item.rect = {float(100 + 120 * k), float(100 + 60 * k), 220, 160};
        item.color = {uint8_t(k == 0 ? 220 : 30), uint8_t(k == 1 ? 200 : 40), uint8_t(k == 2 ? 230 : 50), 128};
        list.items.push_back(item);
    }
    return list;
}

TEST(ListChanges, DrawingOnlyWhatChangedShowsTheWholePictureOfTheNewList) {
    struct Case {
        const char* before;
        const char* now;
    };
    const Case cases[] = {
        // The last item repeated or no longer repeated.
        {"AB", "ABB"}, {"ABB", "AB"}, {"A", "AA"}, {"AA", "A"}, {"A", "AAA"}, {"AAA", "A"}, {"ABC", "ABCC"},
        // The first item repeated, or the same start and end matching across the middle.
        {"AB", "AAB"}, {"AAB", "AB"}, {"ABA", "ABBA"}, {"ABBA", "ABA"}, {"ABA", "ABABA"}, {"ABABA", "ABA"},
        {"AB", "ABAB"}, {"ABAB", "AB"}, {"ABC", "ABCBC"}, {"ABCBC", "ABC"},
        // Neither: a changed item, one added and one taken away in the middle.
        {"AB", "AC"}, {"AC", "ABC"}, {"ABC", "AC"}, {"", "A"}, {"A", ""},
    };
    engine::Log log;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("from \"") + c.before + "\" to \"" + c.now + "\"");
        Target parts(log), whole(log);
        ASSERT_TRUE(parts.ok() && whole.ok()) << SDL_GetError();
        whole.canvas().setDrawChangesOnly(false);
        parts.draw(listOf(c.before));
        parts.draw(listOf(c.now));
        whole.draw(listOf(c.now));
        EXPECT_FALSE(parts.canvas().drewWhole()) << "drawn in parts over the picture of the list before";
        EXPECT_EQ(parts.firstDifference(whole), "");
    }
}

}  // namespace
