#pragma once
#include "checkpoints/frame.h"

namespace checkpoints {

// Word-tile sentence ordering with retries: six sentences whose words lie as tiles in
// an origin area; a tap moves a tile to the end of the answer line (or back), the
// check button judges the order read from the tiles' names. A wrong order sends the
// tiles back for another try; a right one plays the sentence and moves on. Slot D.
class ck2q1l4 : public CheckpointFrame {
public:
    ck2q1l4(record::DataModel& learner, const activity::ActivityInfo& info);

    void CLickPergunta();
    void ClickVerificaResposta();

    // The tile names of each sentence in the right order.
    const std::vector<std::string> Resposta = {"12", "1234", "123", "123", "12", "123"};
    static constexpr const char* kOriginName = "Panel";

    // Origin area and answer line of each phase.
    engine::Node *areaOrigem = nullptr, *areaOrigem2 = nullptr, *areaOrigem3 = nullptr, *areaOrigem4 = nullptr,
                 *areaOrigem5 = nullptr, *areaOrigem6 = nullptr;
    engine::Node *areaDestino = nullptr, *areaDestino2 = nullptr, *areaDestino3 = nullptr, *areaDestino4 = nullptr,
                 *areaDestino5 = nullptr, *areaDestino6 = nullptr;
    engine::Node* frase = nullptr;
    std::string OrdemResposta;
    std::vector<engine::SoundSource*> som;  // som1 .. som6: the recording of each sentence

protected:
    const std::vector<std::string>* answers() const override { return &Resposta; }
    // WaitAndGo after a right order (the next sentence or the end, at once); WaitAndStay
    // after a wrong one. Only the first right check of a sentence leaves it.
    void afterBadgeReset(bool right, int32_t answeredPhase) override;
    void hideWorkingPanels() override;

private:
    // The origin area or answer line of the current phase (nullptr outside 0 to 5).
    engine::Node* phaseArea(bool origin) const;
};

}  // namespace checkpoints
