#include "record/functions_class.h"

namespace record {

// The progress download joins with the HTTP client; until then the control says so.
void FunctionsClass::LoadData_User() { log("the progress download is not available in this build"); }

}  // namespace record
