#include "games/game_frame.h"

#include "engine/engine.h"
#include "engine/text.h"
#include "record/functions_class.h"
#include "record/learner.h"

namespace games {

std::vector<std::string> utf8Characters(const std::string& text) {
    std::vector<std::string> out;
    size_t n = engine::utf8Length(text);
    std::string before;
    for (size_t i = 1; i <= n; ++i) {
        std::string upto = engine::utf8Prefix(text, i);
        out.push_back(upto.substr(before.size()));
        before = std::move(upto);
    }
    return out;
}

GameFrame::GameFrame(record::DataModel& learner, char slot, int32_t firstPhase, int32_t lastPhase)
    : fase(firstPhase), learner_(learner), slot_(slot), lastPhase_(lastPhase) {}

void GameFrame::opened() {
    if (Functions) Functions->ChangeTimer();
    setUp();
}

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
    if (feedbackSound()) engine().sound().play(right ? certo : errado);
    engine::Node* badge = right ? plus10 : minus10;
    badge->setActive(true);
    if (!badge->animator) badge->animator = std::make_unique<engine::Animator>();
    animplus = badge->animator.get();
    animplus->params["anima"] = 1;
    animplus->changedAt = engine().time();
    score += right ? 10 : -10;
    placar->setText(std::to_string(score));
    startRoutine(badgeReset(right, fase));
}

engine::Routine GameFrame::badgeReset(bool right, int32_t answeredPhase) {
    co_await engine::seconds(1);
    log("VOLTA...");
    if (animplus) {
        animplus->params["anima"] = 0;
        animplus->changedAt = engine().time();
    }
    plus10->setActive(false);
    minus10->setActive(false);
    afterBadgeReset(right, answeredPhase);
}

// --- phases, end, return --------------------------------------------------------

void GameFrame::ProximaEtapa() {
    if (fase >= lastPhase_) {
        finish();
        return;
    }
    leavingPhase();
    show(currentPhase(), false);
    ++fase;
    show(currentPhase(), true);
    id_letra = 0;
    resposta.clear();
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
    engine::Vec2 at = placar_inteiro->worldPosition();
    placar_inteiro->setWorldPosition({at.x, float(int(engine::kCanvasHeight) / 2)});
    hideAtEnd();
    log("Limpei tudo na fase=" + std::to_string(fase));
    if (!record::finishActivity(learner_, *Functions, record::Family::Game, slot_, score))
        log("the result of game slot " + std::string(1, slot_) + " is kept in memory: the learner file was not written");
}

void GameFrame::gotoMenu() {
    show(loading, true);
    engine().open("menu_jogos");
    // Runs only if this screen is still open a frame later, i.e. the menu did not open:
    // the indicator then stops covering the game.
    screen().scheduler().after(0, [this] { show(loading, false); });
}

// --- letter keyboard --------------------------------------------------------------

engine::Node* GameFrame::letterSlots() const {
    engine::Node* phase = currentPhase();
    engine::Node* slots = phase ? phase->child(1) : nullptr;
    if (phase && !slots) log("phase screen " + std::to_string(fase) + " has no letter slots (child 1)");
    return slots;
}

void GameFrame::ClickLetra() {
    engine::Node* key = tapped();
    if (!key) {
        log("ClickLetra: no key was tapped");
        return;
    }
    const std::string& letter = key->name();
    log("-->" + letter);
    engine::Node* slots = letterSlots();
    if (!slots || id_letra >= slots->childCount()) return;
    resposta += letter;
    log("RESPOSTA=>" + resposta);
    engine::Node* slot = slots->child(id_letra);
    slot->setActive(true);
    slot->setText(letter);
    ++id_letra;
}

void GameFrame::judgeWord(const std::string& expected, engine::SoundSource* clip) {
    if (clip) engine().sound().play(clip);
    if (resposta == expected) {
        log("CERTO!");
        Acertou();
        return;
    }
    log("ERRADO!");
    if (engine::Node* slots = letterSlots()) {
        std::vector<std::string> letters = utf8Characters(expected);
        if (int(letters.size()) != slots->childCount())
            log("phase " + std::to_string(fase) + " has " + std::to_string(slots->childCount()) +
                " letter slots for the " + std::to_string(letters.size()) + " letters of " + expected);
        for (int i = 0; i < slots->childCount(); ++i) {
            engine::Node* slot = slots->child(i);
            slot->setActive(true);
            slot->setText(i < int(letters.size()) ? letters[size_t(i)] : std::string());
        }
    }
    Errou();
}

// --- tile ordering ------------------------------------------------------------------

void GameFrame::tapTile(const std::string& areaName, engine::Node* origem, engine::Node* destino) {
    engine::Node* tile = tapped();
    if (!tile) {
        log("CLickPergunta: no tile was tapped");
        return;
    }
    engine::Node* parent = tile->parent();
    std::string parentName = parent ? parent->name() : std::string("(none)");
    log("CLICOU " + tile->name() + " parent: " + parentName);
    tile->catchesPointer = false;
    if (origem && destino) {
        if (parent && parent->name() == areaName) {
            log("joga para Destino");
            tile->setParent(destino);
        } else {
            log("volta para origem");
            tile->setParent(origem);
        }
    }
    tile->catchesPointer = true;
}

std::string GameFrame::readOrder(const engine::Node& row) {
    std::string order;
    for (int i = 0; i < row.childCount(); ++i) {
        const std::string& name = row.child(i)->name();
        if (engine::utf8Length(name) <= 1) order += name;
    }
    return order;
}

void GameFrame::returnTiles(engine::Node& row, engine::Node& area) {
    for (int i = row.childCount() - 1; i >= 0; --i) {
        engine::Node* tile = row.child(i);
        log("moving object: " + tile->name());
        tile->setParent(&area);
    }
}

}  // namespace games
