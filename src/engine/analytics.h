#pragma once
#include <map>
#include <string>

namespace engine {

class Storage;
class Log;

// Named custom events with optional named data values.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void event(const std::string& name, const std::map<std::string, std::string>& data = {}) = 0;
    // Called once per frame by the loop (deliveries in the background).
    virtual void poll() {}
};

// Keeps each event as one line of JSON in the data folder ("analytics.jsonl").
class LocalAnalytics : public Analytics {
public:
    LocalAnalytics(Storage& storage, Log& log) : storage_(storage), log_(log) {}
    void event(const std::string& name, const std::map<std::string, std::string>& data = {}) override;

private:
    Storage& storage_;
    Log& log_;
};

}  // namespace engine
