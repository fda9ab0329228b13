/*
 * Runs a listening quiz whose two answers are judged by the operation each button is bound to, not
 * by comparing text. The listen button makes both answers interactable and plays the recording of
 * the current phase. An answer then scores through the shared one-try frame, and a right one also
 * shows the mark on its button.
 */
#include "checkpoints/ck2q3l1.h"

#include "checkpoints/checkpoint_components.h"
#include "engine/engine.h"

namespace checkpoints {

namespace {
// Children of a phase screen: the two answer buttons; each answer button's child 1 is
// its right mark. The button named "btn01" is the first one.
constexpr int kFirstAnswer = 2;
constexpr int kSecondAnswer = 3;
constexpr int kMark = 1;
}  // namespace

ch2q3l1::ch2q3l1(record::DataModel& learner, const activity::ActivityInfo& info)
    : OneTryFrame(learner, info, {.lastPhase = 4}) {}

void ch2q3l1::ClickAudio() {
    log("PLAY Audio!");
    for (int i : {kFirstAnswer, kSecondAnswer})
        if (engine::Node* b = phaseChild(i); b && b->button) b->button->interactable = true;
    engine::Node* t = tapped();
    log(t ? t->name() : std::string());
    if (fase >= 0 && fase < int(audio.size())) engine().sound().play(audio[size_t(fase)]);
}

void ch2q3l1::ClickCerto() {
    // Once the last phase has been left, a tap neither scores nor shows a mark.
    if (cursor_.ended()) return;
    log("CERTO!");
    Acertou();
    engine::Node* t = tapped();
    // Any name other than "btn01", or no tapped object at all, selects the second button's mark.
    bool first = t && t->name() == "btn01";
    if (engine::Node* b = phaseChild(first ? kFirstAnswer : kSecondAnswer))
        if (engine::Node* mark = b->child(kMark)) mark->setActive(true);
}

void ch2q3l1::ClickErrado() {
    if (cursor_.ended()) return;
    log("ERRADO!");
    Errou();
}

void registerCk2q3l1(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineActivity<ch2q3l1>(registry, learner, info, {.phases = "telas", .wrongSound = "errado"})
        .sounds("audio", 5, &ch2q3l1::audio)
        .op("ClickAudio", &ch2q3l1::ClickAudio)
        .op("ClickCerto", &ch2q3l1::ClickCerto)
        .op("ClickErrado", &ch2q3l1::ClickErrado);
}

}  // namespace checkpoints
