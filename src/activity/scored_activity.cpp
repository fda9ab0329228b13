/*
 * Carries an answer from feedback to follow-up: the sound and badge come at once, then a routine
 * waits a second, clears the badge and passes the answer to the family's afterBadgeReset. Showing
 * the end view and storing the result are separate steps; neither starts the other.
 */
#include "activity/scored_activity.h"

#include "activity/loading.h"
#include "engine/engine.h"
#include "record/learner.h"

namespace activity {

void ScoredActivity::gotoMenu() { openBehindLoading(*this, loading, info_.menu); }

void ScoredActivity::answerFeedback(bool right, engine::SoundSource* sound) {
    if (sound) engine().sound().play(sound);
    giveFeedback(engine(), badges(), right, score, animplus);
    // `fase` is copied here, so afterBadgeReset still hears the phase that was answered if the
    // activity moves on during the wait.
    startRoutine(BadgeReset(right, fase));
}

engine::Routine ScoredActivity::BadgeReset(bool right, int32_t answeredPhase) {
    co_await engine::seconds(1);
    log("VOLTA...");
    resetBadges(engine(), animplus, badges());
    afterBadgeReset(right, answeredPhase);
}

void ScoredActivity::showEndView() {
    showOutcome(*this, endView, {score, info_.best});
    if (endView) endView->setActive(true);
}

bool ScoredActivity::storeResult(const std::string& nextScreen) {
    if (!Functions) {
        log(typeName() + ": the result was not stored: this screen has no FunctionsClass");
        return false;
    }
    return record::finishActivity(learner_, *Functions, info_.family, info_.slot, score, nextScreen, [this] {
        log(typeName() + ": the learner file was not written; the result of slot " + std::string(1, info_.slot) +
            " stays in the learner state");
    });
}

}  // namespace activity
