#pragma once
#include <string>
#include <vector>

#include "report/progress.h"

namespace report {

// A learner file that was read: what the report shows of it. A whole learner state is
// kept only while its file is read (it holds about 4.5 KB; 10,000 of them made most of
// the report's memory).
struct LearnerRecord {
    std::string fileName;
    std::string id;         // the learner id the file name stands for
    std::string shownName;  // the id as the learner chooser labels it
    Progress progress;
    int32_t planetsVisited = 0;
};

// A learner file that could not be read, and why.
struct UnreadableFile {
    std::string fileName;
    std::string reason;
};

// Everything the report shows about one data folder.
struct ClassFolder {
    std::string dataDir;
    std::string problem;  // set when the folder itself could not be listed
    std::vector<LearnerRecord> learners;  // sorted by shown name, then file name
    std::vector<UnreadableFile> unreadable;
};

// Reads every learner file of `dataDir` (the names the learner chooser lists: `prefix`,
// a learner id, ".dat"). Files are only ever opened for reading, never locked; a link,
// a folder or another non-regular entry under such a name is listed as unreadable.
// `partnerSuffix` is the setting the chooser drops from partner e-mail names.
ClassFolder readLearnerFolder(const std::string& dataDir, const std::string& prefix = "userMV02_",
                              const std::string& partnerSuffix = "");

}  // namespace report
