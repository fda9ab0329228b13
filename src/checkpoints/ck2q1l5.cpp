#include "checkpoints/ck2q1l5.h"

#include "checkpoints/checkpoint_components.h"
#include "engine/engine.h"

namespace checkpoints {

namespace {
// The marks of a phase screen shown on its right answer.
constexpr int kMarkFirst = 4;
constexpr int kMarkSecond = 0;
}  // namespace

ck2q1l5::ck2q1l5(record::DataModel& learner, const activity::ActivityInfo& info)
    : CheckpointFrame(learner, info, {.lastPhase = 5, .phaseChangeWait = 1.5, .endWait = 1.5}) {}

void ck2q1l5::ClickResposta() {
    engine::Node* t = tapped();
    respostabtn = t ? t->name() : std::string();
    log(respostabtn);
    if (t && t->button) t->button->interactable = false;
    if (respostabtn != resposta) {
        Errou();
        return;
    }
    if (engine::Node* mark = phaseChild(kMarkFirst)) mark->setActive(true);
    // The recording of the phase whose answer this is: during a change-over `fase`
    // already names the next phase.
    const int32_t answered = cursor().playing();
    Acertou(answered >= 0 && answered < int32_t(som.size()) ? som[size_t(answered)] : nullptr);
    if (engine::Node* mark = phaseChild(kMarkSecond)) mark->setActive(true);
    NovaFase();
}

void ck2q1l5::hideWorkingPanels() {
    if (frase) frase->setActive(false);
}

void registerCk2q1l5(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineActivity<ck2q1l5>(registry, learner, info)
        .object("frase", &ck2q1l5::frase)
        .sounds("som", 6, &ck2q1l5::som)
        .op("ClickResposta", &ck2q1l5::ClickResposta);
}

}  // namespace checkpoints
