#pragma once
#include "checkpoints/choice_frame.h"

namespace checkpoints {

// Jobs sentence choice: seven phases, each a person at work and four "I’m a ..."
// sentences; the tap plays the phase's recording and marks the right sentence. Slot Q.
class ck2q4l3 : public ChoiceFrame {
public:
    ck2q4l3(record::DataModel& learner, const activity::ActivityInfo& info);
    static const ChoiceContent kContent;
};

}  // namespace checkpoints
