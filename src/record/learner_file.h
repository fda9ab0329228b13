#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "record/data_model.h"

namespace record {

// The learner file: a copy of the stored learner-state fields as one "PlayerData"
// record (class "FunctionsClass+PlayerData") in the .NET binary stream format.

// The stream for the learner's stored fields; `library` is the library name the
// stream's library record carries.
std::vector<uint8_t> encodeLearnerFile(const DataModel& learner, const std::string& library);

// Copies the stored fields from a learner file into `learner`. On an unreadable
// stream returns the reason and leaves `learner` untouched. Bytes after the
// stream's end are ignored.
std::optional<std::string> decodeLearnerFile(const std::vector<uint8_t>& bytes, DataModel& learner);

// The file-name part for a learner id. Ordinary ids are used as they are; the few
// characters that could make the name leave the data folder or name another file
// ("/", "\", NUL, a ".." run) are written as %2F, %5C, %00, %2E, and a "%" that would
// read as one of those codes as %25, so that the mapping is reversible.
std::string fileNamePart(const std::string& id);
// The learner id a file-name part stands for (the inverse of fileNamePart).
std::string idFromFileNamePart(const std::string& part);

}  // namespace record
