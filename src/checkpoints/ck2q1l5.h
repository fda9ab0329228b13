#pragma once
#include "checkpoints/frame.h"

namespace checkpoints {

// Six-question multiple choice: each phase asks a question answered by one of the
// buttons "1" to "3". A wrong button is disabled for the rest of the phase and the
// learner tries again; the right one plays the phase's recording and moves on. Slot E.
class ck2q1l5 : public CheckpointFrame {
public:
    ck2q1l5(record::DataModel& learner, const activity::ActivityInfo& info);

    void ClickResposta();

    // Object name of the right answer button of each phase.
    const std::vector<std::string> Resposta = {"2", "3", "2", "1", "3", "1"};

    engine::Node* frase = nullptr;
    std::vector<engine::SoundSource*> som;  // som1 .. som6: the recording of each right answer

protected:
    const std::vector<std::string>* answers() const override { return &Resposta; }
    void hideWorkingPanels() override;
};

}  // namespace checkpoints
