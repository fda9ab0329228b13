#pragma once
#include <deque>

#include "checkpoints/one_try_frame.h"

namespace checkpoints {

// Question builder with short answers: nine phases of two scored steps. The learner
// builds an "Is there / Are there" question from word tiles and checks it (a wrong one
// is replaced by the expected question), then picks one of three short answers. No end
// sound. Slot O.
class ck2q4l1 : public OneTryFrame {
public:
    ck2q4l1(record::DataModel& learner, const activity::ActivityInfo& info);

    void ClickWord();
    void btnSom();
    void VerificaResposta();
    void EscolheOpcao();

    void InserePalavras();
    void LimpaResposta();
    void InsereRespostas();

    // Word tiles of each phase in tile order; "" hides the tile.
    const std::vector<std::vector<std::string>> Respostas = {
        {"café", "Is", "next to", "the", "there", "a supermarket", "?"},
        {"hospital", "Is", "next to", "the", "there", "a park", "?"},
        {"there", "a cinema", "Is", "this", "neighbourhood", "in", "?"},
        {"there", "any schools", "Are", "this", "neighbourhood", "in", "?"},
        {"there", "hospital", "Is", "a shopping centre", "the", "next to", "?"},
        {"Is", "a playground", "there", "the", "hotel", "next to", "?"},
        {"the", "Is", "school", "a bus stop", "there", "in front of", "?"},
        {"there", "neighbourhood", "in", "Are", "trees", "this", "?"},
        {"there", "a cinema", "Is", "on Apple Road", "?", "", ""}};
    const std::vector<std::string> Resp_corretas = {
        "Is there a supermarket next to the café ?",       "Is there a park next to the hospital ?",
        "Is there a cinema in this neighbourhood ?",       "Are there any schools in this neighbourhood ?",
        "Is there a shopping centre next to the hospital ?", "Is there a playground next to the hotel ?",
        "Is there a bus stop in front of the school ?",    "Are there trees in this neighbourhood ?",
        "Is there a cinema on Apple Road ?"};
    // Columns 0..3 the short answers (0..2 shown), column 4 the right one.
    const std::vector<std::vector<std::string>> Opcoes;
    const std::vector<int> OpcaoCerta = {1, 0, 0, 2, 1, 0, 0, 2, 1};

    std::string resposta_player;  // the question built so far

    engine::Node* btn_check = nullptr;
    engine::Node* btn_audio = nullptr;
    engine::Node* mapa = nullptr;
    engine::Node* frase = nullptr;
    std::vector<engine::SoundSource*> audio;  // audio1 .. audio9

protected:
    void setUp() override;
    void phaseShown() override;
    void hideWorkingPanels() override;
    void afterBadgeReset(bool right, int32_t answeredPhase) override;

private:
    enum class Step { Question, Answer };
    void startStep(bool right, Step step);
    // Child `index` of phase screen `phase`, logged when the design lacks it.
    engine::Node* part(int phase, int index) const;
    void showOptions(int phase);

    // The step of each pending badge reset, oldest first (all last one second).
    std::deque<Step> pending_;
};

}  // namespace checkpoints
