#pragma once
#include <string>

#include "record/learner.h"

namespace activity {

// What the program knows about one activity screen besides its own code: the screen
// and component names, its family and slot in the learner state, and the screen its
// menu (or back) button returns to.
struct ActivityInfo {
    std::string screen;
    std::string component;
    record::Family family = record::Family::Checkpoint;
    char slot = 'A';
    std::string menu;
};

}  // namespace activity
