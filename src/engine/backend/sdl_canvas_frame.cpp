// Drawing a whole list: the whole picture, or only the parts a new list changes on a
// software target that keeps the last picture; and the upkeep of the texture cache.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/backend/sdl_canvas.h"
#include "engine/backend/surface_blend.h"

namespace engine {

namespace {

// Once the cache holds more than kKeepBytes, textures the last whole picture did not use go,
// the longest unused first; unused for kForgetFrames whole pictures, always. The whole
// game is to fit in 60 MB on a tablet that shares 2 GB with its system, and the window's
// own picture takes 4 MB of it: what stays is the screen on show and a few of the screens
// before it. Emoji glyphs (the font's one size, 50 KB each) are kept within kKeepGlyphBytes.
constexpr uint64_t kForgetFrames = 60 * 60 * 5;
constexpr size_t kKeepBytes = size_t(1) << 20;
constexpr size_t kKeepGlyphBytes = size_t(512) << 10;

}  // namespace

void SdlCanvas::note(PixelRect r, bool whole) {
    if (!noting_) return;
    r = r.intersect(clip_);
    if (r.empty()) return;
    noting_->bounds = noting_->bounds.unite(r);
    noting_->whole = noting_->whole || whole;
}

void SdlCanvas::setClip(const PixelRect& r) {
    if (r == clip_) return;
    clip_ = r;
    SDL_Rect sr{r.x, r.y, r.w, r.h};
    SDL_RenderSetClipRect(renderer_, &sr);
    clipX_ = r.x, clipY_ = r.y, clipW_ = r.w, clipH_ = r.h;
}

PixelRect SdlCanvas::itemClip(const DrawItem& item) const {
    if (!item.clip) return canvas_;
    const float s = map_.scale;
    PixelRect r{int(std::floor(map_.offsetX + item.clip->x * s)), int(std::floor(map_.offsetY + item.clip->y * s)),
                int(std::ceil(item.clip->w * s)), int(std::ceil(item.clip->h * s))};
    if (item.clip->w <= 0 || item.clip->h <= 0) return {};
    return r.intersect(canvas_);
}

void SdlCanvas::draw(const DrawList& list, int width, int height) {
    drawStart_ = SDL_GetPerformanceCounter();
    pending_ = false;
    madeNow_ = 0;
    map_ = CanvasMapping::fit(width, height);
    directBlends_ = blendTargetSuits(direct_);
    clip_ = PixelRect{-1, -1, -1, -1};
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    canvas_ = PixelRect{int(std::lround(map_.offsetX)), int(std::lround(map_.offsetY)),
                        int(std::lround(kCanvasWidth * map_.scale)), int(std::lround(kCanvasHeight * map_.scale))};
    waited_ = prepareAhead(list);
    if (waited_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        clip_ = PixelRect{-1, -1, -1, -1};
        return;  // the picture on show stays until the worker is done
    }
    std::vector<ItemArea> areas(list.items.size());
    if (findChanges(list, width, height, areas)) {
        for (const PixelRect& r : damage_.rects()) drawPass(list, r, areas, false);
    } else {
        // The textures' clock counts whole pictures: a part drawn again does not touch the
        // textures of what stays on show, and they must not look unused.
        ++frame_;
        damage_.clear();
        whole_ = true;
        if (canvas_.x > 0 || canvas_.y > 0 || canvas_.w < width || canvas_.h < height) {
            SDL_SetRenderDrawColor(renderer_, 16, 24, 48, 255);  // the letterbox
            SDL_RenderClear(renderer_);
        }
        drawPass(list, canvas_, areas, true);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    collectFinished();
    shown_.items = list.items;
    shownAreas_ = std::move(areas);
    shownOn_ = direct_;
    shownW_ = width, shownH_ = height;
    // Only a whole picture on a kept surface can be drawn over in parts next time.
    shownWhole_ = direct_ && !pending();
    if (whole_) evict();
}

bool SdlCanvas::findChanges(const DrawList& list, int width, int height, std::vector<ItemArea>& areas) {
    damage_.clear();
    whole_ = false;
    if (!changesOnly_ || !directBlends_ || !shownWhole_ || direct_ != shownOn_ || width != shownW_ ||
        height != shownH_)
        return false;
    const size_t before = shown_.items.size(), now = list.items.size();
    const ListChange change = compareLists(shown_, list);
    for (size_t i = 0; i < change.sameBefore; ++i) areas[i] = shownAreas_[i];
    for (size_t k = 0; k < change.sameAfter; ++k) areas[now - 1 - k] = shownAreas_[before - 1 - k];
    for (size_t i = change.sameBefore; i + change.sameAfter < before; ++i) damage_.add(shownAreas_[i].bounds);
    // Where the changed items draw now: drawn without drawing (their textures are made).
    measuring_ = true;
    for (size_t i = change.sameBefore; i + change.sameAfter < now; ++i) {
        setClip(itemClip(list.items[i]));
        noting_ = &areas[i];
        if (!clip_.empty()) drawItem(list.items[i]);
        damage_.add(areas[i].bounds);
    }
    noting_ = nullptr;
    measuring_ = false;
    // A copy SDL scales or turns is redrawn whole wherever the damage touches it.
    for (bool grew = true; grew;) {
        grew = false;
        for (const ItemArea& a : areas)
            if (a.whole && damage_.overlaps(a.bounds) && !damage_.covers(a.bounds)) {
                damage_.add(a.bounds);
                grew = true;
            }
    }
    // Past half the canvas, drawing it all costs no more.
    return damage_.area() * 2 <= canvas_.area();
}

void SdlCanvas::drawPass(const DrawList& list, const PixelRect& region, std::vector<ItemArea>& areas, bool noting) {
    // A screen's own opaque background spares painting the canvas white first.
    const DrawItem* first = list.items.empty() ? nullptr : &list.items.front();
    bool covered = first && first->kind == DrawItem::Kind::Shape && first->color.a == 255 && first->fade >= 1 &&
                   first->rotate == 0 && first->radius < 0.5f && first->rect.x <= 0 && first->rect.y <= 0 &&
                   first->rect.x + first->rect.w >= kCanvasWidth && first->rect.y + first->rect.h >= kCanvasHeight;
    if (!covered) {
        if (directBlends_) {
            SDL_RenderFlush(renderer_);
            SDL_Rect bounds{0, 0, direct_->w, direct_->h}, want{region.x, region.y, region.w, region.h}, area;
            if (SDL_IntersectRect(&want, &bounds, &area))
                fillSurface(direct_, area, SDL_MapRGBA(direct_->format, 255, 255, 255, 255));
        } else {
            SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
            SDL_Rect r{region.x, region.y, region.w, region.h};
            SDL_RenderFillRect(renderer_, &r);
        }
    }
    for (size_t i = 0; i < list.items.size(); ++i) {
        if (!noting && !areas[i].bounds.overlaps(region)) continue;
        PixelRect clip = itemClip(list.items[i]).intersect(region);
        if (clip.empty()) continue;
        setClip(clip);
        noting_ = noting ? &areas[i] : nullptr;
        drawItem(list.items[i]);
    }
    noting_ = nullptr;
}

void SdlCanvas::collectFinished() {
    // Pictures a worker finished go to the cache even when this frame no longer asked for
    // them (a size that has changed since), so nothing stays pending for good.
    for (auto it = decoding_.begin(); it != decoding_.end();) {
        if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        if (SDL_Surface* made = it->second.get()) keep(it->first, made);
        it = decoding_.erase(it);
    }
}

size_t SdlCanvas::bytesKept() const {
    size_t glyphs = 0;
    for (const auto& [k, s] : emoji_)
        if (s) glyphs += size_t(s->pitch) * size_t(s->h);
    return keptBytes_ + glyphs;
}

void SdlCanvas::evict() {
    const size_t before = keptBytes_;
    releaseUnused();
    // The allocator keeps what was freed for itself; a few megabytes of pictures let go
    // go back to the system, so that a long play stays within its memory.
    released_ += before - keptBytes_;
#if defined(__GLIBC__)
    if (released_ >= (size_t(2) << 20)) {
        released_ = 0;
        malloc_trim(0);
    }
#endif
}

void SdlCanvas::releaseUnused() {
    if (frame_ % 120 == 0)
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (frame_ - it->second.usedAt <= kForgetFrames) {
                ++it;
                continue;
            }
            keptBytes_ -= size_t(it->second.w) * size_t(it->second.h) * 4;
            release(it->second);
            it = cache_.erase(it);
        }
    if (keptBytes_ > kKeepBytes) {
        // Over the budget: what this picture did not use, the longest unused first.
        std::vector<std::pair<uint64_t, std::string>> idle;
        for (const auto& [key, e] : cache_)
            if (e.usedAt < frame_) idle.emplace_back(e.usedAt, key);
        std::sort(idle.begin(), idle.end());
        for (const auto& [usedAt, key] : idle) {
            if (keptBytes_ <= kKeepBytes) break;
            auto it = cache_.find(key);
            keptBytes_ -= size_t(it->second.w) * size_t(it->second.h) * 4;
            release(it->second);
            cache_.erase(it);
        }
    }
    size_t glyphBytes = 0;
    for (const auto& [k, s] : emoji_)
        if (s) glyphBytes += size_t(s->pitch) * size_t(s->h);
    if (glyphBytes <= kKeepGlyphBytes) return;
    std::vector<std::pair<uint64_t, std::string>> glyphs;
    for (const auto& [k, s] : emoji_) glyphs.emplace_back(emojiUsedAt_[k], k);
    std::sort(glyphs.begin(), glyphs.end());
    for (const auto& [usedAt, key] : glyphs) {
        if (glyphBytes <= kKeepGlyphBytes / 2 || usedAt >= frame_) break;
        const std::shared_ptr<SDL_Surface>& s = emoji_[key];
        if (s) glyphBytes -= size_t(s->pitch) * size_t(s->h);
        emoji_.erase(key);
        emojiUsedAt_.erase(key);
    }
}

}  // namespace engine
