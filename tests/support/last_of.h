#pragma once
#include <source_location>
#include <string>
#include <vector>

namespace testing_support {

// The last of `items`. With none, the test fails at the line that asked, saying that
// there was no `what`, and gets "" so that it goes on instead of crashing.
std::string lastOf(const std::vector<std::string>& items, const std::string& what,
                   std::source_location where = std::source_location::current());

}  // namespace testing_support
