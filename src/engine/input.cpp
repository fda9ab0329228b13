/*
 * Turns queued pointer, wheel and text events into taps, drags, scrolling, dropdown choices and
 * typing on a screen's nodes. `route` takes the queue in order; a press only records candidates
 * (control, drag source, scroll list), later moves past a threshold make it a drag or a scroll,
 * and the release settles it as a drop or a tap. Handlers run through `fire`, which looks up the
 * node's binding. The gesture lives in raw node pointers shared by these methods, so `forget` has
 * to clear them for a subtree that goes away and `screenChanged` for a whole screen.
 */
#include "engine/input.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/screen.h"
#include "engine/text.h"

namespace engine {

namespace {
constexpr float kDragThreshold = 12;  // pixels a finger may wander and still tap

bool hasDragBinding(const Node& n) {
    return n.binding(Event::BeginDrag) || n.binding(Event::Drag) || n.binding(Event::EndDrag);
}
bool hasDropBinding(const Node& n) {
    return n.binding(Event::Drop) || n.binding(Event::Enter) || n.binding(Event::Exit);
}
// A node with drag handlers but no drag item counts too: it gets the drag events, but is neither
// moved with the pointer nor dropped into cells.
bool isDragSource(const Node& n) { return hasDragBinding(n) || n.drag; }
bool isDropTarget(const Node& n) { return hasDropBinding(n) || n.cell; }
// Items in a drop-only cell stay there; a disabled item does not move.
bool locked(const Node& item) {
    if (!item.drag) return false;
    const Node* p = item.parent();
    return !item.drag->enabled || (p && p->cell && p->cell->kind == CellKind::DropOnly);
}
// A null `n` gives false, so `forget` can pass pointers that are not set.
bool inside(const Node* n, const Node& subtree) {
    for (; n; n = n->parent())
        if (n == &subtree) return true;
    return false;
}
// The item a cell holds: its first showing child with a drag item, other than `except`.
Node* cellItem(const Node& cell, const Node* except) {
    for (int i = 0; i < cell.childCount(); ++i) {
        Node* c = cell.child(i);
        if (c != except && c->drag && c->activeSelf() && !c->destroyMarked()) return c;
    }
    return nullptr;
}
// Shifts by the gap between the wanted and the present corner, so pivot and anchors need no
// separate handling.
void moveTopLeft(Node& n, Vec2 topLeft) {
    Rect r = n.worldRect();
    n.setWorldPosition(n.worldPosition() + (topLeft - Vec2{r.x, r.y}));
}
// Centres an item in a cell (as child `index`, -1 for the last) at its own size.
void putInCell(Node& cell, Node& item, int index, Vec2 scale) {
    Vec2 size = item.size();  // stretched anchors measure against the old parent
    // An index given puts the item in again even when the cell already holds it, so that it lands
    // at that place among the children.
    if (item.parent() != &cell || index >= 0) {
        auto self = item.detach();
        if (!self) return;
        cell.addChild(std::move(self), index);
    }
    item.anchorMin = item.anchorMax = {0.5f, 0.5f};
    item.sizeDelta = size;
    item.scale = scale;
    // The anchor is the cell's centre, so the position is the pivot's distance from the item's own
    // middle: pivot x 0, width 100 and scale 2 give -100, half the scaled width to the left.
    item.position = {(item.pivot.x - 0.5f) * size.x * scale.x, (item.pivot.y - 0.5f) * size.y * scale.y};
}

bool isControl(const Node& n) { return n.binding(Event::Tap) || n.button || n.input || n.dropdown; }

// Starts with `n` itself and takes null, so the result of `hit` can go straight in.
template <class Pred>
Node* upwards(Node* n, Pred pred) {
    for (; n; n = n->parent())
        if (pred(*n)) return n;
    return nullptr;
}

// The last match of the walk wins, so a child beats its parent and a later sibling an earlier one.
// `ignore` drops its whole subtree, which lets a drag see what lies under the dragged item.
void hitWalk(Node& n, Vec2 p, const Node* ignore, Node*& best) {
    if (!n.activeSelf() || &n == ignore || n.destroyMarked()) return;
    Rect r = n.worldRect();
    // A turned object catches the pointer where it is drawn.
    Affine t = n.worldTransform();
    // The rectangle is the unturned one, so the point is turned back instead. With a quarter turn
    // about the origin (a=0, b=1, c=-1, d=0), a pointer at (0, 10) is tested as (10, 0).
    Vec2 q = t.identity() ? p : t.inverse().apply(p);
    if (n.catchesPointer && r.contains(q)) best = &n;
    if (n.scroll && !r.contains(q)) return;  // a scroll list clips its content
    for (int i = 0; i < n.childCount(); ++i) hitWalk(*n.child(i), p, ignore, best);
}

OpArg changeValue(Screen& screen, const Node& n, const Binding& b) {
    const Operation* op = screen.operation(*b.target, b.op);
    if (!op) return {};
    if (op->arg == ArgKind::Int && n.dropdown) return n.dropdown->value;
    if (op->arg == ArgKind::Text) return n.text();
    return {};
}

// Does nothing for a null node, one being destroyed or one without a handler, so callers pass
// `hover_` unchecked.
void fire(Screen& screen, Node* n, Event e) {
    if (!n || n->beingDestroyed()) return;
    const Binding* b = n->binding(e);
    if (!b || !b->target) return;
    if ((e == Event::Change || e == Event::EndEdit) && std::holds_alternative<std::monostate>(b->arg)) {
        // A change handler without an argument of its own gets the control's value.
        Binding withValue = *b;
        // Set on a copy: the binding itself keeps its empty argument, and the next change reads
        // the value afresh.
        withValue.arg = changeValue(screen, *n, *b);
        screen.run(withValue);
        return;
    }
    screen.run(*b);
}

void clampScroll(Node& list) {
    Node* content = list.child(0);
    if (!content || !list.scroll) return;
    float room = content->size().y - list.size().y;
    // The upper limit comes first because `room` is negative for short content: 300 in a list of
    // 500 gives -200, which the next line brings back to 0. The other order would leave the offset
    // at -200.
    if (list.scroll->offset > room) list.scroll->offset = room;
    if (list.scroll->offset < 0) list.scroll->offset = 0;
    content->anchorMin = {0, 0};
    content->anchorMax = {1, 0};
    content->pivot = {0.5f, 0};
    content->position = {0, -list.scroll->offset};
}
}  // namespace

Node* Input::hit(Node& root, Vec2 p, const Node* ignore) {
    Node* best = nullptr;
    hitWalk(root, p, ignore, best);
    return best;
}

Rect Input::optionRect(const Node& dropdown, int index) {
    Rect r = dropdown.worldRect();
    const int count = dropdown.dropdown ? int(dropdown.dropdown->options.size()) : 0;
    // At least one pixel, since the row count below divides by it.
    const float rowHeight = std::max(1.f, r.h);
    // Below the control when every option fits there.
    if (float(count) * rowHeight <= kCanvasHeight - (r.y + r.h)) return {r.x, r.y + rowHeight * float(index + 1), r.w, r.h};
    // Otherwise in columns over the screen, so that every option stays on screen and
    // reachable: as many rows as the screen holds, columns narrowed to fit the width.
    const int rows = std::max(1, int(kCanvasHeight / rowHeight));
    // Rounds up: with rows 100 high the canvas holds 8, so 20 options need (20 + 7) / 8 = 3
    // columns, each at most 426 pixels wide. Option 10 is then in column 1, row 2, both counted
    // from 0.
    const int columns = std::max(1, (count + rows - 1) / rows);
    const float width = std::min(r.w, kCanvasWidth / float(columns));
    const int rowsUsed = std::min(rows, count);
    // The inner max keeps the upper bound from falling below 0, as std::clamp needs its bounds in
    // order.
    const float left = std::clamp(r.x, 0.f, std::max(0.f, kCanvasWidth - width * float(columns)));
    const float top = std::clamp(r.y + r.h, 0.f, std::max(0.f, kCanvasHeight - rowHeight * float(rowsUsed)));
    return {left + width * float(index / rows), top + rowHeight * float(index % rows), width, rowHeight};
}

void Input::route(Screen& screen) {
    std::vector<InputEvent> events;
    // Handlers run inside the loop; an event they queue goes to the emptied queue and waits for
    // the next call instead of changing the list being walked.
    events.swap(queue_);
    for (auto& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::PointerDown: down(screen, e.at); break;
            case InputEvent::Kind::PointerMove: move(screen, e.at); break;
            case InputEvent::Kind::PointerUp: up(screen, e.at); break;
            case InputEvent::Kind::Back: back_ = true; break;
            case InputEvent::Kind::Wheel:
                if (Node* list = upwards(hit(screen.root(), e.at), [](Node& n) { return bool(n.scroll); })) {
                    list->scroll->offset += e.wheel;
                    clampScroll(*list);
                }
                break;
            case InputEvent::Kind::Text:
                if (focus_ && focus_->input && focus_->activeInHierarchy()) {
                    std::string next = focus_->input->text + e.text;
                    if (focus_->input->charLimit > 0) next = utf8Prefix(next, size_t(focus_->input->charLimit));
                    // Text cut off entirely by the limit changes nothing, so no change handler
                    // runs.
                    if (next != focus_->input->text) {
                        focus_->input->text = next;
                        fire(screen, focus_, Event::Change);
                    }
                }
                break;
            case InputEvent::Kind::Submit:
                if (focus_ && focus_->input) {
                    if (e.text == "\b") {
                        focus_->input->text = utf8DropLast(focus_->input->text);
                        fire(screen, focus_, Event::Change);
                    } else {
                        fire(screen, focus_, Event::EndEdit);
                    }
                }
                break;
        }
    }
}

