/*
 * Runs a listening quiz in which the learner picks a name and may also page back and forth between
 * phases. One answer panel serves all the phases, and SetNewPhase refills it, clears the marks and
 * gives the showing a new visit_ number. ClickWord stores that number with the answer, and
 * afterBadgeReset moves on only if the same visit is still open, so paging away cancels the
 * automatic move. NEXT_fnc, BACK_fnc and IniciaJogo all lead to SetNewPhase.
 */
#include "checkpoints/ck2q4l5.h"

#include "checkpoints/checkpoint_components.h"
#include "checkpoints/sentence_choice.h"
#include "engine/engine.h"

namespace checkpoints {

namespace {
constexpr int kLastPhase = 6;
}  // namespace

ck2q4l5::ck2q4l5(record::DataModel& learner, const activity::ActivityInfo& info)
    : OneTryFrame(learner, info, {.lastPhase = kLastPhase}) {}

engine::Node* ck2q4l5::panel() const { return telas ? telas->child(0) : nullptr; }

engine::Node* ck2q4l5::nameButtons() const {
    engine::Node* p = panel();
    engine::Node* buttons = p ? p->child(1) : nullptr;
    if (!buttons) log("ck2q4l5: the answer panel has no name buttons");
    return buttons;
}

engine::Node* ck2q4l5::listenButton(int phase) const {
    engine::Node* holder = btn_audio ? btn_audio->child(phase) : nullptr;
    // The button is child 0 of the holder for that phase, not the holder itself.
    return holder ? holder->child(0) : nullptr;
}

void ck2q4l5::setUsable(engine::Node* button, bool usable) {
    if (button && button->button) button->button->interactable = usable;
}

void ck2q4l5::setListenUsable(int phase, bool usable) { setUsable(listenButton(phase), usable); }

// Returns an empty string when the phase or its right column is out of range; ClickWord counts
// that as no right answer.
std::string ck2q4l5::rightName(int phase) const {
    if (phase < 0 || phase >= int(Opcoes.size())) return {};
    int right = Resp_corretas[size_t(phase)];
    return right >= 0 && right < int(Opcoes[size_t(phase)].size()) ? Opcoes[size_t(phase)][size_t(right)] : std::string();
}

void ck2q4l5::setUp() {
    setUsable(BACK_btn, false);
    // All listen buttons go off first and the one for phase 0 comes on afterwards; the other order
    // would leave the first phase silent.
    DesabilitaBotoes();
    setUsable(NEXT_btn, true);
    setListenUsable(0, true);
    SetNewPhase();
}

void ck2q4l5::DesabilitaBotoes() {
    for (int k = 0; k <= kLastPhase; ++k) setListenUsable(k, false);
}

void ck2q4l5::SetNewPhase() {
    // Counts showings, not phases: leaving phase 2 and coming back gives it a new number, so an
    // answer from the earlier stay no longer matches.
    ++visit_;
    setListenUsable(fase, true);
    if (engine::Node* p = panel()) p->setActive(true);
    InsereFrases();
    ApagaRespostas();
    // The ends of the range are closed off: no going back from phase 0 and no going forward from
    // phase 6.
    setUsable(BACK_btn, fase > 0);
    setUsable(NEXT_btn, fase != kLastPhase);
}

void ck2q4l5::InsereFrases() {
    if (fase >= 0 && fase < int(Opcoes.size())) sentence_choice::fill(nameButtons(), Opcoes[size_t(fase)]);
}

void ck2q4l5::ApagaRespostas() { sentence_choice::clearMarks(nameButtons()); }

void ck2q4l5::Playaudio() {
    log("PLAY AUDIO");
    // Recordings come in pairs per phase: the prompt at 2 * fase and the answer at 2 * fase + 1.
    // Phase 3 uses indices 6 and 7, which makes 14 for seven phases.
    if (fase >= 0 && fase <= kLastPhase && 2 * fase < int(audio.size())) engine().sound().play(audio[size_t(2 * fase)]);
}

void ck2q4l5::moveBy(int step) {
    if (cursor_.ended()) return;
    // Kept because the old phase's listen button still has to be switched off after the cursor has
    // moved. A refused move returns before anything on screen changes.
    int from = fase;
    if (!cursor_.moveTo(from + step)) {
        log("ck2q4l5: there is no phase " + std::to_string(from + step));
        return;
    }
    setListenUsable(from, false);
    SetNewPhase();
}

void ck2q4l5::NEXT_fnc() { moveBy(+1); }
void ck2q4l5::BACK_fnc() { moveBy(-1); }

void ck2q4l5::IniciaJogo() {
    if (cursor_.ended()) return;
    setUsable(NEXT_btn, true);
    // Shows the current phase afresh under a new visit number, so an answer still waiting for its
    // reset will not move the quiz.
    SetNewPhase();
}

void ck2q4l5::ClickWord() {
    if (cursor_.ended()) return;
    std::string chosen = sentence_choice::textOf(tapped());
    log("Cliquei na palavra :" + chosen);
    std::string right = rightName(fase);
    sentence_choice::markRight(nameButtons(), right, [this](const std::string& line) { log(line); });
    if (fase >= 0 && 2 * fase + 1 < int(audio.size())) engine().sound().play(audio[size_t(2 * fase + 1)]);
    // Stored before scoring, so that the reset which follows finds the visit this answer belongs
    // to.
    answeredVisits_.push_back(visit_);
    // The empty test matters: a tap without text in a phase without a right name would otherwise
    // compare equal.
    if (!right.empty() && chosen == right) {
        log("CERTO!");
        Acertou();
    } else {
        log("ERRADO...");
        Errou();
    }
}

void ck2q4l5::afterBadgeReset(bool, int32_t answeredPhase) {
    int answeredIn = answeredVisits_.empty() ? -1 : answeredVisits_.front();
    if (!answeredVisits_.empty()) answeredVisits_.pop_front();
    // An answer given in visit 4 followed by NEXT_fnc, which opens visit 5, ends here and leaves
    // the learner's own choice of phase in place.
    if (answeredIn != visit_) {
        log("ck2q4l5: the answer of phase " + std::to_string(answeredPhase) + " moves nothing: the learner has moved on");
        return;
    }
    // Leaving the phase makes its listen button unusable before the next one is set up.
    if (answeredPhase == fase && fase < kLastPhase) setListenUsable(fase, false);
    advanceFrom(answeredPhase);
}

void ck2q4l5::hideWorkingPanels() {
    for (engine::Node* n : {panel(), btn_audio, btn_bg, mapa, btn_start, BACK_btn, NEXT_btn, frase})
        if (n) n->setActive(false);
}

// telas is bound as an ordinary object because panel() reads the shared panel from it, rather than
// one screen per phase.
void registerCk2q4l5(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineActivity<ck2q4l5>(registry, learner, info, {.phases = "", .wrongSound = "errado"})
        .object("telas", &ck2q4l5::telas)
        .object("btn_audio", &ck2q4l5::btn_audio)
        .object("btn_start", &ck2q4l5::btn_start)
        .object("btn_bg", &ck2q4l5::btn_bg)
        .object("mapa", &ck2q4l5::mapa)
        .object("BACK_btn", &ck2q4l5::BACK_btn)
        .object("NEXT_btn", &ck2q4l5::NEXT_btn)
        .object("frase", &ck2q4l5::frase)
        .sounds("audio", 14, &ck2q4l5::audio)
        .op("Playaudio", &ck2q4l5::Playaudio)
        .op("ClickWord", &ck2q4l5::ClickWord)
        .op("NEXT_fnc", &ck2q4l5::NEXT_fnc)
        .op("BACK_fnc", &ck2q4l5::BACK_fnc)
        .op("IniciaJogo", &ck2q4l5::IniciaJogo);
}

}  // namespace checkpoints
