#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "report/progress.h"

namespace report {

// A learner file that was read (or, across tablets, the files of one learner merged).
struct LearnerRecord {
    std::string fileName;
    std::string id;         // the learner id the file name stands for
    std::string shownName;  // the id as the learner chooser labels it
    // Only the results the report shows are kept, not the whole learner file: a class of
    // 10,000 learners then stays some 10 MB instead of 45.
    Progress progress;
    int32_t planetsVisited = 0;
    int64_t savedAt = 0;            // the file's last change, in seconds since 1970
    std::vector<size_t> tablets;    // the folders (indexes into ClassFolder::dataDirs) it was found in
};

// A learner file that could not be read: why, in plain words, and the technical detail.
struct UnreadableFile {
    std::string fileName;
    std::string reason;  // "não é um arquivo de aluno · this file is not a learner file"
    std::string detail;  // what the reader found, for whoever looks closer ("" when the reason says it all)
    size_t tablet = 0;   // the folder it is in
};

// Everything the report shows about one data folder, or about the folders of a class's tablets.
struct ClassFolder {
    std::string dataDir;                // the folders, joined for the page's header
    std::vector<std::string> dataDirs;  // one per tablet, as given
    std::string problem;  // set when a folder itself could not be listed
    std::vector<LearnerRecord> learners;  // sorted by shown name, then file name
    std::vector<UnreadableFile> unreadable;
    // The "Just play" file (the prefix and ".dat": play without choosing a learner), per
    // tablet where it exists; the chooser never lists it, the report says what it holds.
    std::vector<LearnerRecord> justPlay;
};

// Reads every learner file of `dataDir` (the names the learner chooser lists: `prefix`,
// a learner id, ".dat"). Files are only ever opened for reading, never locked; a link,
// a folder or another non-regular entry under such a name is listed as unreadable.
// `partnerSuffix` is the setting the chooser drops from partner e-mail names.
ClassFolder readLearnerFolder(const std::string& dataDir, const std::string& prefix = "userMV02_",
                              const std::string& partnerSuffix = "");

// The folders of several tablets (or a folder of files exported from the browser build) as
// one class: one row per learner id. An activity is done when it is done on any tablet,
// its seconds add up, and its points are those of the most recently saved file in which it
// is done (the most recent file's when it is done in none); planet visits add up. A learner
// says which tablets it was found in. One folder holds one file per learner id, so files
// of one id in two folders are the same learner; different ids are different learners.
ClassFolder readLearnerFolders(const std::vector<std::string>& dataDirs, const std::string& prefix = "userMV02_",
                               const std::string& partnerSuffix = "");

}  // namespace report