void Input::endFrame() { back_ = false; }

// Follows none of the pointers, so it does not depend on the old nodes still existing.
void Input::screenChanged() {
    pressed_ = dragItem_ = drag_ = hover_ = scrolling_ = tapped_ = focus_ = openDropdown_ = nullptr;
    moved_ = false;
    home_ = {};
    sourceCell_ = nullptr;
    copy_ = kept_ = false;
}

// Finds the pointers by walking up parent links, so it must run while the subtree's links are
// still intact.
void Input::forget(const Node& subtree) {
    for (Node** p : {&pressed_, &dragItem_, &drag_, &hover_, &scrolling_, &tapped_, &focus_, &openDropdown_, &home_.parent,
                     &sourceCell_})
        if (inside(*p, subtree)) *p = nullptr;
}

// Puts the dragged item back under the pointer if something has moved it since the last pointer
// event.
void Input::holdDragged() {
    if (drag_ && drag_->drag && !drag_->beingDestroyed()) followPointer();
}

void Input::followPointer() { moveTopLeft(*drag_, pointer_ + grab_); }

void Input::liftItem(Screen& screen) {
    Node& item = *drag_;
    Rect r = item.worldRect();
    // Measured from the press, not from where the drag began, so the item keeps the spot that was
    // touched: pressed at (110, 60) with its corner at (100, 50), it stays 10 left of and above
    // the pointer.
    grab_ = Vec2{r.x, r.y} - downAt_;
    kept_ = copy_ = false;
    sourceCell_ = item.parent() && item.parent()->cell ? item.parent() : nullptr;
    // Everything `returnHome` needs, saved before the first move overwrites the position.
    home_ = {item.parent(), item.siblingIndex(), item.anchorMin, item.anchorMax, item.pivot, item.position, item.scale};
    if (!sourceCell_ || sourceCell_->cell->kind != CellKind::DragOnly) return;
    // A source cell keeps its item: the finger takes a copy, lying over the screen, with
    // its own copies of the item's components (what it is, what it says).
    Node& root = screen.root();
    Vec2 size = item.size(), ws = item.worldScale(), rs = root.worldScale();
    Node* copy = screen.engine().designs().copyObject(screen, item, root);
    if (!copy) copy = root.addChild(item.clone());  // logged; the copy still moves
    copy->anchorMin = copy->anchorMax = {0.5f, 0.5f};
    copy->sizeDelta = size;
    // The copy hangs from the root, so the root's scale is divided out to keep the size on screen:
    // a world scale of 1.5 under a root of 2 gives 0.75. A zero root scale counts as 1.
    copy->scale = {ws.x / (rs.x == 0 ? 1 : rs.x), ws.y / (rs.y == 0 ? 1 : rs.y)};
    drag_ = copy;
    moveTopLeft(*drag_, {r.x, r.y});
    copy_ = true;
}

