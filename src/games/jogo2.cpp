// The choice and word-order game: twelve phases alternating a one-tap choice and
// putting word tiles in order.
#include <array>

#include "engine/engine.h"
#include "games/game_components.h"
#include "games/game_frame.h"

namespace games {

namespace {

// The expected order of the order phases 1, 3, 5, 7, 9 and 11.
constexpr std::array<const char*, 6> kOrders = {"12", "123", "123", "123", "12", "1234"};

}  // namespace

// Runs even phases as a single tap judged by which handler was called, and odd phases as tiles
// moved into a row and compared with kOrders. orderIndex turns the phase into the index shared by
// kOrders, origem and destino, and gives -1 in a choice phase. Answers go to GameFrame through
// Acertou or Errou, and afterBadgeReset later leaves the phase, one second later after a mistake.
// The acertou flag lasts from a right order until leavingPhase clears it.
class jogo2_app : public GameFrame {
public:
    jogo2_app(record::DataModel& learner, const activity::ActivityInfo& info)
        : GameFrame(learner, info, {.firstPhase = 0, .lastPhase = 11}) {}

    // Each pair serves one order phase: the unnumbered pair is for phase 1, pair 2 for phase 3,
    // and so on to pair 6 for phase 11.
    engine::Node *areaOrigem = nullptr, *areaDestino = nullptr, *areaOrigem2 = nullptr, *areaDestino2 = nullptr;
    engine::Node *areaOrigem3 = nullptr, *areaDestino3 = nullptr, *areaOrigem4 = nullptr, *areaDestino4 = nullptr;
    engine::Node *areaOrigem5 = nullptr, *areaDestino5 = nullptr, *areaOrigem6 = nullptr, *areaDestino6 = nullptr;
    // The order read at the latest check, kept as a string to compare with kOrders.
    std::string OrdemResposta;
    bool acertou = false;

    void CliqueCerto() { choice(true); }
    void CliqueErrado() { choice(false); }

    // The source and target areas are taken at the same index, so phase 7 gives k = 3 and uses
    // areaOrigem4 with areaDestino4. The sign of k is tested before each cast, since -1 as size_t
    // would index far outside the arrays.
    void CLickPergunta() {
        if (cursor_.ended()) return;
        const int k = orderIndex();
        // A tile whose parent is the tile area named "Panel" goes to the answer row; in
        // a choice phase nothing moves.
        tapTile("Panel", k >= 0 ? origem()[size_t(k)] : nullptr, k >= 0 ? destino()[size_t(k)] : nullptr);
    }

    void BtnCheck() {
        if (cursor_.ended()) return;
        const int k = orderIndex();
        engine::Node* phase = currentPhase();
        // Both lookups give null in a choice phase, so the one test below covers a wrong phase, a
        // missing screen and missing children.
        engine::Node* row = phase && k >= 0 ? phase->child(2) : nullptr;
        engine::Node* area = phase && k >= 0 ? phase->child(3) : nullptr;
        if (!row || !area) {
            log("BtnCheck: phase " + std::to_string(fase) + " is not an order phase with an answer row and a tile area");
            return;
        }
        log("Verificando Resposta");
        OrdemResposta = readOrder(*row);
        log("Ordem Resposta: " + OrdemResposta);
        log("fase: " + std::to_string(fase));
        // The whole string must match, so an incomplete row is wrong: in phase 5, k is 2 and "12"
        // does not equal "123".
        if (OrdemResposta == kOrders[size_t(k)]) {
            log("acertou");
            acertou = true;
            Acertou();
        }
        // Also true when an earlier check in this phase was right; a later changed order then
        // neither returns the tiles nor counts as an error.
        if (acertou) return;
        log("errou");
        returnTiles(*row, *area);
        show(phase->child(4), true);
        Errou();
    }

protected:
    void setUp() override {
        score = 0;
        acertou = false;
    }

