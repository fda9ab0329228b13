#pragma once
#include <string>

#include "record/data_model.h"

namespace report_test {

// Writes `learner` as the game does: through the learner-file writer, under the file name
// the game gives that id in `dir`. Returns the file name.
std::string writeLearner(const std::string& dir, const std::string& id, const record::DataModel& learner);

// The text between the first `from` and the next `to` after it ("" when absent).
std::string between(const std::string& text, const std::string& from, const std::string& to);

}  // namespace report_test
