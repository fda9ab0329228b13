#pragma once
#include <cstdint>
#include <deque>

#include "checkpoints/one_try_frame.h"

namespace checkpoints {

// Places on the map: seven phases, one per place, each with its own listen button on the
// map; one answer panel with four place names is refilled per phase. BACK and NEXT move
// between phases without answering; a revisited phase is scored again. Only an answer
// given in phase 6 ends the activity. Slot S.
class ck2q4l5 : public OneTryFrame {
public:
    ck2q4l5(record::DataModel& learner, const activity::ActivityInfo& info);

    void Playaudio();
    void ClickWord();
    void NEXT_fnc();
    void BACK_fnc();
    void IniciaJogo();

    void SetNewPhase();
    void DesabilitaBotoes();
    void InsereFrases();
    void ApagaRespostas();
    std::string rightName(int phase) const;

    const std::vector<std::vector<std::string>> Opcoes = {
        {"CINEMA", "CAFÉ", "PARK", "BAKER’S"},         {"CINEMA", "CAFÉ", "PARK", "BAKER’S"},
        {"CINEMA", "CAFÉ", "PARK", "BAKER’S"},         {"CINEMA", "CAFÉ", "PARK", "BAKER’S"},
        {"CINEMA", "CAFÉ", "SUPERMARKET", "SCHOOL"},   {"BUS STATION", "CAFÉ", "SUPERMARKET", "SCHOOL"},
        {"BUS STATION", "CAFÉ", "SUPERMARKET", "SCHOOL"}};
    const std::vector<int> Resp_corretas = {1, 3, 2, 0, 2, 0, 3};

    engine::Node* telas = nullptr;
    engine::Node* btn_audio = nullptr;
    engine::Node* btn_start = nullptr;
    engine::Node* btn_bg = nullptr;
    engine::Node* mapa = nullptr;
    engine::Node* BACK_btn = nullptr;
    engine::Node* NEXT_btn = nullptr;
    engine::Node* frase = nullptr;
    // audio1 .. audio14: phase k's question is audio[2k], its answer audio[2k + 1].
    std::vector<engine::SoundSource*> audio;

protected:
    void setUp() override;
    void phaseShown() override { SetNewPhase(); }
    void hideWorkingPanels() override;
    void afterBadgeReset(bool, int32_t answeredPhase) override;

private:
    engine::Node* panel() const;
    engine::Node* nameButtons() const;
    engine::Node* listenButton(int phase) const;
    void setListenUsable(int phase, bool usable);
    static void setUsable(engine::Node* button, bool usable);
    void moveBy(int step);

    // Each setting-up of a phase is a new visit; an answer moves on only from the visit
    // it was given in, so BACK or NEXT during its badge reset keeps the learner where
    // they went. One entry per pending reset, oldest first (all resets last 1 s).
    int visit_ = 0;
    std::deque<int> answeredVisits_;
};

}  // namespace checkpoints