// Both acceptance checks come before anything moves, so on false the item is still where the drag
// left it and `up` can send it home. The item's own cell refuses it for that same reason.
bool Input::dropOnCell(Screen& screen, Node& cell, Node& item) {
    const DropCell& c = *cell.cell;
    if (c.kind == CellKind::DragOnly || &cell == sourceCell_) return false;
    auto accepts = [&](Node& where, Node& what) {
        const DropCell& w = *where.cell;
        if (!w.rule) return w.accepts.empty() || (what.drag && what.drag->kind == w.accepts);
        // Stays false when the rule throws, as `guarded` only logs that; the drop is then refused.
        bool yes = false;
        screen.engine().guarded("acceptance rule of '" + where.path() + "'", [&] { yes = w.rule(where, what); });
        return yes;
    };
    if (!accepts(cell, item)) return false;
    Node* held = cellItem(cell, &item);
    Node* swappedInto = nullptr;
    // A swap needs both cells to agree: with A dropped on B, A must suit B's cell and B must suit
    // A's. B moves first, into A's old place among the children.
    if (held && c.kind == CellKind::Swap && sourceCell_ && sourceCell_->cell->kind == CellKind::Swap) {
        // The held item takes the new one's place in its cell, if that cell takes it.
        if (!accepts(*sourceCell_, *held)) return false;
        putInCell(*sourceCell_, *held, home_.index, held->scale);
        swappedInto = sourceCell_;
    } else if (held && c.kind == CellKind::Swap && !sourceCell_ && home_.parent) {
        // An item that lay outside any cell: the held one goes where it lay.
        Vec2 size = held->size();
        auto self = held->detach();
        home_.parent->addChild(std::move(self), home_.index);
        held->anchorMin = home_.anchorMin;
        held->anchorMax = home_.anchorMax;
        held->pivot = home_.pivot;
        held->position = home_.position;
        held->setSize(size);
    } else if (held) {
        // Also the case of a copy from a drag-only cell dropped on a full swap cell, since its
        // source cannot take the held item.
        screen.destroy(held);  // replaced: a drop-only cell, or nowhere to send it back to
    }
    // The saved scale, not the item's present one: a copy's scale was worked out against the root.
    putInCell(cell, item, -1, home_.scale);
    // Called after both items have moved, so each handler sees the finished arrangement.
    if (c.placed) screen.engine().guarded("placing in '" + cell.path() + "'", [&] { c.placed(cell, item); });
    if (swappedInto && swappedInto->cell->placed) {
        Node& source = *swappedInto;
        screen.engine().guarded("placing in '" + source.path() + "'", [&] { source.cell->placed(source, *held); });
    }
    return true;
}

