/*
 * Runs a guessing quiz in which a picture is uncovered block by block and the reward shrinks as
 * more of it is seen. Clickblock keeps the current reward in pt_ganhos and unlocks the next block;
 * ClickResposta compares the tapped button's name with the right one and calls this class's own
 * Acertou or Errou. Both reveal the picture, update the score and start WaitAndGo2, which clears
 * the badges and chains to GoNext for the move to the next phase.
 */
#include "checkpoints/ck2q3l4.h"

#include "activity/feedback.h"
#include "checkpoints/checkpoint_components.h"
#include "engine/engine.h"

namespace checkpoints {

namespace {
// Children of a phase screen: the blocks and the answer buttons; each block after the
// first and each answer button has its lock sign or right mark as child 0.
constexpr int kBlocks = 2;
constexpr int kAnswers = 3;
}  // namespace

// lastPhase is a zero-based index: phases 0 to 5 match the six entries of Resp_corretas.
ck2q3l4::ck2q3l4(record::DataModel& learner, const activity::ActivityInfo& info)
    : OneTryFrame(learner, info, {.lastPhase = 5}) {}

void ck2q3l4::setUp() {
    if (phases)
        for (int k = 0; k < phases->childCount(); ++k) showPhase(k, false);
    fase = 0;
    showPhase(0, true);
    PreparaFase();
}

engine::Node* ck2q3l4::block(int i) const {
    engine::Node* blocks = phaseChild(kBlocks);
    return blocks ? blocks->child(i) : nullptr;
}

engine::Node* ck2q3l4::answerButton(int i) const {
    engine::Node* answers = phaseChild(kAnswers);
    return answers ? answers->child(i) : nullptr;
}

// Unlocks a block: usable, its lock sign hidden.
static void setLocked(engine::Node* b, bool locked) {
    if (!b) return;
    if (b->button) b->button->interactable = !locked;
    if (engine::Node* lock = b->child(0)) lock->setActive(locked);
}

void ck2q3l4::PreparaFase() {
    // Blocks 1 and 2 start locked. Block 0 is left alone, since it is the entry to the chain and
    // its child 0 is not a lock sign.
    setLocked(block(1), true);
    setLocked(block(2), true);
    for (int i = 0; i < 2; ++i)
        if (engine::Node* b = answerButton(i))
            if (engine::Node* mark = b->child(0)) mark->setActive(false);
    // The reward is restored here so that a phase does not start with the lowered value of the one
    // before.
    pt_ganhos = 15;
}

void ck2q3l4::Clickblock() {
    engine::Node* b = tapped();
    std::string name = b ? b->name() : std::string();
    log("Cliquei na Bloco :" + name);
    // A block still locked (the one before it is closed) does nothing.
    if (!b || cursor_.ended() || (b->button && !b->button->interactable)) return;
    // Opening B1 costs nothing: a right answer earns 15 with no block opened or with B1 alone, 10
    // once B2 is gone and 5 once B3 is gone.
    if (name == "B1") {
        b->setActive(false);
        setLocked(block(1), false);
        pt_ganhos = 15;
    } else if (name == "B2") {
        b->setActive(false);
        setLocked(block(2), false);
        pt_ganhos = 10;
    } else if (name == "B3") {
        b->setActive(false);
        pt_ganhos = 5;
    }
}

void ck2q3l4::ClickResposta() {
    engine::Node* b = tapped();
    std::string name = b ? b->name() : std::string();
    log("Cliquei na Resposta :" + name);
    if (cursor_.ended() || fase < 0 || fase >= int(Resp_corretas.size())) return;
    if (name == Resp_corretas[size_t(fase)]) {
        log("Certo!");
        Acertou();
    } else {
        log("Errado!");
        Errou();
    }
}

void ck2q3l4::MostraImagem() {
    engine::Node* blocks = phaseChild(kBlocks);
    if (!blocks) return;
    for (int i = 0; i < blocks->childCount(); ++i) {
        engine::Node* c = blocks->child(i);
        // Blocks are disabled as well as hidden, so Clickblock's interactable test rejects them
        // and pt_ganhos stays as it was.
        if (c->button) c->button->interactable = false;
        c->setActive(false);
    }
}

void ck2q3l4::MostraMarca() {
    // Marks the right button, not the tapped one. fase is used as an index unchecked, which relies
    // on ClickResposta having tested its range before calling Acertou or Errou.
    engine::Node* b = answerButton(Resp_corretas[size_t(fase)] == "1" ? 0 : 1);
    if (engine::Node* mark = b ? b->child(0) : nullptr) mark->setActive(true);
}

void ck2q3l4::Acertou() {
    engine().sound().play(certo);
    MostraImagem();
    if (fase < int(audio.size())) engine().sound().play(audio[size_t(fase)]);
    // Any reward other than 15 or 10 falls through to plus5, so a new point value in Clickblock
    // needs a badge here too.
    engine::Node* badge = pt_ganhos == 15 ? plus15 : pt_ganhos == 10 ? plus10 : plus5;
    activity::showBadge(engine(), badge, animplus);
    MostraMarca();
    score += pt_ganhos;
    activity::showScore(placar, score);
    startRoutine(WaitAndGo2(fase));
}

void ck2q3l4::Errou() {
    engine().sound().play(erro);
    MostraImagem();
    if (fase < int(audio.size())) engine().sound().play(audio[size_t(fase)]);
    activity::showBadge(engine(), minus10, animplus);
    // The penalty is a flat 10, however many blocks were opened.
    score -= 10;
    activity::showScore(placar, score);
    MostraMarca();
    startRoutine(WaitAndGo2(fase));
}

engine::Routine ck2q3l4::WaitAndGo2(int32_t answeredPhase) {
    co_await engine::seconds(1);
    log("VOLTA...");
    activity::resetBadges(engine(), animplus, badges());
    // plus5 and plus15 are fields of this class, so they are switched off here in addition to the
    // badges() list.
    for (engine::Node* b : {plus5, plus15})
        if (b) b->setActive(false);
    startRoutine(GoNext(answeredPhase));
}

engine::Routine ck2q3l4::GoNext(int32_t answeredPhase) {
    // Added to the one second in WaitAndGo2, this makes 2.5 seconds between the answer and the
    // move.
    co_await engine::seconds(1.5);
    advanceFrom(answeredPhase);  // ProximaEtapa
}

void registerCk2q3l4(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineActivity<ck2q3l4>(registry, learner, info, {.phases = "telas", .wrongSound = "errado"})
        .object("plus15", &ck2q3l4::plus15)
        .object("plus5", &ck2q3l4::plus5)
        .sounds("audio", 6, &ck2q3l4::audio)
        .op("Clickblock", &ck2q3l4::Clickblock)
        .op("ClickResposta", &ck2q3l4::ClickResposta);
}

}  // namespace checkpoints
