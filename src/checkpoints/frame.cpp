/*
 * Carries an activity from one phase screen to the next and finally to the end view. In
 * `CheckpointFrame`, `NovaFase` asks `cursor_` for a step, and `leave` turns it into the next
 * screen, the end or a logged refusal, directly or through a routine that waits first. `fase` has
 * already moved when the screens change, so the screen being left is `fase - 1`. The
 * `CheckpointBase` part holds the screen lookup and the end view.
 */
#include "checkpoints/frame.h"

#include "activity/feedback.h"
#include "engine/engine.h"

namespace checkpoints {

// --- shared by all groups -------------------------------------------------------

void CheckpointBase::showEnd(int lastShown, bool victory) {
    if (victory) engine().sound().play(vitoria);
    showPhase(lastShown, false);
    hideWorkingPanels();
    showEndView();
    if (scoreboard) {
        engine::Vec2 at = scoreboard->worldPosition();
        // The halving is done in whole numbers, so an odd width of 1281 would give 640; the height
        // is kept.
        scoreboard->setWorldPosition({float(int(engine::kCanvasWidth) / 2), at.y});
    }
    // A repeated call still refreshes the end view but stops here, and the flag is set before
    // saving so the result is stored once.
    if (GameSaved) return;
    log("GAME OVER WIN!");
    GameSaved = true;
    SaveDados();
}

void CheckpointBase::SaveDados() { storeResult(); }

engine::Node* CheckpointBase::phaseScreen(int k) const {
    // Callers may pass an index outside the screens, such as `fase - 1` or one past the last, and
    // get null.
    if (!phases || k < 0 || k >= phases->childCount()) return nullptr;
    return phases->child(k);
}

void CheckpointBase::showPhase(int k, bool visible) {
    if (engine::Node* p = phaseScreen(k)) p->setActive(visible);
}

engine::Node* CheckpointBase::phaseChild(int index) const {
    engine::Node* p = phaseScreen(fase);
    engine::Node* c = p ? p->child(index) : nullptr;
    if (!c) log(typeName() + ": phase screen " + std::to_string(fase) + " has no child " + std::to_string(index));
    return c;
}

// --- groups 1 and 2 ---------------------------------------------------------------

void CheckpointFrame::opened() {
    if (Functions) Functions->ChangeTimer();
    // The answer is loaded before `setUp`, so an activity can already use `resposta` there.
    // Activities without a table skip the call and its log line.
    if (answers()) PegaResposta();
    setUp();
}

void CheckpointFrame::PegaResposta() {
    const std::vector<std::string>* table = answers();
    // An index outside the table is logged and leaves `resposta` unchanged.
    if (!table || fase < 0 || fase >= int(table->size())) {
        log(typeName() + ": no answer for phase " + std::to_string(fase));
        return;
    }
    resposta = (*table)[size_t(fase)];
}

void CheckpointFrame::Acertou(engine::SoundSource* sound) {
    // The answer element tapped for this right answer keeps its bright look once locked.
    if (engine::Node* t = tapped(); t && !respostabtn.empty() && t->name() == respostabtn)
        activity::keepBrightWhenLocked(t);
    engine().sound().play(sound ? sound : certo);
    if (setup_.feedbackLog) log("acertou 10");
    answerFeedback(true, nullptr);
}

void CheckpointFrame::Errou() {
    engine().sound().play(erro);
    if (setup_.feedbackLog) log("errou");
    answerFeedback(false, nullptr);
}

void CheckpointFrame::NovaFase() { leave(cursor_.leave()); }

void CheckpointFrame::NovaFase(int32_t answeredPhase) { leave(cursor_.leave(answeredPhase)); }

void CheckpointFrame::leave(activity::PhaseCursor::Step step) {
    switch (step) {
        case activity::PhaseCursor::Step::ToNext:
            // With a wait of 0 the next screen shows within this call; otherwise the old screen
            // stays visible until the routine resumes.
            if (setup_.phaseChangeWait > 0) startRoutine(ProximaFase());
            else showNextPhase();
            break;
        case activity::PhaseCursor::Step::ToEnd:
            if (setup_.endWait > 0) startRoutine(Fim());
            else showEnd(fase - 1);
            break;
        case activity::PhaseCursor::Step::Refused: log(typeName() + ": " + cursor_.refusal()); break;
    }
}

engine::Routine CheckpointFrame::ProximaFase() {
    co_await engine::seconds(setup_.phaseChangeWait);
    showNextPhase();
}

// For `fase` 3 this loads answer 3, shows screen 3 and hides screen 2. `arrive` then closes the
// change-over, and `phaseShown` comes last so that the activity's hook finds the new answer and
// screen in place.
void CheckpointFrame::showNextPhase() {
    PegaResposta();
    showPhase(fase, true);
    showPhase(fase - 1, false);
    cursor_.arrive();
    phaseShown();
}

engine::Routine CheckpointFrame::Fim() {
    co_await engine::seconds(setup_.endWait);
    showEnd(fase - 1);
}

}  // namespace checkpoints
