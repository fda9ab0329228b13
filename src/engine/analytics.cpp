#include "engine/analytics.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/storage.h"

namespace engine {

void LocalAnalytics::event(const std::string& name, const std::map<std::string, std::string>& data) {
    nlohmann::json line = {{"event", name}};
    if (!data.empty()) line["data"] = data;
    std::string path = storage_.dataDir() + "/analytics.jsonl";
    std::vector<uint8_t> content;
    std::string error;
    if (storage_.exists(path) && !storage_.read(path, content, error)) {
        log_.line("analytics: cannot read " + path + ": " + error);
        return;
    }
    std::string text = line.dump() + "\n";
    content.insert(content.end(), text.begin(), text.end());
    if (!storage_.replace(path, content, false, error)) log_.line("analytics: cannot store event '" + name + "': " + error);
}

}  // namespace engine
