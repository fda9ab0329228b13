/*
 * Keeps a tree of screen objects in which a node owns its children and points back to its parent,
 * and works out canvas geometry on demand by walking up that chain. parentRect and localRect lay
 * out upright rectangles, while turns are kept apart as an Affine. setSize and setWorldPosition
 * measure the present result and add the difference to the stored fields, so they work with any
 * anchors. applyLayouts overwrites those same fields for the children of a layout, going from
 * parents to children because a nested layout divides the size its parent gave it. Nothing is
 * cached, so a change shows at the next query.
 */
#include "engine/node.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {
// Indexed by the Event value, so order and count must follow the enum; eventFromName turns a
// position back into an Event.
const char* const kEventNames[] = {"tap", "change", "endEdit", "beginDrag", "drag", "endDrag", "drop", "enter", "exit"};

template <class T>
std::unique_ptr<T> copyOf(const std::unique_ptr<T>& p) {
    return p ? std::make_unique<T>(*p) : nullptr;
}
}  // namespace

const char* eventName(Event e) { return kEventNames[int(e)]; }

// Leaves out untouched when the name is unknown.
bool eventFromName(const std::string& name, Event& out) {
    for (int i = 0; i < int(std::size(kEventNames)); ++i) {
        if (name == kEventNames[i]) {
            out = Event(i);
            return true;
        }
    }
    return false;
}

Node::Node(std::string name) : name_(std::move(name)) {}
Node::~Node() = default;

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

bool Node::beingDestroyed() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->destroyMark_) return true;
    return false;
}

Node* Node::child(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)].get();
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return int(i);
    return 0;
}

// Takes ownership of a child that must not be null or still held by another parent. A negative
// index, or one past the end, appends.
Node* Node::addChild(std::unique_ptr<Node> child, int index) {
    Node* raw = child.get();
    raw->parent_ = this;
    if (index < 0 || index > int(children_.size())) children_.push_back(std::move(child));
    else children_.insert(children_.begin() + index, std::move(child));
    return raw;
}

std::unique_ptr<Node> Node::detach() {
    if (!parent_) return nullptr;
    auto& sib = parent_->children_;
    for (auto it = sib.begin(); it != sib.end(); ++it) {
        if (it->get() == this) {
            // The owner is moved out before the erase; erasing first would delete this node inside
            // its own method. The caller then holds the whole subtree, and dropping the result
            // deletes it.
            std::unique_ptr<Node> self = std::move(*it);
            sib.erase(it);
            parent_ = nullptr;
            return self;
        }
    }
    return nullptr;
}

void Node::setParent(Node* newParent) {
    if (!newParent || newParent == parent_) return;
    for (Node* n = newParent; n; n = n->parent_)
        if (n == this) return;  // would make a cycle
    // Measured before detaching, since a node without a parent is laid out against the whole
    // canvas.
    Rect before = worldRect();
    Vec2 pivotWorld{before.x + pivot.x * before.w, before.y + pivot.y * before.h};
    auto self = detach();
    // A root has no owning list to be taken from, so it stays where it is.
    if (!self) return;
    newParent->addChild(std::move(self));
    // Corrects the position alone: with spread anchors or a scaled parent, the size on screen
    // follows the new parent.
    setWorldPosition(pivotWorld);
}

void Node::setSiblingIndex(int index) {
    if (!parent_) return;
    Node* p = parent_;
    auto self = detach();
    // The index counts among the remaining siblings: moving A of A, B, C to 2 leaves B, C and
    // gives B, C, A. The clamp sends a negative index to the front, where addChild would have
    // appended.
    p->addChild(std::move(self), std::clamp(index, 0, p->childCount()));
}

Node* Node::find(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        // A deep match under an earlier child wins over a direct child that comes later.
        if (Node* hit = c->find(name)) return hit;
    }
    return nullptr;
}

std::string Node::path() const {
    std::string out = name_;
    for (const Node* n = parent_; n; n = n->parent_) out = n->name_ + "/" + out;
    return out;
}

