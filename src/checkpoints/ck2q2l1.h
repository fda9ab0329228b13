#pragma once
#include "checkpoints/frame.h"

namespace checkpoints {

// Typing food words: each phase's word is typed on the A to Z keyboard into the phase's
// answer field and checked. Phase 6 (orange juice) has two fields, and there the key
// "I" types " I ". An empty check after a first check shows the word and moves on
// without points. Slot F.
class ck2q2l1 : public CheckpointFrame {
public:
    ck2q2l1(record::DataModel& learner, const activity::ActivityInfo& info);

    void ClickResposta();
    void apagaletra();
    void btnCheck();
    void PlauAudio();
    void HabilitaTeclado();
    void DesabilitaTeclado();
    void Segue();
    void NovaFase();

    const std::vector<std::string> Respostas = {"APPLE", "BREAD", "CEREAL", "CHEESE", "COFFEE", "MILK", "ORANGEJU I CE", "PANCAKES"};
    static constexpr int kTwoFieldPhase = 6;

    engine::Node* teclado = nullptr;
    engine::Node* fundo_teclado = nullptr;
    engine::Node* btn1 = nullptr;
    engine::Node* botao1 = nullptr;
    engine::Node* botao2 = nullptr;
    engine::Node* frase = nullptr;
    bool checou = false;
    std::vector<engine::SoundSource*> som;  // som1 .. som8: the recording of each word

protected:
    const std::vector<std::string>* answers() const override { return &Respostas; }
    void setUp() override;
    void phaseShown() override;
    void hideWorkingPanels() override;

private:
    engine::Node* field(int index) const;  // answer field `index` of the current phase screen
    void setCheckUsable(bool usable);
    void AcertouPalavra();
    engine::Routine ProxFase();
    engine::Routine WaitAndGo();
};

}  // namespace checkpoints
