#include "engine/physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/screen.h"

namespace engine {

namespace {

// A collider on the canvas: a turned rectangle (its unturned rectangle and the turn)
// or a circle.
struct Area {
    bool circle = false;
    Rect rect;       // rectangle: before the turn
    Affine turn;     // rectangle: unturned canvas -> canvas (rotations only)
    Vec2 centre;     // circle
    float radius = 0;
    std::array<Vec2, 4> corners() const {
        return {turn.apply({rect.x, rect.y}), turn.apply({rect.x + rect.w, rect.y}),
                turn.apply({rect.x + rect.w, rect.y + rect.h}), turn.apply({rect.x, rect.y + rect.h})};
    }
};

Area areaOf(const Node& n) {
    Area a;
    Rect r = n.worldRect();
    Affine t = n.worldTransform();
    if (n.collider->shape == Collider::Shape::Circle) {
        a.circle = true;
        a.centre = t.apply(r.center());
        Vec2 ws = n.worldScale();
        float own = std::min(std::fabs(ws.x), std::fabs(ws.y));
        a.radius = n.collider->radius > 0 ? n.collider->radius * own : std::min(r.w, r.h) / 2;
    } else {
        a.rect = r;
        a.turn = t;
    }
    return a;
}

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Separating axes of two convex quadrilaterals.
bool quadsOverlap(const std::array<Vec2, 4>& p, const std::array<Vec2, 4>& q) {
    for (const auto* shape : {&p, &q}) {
        for (int i = 0; i < 4; ++i) {
            Vec2 e = (*shape)[size_t((i + 1) % 4)] - (*shape)[size_t(i)];
            Vec2 axis{-e.y, e.x};
            if (axis.x == 0 && axis.y == 0) continue;
            float p0 = dot(p[0], axis), p1 = p0, q0 = dot(q[0], axis), q1 = q0;
            for (int k = 1; k < 4; ++k) {
                p0 = std::min(p0, dot(p[size_t(k)], axis));
                p1 = std::max(p1, dot(p[size_t(k)], axis));
                q0 = std::min(q0, dot(q[size_t(k)], axis));
                q1 = std::max(q1, dot(q[size_t(k)], axis));
            }
            if (p1 <= q0 || q1 <= p0) return false;
        }
    }
    return true;
}

bool circleRectOverlap(const Area& circle, const Area& rect) {
    // In the rectangle's unturned space (the turn keeps distances).
    Vec2 c = rect.turn.inverse().apply(circle.centre);
    float nx = std::clamp(c.x, rect.rect.x, rect.rect.x + rect.rect.w);
    float ny = std::clamp(c.y, rect.rect.y, rect.rect.y + rect.rect.h);
    float dx = c.x - nx, dy = c.y - ny;
    return dx * dx + dy * dy < circle.radius * circle.radius;
}

bool overlap(const Area& a, const Area& b) {
    if (a.circle && b.circle) {
        Vec2 d = a.centre - b.centre;
        float r = a.radius + b.radius;
        return dot(d, d) < r * r;
    }
    if (a.circle) return circleRectOverlap(a, b);
    if (b.circle) return circleRectOverlap(b, a);
    return quadsOverlap(a.corners(), b.corners());
}

void collect(Node& n, std::vector<Node*>& out) {
    if (!n.activeSelf() || n.destroyMarked()) return;
    if (n.collider) out.push_back(&n);
    for (int i = 0; i < n.childCount(); ++i) collect(*n.child(i), out);
}

}  // namespace

bool collidersOverlap(const Node& a, const Node& b) {
    if (!a.collider || !b.collider) return false;
    return overlap(areaOf(a), areaOf(b));
}

void reportTriggerContacts(Screen& screen) {
    std::vector<Node*> nodes;
    collect(screen.root(), nodes);
    std::vector<Area> areas;
    areas.reserve(nodes.size());
    for (Node* n : nodes) areas.push_back(areaOf(*n));
    // Find every contact first, so that what a component does about one contact
    // (turning the wheel, hiding an object) does not change the others of this step.
    std::vector<std::pair<Node*, Node*>> contacts;
    for (size_t i = 0; i < nodes.size(); ++i)
        for (size_t k = i + 1; k < nodes.size(); ++k)
            if ((nodes[i]->collider->trigger || nodes[k]->collider->trigger) && overlap(areas[i], areas[k]))
                contacts.emplace_back(nodes[i], nodes[k]);
    auto tell = [&](Node& self, Node& other) {
        // Copied: a handler may end components (they go at the end of the frame).
        std::vector<Component*> comps = self.components;
        for (Component* c : comps) {
            if (self.beingDestroyed() || other.beingDestroyed()) return;
            screen.engine().guarded(c->typeName() + " contact", [&] { c->onTrigger(self, other); });
        }
    };
    for (auto [a, b] : contacts) {
        tell(*a, *b);
        tell(*b, *a);
    }
}

}  // namespace engine
