#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;

enum class Align { Left, Center, Right };

struct Label {
    std::string text;
    float fontSize = 36;
    Color color{40, 40, 60, 255};
    Align align = Align::Center;
    bool bold = false;
};

struct InputField {
    std::string text;
    std::string placeholder;
    int charLimit = 0;  // 0: no limit
    bool focused = false;
    float fontSize = 36;
    Color textColor{40, 40, 60, 255};
};

struct Button {
    bool interactable = true;
    // A non-interactable button is drawn faded, unless it must keep covering what lies
    // under it (a locked cover over a hidden picture).
    bool fadeWhenLocked = true;
    bool pressed = false;  // the pointer is down on it (look only)
};

struct Dropdown {
    std::vector<std::string> options;
    int value = 0;
    bool open = false;  // the option list is showing
    float fontSize = 30;
};

// A scrolling list: child 0 of its node is the content, moved by the scroll offset.
struct ScrollList {
    float offset = 0;  // pixels the content is scrolled up
    bool vertical = true;
};

// A picture: an emoji (drawn with the colour emoji font) or an image file of ours.
struct Image {
    std::string picture;
    bool preserveAspect = true;
};

// A filled rounded rectangle in the node's colour, drawn behind everything else of the node.
struct Shape {
    float radius = 0;
    float border = 0;
    Color borderColor{0, 0, 0, 0};
};

// A draggable item. The finger lifts it over everything else (drawn last), it follows
// the pointer, and at the release it goes back to where it was (parent, child index,
// position) unless a drop cell takes it or a drop handler keeps it (Input::keepDropped).
struct DragItem {
    bool enabled = true;
    std::string kind;  // what the item is, for the cells' default acceptance rule
};

// How a drop cell trades items.
enum class CellKind {
    Swap,      // takes an item; an item it held goes to where the new one came from
    DropOnly,  // takes items and never gives them back (its items cannot be dragged)
    DragOnly,  // a source: dragging its item drags a copy, the cell keeps its own
};

// A cell that holds at most one item: its first child with a drag item.
struct DropCell {
    CellKind kind = CellKind::Swap;
    std::string accepts;  // the default rule: items of this kind only ("" takes any)
    // Replaces the default rule when set; a component fills it in (usually when its
    // screen opens). Called before anything moves; false refuses the drop.
    std::function<bool(Node& cell, Node& item)> rule;
    // Called after an item was put in this cell (by a drop or by a swap).
    std::function<void(Node& cell, Node& item)> placed;
};

// A trigger area for the physics step: the object's own rectangle, or a circle about
// its centre, both turned and scaled as the object is drawn (Node::worldTransform).
struct Collider {
    enum class Shape { Rect, Circle };
    Shape shape = Shape::Rect;
    float radius = 0;     // circle, before scale; 0: half the shorter side
    bool trigger = true;  // contacts are reported for pairs with at least one trigger
};

}  // namespace engine
