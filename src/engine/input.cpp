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
bool isControl(const Node& n) { return n.binding(Event::Tap) || n.button || n.input || n.dropdown; }

template <class Pred>
Node* upwards(Node* n, Pred pred) {
    for (; n; n = n->parent())
        if (pred(*n)) return n;
    return nullptr;
}

void hitWalk(Node& n, Vec2 p, const Node* ignore, Node*& best) {
    if (!n.activeSelf() || &n == ignore) return;
    Rect r = n.worldRect();
    if (n.catchesPointer && r.contains(p)) best = &n;
    if (n.scroll && !r.contains(p)) return;  // a scroll list clips its content
    for (int i = 0; i < n.childCount(); ++i) hitWalk(*n.child(i), p, ignore, best);
}

OpArg changeValue(Screen& screen, const Node& n, const Binding& b) {
    const Operation* op = screen.operation(*b.target, b.op);
    if (!op) return {};
    if (op->arg == ArgKind::Int && n.dropdown) return n.dropdown->value;
    if (op->arg == ArgKind::Text) return n.text();
    return {};
}

void fire(Screen& screen, Node* n, Event e) {
    if (!n) return;
    const Binding* b = n->binding(e);
    if (!b || !b->target) return;
    if ((e == Event::Change || e == Event::EndEdit) && std::holds_alternative<std::monostate>(b->arg)) {
        // A change handler without an argument of its own gets the control's value.
        Binding withValue = *b;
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
    const float rowHeight = std::max(1.f, r.h);
    // Below the control when every option fits there.
    if (float(count) * rowHeight <= kCanvasHeight - (r.y + r.h)) return {r.x, r.y + rowHeight * float(index + 1), r.w, r.h};
    // Otherwise in columns over the screen, so that every option stays on screen and
    // reachable: as many rows as the screen holds, columns narrowed to fit the width.
    const int rows = std::max(1, int(kCanvasHeight / rowHeight));
    const int columns = std::max(1, (count + rows - 1) / rows);
    const float width = std::min(r.w, kCanvasWidth / float(columns));
    const int rowsUsed = std::min(rows, count);
    const float left = std::clamp(r.x, 0.f, std::max(0.f, kCanvasWidth - width * float(columns)));
    const float top = std::clamp(r.y + r.h, 0.f, std::max(0.f, kCanvasHeight - rowHeight * float(rowsUsed)));
    return {left + width * float(index / rows), top + rowHeight * float(index % rows), width, rowHeight};
}

void Input::route(Screen& screen) {
    std::vector<InputEvent> events;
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

void Input::screenChanged() {
    pressed_ = dragItem_ = drag_ = hover_ = scrolling_ = tapped_ = focus_ = openDropdown_ = nullptr;
    moved_ = false;
}

void Input::down(Screen& screen, Vec2 p) {
    pointer_ = downAt_ = p;
    moved_ = false;
    if (openDropdown_) {
        Node* list = openDropdown_;
        openDropdown_->dropdown->open = false;
        openDropdown_ = nullptr;
        pressed_ = nullptr;
        for (int i = 0; i < int(list->dropdown->options.size()); ++i)
            if (optionRect(*list, i).contains(p)) choose(screen, *list, i);
        return;  // a tap outside an open list only closes it
    }
    Node* h = hit(screen.root(), p);
    pressed_ = upwards(h, isControl);
    dragItem_ = upwards(h, hasDragBinding);
    scrolling_ = upwards(h, [](Node& n) { return bool(n.scroll); });
    if (pressed_ && pressed_->button && pressed_->button->interactable) pressed_->button->pressed = true;
}

void Input::move(Screen& screen, Vec2 p) {
    Vec2 last = pointer_;
    pointer_ = p;
    if (!moved_ && std::hypot(p.x - downAt_.x, p.y - downAt_.y) > kDragThreshold) {
        moved_ = true;
        if (pressed_ && pressed_->button) pressed_->button->pressed = false;
        if (dragItem_) {
            drag_ = dragItem_;
            fire(screen, drag_, Event::BeginDrag);
        }
    }
    if (!moved_) return;
    if (drag_) {
        fire(screen, drag_, Event::Drag);
        Node* target = upwards(hit(screen.root(), p, drag_), hasDropBinding);
        if (target != hover_) {
            fire(screen, hover_, Event::Exit);
            hover_ = target;
            fire(screen, hover_, Event::Enter);
        }
    } else if (scrolling_ && scrolling_->scroll) {
        scrolling_->scroll->offset -= p.y - last.y;
        clampScroll(*scrolling_);
    }
}

void Input::up(Screen& screen, Vec2 p) {
    pointer_ = p;
    if (pressed_ && pressed_->button) pressed_->button->pressed = false;
    if (drag_) {
        Node* target = upwards(hit(screen.root(), p, drag_), hasDropBinding);
        if (target) fire(screen, target, Event::Drop);
        if (hover_) fire(screen, hover_, Event::Exit);
        Node* item = drag_;
        drag_ = hover_ = nullptr;
        fire(screen, item, Event::EndDrag);
    } else if (!moved_ && pressed_) {
        Node* now = upwards(hit(screen.root(), p), isControl);
        if (now == pressed_) tap(screen, *pressed_);
    }
    pressed_ = dragItem_ = scrolling_ = nullptr;
    moved_ = false;
}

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
    if (focus_ != &field) return;
    std::string next = text;
    if (field.input->charLimit > 0) next = utf8Prefix(next, size_t(field.input->charLimit));
    field.input->text = next;
    fire(screen, &field, Event::Change);
    fire(screen, &field, Event::EndEdit);
}

}  // namespace engine
