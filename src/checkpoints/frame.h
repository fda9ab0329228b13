#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "activity/scored_activity.h"
#include "engine/component.h"

namespace checkpoints {

// The design names of the frame's objects where activities name them differently.
struct FrameNames {
    std::string phases = "grpTelas";  // container of the phase screens ("" when none)
    std::string scoreboard = "placar_inteiro";
    std::string wrongSound = "erro";
};

// What the checkpoint activities of all four groups share: the phase screens, the
// answer fields, the end view that stores the result once per visit (`GameSaved`) and
// the way back to the group menu.
class CheckpointBase : public activity::ScoredActivity {
public:
    using ScoredActivity::ScoredActivity;

    // The end view: `vitoria` (unless `victory` is false), phase screen `lastShown` and
    // the working panels hidden, the end view with the words that fit the score, the
    // scoreboard centred, the result stored unless this visit stored it already.
    void showEnd(int lastShown, bool victory = true);
    // The finish rule for the activity's slot.
    void SaveDados();

    bool GameSaved = false;
    std::string resposta;
    std::string respostabtn;
    engine::Node* scoreboard = nullptr;
    engine::Node* phases = nullptr;
    engine::SoundSource* certo = nullptr;
    engine::SoundSource* erro = nullptr;
    engine::SoundSource* vitoria = nullptr;

protected:
    // Hides the activity's working panels for the end view.
    virtual void hideWorkingPanels() {}

    // Shows or hides phase screen k (nothing for an index out of range).
    void showPhase(int k, bool visible);
    engine::Node* phaseScreen(int k) const;
    // Child `index` of the current phase screen, logged when the design lacks it.
    engine::Node* phaseChild(int index) const;
};

// How one activity of groups 1 and 2 runs the shared steps.
struct FrameSetup {
    int lastPhase = 0;             // index of its last phase
    double phaseChangeWait = 1.5;  // from NovaFase to the next phase screen (0: at once)
    double endWait = 1.5;          // from NovaFase after the last phase to the end view (0: at once)
    bool feedbackLog = true;       // writes "acertou 10" / "errou"
};

// The frame of the checkpoint activities of groups 1 and 2: the answer table, a wrong
// answer that keeps the learner in the phase, and the phase change that moves `fase`
// on at once and shows the next phase screen after its wait.
class CheckpointFrame : public CheckpointBase {
public:
    CheckpointFrame(record::DataModel& learner, const activity::ActivityInfo& info, FrameSetup setup)
        : CheckpointBase(learner, info, {.first = 0, .last = setup.lastPhase, .atEnd = activity::PhaseCursor::AtEnd::OnePastLast}),
          setup_(setup) {}

    // Starts the stopwatch, loads the first answer, then the activity's own set-up.
    void opened() override;

    void PegaResposta();
    // Right answer: the sound (`certo` unless the activity gives its phase clip), the
    // +10 badge, the score, the badge reset.
    void Acertou(engine::SoundSource* sound = nullptr);
    // Wrong answer: `erro`, the -10 badge, the score, the badge reset.
    void Errou();
    // Leaves the phase being played: `fase` moves on at once, then the next phase screen
    // or the end follows after its wait. Refused (logged) while a change-over runs.
    void NovaFase();
    // The same for an answer given in `answeredPhase` whose move on comes later (after a
    // wait of the activity's own): refused as well once that phase has been left, so a
    // late answer never leaves the phase that shows meanwhile.
    void NovaFase(int32_t answeredPhase);

    const FrameSetup& setup() const { return setup_; }

protected:
    // The answer table (one expected answer per phase), or nullptr for activities without one.
    virtual const std::vector<std::string>* answers() const { return nullptr; }
    // The activity's own opening steps.
    virtual void setUp() {}
    // The activity's own steps once the next phase screen shows.
    virtual void phaseShown() {}

    engine::Routine ProximaFase();
    engine::Routine Fim();

private:
    void leave(activity::PhaseCursor::Step step);
    void showNextPhase();

    FrameSetup setup_;
};

// Declares a checkpoint activity with the frame's fields and operations; the activity
// adds its own to the definition it gets back.
template <class C>
engine::ComponentDef<C> defineActivity(engine::ComponentRegistry& registry, record::DataModel& learner,
                                       const activity::ActivityInfo& info, const FrameNames& names = {}) {
    auto def = activity::defineComponent<C>(registry, learner, info);
    C::defineShared(def);
    def.object(names.scoreboard, &C::scoreboard)
        .sound("certo", &C::certo)
        .sound(names.wrongSound, &C::erro)
        .sound("vitoria", &C::vitoria);
    if (!names.phases.empty()) def.object(names.phases, &C::phases);
    return def;
}

}  // namespace checkpoints
