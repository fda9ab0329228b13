/*
 * Spells a word on an on-screen keyboard, into one field or, in kTwoFieldPhase, into two.
 * ClickResposta adds letters until the length matches `resposta`, then locks the keyboard and
 * opens the check button; btnCheck compares without regard to case. A wrong word is cleared for
 * another try, and checking an empty field after that fills in the answer and moves on. `checou`
 * links these steps: it records that a check was made in this phase and is reset by NovaFase.
 */
#include "checkpoints/ck2q2l1.h"

#include <algorithm>
#include <cctype>

#include "activity/letters.h"
#include "checkpoints/checkpoint_components.h"
#include "engine/engine.h"

namespace checkpoints {

namespace {
constexpr int kMark = 0;
constexpr int kFields = 2;
// In the two-field phase the second field takes the letters once the first holds more.
constexpr size_t kFirstFieldFull = 5;

std::string upper(std::string s) {
    // Goes through unsigned char because std::toupper is undefined for negative values other than
    // EOF, which a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}
}  // namespace

ck2q2l1::ck2q2l1(record::DataModel& learner, const activity::ActivityInfo& info)
    : CheckpointFrame(learner, info, {.lastPhase = 7, .phaseChangeWait = 1.5, .endWait = 1.5}) {}

void ck2q2l1::setUp() {
    log("Resposta: " + resposta);
    // The check button starts each phase locked and opens when enough letters are in.
    setCheckUsable(false);
}

void ck2q2l1::phaseShown() {
    log("Resposta: " + resposta);
    setCheckUsable(false);
}

engine::Node* ck2q2l1::field(int index) const {
    engine::Node* fields = phaseChild(kFields);
    engine::Node* f = fields ? fields->child(index) : nullptr;
    if (!f) log("ck2q2l1: phase screen " + std::to_string(fase) + " has no answer field " + std::to_string(index));
    return f;
}

void ck2q2l1::setCheckUsable(bool usable) {
    if (btn1 && btn1->button) btn1->button->interactable = usable;
}

void ck2q2l1::HabilitaTeclado() { activity::keyboard::setUsable(teclado, true); }
void ck2q2l1::DesabilitaTeclado() { activity::keyboard::setUsable(teclado, false); }

void ck2q2l1::ClickResposta() {
    if (cursor_.ended()) return;
    engine::Node* f1 = field(0);
    if (!f1) return;
    bool twoFields = fase == kTwoFieldPhase;
    // A single word that is already full takes no more letters; the tap just puts the check button
    // and keyboard back into their finished state.
    if (f1->text().size() >= resposta.size() && !twoFields) {
        setCheckUsable(true);
        DesabilitaTeclado();
        return;
    }
    // After the first check of a phase the button stays open, so that the learner can check an
    // empty field and be shown the answer.
    if (!checou) setCheckUsable(false);
    engine::Node* t = tapped();
    respostabtn = t ? t->name() : std::string();
    if (twoFields) {
        engine::Node* f2 = field(1);
        if (!f2) return;
        if (respostabtn == "I") respostabtn = " I ";
        // With five letters in the first field, 5 > 5 is false and the sixth still goes there. For
        // "ORANGE" the E is that sixth letter, and the next tap goes to the second field.
        engine::Node* into = f1->text().size() > kFirstFieldFull ? f2 : f1;
        into->setText(into->text() + respostabtn);
        log("resposta :" + resposta);
        log("resposta lenght :" + std::to_string(resposta.size()));
        // The two fields are counted together, so the check opens on total length, whatever the
        // split between them.
        if (resposta.size() == f1->text().size() + f2->text().size()) {
            setCheckUsable(true);
            DesabilitaTeclado();
        }
        return;
    }
    f1->setText(f1->text() + respostabtn);
    if (f1->text().size() == resposta.size()) {
        setCheckUsable(true);
        DesabilitaTeclado();
    }
}

// Clears the whole entry, not one letter, and unlocks the keyboard that a full entry had locked.
void ck2q2l1::apagaletra() {
    if (cursor_.ended()) return;
    if (engine::Node* f1 = field(0)) f1->setText("");
    if (fase == kTwoFieldPhase)
        if (engine::Node* f2 = field(1)) f2->setText("");
    HabilitaTeclado();
    if (!checou) setCheckUsable(false);
}

void ck2q2l1::btnCheck() {
    if (cursor_.ended()) return;
    if (cursor_.changingOver()) {
        // The fields now belong to the next word, which has not shown yet.
        log("ck2q2l1: no check while the next word is coming");
        return;
    }
    engine::Node* f1 = field(0);
    if (!f1) return;
    // Set before judging, so the check button remains usable after a wrong word has been cleared.
    checou = true;
    if (fase == kTwoFieldPhase) {
        engine::Node* f2 = field(1);
        if (!f2) return;
        log("z");
        if (upper(resposta) == upper(f1->text()) + upper(f2->text())) {
            AcertouPalavra();
            return;
        }
        log("x");
        // An empty first field is a request for the answer: both words are filled in and the phase
        // moves on without a call to Acertou or Errou.
        if (f1->text().empty()) {
            log("c");
            setCheckUsable(true);
            f1->setText("ORANGE");
            f2->setText("JUICE");
            Segue();
        } else {
            f1->setText("");
            f2->setText("");
            HabilitaTeclado();
            Errou();
        }
        return;
    }
    // The same three outcomes for a single field: right, empty and so shown, or wrong and cleared
    // for a new try.
    if (upper(resposta) == upper(f1->text())) {
        AcertouPalavra();
    } else if (f1->text().empty()) {
        setCheckUsable(true);
        f1->setText(resposta);
        Segue();
    } else {
        f1->setText("");
        HabilitaTeclado();
        Errou();
    }
}

void ck2q2l1::AcertouPalavra() {
    engine::SoundSource* recording = fase >= 0 && fase < int(som.size()) ? som[size_t(fase)] : nullptr;
    // Falls back to the general `certo` sound when the phase has no recording of its own.
    Acertou(recording ? recording : certo);
    if (engine::Node* mark = phaseChild(kMark)) mark->setActive(true);
    HabilitaTeclado();
    // The phase is left 1.2 s later, so the mark set above stays in view for a moment.
    startRoutine(ProxFase());
}

void ck2q2l1::PlauAudio() {
    if (fase >= 0 && fase < int(som.size())) engine().sound().play(som[size_t(fase)]);
}

engine::Routine ck2q2l1::ProxFase() {
    co_await engine::seconds(1.2);
    NovaFase();
}

void ck2q2l1::Segue() {
    log("segue");
    // No answer was scored on this path, so the badge reset is started here. NovaFase does not
    // wait for it.
    startRoutine(WaitAndGo());
    NovaFase();
}

// A badge reset with no badge of its own showing.
engine::Routine ck2q2l1::WaitAndGo() {
    co_await engine::seconds(1);
    log("VOLTA...");
    activity::resetBadges(engine(), animplus, badges());
}

void ck2q2l1::NovaFase() {
    // `fase` is compared before and after the base call, because an unchanged value is how a
    // refusal shows here.
    int32_t before = fase;
    CheckpointFrame::NovaFase();
    if (fase == before) return;  // refused: the phase is already being left
    log("Fase: " + std::to_string(fase));
    // The next word has not been checked yet, so its check button must again wait for a full
    // entry.
    checou = false;
}

void ck2q2l1::hideWorkingPanels() {
    for (engine::Node* n : {frase, teclado, fundo_teclado, botao1, botao2})
        if (n) n->setActive(false);
}

void registerCk2q2l1(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineActivity<ck2q2l1>(registry, learner, info, {.scoreboard = "placar_completo"})
        .object("teclado", &ck2q2l1::teclado)
        .object("fundo_teclado", &ck2q2l1::fundo_teclado)
        .object("btn1", &ck2q2l1::btn1)
        .object("botao1", &ck2q2l1::botao1)
        .object("botao2", &ck2q2l1::botao2)
        .object("frase", &ck2q2l1::frase)
        .sounds("som", 8, &ck2q2l1::som)
        .op("ClickResposta", &ck2q2l1::ClickResposta)
        .op("apagaletra", &ck2q2l1::apagaletra)
        .op("btnCheck", &ck2q2l1::btnCheck)
        .op("PlauAudio", &ck2q2l1::PlauAudio);
}

}  // namespace checkpoints
