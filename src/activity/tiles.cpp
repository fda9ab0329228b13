/*
 * Moves a tile between two parents, choosing by the name of its present parent, and spells the
 * answer by joining short child names in row order.
 */
#include "activity/tiles.h"

#include "engine/text.h"

namespace activity::tiles {

Move tap(engine::Node& tile, const std::string& areaName, engine::Node* area, engine::Node* row) {
    Move move = Move::NotMoved;
    tile.catchesPointer = false;
    if (area && row) {
        engine::Node* parent = tile.parent();
        if (parent && parent->name() == areaName) {
            tile.setParent(row);
            move = Move::ToAnswerRow;
        } else {
            tile.setParent(area);
            move = Move::BackToArea;
        }
    }
    tile.catchesPointer = true;
    return move;
}

std::string readOrder(const engine::Node& row) {
    std::string order;
    for (int i = 0; i < row.childCount(); ++i) {
        const std::string& name = row.child(i)->name();
        // Children "2", "1" and "slot" read as "21"; an empty name passes the test but adds
        // nothing.
        if (engine::utf8Length(name) <= 1) order += name;
    }
    return order;
}

}  // namespace activity::tiles
