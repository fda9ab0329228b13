#pragma once
#include <array>

#include "checkpoints/frame.h"

namespace checkpoints {

// Listening multiple choice: thirteen phases; each phase's recording asks for one of the
// pictures on the answer buttons "1" to "4". A wrong button is disabled for the rest of
// the phase and the learner tries again; the right one moves on. Slot A.
class ck2q1l1 : public CheckpointFrame {
public:
    explicit ck2q1l1(record::DataModel& learner);

    void ClickSom();
    void ClickResposta();
    // Only the sound button of the current phase can be used.
    void ControlaBotaoSom();

    // Object name of the right answer button of each phase.
    const std::vector<std::string> Resposta = {"2", "1", "4", "3", "1", "4", "4", "2", "3", "2", "2", "1", "3"};

    engine::Node* botoes = nullptr;
    engine::Node* roxo = nullptr;
    engine::Node* titulo = nullptr;
    engine::SoundSource* audio1 = nullptr;
    engine::SoundSource* audio2 = nullptr;
    engine::SoundSource* audio3 = nullptr;
    engine::SoundSource* audio4 = nullptr;
    engine::SoundSource* audio5 = nullptr;
    engine::SoundSource* audio6 = nullptr;
    engine::SoundSource* audio7 = nullptr;
    engine::SoundSource* audio8 = nullptr;
    engine::SoundSource* audio9 = nullptr;
    engine::SoundSource* audio10 = nullptr;
    engine::SoundSource* audio11 = nullptr;
    engine::SoundSource* audio12 = nullptr;
    engine::SoundSource* audio13 = nullptr;

    // The recording field of each phase, in phase order.
    static const std::array<engine::SoundSource* ck2q1l1::*, 13> kRecordings;

protected:
    const std::vector<std::string>* answers() const override { return &Resposta; }
    void setUp() override;
    void phaseShown() override;
    void hideWorkingPanels() override;
};

}  // namespace checkpoints