void Input::returnHome(Screen& screen, Node& item) {
    if (copy_) {
        screen.destroy(&item);  // a copy nobody took
        return;
    }
    if (!home_.parent) return;  // its home was removed
    if (item.parent() != home_.parent) {
        auto self = item.detach();
        if (!self) return;
        home_.parent->addChild(std::move(self), home_.index);
    } else {
        item.setSiblingIndex(home_.index);
    }
    item.anchorMin = home_.anchorMin;
    item.anchorMax = home_.anchorMax;
    item.pivot = home_.pivot;
    item.position = home_.position;
    item.scale = home_.scale;
}

void Input::down(Screen& screen, Vec2 p) {
    pointer_ = downAt_ = p;
    moved_ = false;
    if (openDropdown_) {
        Node* list = openDropdown_;
        // The list is closed before `choose` runs the change handler.
        openDropdown_->dropdown->open = false;
        openDropdown_ = nullptr;
        pressed_ = nullptr;
        for (int i = 0; i < int(list->dropdown->options.size()); ++i)
            if (optionRect(*list, i).contains(p)) choose(screen, *list, i);
        return;  // a tap outside an open list only closes it
    }
    Node* h = hit(screen.root(), p);
    // The three are looked up separately and may be different nodes, such as a button inside a
    // draggable row of a scroll list. The later moves decide which one counts, and a drag goes
    // before scrolling.
    pressed_ = upwards(h, isControl);
    dragItem_ = upwards(h, isDragSource);
    if (dragItem_ && locked(*dragItem_)) dragItem_ = nullptr;
    scrolling_ = upwards(h, [](Node& n) { return bool(n.scroll); });
    if (pressed_ && pressed_->button && pressed_->button->interactable) pressed_->button->pressed = true;
}

