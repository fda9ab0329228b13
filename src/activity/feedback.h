#pragma once
#include <cstdint>

#include "engine/component.h"

namespace activity {

// The feedback of one answer: the +10 or -10 badge and the score label.
//
// A badge shows with its animator's parameter "anima" at 1 and becomes the controller
// of the badge shown last (`animplus`); the reset one second later sets "anima" of that
// controller to 0 and hides both badges, so the reset of an earlier answer also hides a
// badge shown by a later one.
struct Feedback {
    engine::Node* plus10 = nullptr;
    engine::Node* minus10 = nullptr;
    engine::Node* placar = nullptr;
};

// Shows the badge of a right or wrong answer, makes its controller `animplus` and sets
// its "anima" to 1. A badge without an animator gets one, so "anima" is always kept.
void showBadge(engine::Engine& engine, engine::Node* badge, engine::Animator*& animplus);
// "anima" of `animplus` to 0 and both badges hidden.
void resetBadges(engine::Engine& engine, engine::Animator* animplus, const Feedback& f);
// The score in decimal, a minus sign below zero.
void showScore(engine::Node* placar, int32_t score);

// Right (+10) or wrong (-10): the badge and the new score; returns the points given.
int32_t giveFeedback(engine::Engine& engine, const Feedback& f, bool right, int32_t& score,
                     engine::Animator*& animplus);

// An answer element answered right stays bright when it is locked (the wrong ones fade),
// so the child sees which one was right.
void keepBrightWhenLocked(engine::Node* answer);

// A row of per-phase buttons (a sound trail): only the current one can be used and it
// pulses ("anima" 1); the others lose their icon and read as progress dots, the phases
// already done in the trail's done colour.
void showTrail(engine::Engine& engine, engine::Node* trail, int current);

}  // namespace activity
