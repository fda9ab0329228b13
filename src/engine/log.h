#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The program's debug log: one sink for every line. Tests swap the sink to capture.
class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    Log();
    void line(const std::string& text) const;
    void setSink(Sink sink);
    const Sink& sink() const { return sink_; }

private:
    Sink sink_;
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
