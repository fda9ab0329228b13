/*
 * Runs two exercises in sequence on one `fase` counter, with `grupofase` telling which is current.
 * Part 1 uses the frame's cursor_ and part 2 uses words_, and NovaFase picks between them and
 * starts the matching routine. Leaving a phase moves `fase` first; MudaFase switches the screens
 * later and calls arrive() to end the change-over. Answers therefore carry the phase they were
 * given in, so that a late one can be refused.
 */
#include "checkpoints/ck2q1l3.h"

#include "checkpoints/checkpoint_components.h"
#include "engine/engine.h"
#include "engine/text.h"

namespace checkpoints {

namespace {
constexpr int kRightMark = 2;   // of a part-1 phase screen
constexpr int kWordText = 1;    // of a part-2 phase screen
constexpr int kFirstWordClip = 8;  // som9 is the recording of the first word
}  // namespace

// Part 1 has phases 0 to 6 on the frame's cursor. words_ is built on `fase` as well, with phases 0
// to 3 for the four words.
ck2q1l3::ck2q1l3(record::DataModel& learner, const activity::ActivityInfo& info)
    : CheckpointFrame(learner, info, {.lastPhase = 6, .phaseChangeWait = 1.5, .endWait = 1.5}),
      words_(fase, 0, 3, activity::PhaseCursor::AtEnd::OnePastLast) {
    fase = 0;
}

// Accepts a null parent and any index, so nested lookups such as child(child(grp1, k), m) end in
// nullptr when a level is absent.
engine::Node* ck2q1l3::child(engine::Node* parent, int index) {
    return parent && index >= 0 && index < parent->childCount() ? parent->child(index) : nullptr;
}

void ck2q1l3::opened() {
    if (Functions) Functions->ChangeTimer();
    ControlaBotaoSom();
    PegaResposta();
}

void ck2q1l3::ControlaBotaoSom() {
    if (!botoes1) return;
    // Children without a button are passed over but still count in the index, so a button's child
    // position must equal its phase.
    for (int i = 0; i < botoes1->childCount(); ++i)
        if (engine::Node* b = botoes1->child(i); b->button) b->button->interactable = i == fase;
}

void ck2q1l3::PegaResposta() {
    const bool known = fase >= 0 && fase < int32_t(Resposta1.size());
    log("fase: " + std::to_string(fase) + " resposta fase: " + (known ? Resposta1[size_t(fase)] : std::string()));
    CheckpointFrame::PegaResposta();
}

void ck2q1l3::ClickResposta() {
    engine::Node* t = tapped();
    respostabtn = t ? t->name() : std::string();
    log(respostabtn);
    if (t && t->button) t->button->interactable = false;
    // The phase this tap answers: during a change-over `fase` already names the next
    // phase. After the seventh answer part 2 is current at once, so a late tap there
    // is judged against the first word and moves nothing.
    const int32_t answered = cursor().playing();
    if (respostabtn == resposta) {
        if (engine::Node* mark = child(child(grp1, answered), kRightMark)) mark->setActive(true);
        Acertou();
    } else {
        Errou();
    }
    // Called after a right and a wrong answer alike, which is what limits part 1 to one try per
    // phase.
    NovaFase(1, answered);
}

engine::Node* ck2q1l3::wordText() const { return child(child(grp2, fase), kWordText); }
engine::Node* ck2q1l3::letterSet(int32_t phase) const { return child(botoes2, phase); }

void ck2q1l3::ClickResposta2() {
    engine::Node* t = tapped();
    const std::string letter = t ? t->name() : std::string();
    log(letter + " Resposta: " + resposta);
    // Letters count only in part 2, for the word on show: not once it is spelled right
    // and waits for the next word, nor from a set that is leaving.
    if (grupofase != 2 || words_.changingOver() || words_.ended() || !t || t->parent() != letterSet(words_.playing()) ||
        fase != words_.playing()) {
        log("ck2q1l3: the letter " + letter + " does not count now");
        return;
    }
    engine::Node* text = wordText();
    if (!text) {
        log("ck2q1l3: part-2 phase screen " + std::to_string(fase) + " has no word text");
        return;
    }
    respostabtn = letter;
    if (t->button) t->button->interactable = false;
    text->setText(text->text() + respostabtn);
    // Judging waits for the full length, counted in characters rather than bytes. For "TALL", the
    // letters T, A and L return here and the fourth tap goes on to the comparison.
    if (engine::utf8Length(text->text()) != engine::utf8Length(resposta)) return;

    engine::Node* set = letterSet(fase);
    if (text->text() == resposta) {
        const int32_t answered = fase;
        // The word recordings follow the first eight entries: word 2, "LONG", gives 8 + 2 = 10,
        // which is som11.
        const int clip = kFirstWordClip + answered;
        Acertou(clip < int(som.size()) ? som[size_t(clip)] : nullptr);
        // The word is done: its letters rest until the next word shows.
        for (int i = 0; set && i < set->childCount(); ++i)
            if (set->child(i)->button) set->child(i)->button->interactable = false;
        startRoutine(PoxFase(answered));
        return;
    }
    // A full but wrong word stays in the same phase: the text is emptied and the whole letter set
    // is unlocked, since each tap had locked its letter.
    Errou();
    text->setText("");
    for (int i = 0; set && i < set->childCount(); ++i)
        if (set->child(i)->button) set->child(i)->button->interactable = true;
}

engine::Routine ck2q1l3::PoxFase(int32_t answeredPhase) {
    co_await engine::seconds(1.3);
    NovaFase(2, answeredPhase);
}

void ck2q1l3::NovaFase(int32_t part, int32_t answeredPhase) {
    // Part 2 becomes current as soon as part 1 ends, so a late part-1 tap arrives with part 1
    // while `grupofase` is 2 and must not move the words.
    if (part != grupofase) {
        log("ck2q1l3: an answer of part " + std::to_string(part) + " moves nothing in part " +
            std::to_string(grupofase));
        return;
    }
    activity::PhaseCursor& phases = part == 1 ? cursor_ : words_;
    // leave() checks the answered phase against the cursor, so a second answer to a phase already
    // left is refused and starts no second routine.
    const activity::PhaseCursor::Step step = phases.leave(answeredPhase);
    if (step == activity::PhaseCursor::Step::Refused) {
        log("ck2q1l3: " + phases.refusal());
        return;
    }
    log("fase: " + std::to_string(fase) + " grupo fase: " + std::to_string(grupofase));
    if (part == 1 && step == activity::PhaseCursor::Step::ToNext) {
        log("1");
        startRoutine(MudaFase());
    } else if (part == 1) {
        log("3");
        startRoutine(Tempo());
        // The order matters: answers() chooses its list by `grupofase`, so this must be 2 and
        // `fase` back at 0 before PegaResposta fetches the first word. Tempo swaps the panels a
        // second later, when these values are already in place.
        grupofase = 2;
        words_.moveTo(0);
        PegaResposta();
    } else if (step == activity::PhaseCursor::Step::ToNext) {
        log("2");
        startRoutine(MudaFase());
    } else {
        log("4");
        startRoutine(Fim());
    }
}

engine::Routine ck2q1l3::Tempo() {
    co_await engine::seconds(1);
    if (fase1) fase1->setActive(false);
    if (fase2) fase2->setActive(true);
}

// The phase change of either part, 1.5 s after it was started.
engine::Routine ck2q1l3::MudaFase() {
    co_await engine::seconds(setup().phaseChangeWait);
    PegaResposta();
    if (grupofase == 1) {
        ControlaBotaoSom();
        // `fase` already names the new phase, so the screen to hide is one below it: on arriving
        // at phase 3, child 3 is shown and child 2 hidden.
        for (auto [k, on] : {std::pair{fase, true}, std::pair{fase - 1, false}})
            if (engine::Node* screen = child(grp1, k)) screen->setActive(on);
        cursor_.arrive();
        co_return;
    }
    log("passou aqui: " + std::to_string(fase));
    // A word's letter set and its phase screen share one index and have to switch together.
    for (auto [k, on] : {std::pair{fase, true}, std::pair{fase - 1, false}})
        for (engine::Node* n : {child(botoes2, k), child(grp2, k)})
            if (n) n->setActive(on);
    // Ends the change-over last. Until then ClickResposta2 turns letters away, so no letter lands
    // before the new word and its set are on show.
    words_.arrive();
}

void ck2q1l3::hideWorkingPanels() {
    if (fase2) fase2->setActive(false);
}

void registerCk2q1l3(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineActivity<ck2q1l3>(registry, learner, info, {.phases = ""})
        .object("fase1", &ck2q1l3::fase1)
        .object("botoes1", &ck2q1l3::botoes1)
        .object("grp1", &ck2q1l3::grp1)
        .object("fase2", &ck2q1l3::fase2)
        .object("grp2", &ck2q1l3::grp2)
        .object("botoes2", &ck2q1l3::botoes2)
        .sounds("som", 12, &ck2q1l3::som)
        .op("ClickResposta", &ck2q1l3::ClickResposta)
        .op("ClickResposta2", &ck2q1l3::ClickResposta2);
}

}  // namespace checkpoints
