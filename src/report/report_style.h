#pragma once

namespace report {

// The page's style sheet and its sorting script, kept apart from the page's structure.
extern const char* const kReportStyle;
extern const char* const kReportScript;

}  // namespace report
