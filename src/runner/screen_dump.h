#pragma once
#include <ostream>

namespace engine {

class Screen;

// Writes everything a screen's design decides, one line per component and per object in
// tree order: each object's path (child indexes and names), active and layout flags,
// anchors, pivot, position, size, scale, rotation, colour, every widget with every
// setting (texts, pictures, shapes, sounds, animators, layouts, drag and drop, colliders)
// and its control bindings. Two screens whose dumps are equal were built alike, so a
// design rewritten another way can be checked against the old one.
void dumpScreen(std::ostream& out, Screen& screen);
// One line per object: where it is on the canvas (x, y, width, height), layouts included
// once they have run.
void dumpPlaces(std::ostream& out, Screen& screen);

}  // namespace engine