    // WaitAndGo3 after a right answer, WaitAndGoErro (one second more) after a wrong one.
    void afterBadgeReset(bool right, int32_t answeredPhase) override {
        // answeredPhase is handed on instead of reading fase later, so a delayed move still names
        // the phase that was answered.
        if (right) moveOnFrom(answeredPhase);
        else startRoutine(WaitAndGoErro(answeredPhase));
    }

    void leavingPhase(int32_t from) override {
        // The resets stand before the title test so that they happen even when there is no title.
        acertou = false;
        OrdemResposta.clear();
        if (!title) return;
        // Derived from the phase being left: from 0 the next is 1, an order phase, so child 1 of
        // the title replaces child 0.
        const bool toOrder = (from + 1) % 2 == 1;
        show(title->child(0), !toOrder);
        show(title->child(1), toOrder);
    }

    // Replaces the frame's own hiding without calling it.
    void hideAtEnd() override { show(title, false); }

private:
    // The phase is a by-value parameter, so the coroutine keeps its own copy across the wait.
    engine::Routine WaitAndGoErro(int32_t answeredPhase) {
        co_await engine::seconds(1);
        moveOnFrom(answeredPhase);
    }

    // The mark is shown for right and wrong answers alike. If it is missing, that is only logged
    // and the answer still counts.
    void choice(bool right) {
        if (cursor_.ended()) return;
        engine::Node* phase = currentPhase();
        engine::Node* question = phase ? phase->child(0) : nullptr;
        engine::Node* mark = question ? question->child(3) : nullptr;
        if (mark) show(mark, true);
        else log("phase " + std::to_string(fase) + " has no answer mark (child 3 of child 0)");
        if (right) Acertou();
        else Errou();
    }

    // 0 .. 5 in the order phases 1, 3, ..., 11; -1 in a choice phase.
    int orderIndex() const { return fase >= 1 && fase <= 11 && fase % 2 == 1 ? (fase - 1) / 2 : -1; }
    // Built on each call so that it reflects the current area pointers, which are null until they
    // are bound. The order must follow kOrders.
    std::array<engine::Node*, 6> origem() const {
        return {areaOrigem, areaOrigem2, areaOrigem3, areaOrigem4, areaOrigem5, areaOrigem6};
    }
    std::array<engine::Node*, 6> destino() const {
        return {areaDestino, areaDestino2, areaDestino3, areaDestino4, areaDestino5, areaDestino6};
    }
};

void registerJogo2(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    // The definition is kept in a variable because the areas are added to it in a loop after the
    // handlers.
    auto def = defineGame<jogo2_app>(registry, learner, info, Keyboard::None);
    def.op("CliqueCerto", &jogo2_app::CliqueCerto)
        .op("CliqueErrado", &jogo2_app::CliqueErrado)
        .op("CLickPergunta", &jogo2_app::CLickPergunta)
        .op("BtnCheck", &jogo2_app::BtnCheck);
    // Pairs each registered name with its member pointer; a mismatched pair would send tiles of
    // one phase to another phase's area.
    const std::array<std::pair<const char*, engine::Node* jogo2_app::*>, 12> areas = {{
        {"areaOrigem", &jogo2_app::areaOrigem},   {"areaDestino", &jogo2_app::areaDestino},
        {"areaOrigem2", &jogo2_app::areaOrigem2}, {"areaDestino2", &jogo2_app::areaDestino2},
        {"areaOrigem3", &jogo2_app::areaOrigem3}, {"areaDestino3", &jogo2_app::areaDestino3},
        {"areaOrigem4", &jogo2_app::areaOrigem4}, {"areaDestino4", &jogo2_app::areaDestino4},
        {"areaOrigem5", &jogo2_app::areaOrigem5}, {"areaDestino5", &jogo2_app::areaDestino5},
        {"areaOrigem6", &jogo2_app::areaOrigem6}, {"areaDestino6", &jogo2_app::areaDestino6},
    }};
    for (const auto& [name, member] : areas) def.object(name, member);
}

}  // namespace games
