/*
 * Takes a learner's seconds and points per activity out of the data model and derives the totals
 * and texts the report prints. progressOf builds the slots in the order of activities() and has
 * countTotals sum them. percent() and summaryLine read the stored sums, so they are stale after a
 * change to the slots until countTotals runs again.
 */
#include "report/progress.h"

#include <cmath>

namespace report {

const char* const kDoneLabel = "Feitas · Done";
const char* const kTimeLabel = "Tempo total · Total time";

Progress progressOf(const record::DataModel& learner) {
    // The slot lookups hand out pointers into a learner they may change; a copy keeps
    // the caller's learner const.
    record::DataModel copy = learner;
    Progress p;
    p.slots.reserve(activities().size());
    for (const Activity& a : activities()) {
        const int32_t* seconds = record::slotSeconds(copy, a.family, a.slot);
        const int32_t* points = record::slotPoints(copy, a.family, a.slot);
        // The slot keeps the address of the activities() entry, so that list must outlive the
        // Progress. A null points pointer stays "none" and does not become 0.
        p.slots.push_back({&a, seconds ? *seconds : 0, points ? std::optional<int32_t>(*points) : std::nullopt});
    }
    countTotals(p);
    return p;
}

// Starts from zero, so it can be called repeatedly. Points and best count for unplayed slots too,
// which keeps best independent of what was played.
void countTotals(Progress& p) {
    p.done = 0;
    p.seconds = p.points = p.best = 0;
    for (const SlotResult& r : p.slots) {
        if (r.done()) {
            ++p.done;
            p.seconds += r.seconds;
        }
        if (r.points) {
            p.points += *r.points;
            p.best += r.best();
        }
    }
}

const SlotResult* Progress::slot(record::Family family, char letter) const {
    for (const SlotResult& r : slots)
        if (r.activity->family == family && r.activity->slot == letter) return &r;
    return nullptr;
}

int Progress::percent() const {
    if (best <= 0) return 0;
    // 1234 of 3130 is 39.42 and gives 39; halves round away from zero.
    return int(std::lround(double(points) * 100.0 / double(best)));
}

std::string pointsOfBest(int64_t points, int64_t best) {
    const int percent = best > 0 ? int(std::lround(double(points) * 100.0 / double(best))) : 0;
    return std::to_string(points) + " / " + std::to_string(best) + " (" + std::to_string(percent) + " %)";
}

std::string formatDuration(int64_t seconds) {
    // Negative values leave here too, so the remainder below is never negative: 125 gives "2 min
    // 05 s".
    if (seconds < 60) return std::to_string(seconds) + " s";
    const int64_t s = seconds % 60;
    return std::to_string(seconds / 60) + " min " + (s < 10 ? "0" : "") + std::to_string(s) + " s";
}

// The count reads whole in each language ("de" would leave the English half in Portuguese).
std::string summaryLine(const Progress& progress) {
    const std::string done = std::to_string(progress.done), all = std::to_string(progress.slots.size());
    return "Feitas: " + done + " de " + all + " · Done: " + done + " of " + all + " · " + kTimeLabel + ": " +
           formatDuration(progress.seconds);
}

}  // namespace report
