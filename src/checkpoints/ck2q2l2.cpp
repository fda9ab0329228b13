/*
 * Counts right taps on a picture and finishes it when the badge reset started by the third one
 * ends. Both kinds of tap go through answerFeedback(), and afterBadgeReset() counts the resets
 * that are done to recognise the finishing one. It then plays the picture's recording, and two
 * seconds later either the wheel returns or the end opens.
 */
#include "checkpoints/ck2q2l2.h"

#include "checkpoints/checkpoint_components.h"
#include "engine/engine.h"

namespace checkpoints {

ck2q2l2::ck2q2l2(record::DataModel& learner, const activity::ActivityInfo& info)
    : CheckpointBase(learner, info, {.first = 0, .last = kPictures - 1}) {}

void ck2q2l2::opened() {
    if (Functions) Functions->ChangeTimer();
    qtdAcertos = 0;
}

void ck2q2l2::ClickCerto() {
    if (GameSaved) return;
    if (engine::Node* t = tapped())
        if (engine::Node* mark = t->child(0)) mark->setActive(true);
    if (qtdAcertos >= kRightPerPicture) {
        // The picture is complete and finishes with the reset of its third right tap.
        log("ck2q2l2: the picture already has its " + std::to_string(kRightPerPicture) + " right items");
        return;
    }
    engine().sound().play(certo);
    log("acertou 10");
    answerFeedback(true, nullptr);
    ++resetsStarted_;
    ++qtdAcertos;
    // Example: right, wrong, right, right starts four resets, so finishingReset_ becomes 4; a
    // wrong tap straight after starts a fifth, which afterBadgeReset() lets pass.
    if (qtdAcertos == kRightPerPicture) finishingReset_ = resetsStarted_;
}

void ck2q2l2::ClickErrado() {
    if (GameSaved) return;
    engine().sound().play(erro);
    log("errou");
    answerFeedback(false, nullptr);
    ++resetsStarted_;
}

void ck2q2l2::afterBadgeReset(bool, int32_t) {
    ++resetsDone_;
    if (finishingReset_ == 0 || resetsDone_ != finishingReset_) return;
    finishingReset_ = 0;
    ++qtdCena;
    // cenaparaabrir still names the finished picture here, because Proxfase() clears it only after
    // hiding that picture.
    int picture = _needle ? _needle->cenaparaabrir : -1;
    if (picture >= 0 && picture < int(som.size())) engine().sound().play(som[size_t(picture)]);
    else log("ck2q2l2: no recording for picture " + std::to_string(picture));
    if (qtdCena >= kPictures) {
        startRoutine(Fim());
    } else {
        startRoutine(Proxfase());
    }
}

engine::Routine ck2q2l2::Proxfase() {
    co_await engine::seconds(2);
    if (_needle) {
        showPhase(_needle->cenaparaabrir, false);
        _needle->cenaparaabrir = Needle::kNone;
    }
    if (roleta) roleta->setActive(true);
    // Until this line the count stays at three, so ClickCerto() neither scores nor starts a reset
    // for right taps made during the wait.
    qtdAcertos = 0;
}

engine::Routine ck2q2l2::Fim() {
    co_await engine::seconds(2);
    showEnd(-1);
}

void ck2q2l2::hideWorkingPanels() {
    for (engine::Node* n : {phases, roleta})
        if (n) n->setActive(false);
}

void registerCk2q2l2(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    registerRoulette(registry);
    defineActivity<ck2q2l2>(registry, learner, info)
        .ref<Needle>("_needle", "Needle", &ck2q2l2::_needle)
        .object("roleta", &ck2q2l2::roleta)
        .sounds("som", 5, &ck2q2l2::som)
        .op("ClickCerto", &ck2q2l2::ClickCerto)
        .op("ClickErrado", &ck2q2l2::ClickErrado);
}

}  // namespace checkpoints
