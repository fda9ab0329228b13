#pragma once
#include "engine/geometry.h"

namespace engine {

class Node;
class Screen;

// Trigger contacts between the colliders of a screen's showing objects. A collider is
// the object's rectangle or a circle about its centre, placed by Node::worldTransform,
// so that an area collides where it is drawn. Touching edges do not overlap.
bool collidersOverlap(const Node& a, const Node& b);

// One physics step's contacts: for every pair of overlapping colliders (at least one
// a trigger), in tree order, the components on each object hear onTrigger(self, other).
// Objects being removed take part no more.
void reportTriggerContacts(Screen& screen);

}  // namespace engine
