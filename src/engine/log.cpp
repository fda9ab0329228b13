/*
 * Passes log lines to one replaceable sink under a lock, and lets a capture stand in as that sink
 * for its own lifetime.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

Log::Log() : sink_([](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }) {}

void Log::line(const std::string& text) const {
    // The lock is recursive, so a sink may itself log on the same thread.
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (sink_) sink_(text);
}

void Log::setSink(Sink sink) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    sink_ = std::move(sink);
}

LogCapture::LogCapture(Log& log) : log_(log), previous_(log.sink()) {
    log_.setSink([this](const std::string& text) { lines_.push_back(text); });
}

// Nested captures must end in reverse order, or an ended one is put back.
LogCapture::~LogCapture() { log_.setSink(previous_); }

bool LogCapture::contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace engine
