/*
 * Flattens a node tree into draw items in canvas pixels, where a later item paints over an earlier
 * one, and works out how the canvas fits a window. Walker::node hands transform, fade, dimming and
 * clip down by value, so a change reaches an object's children but not its siblings. During the
 * walk it sets aside the dragged object and the open drop-downs, and buildDrawList draws these in
 * two further passes, in that order.
 */
#include "render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/node.h"

namespace engine {

CanvasMapping CanvasMapping::fit(int windowWidth, int windowHeight) {
    CanvasMapping m;
    // A minimised or zero-sized window counts as 1 pixel, which keeps the scale above zero for the
    // division in toCanvas.
    float w = float(std::max(1, windowWidth)), h = float(std::max(1, windowHeight));
    m.scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
    m.offsetX = (w - kCanvasWidth * m.scale) / 2;
    m.offsetY = (h - kCanvasHeight * m.scale) / 2;
    return m;
}

namespace {

constexpr float kPi = 3.14159265358979f;

Affine poseAbout(const AnimatorPose& p, Vec2 pivot) {
    float rad = p.rotate * kPi / 180;
    float cs = std::cos(rad), sn = std::sin(rad);
    Affine m;
    m.a = cs * p.scale.x;
    m.b = sn * p.scale.x;
    m.c = -sn * p.scale.y;
    m.d = cs * p.scale.y;
    // With no translation set yet, this shows where turning and scaling alone carry the pivot; the
    // translation then brings it back and adds the move. Pivot (100, 50) at scale 2 lands on (200,
    // 100), so tx is -100 and ty -50.
    Vec2 moved = m.apply(pivot);
    m.tx = pivot.x - moved.x + p.move.x;
    m.ty = pivot.y - moved.y + p.move.y;
    return m;
}

struct Walker {
    const Input* input;
    double time;
    DrawList& out;
    std::vector<const Node*> openLists;
    struct Lifted {
        const Node* node;
        Affine t;
        float alpha, dim;
    };
    std::vector<Lifted> lifted;
    // The set-aside object now being drawn; node() checks it so as not to set the same object
    // aside again.
    const Node* lifting = nullptr;

    // Scales only the alpha, rounding to nearest: 255 at dim 0.45 becomes 115.
    static Color dimmed(Color c, float dim) {
        c.a = uint8_t(std::lround(float(c.a) * std::clamp(dim, 0.f, 1.f)));
        return c;
    }
    static Color shade(Color c, float k) {
        return {uint8_t(float(c.r) * k), uint8_t(float(c.g) * k), uint8_t(float(c.b) * k), c.a};
    }

    // Splits the transform into what a DrawItem can hold: a centre, a stretch along each axis and
    // a turn. A 100 x 40 rectangle at the origin, scaled by 2 about the origin, has its centre at
    // (100, 40) and becomes {0, 0, 200, 80} with zoom 2. The clip is passed on untransformed.
    DrawItem place(Rect r, const Affine& t, const std::optional<Rect>& clip) const {
        DrawItem item;
        if (t.identity()) {
            item.rect = r;
        } else {
            Vec2 c = t.apply(r.center());
            float sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
            item.rect = {c.x - r.w * sx / 2, c.y - r.h * sy / 2, r.w * sx, r.h * sy};
            item.zoom = {sx, sy};
            item.rotate = std::atan2(t.b, t.a) * 180 / kPi;
        }
        item.clip = clip;
        return item;
    }

    // No clip means unbounded, so `b` alone remains. Areas that do not meet give a zero-sized
    // rectangle, not nullopt, which would show everything.
    static std::optional<Rect> intersect(const std::optional<Rect>& a, Rect b) {
        if (!a) return b;
        float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
        float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
        return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }

