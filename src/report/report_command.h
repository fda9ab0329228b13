#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace report {

// `marvindo report [--data-dir DIR] [--out FILE] [--csv FILE] [--settings FILE] [--set NAME=VALUE]`:
// writes the progress report of the data folder. `args` are the words after "report".
// Returns the process exit code (0 also when some learner files were unreadable).
int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

extern const char* const kReportUsage;

}  // namespace report
