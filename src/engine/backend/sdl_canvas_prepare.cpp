// A new screen's textures made on a worker before its first picture: drawing a whole new
// screen in one frame cost 17-24 ms on some screens (and four times that on a tablet's
// slower core), and spreading it over frames showed it in pieces. The screen opens and
// plays as before; only its first picture waits (the last one stays on show) until the
// worker has made what it lacks, and is then drawn whole at once.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "engine/thread_priority.h"
#include "engine/backend/raster.h"
#include "engine/backend/sdl_canvas.h"
#include "engine/log.h"

namespace engine {

namespace {

// Fewer missing textures than this are made in the frame, within its budget, unless the
// picture is a new one (a new screen), which always comes whole.
constexpr size_t kBatchAtLeast = 4;

}  // namespace

Made makeOnWorker(const MakeJob& job, Fonts& fonts) {
    Made m{job.key, job.picture};
    switch (job.kind) {
        case MakeJob::Kind::Text: {
            GlyphSource glyphs = [&fonts](const std::string& e) {
                return std::shared_ptr<SDL_Surface>(renderEmoji(fonts.emoji, e), [](SDL_Surface* s) { SDL_FreeSurface(s); });
            };
            m.surface = renderText(fonts, job.item, job.w, job.h, job.px, glyphs, m.caretX, m.caretH);
            break;
        }
        case MakeJob::Kind::Shape:
            if (job.corner < 0) {
                m.surface = rasterShape(job.w, job.h, job.radius, job.border, job.fill, job.line, 0, 0, job.w, job.h);
            } else {
                const int c = job.w;
                m.surface = rasterShape(2 * c, 2 * c, job.radius, job.border, job.fill, job.line, (job.corner & 1) ? c : 0,
                                        (job.corner & 2) ? c : 0, c, c);
            }
            break;
        case MakeJob::Kind::Picture:
            if (job.file) {
                m.surface = decodePicture(job.path, job.w, job.h, job.tint);
            } else if (SDL_Surface* glyph = renderEmoji(fonts.emoji, job.picture)) {
                m.surface = resample(glyph, job.w, job.h);
                tintSurface(m.surface, job.tint);
                SDL_FreeSurface(glyph);
            }
            break;
    }
    return m;
}

bool SdlCanvas::prepareAhead(const DrawList& list) {
    if (batch_.valid()) {
        const bool ready = batch_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        // Without a budget (a screenshot) the batch is waited for.
        if (ready || budgetMs_ <= 0) {
            adopt(batch_.get());
        } else {
            // A batch that takes too long (a very slow worker) is no longer waited for: the
            // frame makes what it lacks itself, and the batch's textures join the cache later.
            const double waited = double(SDL_GetPerformanceCounter() - batchStart_) / double(SDL_GetPerformanceFrequency());
            return waited < mostWait_;
        }
    }
    if (budgetMs_ <= 0 || !fonts_) return false;
    // A few changed items (a steady frame, a tap) are not looked through.
    const ListChange change = compareLists(shown_, list);
    const size_t same = std::min(list.items.size(), change.sameBefore + change.sameAfter);
    const bool fresh = shown_.items.empty() || (change.sameBefore == 0 && change.sameAfter == 0);
    if (!fresh && list.items.size() - same < kBatchAtLeast) return false;
    // What the picture lacks, without making any of it; what it has counts as used by a
    // picture of its own.
    ++frame_;
    collecting_ = measuring_ = true;
    noting_ = nullptr;
    for (const DrawItem& item : list.items) {
        const PixelRect clip = itemClip(item);
        if (clip.empty()) continue;
        setClip(clip);
        drawItem(item);
    }
    collecting_ = measuring_ = false;
    std::vector<MakeJob> jobs = std::move(collected_);
    collected_.clear();
    std::set<std::string> keys;
    std::erase_if(jobs, [&](const MakeJob& j) { return !keys.insert(j.key).second; });
    if (jobs.empty() || (jobs.size() < kBatchAtLeast && !fresh)) return false;
    // The last screen's textures go now, not after the new ones are made beside them.
    evict();
    batchStart_ = SDL_GetPerformanceCounter();
    batch_ = std::async(std::launch::async, [this, jobs = std::move(jobs)] {
        lowerThisThread();
        std::vector<Made> made;
        // The worker's faces live for the batch only: with the glyphs they keep, the
        // emoji face among them, they held some megabytes between screens.
        std::unique_ptr<Fonts> fonts = Fonts::another(*fonts_);
        if (fonts)
            for (const MakeJob& job : jobs) made.push_back(makeOnWorker(job, *fonts));
        SDL_TLSCleanup();  // SDL keeps an error text per thread; this thread ends here
        return made;
    });
    return true;
}

void SdlCanvas::adopt(std::vector<Made> made) {
    for (Made& m : made) {
        if (cache_.count(m.key)) {
            SDL_FreeSurface(m.surface);  // made in a frame meanwhile
            continue;
        }
        if (!m.surface) {
            // Reported and never tried again, as a picture the frame could not make.
            if (!m.picture.empty()) keepPicture(m.key, m.picture, nullptr);
            continue;
        }
        if (const Entry* e = keep(m.key, m.surface, m.caretX, m.caretH)) const_cast<Entry*>(e)->usedAt = frame_;
    }
}

}  // namespace engine
