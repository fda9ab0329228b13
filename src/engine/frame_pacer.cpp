#include "engine/frame_pacer.h"

#include <algorithm>

namespace engine {

namespace {

// With vertical sync frames never come faster than the display's period on average (the
// sum of unpaced frame times over the window is the time between its presents), so
// anything clearly faster means nothing waits for the display.
constexpr double kFasterThanDisplay = 0.98;

}  // namespace

FramePacer::FramePacer(double displayRate, double pacedRate)
    : displayPeriod_(1.0 / (displayRate >= 20 && displayRate <= 1000 ? displayRate : pacedRate)),
      period_(1.0 / pacedRate) {}

double FramePacer::afterSkip(double began, double now) {
    const double step = displayPaces_ ? displayPeriod_ : period_;
    deadline_ = stepping_ || skipping_ ? deadline_ + step : began + step;
    skipping_ = true;
    if (deadline_ < now - step) deadline_ = now;
    return std::max(0.0, deadline_ - now);
}

double FramePacer::afterPresent(double began, double presented) {
    skipping_ = false;
    // A long first frame (loading) or a stall would hide vertical sync for the whole window.
    double busy = std::clamp(presented - began, 0.0, 2 * displayPeriod_);
    double& slot = busy_[count_ % kWindow];
    busySum_ += busy - slot;
    slot = busy;
    ++count_;
    double mean = busySum_ / std::min(count_, kWindow);
    displayPaces_ = mean >= kFasterThanDisplay * displayPeriod_;

    if (displayPaces_) {
        stepping_ = false;
        return 0;
    }
    deadline_ = stepping_ ? deadline_ + period_ : began + period_;
    stepping_ = true;
    if (deadline_ < presented - period_) deadline_ = presented;
    return std::max(0.0, deadline_ - presented);
}

}  // namespace engine