    // `alpha` comes from motions and changes from frame to frame; `dim` is a steady look
    // (non-interactable buttons) and goes into the colours, so backends can bake it.
    void node(const Node& n, Affine t, float alpha, float dim, std::optional<Rect> clip) {
        // Returning here leaves out the whole subtree, as the children are visited at the end.
        if (!n.activeSelf()) return;
        if (input && input->dragged() == &n && &n != lifting) {
            // A dragged item is drawn after everything else, over it and unclipped.
            lifted.push_back({&n, t, alpha, dim});
            return;
        }
        Rect r = n.worldRect();
        // The object's own turn (the one Node::worldTransform adds), then its pose.
        Affine turn = n.ownTurn();
        if (n.animator) {
            const AnimatorPose& p = n.animator->pose;
            // A pose at rest is skipped, so the transform can stay an identity and place() keeps
            // the rectangle exactly as it is. The pivot is a fraction of the rectangle: 0.5 with x
            // 100 and w 200 is 200.
            if (p.move.x != 0 || p.move.y != 0 || p.scale.x != 1 || p.scale.y != 1 || p.rotate != 0)
                turn = turn.then(poseAbout(p, Vec2{r.x + n.pivot.x * r.w, r.y + n.pivot.y * r.h}));
            alpha *= p.alpha;
        }
        // The object's own turn applies first, then what its ancestors passed down.
        if (!turn.identity()) t = turn.then(t);
        if (alpha <= 0.004f) return;
        // The factor is inherited, so a locked button's label and pictures fade along with it.
        if (n.button && !n.button->interactable && n.button->fadeWhenLocked) dim *= 0.45f;
        bool pressed = n.button && n.button->pressed && n.button->interactable;
        Color tint = n.color;
        if (pressed) {
            tint = shade(tint, 0.82f);
            Vec2 c = r.center();
            Affine press = poseAbout(AnimatorPose{{0, 0}, {0.95f, 0.95f}, 0, 1}, c);
            // Changing `t` itself makes the children shrink with the pressed button, about the
            // button's centre; the darker tint stays with this object.
            t = press.then(t);
        }

        Vec2 ws = n.worldScale();
        // The smaller axis scale serves radius and border, which have one value for both
        // directions: scale (2, 0.5) turns a border of 4 into 2.
        float own = std::min(std::fabs(ws.x), std::fabs(ws.y));
        if (n.shape) {
            DrawItem s = place(r, t, clip);
            s.kind = DrawItem::Kind::Shape;
            s.color = dimmed(tint, dim);
            s.fade = alpha;
            // Capped at half the shorter side, so at most 20 for a 100 x 40 shape.
            s.radius = std::min(n.shape->radius * own, std::min(r.w, r.h) / 2);
            s.border = n.shape->border * own;
            s.borderColor = dimmed(n.shape->borderColor, dim);
            if (s.color.a > 0 || (s.border > 0 && s.borderColor.a > 0)) out.items.push_back(s);
        }
        if (n.image && !n.image->picture.empty()) {
            DrawItem p = place(r, t, clip);
            p.kind = DrawItem::Kind::Picture;
            p.picture = n.image->picture;
            p.preserveAspect = n.image->preserveAspect;
            // Shaded from the object's own colour, not from `tint`, which is already darkened when
            // pressed.
            p.color = dimmed(pressed ? shade(n.color, 0.85f) : n.color, dim);
            p.fade = alpha;
            out.items.push_back(p);
        }
        if (n.label && !n.label->text.empty()) {
            DrawItem x = place(r, t, clip);
            x.kind = DrawItem::Kind::Text;
            x.text = n.label->text;
            x.fontSize = n.label->fontSize * std::fabs(ws.y);
            x.bold = n.label->bold;
            x.align = n.label->align;
            x.color = dimmed(n.label->color, dim);
            x.fade = alpha;
            out.items.push_back(x);
        }
        if (n.input) {
            const InputField& f = *n.input;
            bool empty = f.text.empty();
            // Leaves 16 px free on each side; a field narrower than 32 px gets width 0 rather than
            // a negative one.
            DrawItem x = place(Rect{r.x + 16, r.y, std::max(0.f, r.w - 32), r.h}, t, clip);
            x.kind = DrawItem::Kind::Text;
            x.text = empty ? f.placeholder : f.text;
            x.fontSize = f.fontSize * std::fabs(ws.y);
            x.align = Align::Left;
            x.singleLine = true;
            x.keepEnd = !empty;
            // The text and its caret stay inside the field, 8 px in from its sides.
            float inset = 8 * x.zoom.x;
            // The item's rectangle is already zoomed, so the 8 px are zoomed too: 7.6 under a
            // press.
            x.clip = intersect(clip, Rect{x.rect.x - inset, x.rect.y, x.rect.w + 2 * inset, x.rect.h});
            Color c = f.textColor;
            if (empty) c.a = uint8_t(c.a / 2);
            x.color = dimmed(c, dim);
            x.fade = alpha;
            // The caret blinks twice a second while the field has the focus.
            x.caret = f.focused && std::fmod(time, 1.0) < 0.5;
            if (empty && x.caret) x.text.clear();
            // An empty text still needs an item when there is a caret to show.
            if (!x.text.empty() || x.caret) out.items.push_back(x);
        }
        if (n.dropdown) {
            const Dropdown& d = *n.dropdown;
            // The 80 px are 16 on the left and 64 on the right, where the arrow goes.
            DrawItem x = place(Rect{r.x + 16, r.y, std::max(0.f, r.w - 80), r.h}, t, clip);
            x.kind = DrawItem::Kind::Text;
            // A value outside the options leaves the text empty, and no text item is added.
            if (d.value >= 0 && d.value < int(d.options.size())) x.text = d.options[size_t(d.value)];
            x.fontSize = d.fontSize * std::fabs(ws.y);
            x.align = Align::Left;
            x.singleLine = true;
            x.color = dimmed(Color{36, 51, 95, 255}, dim);
            x.fade = alpha;
            if (!x.text.empty()) out.items.push_back(x);
            DrawItem arrow = place(Rect{r.x + r.w - 64, r.y + r.h / 2 - 24, 48, 48}, t, clip);
            arrow.kind = DrawItem::Kind::Text;
            arrow.text = d.open ? "🔼" : "🔽";
            arrow.fontSize = std::min(36.f, r.h * 0.6f);
            arrow.color = dimmed(Color{36, 51, 95, 255}, dim);
            arrow.fade = alpha;
            out.items.push_back(arrow);
            // Only noted here: drawn now, the list would be covered by objects visited later.
            if (d.open) openLists.push_back(&n);
        }
        if (n.scroll) {
            // Scrolled content stays inside the list's border, so the border shows whole.
            float b = n.shape ? std::max(0.f, n.shape->border * own) : 0.f;
            // Set after the object's own items, so it limits only the children. A border of 4 in a
            // 200 x 100 list leaves 192 x 92.
            clip = intersect(clip, Rect{r.x + b, r.y + b, std::max(0.f, r.w - 2 * b), std::max(0.f, r.h - 2 * b)});
        }
        for (int i = 0; i < n.childCount(); ++i) node(*n.child(i), t, alpha, dim, clip);
    }

