/*
 * Shows how an answer went through badges, a score label and a trail of phase buttons.
 * giveFeedback shows the badge, updates the caller's score and leaves the badge's animator in
 * animplus, which the caller keeps and later hands to resetBadges. Missing nodes are tolerated
 * throughout.
 */
#include "activity/feedback.h"

#include <string>

#include "engine/engine.h"

namespace activity {

namespace {

// Stamps the change time along with the value, so each call counts as a fresh change even if the
// value is the same.
void setAnima(engine::Engine& engine, engine::Animator* animator, int value) {
    if (!animator) return;
    animator->params["anima"] = value;
    animator->changedAt = engine.time();
}

}  // namespace

void showBadge(engine::Engine& engine, engine::Node* badge, engine::Animator*& animplus) {
    if (!badge) {
        engine.log().line("feedback: this screen has no badge to show");
        return;
    }
    badge->setActive(true);
    if (!badge->animator) badge->animator = std::make_unique<engine::Animator>();
    animplus = badge->animator.get();
    setAnima(engine, animplus, 1);
}

void resetBadges(engine::Engine& engine, engine::Animator* animplus, const Feedback& f) {
    setAnima(engine, animplus, 0);
    for (engine::Node* badge : {f.plus10, f.minus10})
        if (badge) badge->setActive(false);
}

void showScore(engine::Node* placar, int32_t score) {
    if (placar) placar->setText(std::to_string(score));
}

// Both score and animplus are updated in place. At the upper limit, 2147483647 plus 10 becomes
// -2147483639.
int32_t giveFeedback(engine::Engine& engine, const Feedback& f, bool right, int32_t& score,
                     engine::Animator*& animplus) {
    const int32_t points = right ? 10 : -10;
    showBadge(engine, right ? f.plus10 : f.minus10, animplus);
    // Wraps like the 32-bit field it is instead of overflowing.
    score = int32_t(uint32_t(score) + uint32_t(points));
    showScore(f.placar, score);
    return points;
}

void keepBrightWhenLocked(engine::Node* answer) {
    if (answer && answer->button) answer->button->fadeWhenLocked = false;
}

void showTrail(engine::Engine& engine, engine::Node* trail, int current) {
    if (!trail) return;
    static const engine::Color kDone{144, 190, 109, 255}, kToCome{255, 183, 3, 255};
    for (int i = 0; i < trail->childCount(); ++i) {
        engine::Node* b = trail->child(i);
        if (b->button) b->button->interactable = i == current;
        // Sets the parameter only when it differs, so calling this again for the same phase does
        // not restart changedAt.
        if (b->animator && b->animator->get("anima") != int(i == current)) setAnima(engine, b->animator.get(), i == current);
        // Every button keeps its speaker: a locked one is drawn faded, so it reads as a sound
        // button not usable yet (or done), never as a blank key.
        if (engine::Node* icon = b->child(0)) icon->setActive(true);
        // The current button keeps the colour it has. With current at 2, buttons 0 and 1 turn done
        // and those from 3 on turn to come.
        if (i != current) b->color = i < current ? kDone : kToCome;
    }
}

}  // namespace activity
