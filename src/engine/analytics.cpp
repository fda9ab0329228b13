#include "engine/analytics.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/storage.h"

namespace engine {

void LocalAnalytics::event(const std::string& name, const std::map<std::string, std::string>& data) {
    nlohmann::json line = {{"event", name}};
    if (!data.empty()) line["data"] = data;
    const std::string path = storage_.dataDir() + "/analytics.jsonl";
    // Texts that are not valid UTF-8 are stored with replacement characters, never refused.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (!storage_.append(path, std::vector<uint8_t>(text.begin(), text.end()), error))
        log_.line("analytics: cannot store event '" + name + "': " + error);
}

}  // namespace engine
