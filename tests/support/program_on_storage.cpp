/*
 * Starts a whole program for a test on a storage the test supplies, or records a failure and
 * returns nullptr.
 */
#include "support/program_on_storage.h"

#include <gtest/gtest.h>

#include "engine/backend/posix_storage.h"
#include "engine/http.h"

namespace testing_support {

std::unique_ptr<app::Program> programOnStorage(const std::string& dataDir, std::unique_ptr<engine::Storage> storage) {
    engine::Settings settings;
    settings.set("data_dir", dataDir);
    settings.set("designs_dir", MARVINDO_DESIGNS_DIR);
    app::Program::Services services;
    services.storage = std::move(storage);
    // Designs get a storage of their own, so holding the test's storage does not hold this one.
    services.designStorage = std::make_unique<engine::PosixStorage>(dataDir);
    std::string error;
    auto program = app::Program::create(settings, std::move(services), error);
    if (!program) {
        ADD_FAILURE() << "the program does not start: " << error;
        return nullptr;
    }
    // The worker starts only once creation has succeeded.
    program->engine().files().startWorker();
    return program;
}

}  // namespace testing_support
