#pragma once
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;
class Screen;

// Pointer, text and key events from the device, in canvas pixels. They are queued and
// routed to the open screen during the input step of the next frame.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, Text, Back, Submit };
    Kind kind;
    Vec2 at;
    std::string text;  // Text
    float wheel = 0;   // Wheel: pixels, positive scrolls the content up
};

class Input {
public:
    void queue(InputEvent e) { queue_.push_back(std::move(e)); }
    // Routes the queued events on `screen`; the back key counts for this frame only.
    void route(Screen& screen);
    void endFrame();
    void screenChanged();  // forgets presses and drags on the screen that ended
    // Forgets every object under (and including) `subtree`, which is being removed: a
    // press, a drag or a hover on it ends without further events.
    void forget(const Node& subtree);
    // Keeps the dragged item (a DragItem) where the drop left it: a drop handler calls
    // this when it took the item itself; otherwise the item goes back at the release.
    void keepDropped() { kept_ = true; }
    // Puts a dragged item back under the pointer (after layouts have placed its siblings).
    void holdDragged();

    bool backKeyDown() const { return back_; }
    Node* tapped() const { return tapped_; }
    Node* dragged() const { return drag_; }
    Node* focused() const { return focus_; }
    Vec2 pointer() const { return pointer_; }
    Node* openDropdown() const { return openDropdown_; }
    // The rectangle of option i of an open drop-down list (drawn over the screen).
    static Rect optionRect(const Node& dropdown, int index);

    // Finds the topmost object that catches the pointer at `p` (optionally ignoring a subtree).
    static Node* hit(Node& root, Vec2 p, const Node* ignore = nullptr);
    // A learner's choice in a drop-down list: sets the value and runs its change operation.
    void choose(Screen& screen, Node& dropdown, int index);
    void typeText(Screen& screen, Node& field, const std::string& text);

private:
    void down(Screen& screen, Vec2 p);
    void move(Screen& screen, Vec2 p);
    void up(Screen& screen, Vec2 p);
    void tap(Screen& screen, Node& target);
    void liftItem(Screen& screen);
    bool dropOnCell(Screen& screen, Node& cell, Node& item);
    void returnHome(Screen& screen, Node& item);
    void followPointer();

    // Where a dragged item came from, to put it back; a copy from a source cell has no home.
    struct Home {
        Node* parent = nullptr;
        int index = 0;
        Vec2 anchorMin, anchorMax, pivot, position, scale{1, 1};
    };
    Home home_;
    Node* sourceCell_ = nullptr;  // the cell the item was dragged out of
    bool copy_ = false;           // the dragged item is a copy made by a drag-only cell
    bool kept_ = false;
    Vec2 grab_;                   // the item's top-left corner minus the pointer

    std::vector<InputEvent> queue_;
    bool back_ = false;
    Node* pressed_ = nullptr;   // the control under the finger since it went down
    Node* dragItem_ = nullptr;  // the object a drag would move
    Node* drag_ = nullptr;      // the object being dragged
    Node* hover_ = nullptr;     // the drop target under a drag
    Node* scrolling_ = nullptr;
    Node* tapped_ = nullptr;
    Node* focus_ = nullptr;
    Node* openDropdown_ = nullptr;
    Vec2 downAt_, pointer_;
    bool moved_ = false;
};

}  // namespace engine
