#pragma once
#include <string>

#include "engine/node.h"

namespace activity {

// Word tiles moved by taps between a tile area and an answer row, and the order read
// back from the row. Tiles are named by their place in the right sentence ("1", "2",
// ...); the row may hold other children with longer names, which are not read.
namespace tiles {

enum class Move { ToAnswerRow, BackToArea, NotMoved };

// A tap on `tile`: a tile whose parent is named `areaName` goes to the end of `row`,
// any other to the end of `area`. Without both targets nothing moves. The tile does
// not catch pointer events while it moves.
Move tap(engine::Node& tile, const std::string& areaName, engine::Node* area, engine::Node* row);

// The names of the row's children that are at most one character long, in child order.
std::string readOrder(const engine::Node& row);

// Moves every child of `row`, the last first, back under `area`; `moved` hears each.
template <class F>
void returnAll(engine::Node& row, engine::Node& area, F&& moved) {
    for (int i = row.childCount() - 1; i >= 0; --i) {
        engine::Node* tile = row.child(i);
        moved(*tile);
        tile->setParent(&area);
    }
}

}  // namespace tiles
}  // namespace activity
