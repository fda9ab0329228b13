#pragma once
#include "checkpoints/frame.h"

namespace checkpoints {

// Letter guessing: the learner taps letter keys; every position of the word holding
// the letter is uncovered, one a second, for 10 points each; a letter not in the word
// costs 10 and fills the glass one step. The ninth miss gives the word up. Slot H.
class ck2q2l3 : public CheckpointFrame {
public:
    ck2q2l3(record::DataModel& learner, const activity::ActivityInfo& info);

    void Click();
    void VerificaLetra(std::string letra);
    void MostraLetra(int i);
    void HabilitaTeclado();
    void DesabilitaTeclado();

    const std::vector<std::string> Respostas = {"FLAVOURED", "POWDERED", "ICED", "CHOCOLATE", "FRUIT", "TEASPOON", "GLASS"};
    static constexpr int kGiveUp = 9;
    static constexpr int kGlassPictures = 9;

    std::string Resposta;
    int32_t TamanhoResposta = 0;
    int32_t Acertos = 0;
    int32_t copo = 0;
    std::string letra;
    engine::Node* teclado = nullptr;
    engine::Node* fundoteclado = nullptr;
    engine::Node* frase = nullptr;
    std::vector<engine::SoundSource*> som;  // som1 .. som7: the recording of each word

protected:
    void setUp() override;
    void phaseShown() override;
    void hideWorkingPanels() override;

private:
    void PegaPalavra();
    void LetraAchada();
    void ErrouLetra();
    void NovaFase(int32_t word);
    engine::Routine Verifica(std::string letter, int32_t word);
    engine::Routine ProxFase(int32_t word);
    engine::Routine WaitAndGo(int32_t word);
    int32_t wordLoaded_ = 0;  // the phase whose word `Resposta` holds
};

}  // namespace checkpoints
