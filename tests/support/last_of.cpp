/*
 * Fetches a list's last item; an empty list is a non-fatal failure reported at the caller's source
 * location.
 */
#include "support/last_of.h"

#include <gtest/gtest.h>

namespace testing_support {

std::string lastOf(const std::vector<std::string>& items, const std::string& what, std::source_location where) {
    if (!items.empty()) return items.back();
    ADD_FAILURE_AT(where.file_name(), int(where.line())) << "there is no " << what;
    return "";
}

}  // namespace testing_support
