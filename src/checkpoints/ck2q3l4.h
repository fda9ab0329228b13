#pragma once
#include "checkpoints/one_try_frame.h"

namespace checkpoints {

// Picture reveal with two answers: six phases; three blocks cover a picture and open
// only in their chain order, each lowering what a right answer earns (15, 15, 10, 5).
// The answer "1" or "2" uncovers the whole picture, marks the right button, plays the
// phase's recording and shows the badge of the points; the next phase opens 2.5 s
// later. Slot M (shared with ck2q3l3).
class ck2q3l4 : public OneTryFrame {
public:
    ck2q3l4(record::DataModel& learner, const activity::ActivityInfo& info);

    void Clickblock();
    void ClickResposta();

    // Object name of the right answer button per phase.
    const std::vector<std::string> Resp_corretas = {"1", "2", "1", "1", "2", "1"};
    int32_t pt_ganhos = 15;
    std::vector<engine::SoundSource*> audio;  // audio1 .. audio6
    engine::Node* plus15 = nullptr;
    engine::Node* plus5 = nullptr;

protected:
    void setUp() override;
    void phaseShown() override { PreparaFase(); }

private:
    void PreparaFase();
    void Acertou();
    void Errou();
    void MostraImagem();
    void MostraMarca();
    engine::Node* block(int i) const;
    engine::Node* answerButton(int i) const;
    engine::Routine WaitAndGo2(int32_t answeredPhase);
    engine::Routine GoNext(int32_t answeredPhase);
};

}  // namespace checkpoints
