#pragma once
#include <cstdint>
#include <string>

#include "record/learner.h"

namespace activity {

// What the program knows about one activity screen besides its own code: the screen
// and component names, its family and slot in the learner state, the screen its menu
// (or back) button returns to, and its best possible points (what its end view weighs
// the score against).
struct ActivityInfo {
    std::string screen;
    std::string component;
    record::Family family = record::Family::Checkpoint;
    char slot = 'A';
    std::string menu;
    int32_t best = 0;
};

}  // namespace activity
