/*
 * Keeps the set of output rectangles to redraw and finds the stretch where two draw lists differ.
 * Damage::add folds a new rectangle into those it overlaps, using PixelRect's arithmetic, so the
 * stored ones stay disjoint and the queries can scan them one by one.
 */
#include "render/damage.h"

#include <algorithm>

namespace engine {

bool PixelRect::overlaps(const PixelRect& o) const {
    // Strict comparisons: rectangles that only share an edge do not overlap, such as x 0, w 10
    // beside x 10.
    return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
}

bool PixelRect::contains(const PixelRect& o) const {
    return !empty() && !o.empty() && o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
}

PixelRect PixelRect::intersect(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::unite(const PixelRect& o) const {
    // An empty operand must not count: its corner at 0, 0 would stretch the result to the origin.
    if (empty()) return o;
    if (o.empty()) return *this;
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Damage::add(PixelRect r) {
    if (r.empty()) return;
    // Merging can make the rectangle meet others it did not meet before: repeat.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = rects_.begin(); it != rects_.end(); ++it)
            if (it->overlaps(r)) {
                r = r.unite(*it);
                // The union is taken first because erasing destroys *it; the break is needed
                // because the iterator is then invalid.
                rects_.erase(it);
                merged = true;
                break;
            }
    }
    rects_.push_back(r);
    if (rects_.size() > kMostRects) {
        PixelRect all;
        for (const PixelRect& each : rects_) all = all.unite(each);
        // The ninth rectangle collapses all into their bounding box, which may redraw undamaged
        // pixels but misses no damaged ones.
        rects_.assign(1, all);
    }
}

long Damage::area() const {
    long sum = 0;
    // Disjoint rectangles mean that no pixel is counted twice.
    for (const PixelRect& r : rects_) sum += r.area();
    return sum;
}

bool Damage::overlaps(const PixelRect& r) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const PixelRect& d) { return d.overlaps(r); });
}

bool Damage::covers(const PixelRect& r) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const PixelRect& d) { return d.contains(r); });
}

ListChange compareLists(const DrawList& before, const DrawList& now) {
    const auto& a = before.items;
    const auto& b = now.items;
    ListChange c;
    const size_t shorter = std::min(a.size(), b.size());
    while (c.sameBefore < shorter && a[c.sameBefore] == b[c.sameBefore]) ++c.sameBefore;
    // The sum in the bound stops one item from counting at both ends: for [A, A] against [A],
    // sameBefore is 1 and sameAfter stays 0.
    while (c.sameBefore + c.sameAfter < shorter && a[a.size() - 1 - c.sameAfter] == b[b.size() - 1 - c.sameAfter])
        ++c.sameAfter;
    return c;
}

}  // namespace engine
