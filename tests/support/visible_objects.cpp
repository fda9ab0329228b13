/*
 * Filters a draw list down to what still shows, using the list's order as the stacking order. Each
 * object's ink is sampled at 25 points, and the object is dropped only when later panels cover
 * them all; different panels may cover different points.
 */
#include "support/visible_objects.h"

#include "engine/engine.h"
#include "engine/node.h"

namespace testing_support {

namespace {

using engine::DrawnObject;
using engine::Node;
using engine::Rect;

// A node counts as under itself.
bool under(const Node* n, const Node* ancestor) {
    for (; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}
// Starts at the parent, so a node's own scroll does not count.
bool underScroll(const Node* n) {
    for (n = n ? n->parent() : nullptr; n; n = n->parent())
        if (n->scroll) return true;
    return false;
}
// Edges may stick out by up to 2 units and still count as held.
bool holds(const Rect& outer, const Rect& inner) {
    constexpr float kTouch = 2;
    return inner.x >= outer.x - kTouch && inner.y >= outer.y - kTouch && inner.x + inner.w <= outer.x + outer.w + kTouch &&
           inner.y + inner.h <= outer.y + outer.h + kTouch;
}
// A backdrop or a whole-screen panel.
bool backdrop(const DrawnObject& o) { return o.rect.w * o.rect.h >= 0.4f * engine::kCanvasWidth * engine::kCanvasHeight; }

}  // namespace

std::vector<DrawnObject> visibleOnly(const std::vector<DrawnObject>& drawn) {
    std::vector<DrawnObject> out;
    for (size_t i = 0; i < drawn.size(); ++i) {
        // Sampled on a grid: each point under some opaque panel drawn later.
        const Rect& r = drawn[i].ink;
        bool hidden = true;
        for (int gy = 0; gy < 5 && hidden; ++gy)
            for (int gx = 0; gx < 5 && hidden; ++gx) {
                // Points lie at 5, 27.5, 50, 72.5 and 95 % of each side; zero size makes holds() a
                // point test.
                Rect p{r.x + r.w * (0.05f + 0.225f * float(gx)), r.y + r.h * (0.05f + 0.225f * float(gy)), 0, 0};
                bool covered = false;
                // Only objects later in the list can cover this one.
                for (size_t j = i + 1; j < drawn.size() && !covered; ++j) {
                    const DrawnObject& c = drawn[j];
                    // An opaque panel, or a veil over the whole screen (a popup's backdrop).
                    bool covers = c.node->color.a == 255 || (backdrop(c) && c.node->color.a >= 80);
                    // An object's own descendants are drawn over it as its content, so they never
                    // hide it. Panels inside a scrolling node are not counted as cover either.
                    covered = c.shape && covers && !under(c.node, drawn[i].node) && !underScroll(c.node) &&
                              holds(c.rect, p);
                }
                hidden = covered;
            }
        if (!hidden) out.push_back(drawn[i]);
    }
    return out;
}

}  // namespace testing_support
