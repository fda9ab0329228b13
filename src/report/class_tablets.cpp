// The folders of a class's tablets read as one class (declared in learner_folder.h).
#include <algorithm>
#include <climits>
#include <map>

#include "report/learner_folder.h"

namespace report {

namespace {

// Adds `other`'s results to `into`, the merged record so far: seconds add up, the points
// come from the most recently saved file in which the activity is done. Both records list
// the same activities in the same order. `pointsSavedAt[k]` is when the points of slot k
// were saved (INT64_MIN: by no file in which it is done).
void mergeInto(LearnerRecord& into, const LearnerRecord& other, std::vector<int64_t>& pointsSavedAt) {
    for (size_t k = 0; k < into.progress.slots.size() && k < other.progress.slots.size(); ++k) {
        SlotResult& slot = into.progress.slots[k];
        const SlotResult& theirs = other.progress.slots[k];
        slot.seconds = int32_t(std::min<int64_t>(INT32_MAX, int64_t(std::max(0, slot.seconds)) + std::max(0, theirs.seconds)));
        if (slot.points && theirs.points && theirs.done() && other.savedAt > pointsSavedAt[k]) {
            slot.points = theirs.points;
            pointsSavedAt[k] = other.savedAt;
        }
    }
    into.planetsVisited = int32_t(std::clamp<int64_t>(int64_t(into.planetsVisited) + other.planetsVisited, INT32_MIN, INT32_MAX));
    into.tablets.insert(into.tablets.end(), other.tablets.begin(), other.tablets.end());
}

}  // namespace

ClassFolder readLearnerFolders(const std::vector<std::string>& dataDirs, const std::string& prefix,
                               const std::string& partnerSuffix) {
    if (dataDirs.size() == 1) return readLearnerFolder(dataDirs[0], prefix, partnerSuffix);
    ClassFolder merged;
    merged.dataDirs = dataDirs;
    std::map<std::string, std::vector<LearnerRecord>> byId;
    for (size_t t = 0; t < dataDirs.size(); ++t) {
        ClassFolder one = readLearnerFolder(dataDirs[t], prefix, partnerSuffix);
        merged.dataDir += (t ? " · " : "") + dataDirs[t];
        if (!one.problem.empty()) merged.problem += (merged.problem.empty() ? "" : "; ") + dataDirs[t] + ": " + one.problem;
        for (UnreadableFile& f : one.unreadable) {
            f.tablet = t;
            merged.unreadable.push_back(std::move(f));
        }
        for (LearnerRecord& r : one.justPlay) {
            r.tablets = {t};
            merged.justPlay.push_back(std::move(r));
        }
        for (LearnerRecord& r : one.learners) {
            r.tablets = {t};
            byId[r.id].push_back(std::move(r));
        }
    }
    for (auto& [id, files] : byId) {
        // The most recent file gives everything but the seconds; the others add theirs.
        std::stable_sort(files.begin(), files.end(),
                         [](const LearnerRecord& a, const LearnerRecord& b) { return a.savedAt > b.savedAt; });
        LearnerRecord into = std::move(files[0]);
        std::vector<int64_t> pointsSavedAt;
        for (const SlotResult& slot : into.progress.slots) pointsSavedAt.push_back(slot.done() ? into.savedAt : INT64_MIN);
        for (size_t k = 1; k < files.size(); ++k) mergeInto(into, files[k], pointsSavedAt);
        countTotals(into.progress);
        std::sort(into.tablets.begin(), into.tablets.end());
        merged.learners.push_back(std::move(into));
    }
    std::stable_sort(merged.learners.begin(), merged.learners.end(),
                     [](const LearnerRecord& a, const LearnerRecord& b) { return a.shownName < b.shownName; });
    return merged;
}

}  // namespace report