    // Builds its items without place(), so the rows take their position from Input::optionRect
    // alone, with no inherited clip, fade or dimming.
    void dropdownList(const Node& n) {
        const Dropdown& d = *n.dropdown;
        for (int i = 0; i < int(d.options.size()); ++i) {
            Rect r = Input::optionRect(n, i);
            DrawItem s;
            s.kind = DrawItem::Kind::Shape;
            s.rect = r;
            s.color = i == d.value ? Color{255, 232, 163, 255} : Color{255, 255, 255, 255};
            s.border = 2;
            s.borderColor = {142, 202, 230, 255};
            out.items.push_back(s);
            DrawItem x;
            x.kind = DrawItem::Kind::Text;
            x.rect = {r.x + 16, r.y, std::max(0.f, r.w - 32), r.h};
            x.text = d.options[size_t(i)];
            x.fontSize = d.fontSize;
            x.align = Align::Left;
            x.singleLine = true;
            x.color = {36, 51, 95, 255};
            out.items.push_back(x);
        }
    }
};

}  // namespace

void buildDrawList(const Node& root, const Input* input, double time, DrawList& out) {
    out.clear();
    Walker w{input, time, out, {}, {}, nullptr};
    w.node(root, Affine{}, 1, 1, std::nullopt);
    for (size_t i = 0; i < w.lifted.size(); ++i) {
        Walker::Lifted l = w.lifted[i];
        // Must be set before the call, or node() would append the object again and this loop would
        // not end. The saved transform dates from before the object's own turn, so that is applied
        // just once.
        w.lifting = l.node;
        w.node(*l.node, l.t, l.alpha, l.dim, std::nullopt);
    }
    // Comes after the lifted pass, which can add open drop-downs of its own.
    for (const Node* n : w.openLists) w.dropdownList(*n);
}

}  // namespace engine
