#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "record/data_model.h"
#include "record/functions_class.h"

namespace checkpoints {

// How one activity runs the shared steps.
struct FrameSetup {
    char slot = 'A';               // its checkpoint slot in the learner state
    std::string menu;              // the group menu its menu button returns to
    int lastPhase = 0;             // index of its last phase
    double phaseChangeWait = 1.5;  // from NovaFase to the next phase screen
    double endWait = 1.5;          // from NovaFase after the last phase to the end view
    bool feedbackLog = true;       // writes "acertou 10" / "errou"
};

// The design names of the frame's objects where activities name them differently.
struct FrameNames {
    std::string phases = "grpTelas";        // container of the phase screens ("" when none)
    std::string scoreboard = "placar_inteiro";
    std::string wrongSound = "erro";
};

// What every checkpoint activity shares: score and phase, feedback badges, the badge
// reset, the phase change, the end view, storing the result once per visit and the
// way back to the group menu. An activity adds its content and its own steps.
class CheckpointFrame : public engine::Component {
public:
    CheckpointFrame(record::DataModel& learner, FrameSetup setup) : learner_(learner), setup_(std::move(setup)) {}

    // Starts the stopwatch, loads the first answer, then the activity's own set-up.
    void opened() override;

    void PegaResposta();
    // Right answer: the sound (`certo` unless the activity gives its phase clip), the
    // +10 badge, the score, the badge reset.
    void Acertou(engine::SoundSource* sound = nullptr);
    // Wrong answer: `erro`, the -10 badge, the score, the badge reset.
    void Errou();
    // Advances `fase` at once; then the next phase screen or the end, after their waits.
    void NovaFase();
    // The end view: `vitoria`, the play area hidden, the scoreboard centred, the result
    // stored unless this visit stored it already. `lastShown` is the phase screen to hide.
    void showEnd(int lastShown);
    // The finish rule for the activity's slot.
    void SaveDados();
    // Bound to the menu button.
    void gotoMenu();

    int32_t score = 0;
    int32_t fase = 0;
    bool GameSaved = false;
    std::string resposta;
    std::string respostabtn;
    record::FunctionsClass* Functions = nullptr;
    engine::Animator* animplus = nullptr;
    engine::Node* plus10 = nullptr;
    engine::Node* minus10 = nullptr;
    engine::Node* placar = nullptr;
    engine::Node* scoreboard = nullptr;
    engine::Node* loading = nullptr;
    engine::Node* phases = nullptr;
    engine::SoundSource* certo = nullptr;
    engine::SoundSource* erro = nullptr;
    engine::SoundSource* vitoria = nullptr;

    const FrameSetup& setup() const { return setup_; }

protected:
    // The answer table (one expected answer per phase), or nullptr for activities without one.
    virtual const std::vector<std::string>* answers() const { return nullptr; }
    // The activity's own opening steps.
    virtual void setUp() {}
    // The activity's own steps once the next phase screen shows.
    virtual void phaseShown() {}
    // Hides the activity's working panels for the end view.
    virtual void hideWorkingPanels() {}
    // Runs after every badge reset (activities that advance from there).
    virtual void afterBadgeReset() {}

    // Shows or hides phase screen k (nothing for an index out of range).
    void showPhase(int k, bool visible);
    engine::Node* phaseScreen(int k) const;
    // Child `index` of the current phase screen, logged when the design lacks it.
    engine::Node* phaseChild(int index) const;
    // Shows `badge`, makes it `animplus` with "anima" 1, adds `points`, starts the reset.
    void feedback(engine::Node* badge, int points);
    void setAnima(engine::Animator* animator, int value);
    void showScore();

    engine::Routine WaitAndGo();
    engine::Routine ProximaFase();
    engine::Routine Fim();

    record::DataModel& learner_;
    FrameSetup setup_;
};

// Declares a checkpoint activity with the frame's fields and operations; the activity
// adds its own to the definition it gets back.
template <class C>
engine::ComponentDef<C> defineActivity(engine::ComponentRegistry& registry, const std::string& name,
                                       record::DataModel& learner, const FrameNames& names = {}) {
    auto def = registry.define<C>(name, [&learner] { return std::make_unique<C>(learner); });
    def.template ref<record::FunctionsClass>("Functions", "FunctionsClass", &C::Functions)
        .object("plus10", &C::plus10)
        .object("minus10", &C::minus10)
        .object("placar", &C::placar)
        .object(names.scoreboard, &C::scoreboard)
        .object("loading", &C::loading)
        .sound("certo", &C::certo)
        .sound(names.wrongSound, &C::erro)
        .sound("vitoria", &C::vitoria)
        .op("gotoMenu", &C::gotoMenu);
    if (!names.phases.empty()) def.object(names.phases, &C::phases);
    return def;
}

}  // namespace checkpoints
