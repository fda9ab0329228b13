/*
 * Lists what the open screen shows, with each object's rectangle and the size and line breaks its
 * text comes out at, and prints that list through a runner command. drawnObjects applies the
 * layouts, then walk goes down the tree, parent before children, carrying the clip of the scroll
 * lists above. An object that is switched off, scaled to nothing or faded out is left out together
 * with everything below it.
 */
#include "engine/backend/screen_rects.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/backend/sdl_canvas.h"
#include "engine/engine.h"
#include "runner/runner.h"

namespace engine {

namespace {

// No clip yet means unbounded, so the first scroll list's rectangle is taken as it is. Rectangles
// that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to 30 give x 20
// and width max(0, 10 - 20) = 0.
std::optional<Rect> meet(const std::optional<Rect>& a, Rect b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The box an object covers once turned by a quarter turn: a label turned on its side (a
// street's name along the street) covers a tall, narrow strip, not the wide box it is laid
// out in. Other turns (a wheel's slices) keep their laid-out boxes: the box around a slanted
// rectangle would cover its neighbours' corners it never touches.
bool quarterTurn(const Affine& map) {
    // Sines and cosines computed in floats miss an exact zero by a little, hence the tolerance.
    // Either pair being near zero is enough.
    constexpr float kEps = 1e-3f;
    return (std::fabs(map.a) < kEps && std::fabs(map.d) < kEps) || (std::fabs(map.b) < kEps && std::fabs(map.c) < kEps);
}

Rect turned(const Affine& map, Rect r) {
    Vec2 corners[4] = {map.apply({r.x, r.y}), map.apply({r.x + r.w, r.y}), map.apply({r.x, r.y + r.h}),
                       map.apply({r.x + r.w, r.y + r.h})};
    // A turn can make any corner the leftmost or topmost one, so all four are mapped and the
    // upright box around them is taken.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void walk(const Node& n, Fonts& fonts, std::optional<Rect> clip, std::vector<DrawnObject>& out) {
    if (!n.activeSelf()) return;
    Vec2 ws = n.worldScale();
    if (ws.x == 0 || ws.y == 0) return;
    if (n.animator && n.animator->pose.alpha <= 0.004f) return;
    DrawnObject o;
    o.node = &n;
    o.path = n.path();
    o.rect = n.worldRect();
    o.clip = clip;
    o.button = n.button != nullptr;
    o.picture = n.image && !n.image->picture.empty();
    o.shape = n.shape && (n.color.a > 0 || (n.shape->border > 0 && n.shape->borderColor.a > 0));
    o.field = n.input != nullptr;
    o.list = n.dropdown != nullptr;
    Rect box = o.rect;
    bool singleLine = false, bold = false;
    if (n.label && !n.label->text.empty()) {
        o.text = n.label->text;
        o.setSize = n.label->fontSize * std::fabs(ws.y);
        bold = n.label->bold;
    } else if (n.input) {
        o.text = n.input->text.empty() ? n.input->placeholder : n.input->text;
        o.setSize = n.input->fontSize * std::fabs(ws.y);
        // The text is inset by 16 on both sides: a field 200 wide leaves 168 to fit it in.
        box = {box.x + 16, box.y, std::max(0.f, box.w - 32), box.h};
        singleLine = true;
    } else if (n.dropdown && n.dropdown->value >= 0 && n.dropdown->value < int(n.dropdown->options.size())) {
        o.text = n.dropdown->options[size_t(n.dropdown->value)];
        o.setSize = n.dropdown->fontSize * std::fabs(ws.y);
        // Here the right side gives up 64 instead of 16, so a list 200 wide leaves 120 for the
        // choice.
        box = {box.x + 16, box.y, std::max(0.f, box.w - 80), box.h};
        singleLine = true;
    }
    if (!o.text.empty())
        o.fit = fitText(fonts, o.text, bold, singleLine, int(box.w), int(box.h), int(std::lround(o.setSize)));
    o.ink = o.rect;
    if (!o.text.empty() && n.label && !o.button && !o.picture && !o.shape && !o.field && !o.list) {
        // A text that does not fit can measure larger than its box; the cap keeps the ink within
        // the rectangle.
        float w = float(std::min<int>(o.fit.widest, int(box.w))), h = float(std::min<int>(o.fit.height, int(box.h)));
        float x = n.label->align == Align::Left    ? box.x
                  : n.label->align == Align::Right ? box.x + box.w - w
                                                   : box.x + (box.w - w) / 2;
        o.ink = {x, box.y + (box.h - h) / 2, w, h};
    }
    // Turned only now, because the text was fitted and aligned in the unturned box, where width
    // still runs along the line.
    Affine map = n.worldTransform();
    if (!map.identity() && quarterTurn(map)) {
        o.rect = turned(map, o.rect);
        o.ink = turned(map, o.ink);
    }
    if (o.button || o.picture || o.shape || o.field || o.list || !o.text.empty()) out.push_back(o);
    // Done after the object's own entry was added, so a scroll list is not clipped by itself. The
    // clip is this call's own copy, so the siblings of the list keep the wider one.
    if (n.scroll) clip = meet(clip, o.rect);
    for (int i = 0; i < n.childCount(); ++i) walk(*n.child(i), fonts, clip, out);
}

}  // namespace

std::vector<DrawnObject> drawnObjects(Engine& engine) {
    std::vector<DrawnObject> out;
    Fonts* fonts = Fonts::get(engine.log());
    Node* root = engine.shownRoot();
    if (fonts && root) {
        // The walk reads rectangles from the nodes, so the layouts have to be up to date before it
        // starts.
        applyLayouts(*root);
        walk(*root, *fonts, std::nullopt, out);
    }
    return out;
}

void addRectsCommand(Runner& runner, Engine& engine) {
    auto rects = [&runner, &engine](const std::vector<std::string>&, const std::string&, std::string& error) {
        if (!engine.shownRoot()) {
            error = "no screen is open";
            return false;
        }
        for (const DrawnObject& o : drawnObjects(engine)) {
            std::ostringstream line;
            line << "rect " << o.path << " " << std::lround(o.rect.x) << "," << std::lround(o.rect.y) << " "
                 << std::lround(o.rect.w) << "x" << std::lround(o.rect.h);
            if (o.button) line << " button";
            if (o.picture) line << " picture";
            if (o.shape) line << " shape";
            if (o.field) line << " field";
            if (o.list) line << " list";
            if (!o.text.empty()) {
                // For example, text=18/24 lines=3,2 is a text set at 24 and drawn at 18, on two
                // lines of three and two words.
                line << " text=" << o.fit.size << "/" << std::lround(o.setSize) << " lines=";
                for (size_t i = 0; i < o.fit.lineWords.size(); ++i) line << (i ? "," : "") << o.fit.lineWords[i];
                if (!o.fit.fits) line << " cut";
                line << " \"" << o.text << "\"";
            }
            runner.out() << line.str() << "\n";
        }
        return true;
    };
    runner.addCommand({"rects", "", 0, true,
                       "print each showing object's rectangle, kind and text as drawn (size drawn/set, words per line)",
                       rects});
}

}  // namespace engine
