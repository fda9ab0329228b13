#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/clip.h"
#include "engine/geometry.h"
#include "engine/animator.h"
#include "engine/layout.h"
#include "engine/widgets.h"

namespace engine {

class Component;

// The one argument an operation may take.
using OpArg = std::variant<std::monostate, int, std::string, bool>;

// Pointer and control events that a design can bind to an operation.
enum class Event { Tap, Change, EndEdit, BeginDrag, Drag, EndDrag, Drop, Enter, Exit };
const char* eventName(Event e);
bool eventFromName(const std::string& name, Event& out);

// An event bound to a component operation by name, resolved when the screen is built.
struct Binding {
    Component* target = nullptr;
    std::string op;
    OpArg arg;
};

// A screen object: a name, an active flag, ordered children, an anchored rectangle and
// optional widgets. Positions are canvas pixels, y downwards.
class Node {
public:
    explicit Node(std::string name = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active) { active_ = active; }

    // Tree
    Node* parent() const { return parent_; }
    int childCount() const { return int(children_.size()); }
    Node* child(int index) const;
    int siblingIndex() const;
    Node* addChild(std::unique_ptr<Node> child, int index = -1);
    std::unique_ptr<Node> detach();
    // Moves this node under another parent (last child), keeping its on-screen
    // position until a layout places it.
    void setParent(Node* parent);
    void setSiblingIndex(int index);
    // Depth first, in child order, among the descendants (not this node).
    Node* find(std::string_view name) const;
    // Path of names from the root, joined with '/'.
    std::string path() const;
    Node* root();
    template <class F>
    void forEach(F&& f) {
        f(*this);
        for (auto& c : children_) c->forEach(f);
    }

    // Deep copy (widgets, bindings, geometry); the copy has no parent.
    std::unique_ptr<Node> clone() const;

    // Geometry. The rectangle is anchored in the parent like a UI layout:
    // anchorMin/anchorMax (0..1 of the parent, 0,0 top-left), pivot (0..1 of self),
    // position (pivot offset from the anchor point) and sizeDelta (size beyond the
    // anchor span; equal anchors make it the plain size).
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 sizeDelta{100, 100};
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees, clockwise, about the pivot (worldTransform)

    Vec2 size() const;  // local size before scale
    void setSize(Vec2 size);
    Rect worldRect() const;     // on the canvas, scale included
    Vec2 worldPosition() const; // the pivot on the canvas
    void setWorldPosition(Vec2 p);
    Vec2 worldScale() const;
    // Where the object really is: worldRect is laid out without turns; this map adds
    // the object's rotation about its pivot, then each ancestor's about its pivot. The
    // renderer draws with it and the physics step collides with it (animator poses
    // come on top, for drawing only).
    Affine worldTransform() const;
    Affine ownTurn() const;  // this object's rotation about its (unturned) pivot

    Color color{255, 255, 255, 255};  // image colour / tint
    bool catchesPointer = false;
    bool ignoreLayout = false;  // placed by its own anchors, not by the parent's layout
    // Drawn on purpose over (or under) other objects it meets, such as a mark on a card or
    // a cover over a picture: the layout check lets it overlap (design key "overlaps").
    bool designedOverlap = false;

    // Widgets (any combination)
    std::unique_ptr<Label> label;
    std::unique_ptr<InputField> input;
    std::unique_ptr<Button> button;
    std::unique_ptr<Dropdown> dropdown;
    std::unique_ptr<ScrollList> scroll;
    std::unique_ptr<Image> image;
    std::unique_ptr<Shape> shape;
    std::unique_ptr<Animator> animator;
    std::unique_ptr<Layout> layout;
    std::unique_ptr<SoundSource> sound;
    std::unique_ptr<DragItem> drag;
    std::unique_ptr<DropCell> cell;
    std::unique_ptr<Collider> collider;

    // Components attached to this node by the design (owned by the screen).
    std::vector<Component*> components;

    std::map<Event, Binding> bindings;
    const Binding* binding(Event e) const;
    void bind(Event e, Component* target, std::string op, OpArg arg = {});

    // Text of the node's label, input field or selected drop-down option.
    std::string text() const;
    void setText(const std::string& text);

    // Set by Screen::destroy: the object and everything under it are removed at the end
    // of the frame, and take no events, steps or contacts until then.
    void markDestroyed() { destroyMark_ = true; }
    bool destroyMarked() const { return destroyMark_; }
    bool beingDestroyed() const;  // marked itself or under a marked ancestor

private:
    Rect parentRect(Vec2& parentScale) const;
    void localRect(const Rect& parentRect, Vec2 parentScale, Rect& out, Vec2& worldScale) const;

    std::string name_;
    bool active_ = true;
    bool destroyMark_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
};

// How the log names an object: its name and, in parentheses, its type: "itens (Layout)"
// for an object that lays out its children, "fundo (Object)" for any other; "(none)"
// for no object.
std::string describe(const Node* n);

// Places the children of every node that has a layout (parents before children).
void applyLayouts(Node& root);

// Resolves a path: the first name anywhere under root (depth first), each further
// name among the descendants of the previous node, "#k" for child k.
Node* findPath(Node& root, const std::string& path, std::string* error = nullptr);

}  // namespace engine
