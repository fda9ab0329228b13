#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "report/learner_folder.h"

namespace report {

// The teacher's progress report of a data folder as one self-contained HTML page (inline
// styles, charts as inline SVG, a small inline script that sorts the class table; no
// network, no other files). `madeOn` is shown as the time the report was made.
std::string renderHtml(const ClassFolder& folder, const std::string& madeOn);

// The same numbers for a spreadsheet: a header, then one row per learner and activity.
std::string renderCsv(const ClassFolder& folder);

// The page and the spreadsheet handed out in pieces of some 64 KB as they are made, so
// that no whole page is held (at 10,000 learners it is over 200 MB).
using Emit = std::function<void(std::string_view piece)>;
void streamHtml(const ClassFolder& folder, const std::string& madeOn, const Emit& emit);
void streamCsv(const ClassFolder& folder, const Emit& emit);

}  // namespace report
