#pragma once

namespace engine {

// Decides how long the window waits after each present. Frames come at the display's
// rate when presenting waits for the display (vertical sync); when frames come faster
// than the display could show them, whatever the renderer claims, the pacer waits to a
// deadline so they come at 60 a second.
//
// The deadlines are fixed steps of one period, so a wait that oversleeps makes the next
// one shorter instead of slowing the game, and a frame that ran late is caught up by the
// next; a stall of more than a whole frame starts the steps again from now instead of
// rushing the frames it missed.
class FramePacer {
public:
    // `displayRate`: the display's refresh rate in Hz (0 or nonsense: taken as `pacedRate`).
    explicit FramePacer(double displayRate = 0, double pacedRate = 60);

    // `began`: when the frame's work began (after the previous wait); `presented`: when
    // its present returned, both in seconds on a steady clock. Returns the seconds to
    // wait before the next frame begins.
    double afterPresent(double began, double presented);
    // For a frame that was not drawn (its picture had not changed): nothing waits for the
    // display, so the wait runs to the next step of the display's period (60 a second when
    // the display does not pace). Such frames leave the vertical-sync judgement alone.
    double afterSkip(double began, double now);

    // True while presenting itself keeps frames at the display's rate.
    bool displayPaces() const { return displayPaces_; }
    double period() const { return period_; }

private:
    static constexpr int kWindow = 30;  // frames the decision looks back over

    double displayPeriod_;
    double period_;
    // Time from each frame's start to its present's return, over the last frames.
    double busy_[kWindow] = {};
    int count_ = 0;
    double busySum_ = 0;
    bool displayPaces_ = true;  // until frames are seen to come faster
    bool stepping_ = false;
    bool skipping_ = false;
    double deadline_ = 0;
};

}  // namespace engine
