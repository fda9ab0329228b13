#pragma once
#include "checkpoints/one_try_frame.h"

namespace checkpoints {

// Listen-and-choose quiz on screen "ck2q3l1" (the component is spelled `ch2q3l1`): five
// phases; the listen button unlocks the phase's two answer buttons and plays its
// recording, then one tap on either answer scores it and the next phase follows the
// badge reset. Which button is right is the design's: it binds that one to
// `ClickCerto`. Slot K.
class ch2q3l1 : public OneTryFrame {
public:
    ch2q3l1(record::DataModel& learner, const activity::ActivityInfo& info);

    void ClickAudio();
    void ClickCerto();
    void ClickErrado();

    std::vector<engine::SoundSource*> audio;  // audio1 .. audio5: the recording of each phase
};

}  // namespace checkpoints
