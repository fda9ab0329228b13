#pragma once
#include "checkpoints/choice_frame.h"

namespace checkpoints {

// Road safety rule choice: five phases, each a road picture and four rules; the tap
// marks the right rule and plays the phase's recording (audio1, 2, 4, 5, 3), and the next
// phase follows half a second after the badge reset. Slot R.
class ck2q4l4 : public ChoiceFrame {
public:
    ck2q4l4(record::DataModel& learner, const activity::ActivityInfo& info);
    static const ChoiceContent kContent;
};

}  // namespace checkpoints
