#pragma once
#include <string>

#include "engine/component.h"

namespace engine {
class Screen;
}

namespace games {

// The component on each draggable item of the drag games (`Drag_jogo8app`, `Drag`).
// The engine's drag item does the moving: it lifts the item over everything, makes the
// item follow the finger, lets the target under the finger take the drop, and puts the
// item back where it was at the release. This component remembers where the item came
// from and reports the drag in the log.
class DraggedItem : public engine::Component {
public:
    void OnBeginDrag();
    void OnDrag() {}
    void OnEndDrag();

    engine::Node* parentToReturnTo = nullptr;
    engine::Node* placeholderParent = nullptr;
    engine::Node* placeholder = nullptr;  // never made: there is nothing to remove
    engine::Vec2 origPos;                 // the item's world position when the drag began
};

// Registers the item component under `typeName`, with its drag operations.
void defineDraggedItem(engine::ComponentRegistry& registry, const std::string& typeName);

// The item component on `item`, or nullptr.
DraggedItem* draggedItemOn(const engine::Screen& screen, const engine::Node& item);

// What a drop target component needs of the drag in progress: the item being dropped
// (nullptr outside a drag), and the target's pointer enter / exit, which only tell the
// item where a placeholder would go.
engine::Node* itemBeingDropped(const engine::Component& target);
void pointerEntered(const engine::Component& target);
void pointerLeft(const engine::Component& target);

}  // namespace games
