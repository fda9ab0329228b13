/*
 * Runs the course the games share: opening starts the stopwatch and the game's set-up, answers
 * pass through feedback(), and moveOnFrom() lets the phase cursor decide between refusing,
 * switching screens and finishing. The current phase and the typed word are shared state that the
 * derived games also use, and their hooks are called at fixed points of each step. Keyboard and
 * tile taps start from the tapped node and leave the actual change to the activity helpers.
 */
#include "games/game_frame.h"

#include "activity/tiles.h"
#include "engine/engine.h"

namespace games {

void GameFrame::opened() {
    if (Functions) Functions->ChangeTimer();
    setUp();
}

// Accepts null, so a missing phase screen or an object the design leaves out, such as
// `fundo_teclado`, needs no check by the caller.
void GameFrame::show(engine::Node* n, bool visible) const {
    if (n) n->setActive(visible);
}

engine::Node* GameFrame::phaseScreen(int32_t k) const {
    engine::Node* s = telas ? telas->child(k) : nullptr;
    if (!s) log("telas has no phase screen " + std::to_string(k));
    return s;
}

// --- feedback -----------------------------------------------------------------

void GameFrame::Acertou() { feedback(true); }
void GameFrame::Errou() { feedback(false); }

void GameFrame::feedback(bool right) {
    if (logsFeedback()) log(right ? "acertou" : "errou");
    // Without feedbackSound() the clip is null, but the answer still goes through answerFeedback.
    answerFeedback(right, feedbackSound() ? (right ? certo : errado) : nullptr);
}

// --- phases, end --------------------------------------------------------------

void GameFrame::moveOnFrom(int32_t phase) {
    switch (cursor_.leave(phase)) {
        case activity::PhaseCursor::Step::Refused: log(cursor_.refusal()); return;
        // The end returns before the hooks below, so leavingPhase and enteredPhase do not run when
        // the last phase is left.
        case activity::PhaseCursor::Step::ToEnd: finish(); return;
        case activity::PhaseCursor::Step::ToNext: break;
    }
    leavingPhase(phase);
    // The old screen is found by the argument and the new one by `fase`, which must already name
    // the next phase here.
    show(phaseScreen(phase), false);
    show(currentPhase(), true);
    // The word is emptied and the cursor told of the arrival before enteredPhase, so the game's
    // set-up starts from a settled phase.
    typed().clear();
    cursor_.arrive();
    enteredPhase();
}

void GameFrame::hideAtEnd() {
    show(title, false);
    show(teclado, false);
    show(fundo_teclado, false);
}

void GameFrame::finish() {
    log("FIM!");
    engine().sound().play(vitoria);
    show(screenHiddenAtEnd(), false);
    showEndView();
    if (placar_inteiro) {
        engine::Vec2 at = placar_inteiro->worldPosition();
        // Only the height changes. The integer division drops a half: a canvas height of 1081
        // would give 540.
        placar_inteiro->setWorldPosition({at.x, float(int(engine::kCanvasHeight) / 2)});
    }
    hideAtEnd();
    log("Limpei tudo na fase=" + std::to_string(fase));
    if (storesResult()) storeResult();
}

// --- letter keyboard --------------------------------------------------------------

activity::LetterSlots GameFrame::letterSlots() const {
    engine::Node* phase = currentPhase();
    engine::Node* slots = phase ? phase->child(1) : nullptr;
    // Logged only when the phase screen exists, because phaseScreen has already reported a missing
    // one.
    if (phase && !slots) log("phase screen " + std::to_string(fase) + " has no letter slots (child 1)");
    return activity::LetterSlots(slots);
}

void GameFrame::ClickLetra() {
    engine::Node* key = tapped();
    if (!key) {
        log("ClickLetra: no key was tapped");
        return;
    }
    const std::string& letter = key->name();
    log("-->" + letter);
    if (typed().type(letter, letterSlots())) log("RESPOSTA=>" + resposta);
}

void GameFrame::judgeWord(const std::string& expected, engine::SoundSource* clip) {
    if (clip) engine().sound().play(clip);
    if (resposta == expected) {
        log("CERTO!");
        Acertou();
        return;
    }
    log("ERRADO!");
    activity::LetterSlots slots = letterSlots();
    // The message counts characters, not bytes: "ção" is 3 letters in 5 bytes.
    if (slots.exists() && !slots.showWord(expected))
        log("phase " + std::to_string(fase) + " has " + std::to_string(slots.count()) + " letter slots for the " +
            std::to_string(activity::utf8Characters(expected).size()) + " letters of " + expected);
    slots.setLetterColour(activity::LetterSlots::kCorrectedColour);
    // `resposta` still holds the wrong word here; the slots show the correction, and the phase
    // change clears the typed word.
    Errou();
}

// --- tile ordering ------------------------------------------------------------------

void GameFrame::tapTile(const std::string& areaName, engine::Node* origem, engine::Node* destino) {
    engine::Node* tile = tapped();
    if (!tile) {
        log("CLickPergunta: no tile was tapped");
        return;
    }
    // Logged before the tap is applied, since a move changes the tile's parent.
    log("CLICOU " + tile->name() + " parent: " + engine::describe(tile->parent()));
    switch (activity::tiles::tap(*tile, areaName, origem, destino)) {
        case activity::tiles::Move::ToAnswerRow: log("joga para Destino"); break;
        case activity::tiles::Move::BackToArea: log("volta para origem"); break;
        case activity::tiles::Move::NotMoved: break;
    }
}

std::string GameFrame::readOrder(const engine::Node& row) { return activity::tiles::readOrder(row); }

void GameFrame::returnTiles(engine::Node& row, engine::Node& area) {
    activity::tiles::returnAll(row, area, [this](engine::Node& tile) { log("moving object: " + tile.name()); });
}

}  // namespace games
