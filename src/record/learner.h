#pragma once
#include <functional>
#include <cstdint>
#include <string>

#include "record/data_model.h"

namespace record {

class FunctionsClass;

// Who the learner is: `matricula` when it has at least 2 characters, else `email`
// (an absent email counts as "").
std::string learnerId(const DataModel& learner);

// The values a clear leaves (LimpaDados): identity, visits and results emptied, the
// three totals 0, the list of learners all absent.
void clearLearner(DataModel& learner);

// No learner chosen, as after a fresh start: everything that belongs to one learner
// (identity, visits, results, totals, logged-in flag) back to its program-start value.
// The list of learners and the fields a clear leaves alone are kept.
void startAfresh(DataModel& learner);

// a + b, stopped at the 32-bit limits: counters read from a learner file or the progress
// service may already sit at the top, and must not wrap round to a negative number.
int32_t addWithoutWrap(int32_t a, int32_t b);

enum class Family { Checkpoint, Game, AugmentedReality };

// The seconds and points fields of a slot (letters A..U for checkpoints, A..H for
// games, A..C for AR). Points are nullptr for AR slots; both are nullptr for a letter
// the family does not have.
int32_t* slotSeconds(DataModel& learner, Family family, char slot);
int32_t* slotPoints(DataModel& learner, Family family, char slot);

// The finish rule every activity calls when it ends: counts a first finish, adds the
// stopwatch's whole seconds, replaces the points (checkpoints and games), stops the
// stopwatch and saves the learner file, opening `nextScreen` afterwards when not empty.
// Returns what Save returned; `failed` runs when the file turns out not written (on the
// frame loop, perhaps after this returns: see FunctionsClass::saveThen).
bool finishActivity(DataModel& learner, FunctionsClass& functions, Family family, char slot, int32_t points,
                    const std::string& nextScreen = "", std::function<void()> failed = nullptr);

}  // namespace record
