/*
 * Tracks a drag for the drop targets: OnBeginDrag records the item's home, and pointerEntered and
 * pointerLeft move placeholderParent between the target and that home. The targets reach the item
 * through the engine's input, then look up its component on the screen. Nothing here moves the
 * item itself.
 */
#include "games/dragged_item.h"

#include "engine/engine.h"

namespace games {

void DraggedItem::OnBeginDrag() {
    log("OnBeginDrag");
    // Both start at the home parent, so a drag that enters no target still has a valid
    // placeholderParent.
    parentToReturnTo = placeholderParent = node()->parent();
    origPos = node()->worldPosition();
    log("return to: " + engine::describe(parentToReturnTo));
    // The target under the finger, not the item, receives the drop.
    node()->catchesPointer = false;
}

void DraggedItem::OnEndDrag() {
    log("OnEndDrag");
    node()->catchesPointer = true;
}

void defineDraggedItem(engine::ComponentRegistry& registry, const std::string& typeName) {
    registry.define<DraggedItem>(typeName, [] { return std::make_unique<DraggedItem>(); })
        .op("OnBeginDrag", &DraggedItem::OnBeginDrag)
        .op("OnDrag", &DraggedItem::OnDrag)
        .op("OnEndDrag", &DraggedItem::OnEndDrag);
}

DraggedItem* draggedItemOn(const engine::Screen& screen, const engine::Node& item) {
    for (const auto& c : screen.components())
        if (c->node() == &item)
            if (auto* d = dynamic_cast<DraggedItem*>(c.get())) return d;
    return nullptr;
}

engine::Node* itemBeingDropped(const engine::Component& target) { return target.engine().input().dragged(); }

void pointerEntered(const engine::Component& target) {
    engine::Node* item = itemBeingDropped(target);
    if (DraggedItem* d = item ? draggedItemOn(target.screen(), *item) : nullptr) d->placeholderParent = target.node();
}

void pointerLeft(const engine::Component& target) {
    engine::Node* item = itemBeingDropped(target);
    DraggedItem* d = item ? draggedItemOn(target.screen(), *item) : nullptr;
    // Only the target that still holds the placeholder may send it home: if the pointer entered B
    // before A's leave arrives, B stays.
    if (d && d->placeholderParent == target.node()) d->placeholderParent = d->parentToReturnTo;
}

}  // namespace games
