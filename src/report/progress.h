#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "record/data_model.h"
#include "report/activities.h"

namespace report {

// One activity's result as the learner file holds it.
struct SlotResult {
    const Activity* activity;
    int32_t seconds;
    std::optional<int32_t> points;  // none for AR, which scores no points
    bool done() const { return seconds > 0; }
    int best() const { return activity->best; }
};

// A learner's results over the 30 activities, with the totals a teacher reads first.
struct Progress {
    std::vector<SlotResult> slots;  // in the order of activities()
    int done = 0;                   // activities with seconds above 0
    int64_t seconds = 0;            // seconds over all activities (a negative slot counts 0)
    int64_t points = 0;             // points over checkpoints and games
    int64_t best = 0;               // the best possible points over the same activities
    // The points as a whole-number percentage of the best possible (rounded; below 0 when
    // wrong answers outweigh the right ones).
    int percent() const;
    // The result of `family`'s slot `letter`; nullptr when no activity writes it.
    const SlotResult* slot(record::Family family, char letter) const;
};

Progress progressOf(const record::DataModel& learner);

// Works the totals out again from `progress.slots` (after results were merged).
void countTotals(Progress& progress);

// Seconds as minutes and seconds: "45 s", "12 min 05 s", "-3 s".
std::string formatDuration(int64_t seconds);

// "1234 / 3130 (39 %)": the points of the best possible
std::string pointsOfBest(int64_t points, int64_t best);

// The words the report and the settings screen share.
extern const char* const kDoneLabel;       // "Feitas · Done"
extern const char* const kTimeLabel;       // "Tempo total · Total time"
// "Feitas · Done: 12 de 30 · Tempo total · Total time: 25 min 03 s"
std::string summaryLine(const Progress& progress);

}  // namespace report
