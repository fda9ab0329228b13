/*
 * Supplies POSIX file storage and a libcurl client to the general create.
 */
#include "app/program.h"
#include "engine/backend/curl_http.h"
#include "engine/backend/posix_storage.h"

namespace app {

std::unique_ptr<Program> Program::create(engine::Settings settings, std::string& error) {
    std::string dataDir = settings.get("data_dir");
    Services services;
    services.storage = std::make_unique<engine::PosixStorage>(dataDir);
    services.designStorage = std::make_unique<engine::PosixStorage>(dataDir);
    // The limits are read while settings still holds its values; the next line moves them away.
    services.http = std::make_unique<engine::CurlHttp>(engine::HttpLimits::fromSettings(settings));
    return create(std::move(settings), std::move(services), error);
}

}  // namespace app