std::string describe(const Node* n) {
    if (!n) return "(none)";
    return n->name() + (n->layout ? " (Layout)" : " (Object)");
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// Fields are copied by hand because the copy constructor is deleted, so a field added to Node
// needs a line here too. The copy starts without a destroy mark and with an empty components list,
// while its bindings keep the same target pointers.
std::unique_ptr<Node> Node::clone() const {
    auto copy = std::make_unique<Node>(name_);
    copy->active_ = active_;
    copy->anchorMin = anchorMin;
    copy->anchorMax = anchorMax;
    copy->pivot = pivot;
    copy->position = position;
    copy->sizeDelta = sizeDelta;
    copy->scale = scale;
    copy->rotation = rotation;
    copy->color = color;
    copy->catchesPointer = catchesPointer;
    copy->ignoreLayout = ignoreLayout;
    copy->designedOverlap = designedOverlap;
    copy->label = copyOf(label);
    copy->input = copyOf(input);
    copy->button = copyOf(button);
    copy->dropdown = copyOf(dropdown);
    copy->scroll = copyOf(scroll);
    copy->image = copyOf(image);
    copy->shape = copyOf(shape);
    copy->animator = copyOf(animator);
    copy->layout = copyOf(layout);
    copy->sound = copyOf(sound);
    copy->drag = copyOf(drag);
    copy->cell = copyOf(cell);
    copy->collider = copyOf(collider);
    copy->bindings = bindings;
    for (const auto& c : children_) copy->addChild(c->clone());
    return copy;
}

const Binding* Node::binding(Event e) const {
    auto it = bindings.find(e);
    return it == bindings.end() ? nullptr : &it->second;
}

// An event holds one binding; a second bind for it replaces the first.
void Node::bind(Event e, Component* target, std::string op, OpArg arg) {
    bindings[e] = Binding{target, std::move(op), std::move(arg)};
}

// A label hides the input text, and both hide the drop-down choice. A choice outside the options
// gives empty text.
std::string Node::text() const {
    if (label) return label->text;
    if (input) return input->text;
    if (dropdown && dropdown->value >= 0 && dropdown->value < int(dropdown->options.size()))
        return dropdown->options[size_t(dropdown->value)];
    return {};
}

void Node::setText(const std::string& text) {
    if (label) label->text = text;
    else if (input) input->text = text;
    else label = std::make_unique<Label>(Label{text});
}

// --- geometry ---------------------------------------------------------------

Vec2 Node::size() const {
    Vec2 ps;
    Rect pr = parentRect(ps);
    // Brings the parent's canvas size back to its unscaled space: 400 pixels at scale 2 are 200
    // units, so anchors 0 to 1 with sizeDelta -20 give 180. A zero scale divides by 1 instead.
    float pw = pr.w / (ps.x == 0 ? 1 : ps.x), ph = pr.h / (ps.y == 0 ? 1 : ps.y);
    return {(anchorMax.x - anchorMin.x) * pw + sizeDelta.x, (anchorMax.y - anchorMin.y) * ph + sizeDelta.y};
}

void Node::setSize(Vec2 s) {
    Vec2 current = size();
    // Changes the part beyond the anchor span: going from 180 to 100 in a span of 200 moves
    // sizeDelta from -20 to -100.
    sizeDelta.x += s.x - current.x;
    sizeDelta.y += s.y - current.y;
}

Rect Node::parentRect(Vec2& parentScale) const {
    // A root is laid out in the full canvas at scale 1, which ends the climb through the
    // ancestors.
    if (!parent_) {
        parentScale = {1, 1};
        return {0, 0, kCanvasWidth, kCanvasHeight};
    }
    parentScale = parent_->worldScale();
    return parent_->worldRect();
}

void Node::localRect(const Rect& pr, Vec2 ps, Rect& out, Vec2& ws) const {
    // Work in the parent's unscaled space, then map to the canvas.
    float pw = pr.w / (ps.x == 0 ? 1 : ps.x), ph = pr.h / (ps.y == 0 ? 1 : ps.y);
    float ax0 = anchorMin.x * pw, ax1 = anchorMax.x * pw;
    float ay0 = anchorMin.y * ph, ay1 = anchorMax.y * ph;
    float w = ax1 - ax0 + sizeDelta.x, h = ay1 - ay0 + sizeDelta.y;
    // The pivot also picks the reference point between the anchors. For a parent at x 100, 400
    // wide at scale 2, with anchors and pivot at 0.5, position 10 and sizeDelta 50, px is 110, the
    // pivot lands at 100 + 110 * 2 = 320, and the 100 pixel wide result starts at 270.
    float px = ax0 + (ax1 - ax0) * pivot.x + position.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + position.y;
    ws = {ps.x * scale.x, ps.y * scale.y};
    float wx = pr.x + px * ps.x, wy = pr.y + py * ps.y;
    out.w = w * ws.x;
    out.h = h * ws.y;
    // Stepping back from the pivot by the scaled size keeps the pivot still when the node's own
    // scale changes.
    out.x = wx - pivot.x * out.w;
    out.y = wy - pivot.y * out.h;
}

Rect Node::worldRect() const {
    Vec2 ps;
    Rect pr = parentRect(ps);
    Rect out;
    Vec2 ws;
    localRect(pr, ps, out, ws);
    return out;
}

Vec2 Node::worldScale() const {
    Vec2 s = scale;
    for (const Node* n = parent_; n; n = n->parent_) s = {s.x * n->scale.x, s.y * n->scale.y};
    return s;
}

Vec2 Node::worldPosition() const {
    Rect r = worldRect();
    return {r.x + pivot.x * r.w, r.y + pivot.y * r.h};
}

Affine Node::ownTurn() const {
    if (rotation == 0) return {};
    return Affine::turnAbout(worldPosition(), rotation);
}

Affine Node::worldTransform() const {
    Affine t;
    // Goes from the node outwards because ownTurn uses unturned pivots: a turn has to act before
    // an ancestor's turn moves its pivot.
    for (const Node* n = this; n; n = n->parent_)
        if (n->rotation != 0) t = t.then(n->ownTurn());
    return t;
}

void Node::setWorldPosition(Vec2 p) {
    Vec2 now = worldPosition();
    Vec2 ps{1, 1};
    if (parent_) ps = parent_->worldScale();
    // A canvas distance becomes parent units: 30 pixels under a parent at scale 2 add 15. The
    // node's own scale plays no part, as position is measured in the parent's space.
    position.x += (p.x - now.x) / (ps.x == 0 ? 1 : ps.x);
    position.y += (p.y - now.y) / (ps.y == 0 ? 1 : ps.y);
}

// --- layout -----------------------------------------------------------------

namespace {
void placeChildren(Node& n) {
    const Layout& L = *n.layout;
    // Inactive children and those placed by their own anchors take no slot, so they leave no gap.
    std::vector<Node*> kids;
    for (int i = 0; i < n.childCount(); ++i)
        if (n.child(i)->activeSelf() && !n.child(i)->ignoreLayout) kids.push_back(n.child(i));
    if (kids.empty()) return;
    Vec2 area = n.size();
    float inner = (L.kind == LayoutKind::Column ? area.y : area.x) - 2 * L.padding;
    // With anchors and pivot at the top left, position is simply the child's corner in the
    // container's unscaled space.
    auto place = [](Node* c, float x, float y) {
        c->anchorMin = c->anchorMax = {0, 0};
        c->pivot = {0, 0};
        c->position = {x, y};
    };
    if (L.kind == LayoutKind::Grid) {
        int cols = L.columns;
        if (cols <= 0) {
            // As many as fit, counted in floats: cells of no width (or of less than none)
            // fit once, and a count beyond the children is no count an int must hold.
            const float step = L.cell.x + L.spacing.x;
            // One spacing is added because n cells have n - 1 gaps: an area of 500 with cells of
            // 120 and spacing 16 gives 516 / 136, about 3.8, so 3 columns.
            const float fit = step > 0 ? (area.x - 2 * L.padding + L.spacing.x) / step : 1;
            // The negated test also catches a NaN, which would fail a plain fit < 1 and reach the
            // cast.
            cols = !(fit >= 1) ? 1 : fit >= float(kids.size()) ? int(kids.size()) : int(fit);
        }
        float rowWidth = cols * L.cell.x + (cols - 1) * L.spacing.x;
        float x0 = L.center ? (area.x - rowWidth) / 2 : L.padding;
        // A centred grid centres a short last row too.
        const int lastRow = int(kids.size() - 1) / cols;
        // Five children in 3 columns leave 2 for the last row: 256 wide, it starts at 122 in an
        // area of 500, while the full row of 392 starts at 54.
        const int lastCount = int(kids.size()) - lastRow * cols;
        const float lastWidth = lastCount * L.cell.x + (lastCount - 1) * L.spacing.x;
        const float lastX0 = L.center ? (area.x - lastWidth) / 2 : x0;
        for (size_t i = 0; i < kids.size(); ++i) {
            int r = int(i) / cols, c = int(i) % cols;
            kids[i]->setSize(L.cell);
            place(kids[i], (r == lastRow ? lastX0 : x0) + c * (L.cell.x + L.spacing.x),
                  L.padding + r * (L.cell.y + L.spacing.y));
        }
        return;
    }
    bool row = L.kind == LayoutKind::Row;
    float total = 0;
    for (Node* c : kids) total += row ? c->size().x * c->scale.x : c->size().y * c->scale.y;
    total += (row ? L.spacing.x : L.spacing.y) * float(kids.size() - 1);
    // Children that together exceed the inner length start at the padding and run over the far
    // end, because the centring offset is not allowed below zero. With 500 inside and a total of
    // 332 the offset is 84.
    float at = L.padding + (L.center ? std::max(0.f, (inner - total) / 2) : 0);
    for (Node* c : kids) {
        Vec2 s = c->size();
        if (row) {
            // A row centres its children across its height whatever center says; a column follows
            // center across its width.
            place(c, at, (area.y - s.y * c->scale.y) / 2);
            at += s.x * c->scale.x + L.spacing.x;
        } else {
            place(c, L.center ? (area.x - s.x * c->scale.x) / 2 : L.padding, at);
            at += s.y * c->scale.y + L.spacing.y;
        }
    }
}
}  // namespace

void applyLayouts(Node& root) {
    root.forEach([](Node& n) {
        if (n.layout) placeChildren(n);
    });
}

Node* findPath(Node& root, const std::string& path, std::string* error) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= keeps the empty part after a trailing slash, and the single one of an empty path, so
    // that both are refused below.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    auto fail = [&](const std::string& why) -> Node* {
        if (error) *error = why;
        return nullptr;
    };
    Node* at = nullptr;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p.empty()) return fail("empty name in path '" + path + "'");
        if (p[0] == '#') {
            if (!at) return fail("path '" + path + "' starts with a child index");
            char* end = nullptr;
            long k = std::strtol(p.c_str() + 1, &end, 10);
            // The whole part must be a number, so "#2x" and a bare "#" fail here; "#-1" parses and
            // is then refused as a child that does not exist.
            if (!end || *end || p.size() == 1) return fail("bad child index '" + p + "'");
            Node* c = at->child(int(k));
            if (!c) return fail("'" + at->path() + "' has no child " + p);
            at = c;
            continue;
        }
        Node* hit = nullptr;
        // The root is compared first because find looks at descendants only. The first match is
        // final: if it lacks the next name, a later object of the same name is not tried.
        if (!at) hit = (root.name() == p) ? &root : root.find(p);
        else hit = at->find(p);
        if (!hit) return fail(at ? "no object '" + p + "' under '" + at->path() + "'" : "no object '" + p + "' on the screen");
        at = hit;
    }
    return at;
}

}  // namespace engine
