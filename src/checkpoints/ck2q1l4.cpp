/*
 * Moves word tiles between two areas by tap and judges the order they stand in when the learner
 * checks. A tap finds its areas through the registered area members, while the check reads two
 * children of the phase screen, so both routes must lead to the same nodes for a tapped tile to
 * count. A right order first starts the recording and the badge; the sentence is left later, once
 * the badge has reset. After the cursor has ended, taps and checks change nothing.
 */
#include "checkpoints/ck2q1l4.h"

#include <array>

#include "activity/tiles.h"
#include "checkpoints/checkpoint_components.h"
#include "engine/engine.h"

namespace checkpoints {

namespace {
// Child positions on a phase screen. The check relies on this order: with the two swapped in the
// design it would read the tiles not yet used.
constexpr int kAnswerLine = 0;
constexpr int kOriginArea = 1;
}  // namespace

ck2q1l4::ck2q1l4(record::DataModel& learner, const activity::ActivityInfo& info)
    : CheckpointFrame(learner, info, {.lastPhase = 5, .phaseChangeWait = 0, .endWait = 0}) {}

engine::Node* ck2q1l4::phaseArea(bool origin) const {
    const std::array<engine::Node*, 6> areas =
        origin ? std::array{areaOrigem, areaOrigem2, areaOrigem3, areaOrigem4, areaOrigem5, areaOrigem6}
               : std::array{areaDestino, areaDestino2, areaDestino3, areaDestino4, areaDestino5, areaDestino6};
    // Phases count from zero and the member names from one, so phase 2 gives areaOrigem3 or
    // areaDestino3.
    return fase >= 0 && fase < int32_t(areas.size()) ? areas[size_t(fase)] : nullptr;
}

void ck2q1l4::CLickPergunta() {
    engine::Node* tile = tapped();
    if (!tile) return;
    engine::Node* parent = tile->parent();
    log("CLICOU " + tile->name() + " parent: " + engine::describe(parent));
    if (cursor().ended()) {
        log("ck2q1l4: the activity has ended; the tile stays");
        return;
    }
    engine::Node* origin = phaseArea(true);
    engine::Node* line = phaseArea(false);
    if (origin && line) log(parent && parent->name() == kOriginName ? "joga para Destino" : "volta para origem");
    if (activity::tiles::tap(*tile, kOriginName, origin, line) == activity::tiles::Move::NotMoved)
        log("ck2q1l4: phase " + std::to_string(fase) + " has no origin area or answer line; the tile stays");
}

void ck2q1l4::ClickVerificaResposta() {
    log("Verificando Resposta");
    if (cursor().ended()) {
        log("ck2q1l4: the activity has ended; nothing to check");
        return;
    }
    // Cleared before the lookups, so a screen lacking either area leaves no order from an earlier
    // check behind.
    OrdemResposta.clear();
    engine::Node* line = phaseChild(kAnswerLine);
    engine::Node* origin = phaseChild(kOriginArea);
    if (!line || !origin) return;
    OrdemResposta = activity::tiles::readOrder(*line);
    if (OrdemResposta == resposta) {
        log("acertou");
        // The recording goes by the phase still playing, because `fase` can already name the next
        // sentence during a change-over.
        const int32_t answered = cursor().playing();
        Acertou(answered >= 0 && answered < int32_t(som.size()) ? som[size_t(answered)] : nullptr);
        return;
    }
    log("errou");
    activity::tiles::returnAll(*line, *origin, [this](engine::Node& t) { log("moving object: " + t.name()); });
    Errou();
}

void ck2q1l4::afterBadgeReset(bool right, int32_t answeredPhase) {
    // A wrong check keeps the same sentence. The answered phase is handed on so that a late reset
    // refers to its own sentence, not to the current one.
    if (right) NovaFase(answeredPhase);
}

void ck2q1l4::hideWorkingPanels() {
    if (frase) frase->setActive(false);
}

void registerCk2q1l4(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineActivity<ck2q1l4>(registry, learner, info, {.phases = "grp_frases", .scoreboard = "placarfinal"})
        .object("frase", &ck2q1l4::frase)
        .object("areaOrigem", &ck2q1l4::areaOrigem)
        .object("areaOrigem2", &ck2q1l4::areaOrigem2)
        .object("areaOrigem3", &ck2q1l4::areaOrigem3)
        .object("areaOrigem4", &ck2q1l4::areaOrigem4)
        .object("areaOrigem5", &ck2q1l4::areaOrigem5)
        .object("areaOrigem6", &ck2q1l4::areaOrigem6)
        .object("areaDestino", &ck2q1l4::areaDestino)
        .object("areaDestino2", &ck2q1l4::areaDestino2)
        .object("areaDestino3", &ck2q1l4::areaDestino3)
        .object("areaDestino4", &ck2q1l4::areaDestino4)
        .object("areaDestino5", &ck2q1l4::areaDestino5)
        .object("areaDestino6", &ck2q1l4::areaDestino6)
        .sounds("som", 6, &ck2q1l4::som)
        .op("CLickPergunta", &ck2q1l4::CLickPergunta)
        .op("ClickVerificaResposta", &ck2q1l4::ClickVerificaResposta);
}

}  // namespace checkpoints
