#pragma once
#include <cstdint>
#include <string_view>

#include "engine/component.h"

namespace activity {

// How a finished activity went: what the child got against the most the activity could
// give. The scored activities count points (their score against their best possible
// points); the sorters, which score none, count the things sorted at the first try
// against all of them.
struct Result {
    int32_t got = 0;
    int32_t most = 0;
};

// The four ways an activity ends, each with its own picture and words on the end view,
// so that a child who got nothing right is not told "Well done!".
enum class Outcome {
    AllRight,  // the most it could give
    Most,      // half of it or more
    Some,      // something, less than half
    None,      // nothing right (0 points or fewer)
};

Outcome outcomeOf(Result result);

// The child of the end view that holds the picture and words of an outcome.
std::string_view wordsOf(Outcome outcome);

// Shows the words of `result`'s outcome on the end view `endView` (the object the shared
// end_view template makes) and hides those of the other outcomes. An end view without
// them, or none at all, is logged through `self`.
void showOutcome(engine::Component& self, engine::Node* endView, Result result);

}  // namespace activity
