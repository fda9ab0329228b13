#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/widgets.h"

namespace engine {

class Node;
class Input;

// How the reference canvas sits in a window: scaled to fit, aspect kept, centred.
struct CanvasMapping {
    float scale = 1, offsetX = 0, offsetY = 0;
    static CanvasMapping fit(int windowWidth, int windowHeight);
    Vec2 toWindow(Vec2 canvas) const { return {offsetX + canvas.x * scale, offsetY + canvas.y * scale}; }
    Vec2 toCanvas(Vec2 window) const { return {(window.x - offsetX) / scale, (window.y - offsetY) / scale}; }
};

// One thing to draw, in canvas pixels. `rect` is the unrotated rectangle; `rotate`
// turns it about its centre.
struct DrawItem {
    enum class Kind { Shape, Picture, Text };
    Kind kind = Kind::Shape;
    Rect rect;
    // How much a motion or a press grows the item beyond its own size: backends build
    // textures at the own size (rect / zoom) and stretch them, so motions rebuild nothing.
    Vec2 zoom{1, 1};
    float rotate = 0;
    Color color;      // fill, picture tint or text colour (the object's own)
    float fade = 1;   // 0..1: how much of it shows (motions, non-interactable buttons)
    std::optional<Rect> clip;
    // Shape (radius and border before zoom)
    float radius = 0, border = 0;
    Color borderColor{0, 0, 0, 0};
    // Picture: an emoji text, or an image file of ours
    std::string picture;
    bool preserveAspect = true;
    // Text (wrapped to the rectangle and shrunk to fit; one line for fields); the size
    // is the text's own, before zoom
    std::string text;
    float fontSize = 36;
    bool bold = false;
    Align align = Align::Center;
    bool singleLine = false;
    // A field's typed text: kept at its own size (never shrunk) and, when wider than the
    // rectangle, shown from its end, where the caret is; `clip` keeps it inside the field.
    bool keepEnd = false;
    bool caret = false;  // a text caret after the text (a focused field, blinking)

    friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

struct DrawList {
    std::vector<DrawItem> items;
    void clear() { items.clear(); }
};

// Walks the showing objects of a screen in drawing order (each object's shape, picture
// and text, then its children), applying animator poses and the looks of pressed and
// non-interactable buttons. Objects are turned by Node::worldTransform (the place they
// are hit and collide at); the item being dragged is drawn after everything else, and
// an open drop-down list last of all.
void buildDrawList(const Node& root, const Input* input, double time, DrawList& out);

}  // namespace engine
