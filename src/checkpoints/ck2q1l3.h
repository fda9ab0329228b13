#pragma once
#include "checkpoints/frame.h"

namespace checkpoints {

// A-or-B listening, then spelling. Part 1: seven phases of one try each, the learner
// hears a recording and taps "A" or "B". Part 2: four adjectives spelled with letter
// buttons, judged when as many letters as the word has are tapped; a wrong word is
// cleared for another try. Slot C.
class ck2q1l3 : public CheckpointFrame {
public:
    ck2q1l3(record::DataModel& learner, const activity::ActivityInfo& info);

    void opened() override;

    void ClickResposta();
    void ClickResposta2();
    // Only the part-1 sound button of the current phase can be used.
    void ControlaBotaoSom();
    void PegaResposta();
    // Leaves a phase of part `part` answered in `answeredPhase`: the next phase, the
    // switch to part 2, or the end. Each phase is left once.
    void NovaFase(int32_t part, int32_t answeredPhase);

    const std::vector<std::string> Resposta1 = {"B", "A", "B", "A", "B", "B", "A"};
    const std::vector<std::string> Resposta2 = {"TALL", "THIN", "LONG", "SMALL"};

    int32_t grupofase = 1;
    engine::Node* fase1 = nullptr;
    engine::Node* botoes1 = nullptr;
    engine::Node* grp1 = nullptr;
    engine::Node* fase2 = nullptr;
    engine::Node* grp2 = nullptr;
    engine::Node* botoes2 = nullptr;
    // som1 .. som8 are played by the screen's own sound buttons; som9 .. som12 are the
    // recordings of the right words.
    std::vector<engine::SoundSource*> som;

protected:
    const std::vector<std::string>* answers() const override { return grupofase == 1 ? &Resposta1 : &Resposta2; }
    void hideWorkingPanels() override;

private:
    engine::Routine Tempo();
    engine::Routine PoxFase(int32_t answeredPhase);
    engine::Routine MudaFase();
    // The word being spelled in part-2 phase `fase` (child 1 of its phase screen).
    engine::Node* wordText() const;
    engine::Node* letterSet(int32_t phase) const;
    static engine::Node* child(engine::Node* parent, int index);

    // The part-2 phases; part 1 runs on the frame's cursor.
    activity::PhaseCursor words_;
};

}  // namespace checkpoints
