/*
 * Compares a frame's items and size with those last accepted, copying them only when drawing is
 * due.
 */
#include "render/picture_gate.h"

namespace engine {

bool PictureGate::needsDrawing(const DrawList& list, int width, int height) {
    if (!stale_ && width == width_ && height == height_ && list.items == shown_.items) return false;
    stale_ = false;
    width_ = width;
    height_ = height;
    shown_.items = list.items;
    return true;
}

}  // namespace engine
