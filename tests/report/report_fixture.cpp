/*
 * Helpers for the report tests: one encodes a learner into a data folder under its escaped file
 * name and returns that name, the other cuts out the text between two markers.
 */
#include "report_fixture.h"

#include "record/learner_file.h"
#include "support/temp_dir.h"

namespace report_test {

std::string writeLearner(const std::string& dir, const std::string& id, const record::DataModel& learner) {
    auto bytes = record::encodeLearnerFile(learner, "Marvindo2, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    std::string name = "userMV02_" + record::fileNamePart(id) + ".dat";
    testing_support::writeText(dir + "/" + name, std::string(bytes.begin(), bytes.end()));
    return name;
}

std::string between(const std::string& text, const std::string& from, const std::string& to) {
    size_t a = text.find(from);
    if (a == std::string::npos) return "";
    a += from.size();
    // The search starts after the first marker, so equal markers work too. A missing marker gives
    // an empty string.
    size_t b = text.find(to, a);
    return b == std::string::npos ? "" : text.substr(a, b - a);
}

}  // namespace report_test
