#pragma once
#include "checkpoints/one_try_frame.h"

namespace checkpoints {

// Animal names on an on-screen keyboard: six phases; after the printed first letter
// the learner types the rest of the name, one key per letter slot, erases all or
// checks. The answer scores +10 or -10 and the next phase follows the badge reset.
// Slot N.
class ck2q3l5 : public OneTryFrame {
public:
    ck2q3l5(record::DataModel& learner, const activity::ActivityInfo& info);

    void ClickResposta();
    void apagaletra();
    void CheckResposta();
    void PlayAudio();
    void HabilitaTeclado();
    void DesabilitaTeclado();

    // Each animal name without its first letter.
    const std::vector<std::string> Respostas = {"ERMITES", "EARS", "ISH", "IRDS", "EAVERS", "HIMPANZEES"};
    int32_t total_letras = 0;
    int32_t id_letra = 0;
    std::vector<engine::SoundSource*> audio;  // audio1 .. audio6
    engine::Node* teclado = nullptr;
    engine::Node* fundo_teclado = nullptr;
    engine::Node* btn_check = nullptr;
    engine::Node* btn_audio = nullptr;

protected:
    void setUp() override;
    void phaseShown() override { LimpaDados(); }
    void hideWorkingPanels() override;

private:
    void LimpaDados();
    // The letter slots of the current phase (child 2's child 1 of its screen).
    engine::Node* slots() const;
};

}  // namespace checkpoints
