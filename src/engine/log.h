#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// The program's debug log: one sink for every line. Tests swap the sink to capture. Lines
// may come from workers (clips made ahead): one line at a time reaches the sink.
class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    Log();
    void line(const std::string& text) const;
    void setSink(Sink sink);
    const Sink& sink() const { return sink_; }

private:
    Sink sink_;
    mutable std::recursive_mutex lock_;
};

// Collects log lines in memory (tests, the headless runner).
class LogCapture {
public:
    explicit LogCapture(Log& log);
    ~LogCapture();
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& line) const;
    void clear() { lines_.clear(); }

private:
    Log& log_;
    Log::Sink previous_;
    std::vector<std::string> lines_;
};

}  // namespace engine
