#pragma once
#include "checkpoints/frame.h"

namespace checkpoints {

// Moving picture rows: three rows of the same five body-part pictures glide up and
// down; in each of five phases a prompt names a body part and the learner taps its
// picture in any row. A right tap stops the rows, marks the picture in every row and
// plays the body part's recording; a wrong tap only disables that copy. Slot B.
class ck2q1l2 : public CheckpointFrame {
public:
    ck2q1l2(record::DataModel& learner, const activity::ActivityInfo& info);

    void update(float dt) override;

    void ClickResposta();
    // Moves the three rows by one frame of `dt` seconds and turns them after a leg.
    void MoveArea(float dt);

    // Object name of the right picture of each phase.
    const std::vector<std::string> Resposta = {"olho", "orelha", "nariz", "lingua", "maos"};
    static constexpr float kSpeed = 10;  // canvas units per second

    engine::Node* imagens1 = nullptr;
    engine::Node* imagens2 = nullptr;
    engine::Node* imagens3 = nullptr;
    engine::Node* roxo = nullptr;
    engine::Node* arte = nullptr;
    // som1 .. som5: the recording of each right tap; som6 .. som10: the prompt of each phase.
    std::vector<engine::SoundSource*> som;

    float tempo_limite = 0;
    float tempo = 0;
    bool Pracima = true;
    bool ParaAndar = false;

protected:
    const std::vector<std::string>* answers() const override { return &Resposta; }
    void setUp() override;
    void phaseShown() override;
    void hideWorkingPanels() override;

private:
    engine::Routine ChamaNovaFase(int32_t answeredPhase);
    void playPrompt(int32_t phase);
    std::vector<engine::Node*> rows() const;
};

}  // namespace checkpoints
