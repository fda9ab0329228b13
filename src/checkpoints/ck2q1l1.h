#pragma once
#include "checkpoints/frame.h"

namespace checkpoints {

// Listening multiple choice: thirteen phases; each phase's recording asks for one of the
// pictures on the answer buttons "1" to "4". A wrong button is disabled for the rest of
// the phase and the learner tries again; the right one moves on. Slot A.
class ck2q1l1 : public CheckpointFrame {
public:
    ck2q1l1(record::DataModel& learner, const activity::ActivityInfo& info);

    void ClickSom();
    void ClickResposta();
    // Only the sound button of the current phase can be used.
    void ControlaBotaoSom();

    // Object name of the right answer button of each phase.
    const std::vector<std::string> Resposta = {"2", "1", "4", "3", "1", "4", "4", "2", "3", "2", "2", "1", "3"};

    engine::Node* botoes = nullptr;
    engine::Node* roxo = nullptr;
    engine::Node* titulo = nullptr;
    std::vector<engine::SoundSource*> audio;  // audio1 .. audio13: the recording of each phase

protected:
    const std::vector<std::string>* answers() const override { return &Resposta; }
    void setUp() override;
    void phaseShown() override;
    void hideWorkingPanels() override;
};

}  // namespace checkpoints