void Input::move(Screen& screen, Vec2 p) {
    Vec2 last = pointer_;
    pointer_ = p;
    // Measured from the press, so slow drift adds up; exactly 12 pixels is still a tap. Once set,
    // `moved_` stays until the release, so coming back to the start does not make a tap.
    if (!moved_ && std::hypot(p.x - downAt_.x, p.y - downAt_.y) > kDragThreshold) {
        moved_ = true;
        if (pressed_ && pressed_->button) pressed_->button->pressed = false;
        if (dragItem_) {
            drag_ = dragItem_;
            // Lifting comes before the begin handler because it may replace `drag_` with a copy,
            // which then gets the drag's events.
            if (drag_->drag) liftItem(screen);
            fire(screen, drag_, Event::BeginDrag);
        }
    }
    if (!moved_) return;
    if (drag_) {
        if (drag_->drag) followPointer();
        fire(screen, drag_, Event::Drag);
        Node* target = upwards(hit(screen.root(), p, drag_), isDropTarget);
        if (target != hover_) {
            fire(screen, hover_, Event::Exit);
            hover_ = target;
            fire(screen, hover_, Event::Enter);
        }
    } else if (scrolling_ && scrolling_->scroll) {
        // Moving up scrolls forward: from y 300 to 290 adds 10 to the offset.
        scrolling_->scroll->offset -= p.y - last.y;
        clampScroll(*scrolling_);
    }
}

void Input::up(Screen& screen, Vec2 p) {
    pointer_ = p;
    if (pressed_ && pressed_->button) pressed_->button->pressed = false;
    if (drag_) {
        // The cell's own handling first, then the target's drop handler, then the item's
        // end of drag; an item nobody took goes back (a copy goes away).
        Node* item = drag_;
        if (item->drag) followPointer();
        // Looked up again at the release point instead of trusting `hover_`, which dates from the
        // last move.
        Node* target = upwards(hit(screen.root(), p, item), isDropTarget);
        kept_ = false;
        if (target && target->cell && item->drag && !item->beingDestroyed() && !target->beingDestroyed())
            kept_ = dropOnCell(screen, *target, *item);
        // Runs whether or not the cell took the item.
        if (target) fire(screen, target, Event::Drop);
        if (hover_) fire(screen, hover_, Event::Exit);
        drag_ = hover_ = nullptr;
        fire(screen, item, Event::EndDrag);
        if (item->drag && !kept_ && !item->beingDestroyed()) returnHome(screen, *item);
        home_ = {};
        sourceCell_ = nullptr;
        copy_ = kept_ = false;
    } else if (!moved_ && pressed_) {
        Node* now = upwards(hit(screen.root(), p), isControl);
        // A tap needs the release over the same control as the press; sliding onto a neighbour
        // within the threshold does nothing.
        if (now == pressed_) tap(screen, *pressed_);
    }
    pressed_ = dragItem_ = scrolling_ = nullptr;
    moved_ = false;
}

// Focus, the open list and `tapped_` are set before the tap handler runs, so it sees the new
// state. The checks are made here because `typeText` comes this way too, without a press.
void Input::tap(Screen& screen, Node& target) {
    if (!target.activeInHierarchy()) return;
    if (target.button && !target.button->interactable) return;
    if (focus_ && focus_ != &target && focus_->input) focus_->input->focused = false;
    focus_ = nullptr;
    tapped_ = &target;
    if (target.input) {
        focus_ = &target;
        target.input->focused = true;
    }
    if (target.dropdown) {
        openDropdown_ = &target;
        target.dropdown->open = true;
    }
    fire(screen, &target, Event::Tap);
}

void Input::choose(Screen& screen, Node& dropdown, int index) {
    if (!dropdown.dropdown || index < 0 || index >= int(dropdown.dropdown->options.size())) return;
    if (dropdown.dropdown->value == index) return;  // no change, no change handler
    dropdown.dropdown->value = index;
    fire(screen, &dropdown, Event::Change);
}

void Input::typeText(Screen& screen, Node& field, const std::string& text) {
    if (!field.input) return;
    tap(screen, field);
    // The tap may have been refused, or its handler may have moved the focus; nothing is typed
    // then.
    if (focus_ != &field) return;
    std::string next = text;
    if (field.input->charLimit > 0) next = utf8Prefix(next, size_t(field.input->charLimit));
    // Replaces the field's text, where typed events in `route` add to it.
    field.input->text = next;
    fire(screen, &field, Event::Change);
    fire(screen, &field, Event::EndEdit);
}

}  // namespace engine
