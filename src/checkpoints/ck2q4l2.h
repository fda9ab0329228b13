#pragma once
#include "checkpoints/one_try_frame.h"

namespace checkpoints {

// Directions on an on-screen keyboard (screen "ck2q4l2"): eight phases; the learner
// listens and types a direction word in lower case, one letter slot per expected letter.
// Check scores +10 or -10 and the next phase follows the badge reset. Slot P.
class ch2q4l2 : public OneTryFrame {
public:
    ch2q4l2(record::DataModel& learner, const activity::ActivityInfo& info);

    void ClickResposta();
    void apagaletra();
    void CheckResposta();
    void PlayAudio();
    void HabilitaTeclado();
    void DesabilitaTeclado();
    void LimpaDados();

    // Expected text per phase: phase 0 the whole word, later phases without the first
    // letter the screen prints, and without spaces.
    const std::vector<std::string> Respostas = {"past",   "ehind", "urnright", "oalong",
                                                "etween", "extto", "pposite",  "urnleft"};

    std::string resposta;  // letters typed so far in this phase
    int32_t total_letras = 0;
    int32_t id_letra = 0;

    engine::Node* teclado = nullptr;
    engine::Node* fundo_teclado = nullptr;
    engine::Node* btn_check = nullptr;
    engine::Node* btn_audio = nullptr;
    engine::Node* frase = nullptr;
    std::vector<engine::SoundSource*> audio;  // audio1 .. audio8

protected:
    void setUp() override;
    void phaseShown() override { LimpaDados(); }
    void hideWorkingPanels() override;

private:
    // The letter slots of the current phase: the children of child 1 of its child 1.
    engine::Node* slotRow() const;
};

}  // namespace checkpoints
