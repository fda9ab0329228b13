#pragma once
#include <string>
#include <vector>

#include "record/data_model.h"
#include "record/learner.h"

namespace report_test {

// Writes `learner` as the game does: through the learner-file writer, under the file name
// the game gives that id in `dir`. Returns the file name.
std::string writeLearner(const std::string& dir, const std::string& id, const record::DataModel& learner);

// The text between the first `from` and the next `to` after it ("" when absent).
std::string between(const std::string& text, const std::string& from, const std::string& to);

// The 30 result slots of the activities the game started with, in the report's order,
// with the report's mark for each. An activity added later comes in its menu's place.
struct FirstSlot {
    const char* code;
    record::Family family;
    char slot;
};
const std::vector<FirstSlot>& firstThirtySlots();

// How many activities the report lists, as its pages write the number ("30").
std::string activityCount();

// A checkpoint slot letter (A..U) that no activity writes: its values count nowhere.
char unusedCheckpointSlot();

}  // namespace report_test
