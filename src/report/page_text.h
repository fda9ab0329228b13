#pragma once
#include <string>

namespace report {

// Learner ids come from file names and learner files, which need not be UTF-8: every
// byte that does not start a well-formed character becomes U+FFFD.
std::string validUtf8(const std::string& text);

// Text for an HTML element or a quoted attribute value.
std::string htmlEscape(const std::string& text);

// One text cell of a spreadsheet: quoted when it holds a separator, quote or line break;
// a text that starts with =, +, -, @, a tab or a carriage return gets a leading
// apostrophe, so that a spreadsheet never reads it as a formula. Numbers are not
// written through here and keep their sign.
std::string csvField(const std::string& text);

}  // namespace report
