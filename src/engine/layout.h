#pragma once
#include "engine/geometry.h"

namespace engine {

enum class LayoutKind { Row, Column, Grid };

// Places the active children in child order.
struct Layout {
    LayoutKind kind = LayoutKind::Row;
    Vec2 spacing{16, 16};
    float padding = 0;
    Vec2 cell{120, 120};  // grid cell size
    int columns = 0;      // grid: 0 means as many as fit
    bool center = true;   // centre the rows/columns in the container
};

}  // namespace engine
