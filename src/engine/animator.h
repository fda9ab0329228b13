#pragma once
#include <map>
#include <string>

#include "engine/geometry.h"

namespace engine {

// What an animator's motion does to its object (and its children) this frame. It is
// drawn over the object's own geometry: layouts, hit tests and components never see it.
struct AnimatorPose {
    Vec2 move;           // canvas pixels
    Vec2 scale{1, 1};    // around the object's pivot
    float rotate = 0;    // degrees, clockwise
    float alpha = 1;     // 0..1, multiplies the colours
};

// Named integer parameters that a design's motion reads ("anima" 1 pops a badge in).
struct Animator {
    std::string motion;  // name of the motion in the design's animation library
    std::map<std::string, int> params;
    double changedAt = 0;  // clock time of the last parameter change, for the motion
    AnimatorPose pose;
    int playing = -2147483647 - 1;  // the parameter value whose track plays (none yet)
    bool shown = false;             // the object was showing at the last motion step
    int get(const std::string& name) const {
        auto it = params.find(name);
        return it == params.end() ? 0 : it->second;
    }
};

}  // namespace engine
