#pragma once
#include <string>

#include "report/learner_folder.h"

namespace report {

// The teacher's progress report of a data folder as one self-contained HTML page (inline
// styles, charts as inline SVG, a small inline script that sorts the class table; no
// network, no other files). `madeOn` is shown as the time the report was made.
std::string renderHtml(const ClassFolder& folder, const std::string& madeOn);

// The same numbers for a spreadsheet: a header, then one row per learner and activity.
std::string renderCsv(const ClassFolder& folder);

}  // namespace report
