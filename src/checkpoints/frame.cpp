#include "checkpoints/frame.h"

#include "engine/engine.h"
#include "record/learner.h"

namespace checkpoints {

void CheckpointFrame::opened() {
    if (Functions) Functions->ChangeTimer();
    if (answers()) PegaResposta();
    setUp();
}

void CheckpointFrame::PegaResposta() {
    const std::vector<std::string>* table = answers();
    if (!table || fase < 0 || fase >= int(table->size())) {
        log(typeName() + ": no answer for phase " + std::to_string(fase));
        return;
    }
    resposta = (*table)[size_t(fase)];
}

void CheckpointFrame::Acertou(engine::SoundSource* sound) {
    engine().sound().play(sound ? sound : certo);
    if (setup_.feedbackLog) log("acertou 10");
    feedback(plus10, 10);
}

void CheckpointFrame::Errou() {
    engine().sound().play(erro);
    if (setup_.feedbackLog) log("errou");
    feedback(minus10, -10);
}

void CheckpointFrame::feedback(engine::Node* badge, int points) {
    if (badge) {
        badge->setActive(true);
        animplus = badge->animator.get();
        setAnima(animplus, 1);
    }
    score += points;
    showScore();
    startRoutine(WaitAndGo());
}

void CheckpointFrame::setAnima(engine::Animator* animator, int value) {
    if (!animator) return;
    animator->params["anima"] = value;
    animator->changedAt = engine().time();
}

void CheckpointFrame::showScore() {
    if (placar) placar->setText(std::to_string(score));
}

engine::Routine CheckpointFrame::WaitAndGo() {
    co_await engine::seconds(1);
    log("VOLTA...");
    setAnima(animplus, 0);
    if (plus10) plus10->setActive(false);
    if (minus10) minus10->setActive(false);
    afterBadgeReset();
}

void CheckpointFrame::NovaFase() {
    ++fase;
    if (fase > setup_.lastPhase) startRoutine(Fim());
    else startRoutine(ProximaFase());
}

engine::Routine CheckpointFrame::ProximaFase() {
    co_await engine::seconds(setup_.phaseChangeWait);
    PegaResposta();
    showPhase(fase, true);
    showPhase(fase - 1, false);
    phaseShown();
}

engine::Routine CheckpointFrame::Fim() {
    co_await engine::seconds(setup_.endWait);
    showEnd(fase - 1);
}

void CheckpointFrame::showEnd(int lastShown) {
    engine().sound().play(vitoria);
    showPhase(lastShown, false);
    hideWorkingPanels();
    if (scoreboard) {
        engine::Vec2 at = scoreboard->worldPosition();
        scoreboard->setWorldPosition({float(int(engine::kCanvasWidth) / 2), at.y});
    }
    if (GameSaved) return;
    log("GAME OVER WIN!");
    GameSaved = true;
    SaveDados();
}

void CheckpointFrame::SaveDados() {
    if (!Functions) {
        log(typeName() + ": the result was not stored: this screen has no FunctionsClass");
        return;
    }
    if (!record::finishActivity(learner_, *Functions, record::Family::Checkpoint, setup_.slot, score))
        log(typeName() + ": the learner file was not written; the result stays in the learner state");
}

void CheckpointFrame::gotoMenu() {
    if (loading) loading->setActive(true);
    engine().open(setup_.menu);
    // Runs only if this screen is still open a frame later, i.e. the menu did not open:
    // the indicator then stops covering the activity.
    screen().scheduler().after(0, [this] {
        if (loading) loading->setActive(false);
    });
}

engine::Node* CheckpointFrame::phaseScreen(int k) const {
    if (!phases || k < 0 || k >= phases->childCount()) return nullptr;
    return phases->child(k);
}

void CheckpointFrame::showPhase(int k, bool visible) {
    if (engine::Node* p = phaseScreen(k)) p->setActive(visible);
}

engine::Node* CheckpointFrame::phaseChild(int index) const {
    engine::Node* p = phaseScreen(fase);
    engine::Node* c = p ? p->child(index) : nullptr;
    if (!c) log(typeName() + ": phase screen " + std::to_string(fase) + " has no child " + std::to_string(index));
    return c;
}

}  // namespace checkpoints
