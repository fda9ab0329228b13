// The folders of a class's tablets read as one class (declared in learner_folder.h).
#include <algorithm>
#include <map>

#include "record/learner.h"
#include "report/activities.h"
#include "report/learner_folder.h"

namespace report {

namespace {

// Adds `other`'s results to `into`, the merged record so far: seconds add up, the points
// come from the most recently saved file in which the activity is done.
void mergeInto(LearnerRecord& into, LearnerRecord& other, std::map<const Activity*, int64_t>& pointsSavedAt) {
    for (const Activity& a : activities()) {
        int32_t* seconds = record::slotSeconds(into.learner, a.family, a.slot);
        int32_t* otherSeconds = record::slotSeconds(other.learner, a.family, a.slot);
        if (!seconds || !otherSeconds) continue;
        const bool otherDone = *otherSeconds > 0;
        *seconds = int32_t(std::min<int64_t>(INT32_MAX, int64_t(std::max(0, *seconds)) + std::max(0, *otherSeconds)));
        int32_t* points = record::slotPoints(into.learner, a.family, a.slot);
        int32_t* otherPoints = record::slotPoints(other.learner, a.family, a.slot);
        if (points && otherPoints && otherDone) {
            auto at = pointsSavedAt.find(&a);
            if (at == pointsSavedAt.end() || other.savedAt > at->second) {
                *points = *otherPoints;
                pointsSavedAt[&a] = other.savedAt;
            }
        }
    }
    into.learner.planetas_visitados += other.learner.planetas_visitados;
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
        LearnerRecord into = files[0];
        std::map<const Activity*, int64_t> pointsSavedAt;
        for (const Activity& a : activities()) {
            const int32_t* seconds = record::slotSeconds(into.learner, a.family, a.slot);
            if (seconds && *seconds > 0) pointsSavedAt[&a] = into.savedAt;
        }
        for (size_t k = 1; k < files.size(); ++k) mergeInto(into, files[k], pointsSavedAt);
        std::sort(into.tablets.begin(), into.tablets.end());
        merged.learners.push_back(std::move(into));
    }
    std::stable_sort(merged.learners.begin(), merged.learners.end(),
                     [](const LearnerRecord& a, const LearnerRecord& b) { return a.shownName < b.shownName; });
    return merged;
}

}  // namespace report
