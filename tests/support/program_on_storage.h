#pragma once
#include <memory>
#include <string>

#include "app/program.h"
#include "engine/storage.h"

namespace testing_support {

// The whole program on the real designs, its learner files in `dataDir` going through
// `storage` (a test's storage that watches or holds the disk), with the file worker
// started. Fails the calling test and returns nullptr when the program cannot start.
std::unique_ptr<app::Program> programOnStorage(const std::string& dataDir, std::unique_ptr<engine::Storage> storage);

}  // namespace testing_support
