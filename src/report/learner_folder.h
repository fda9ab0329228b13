#pragma once
#include <string>
#include <vector>

#include "record/data_model.h"

namespace report {

// A learner file that was read.
struct LearnerRecord {
    std::string fileName;
    std::string id;         // the learner id the file name stands for
    std::string shownName;  // the id as the learner chooser labels it
    record::DataModel learner;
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
