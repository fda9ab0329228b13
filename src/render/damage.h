#pragma once
#include <cstddef>
#include <vector>

#include "render/draw_list.h"

namespace engine {

// A rectangle of output pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    long area() const { return empty() ? 0 : long(w) * long(h); }
    bool overlaps(const PixelRect& o) const;
    bool contains(const PixelRect& o) const;
    PixelRect intersect(const PixelRect& o) const;
    PixelRect unite(const PixelRect& o) const;  // the smallest rectangle around both
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The parts of the output a frame must draw again: a few disjoint rectangles. A rectangle
// added over others is merged with them; past kMostRects they become one.
class Damage {
public:
    static constexpr size_t kMostRects = 8;
    void clear() { rects_.clear(); }
    void add(PixelRect r);
    bool empty() const { return rects_.empty(); }
    long area() const;
    const std::vector<PixelRect>& rects() const { return rects_; }
    bool overlaps(const PixelRect& r) const;
    // True when `r` lies inside one of the rectangles.
    bool covers(const PixelRect& r) const;

private:
    std::vector<PixelRect> rects_;
};

// Where two draw lists differ: the first `sameBefore` items and the last `sameAfter`
// items of both are equal, and do not overlap in either list.
struct ListChange {
    size_t sameBefore = 0, sameAfter = 0;
};
ListChange compareLists(const DrawList& before, const DrawList& now);

}  // namespace engine
