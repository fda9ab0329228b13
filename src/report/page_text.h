#pragma once
#include <string>

namespace report {

// Learner ids come from file names and learner files, which need not be UTF-8: every
// byte that does not start a well-formed character becomes U+FFFD.
std::string validUtf8(const std::string& text);

// Text for an HTML element or a quoted attribute value.
std::string htmlEscape(const std::string& text);

// One spreadsheet cell: quoted when it holds a separator, quote or line break; a text a
// spreadsheet would take for a formula gets a leading apostrophe.
std::string csvField(const std::string& text);

}  // namespace report
