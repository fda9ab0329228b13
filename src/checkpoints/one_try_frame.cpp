/*
 * Gives each phase one try: a right or wrong answer goes to answerFeedback with its sound, and
 * advanceFrom leaves the answered phase whatever the result was.
 */
#include "checkpoints/one_try_frame.h"

#include "engine/engine.h"

namespace checkpoints {

void OneTryFrame::opened() {
    if (Functions) Functions->ChangeTimer();
    setUp();
}

void OneTryFrame::Acertou(engine::SoundSource* sound) { answerFeedback(true, sound ? sound : certo); }

void OneTryFrame::Errou(engine::SoundSource* sound) { answerFeedback(false, sound ? sound : erro); }

void OneTryFrame::advanceFrom(int32_t phase) {
    switch (cursor_.leave(phase)) {
        case activity::PhaseCursor::Step::ToNext:
            showPhase(fase - 1, false);
            showPhase(fase, true);
            cursor_.arrive();
            phaseShown();
            break;
        case activity::PhaseCursor::Step::ToEnd:
            if (setup_.endLog) log("FIM!");
            // Takes fase itself, not fase - 1 as in CheckpointFrame, because this frame does not
            // ask its cursor for OnePastLast.
            showEnd(fase, setup_.victory);
            break;
        case activity::PhaseCursor::Step::Refused: log(typeName() + ": " + cursor_.refusal()); break;
    }
}

}  // namespace checkpoints
