/*
 * Runs a picture choice with retries, judged by comparing the tapped object's name with
 * `resposta`. A wrong name leaves the phase as it is, while a right one shows two marks, scores
 * and calls NovaFase. Each newly shown phase refreshes the sound buttons through ControlaBotaoSom,
 * which follows `fase`.
 */
#include "checkpoints/ck2q1l1.h"

#include "activity/feedback.h"
#include "checkpoints/checkpoint_components.h"
#include "engine/engine.h"

namespace checkpoints {

namespace {
// The marks of a phase screen shown on its right answer.
constexpr int kMarkFirst = 4;
constexpr int kMarkSecond = 0;
}  // namespace

ck2q1l1::ck2q1l1(record::DataModel& learner, const activity::ActivityInfo& info)
    : CheckpointFrame(learner, info, {.lastPhase = 12, .phaseChangeWait = 1.5, .endWait = 1.5}) {}

void ck2q1l1::setUp() {
    // Starts at 1, so screen 0 keeps the state it has and the later ones are hidden.
    if (phases)
        for (int i = 1; i < phases->childCount(); ++i) phases->child(i)->setActive(false);
    ControlaBotaoSom();
}

void ck2q1l1::phaseShown() { ControlaBotaoSom(); }

void ck2q1l1::ControlaBotaoSom() { activity::showTrail(engine(), botoes, fase); }

void ck2q1l1::ClickSom() {
    engine::Node* t = tapped();
    log(t ? t->name() : std::string());
    if (fase >= 0 && fase < int(audio.size())) engine().sound().play(audio[size_t(fase)]);
}

void ck2q1l1::ClickResposta() {
    engine::Node* t = tapped();
    respostabtn = t ? t->name() : std::string();
    log(respostabtn);
    // Locked before judging, so one button gives one answer. With "4" expected, a tap on "1" locks
    // "1" and leaves the others open.
    if (t && t->button) t->button->interactable = false;
    if (respostabtn != resposta) {
        Errou();
        return;
    }
    // The right button was locked above too, but it should not look dimmed.
    activity::keepBrightWhenLocked(t);
    if (engine::Node* mark = phaseChild(kMarkFirst)) mark->setActive(true);
    Acertou();
    if (engine::Node* mark = phaseChild(kMarkSecond)) mark->setActive(true);
    NovaFase();
}

void ck2q1l1::hideWorkingPanels() {
    for (engine::Node* n : {roxo, botoes, titulo})
        if (n) n->setActive(false);
}

void registerCk2q1l1(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineActivity<ck2q1l1>(registry, learner, info)
        .object("botoes", &ck2q1l1::botoes)
        .object("roxo", &ck2q1l1::roxo)
        .object("titulo", &ck2q1l1::titulo)
        .sounds("audio", 13, &ck2q1l1::audio)
        .op("ClickSom", &ck2q1l1::ClickSom)
        .op("ClickResposta", &ck2q1l1::ClickResposta);
}

}  // namespace checkpoints
