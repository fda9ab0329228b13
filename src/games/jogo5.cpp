// The pet words game: nine one-tap choice phases, then eight pet words typed on the
// letter keyboard; every answer moves on one second later.
#include "engine/engine.h"
#include "games/game_components.h"
#include "games/game_frame.h"

namespace games {

namespace {

constexpr int32_t kFirstPhase = 2;
constexpr int32_t kLastChoicePhase = 10;
constexpr int32_t kFirstTypingPhase = 11;
constexpr int32_t kLastPhase = 18;

}  // namespace

class jogo5_app : public GameFrame {
public:
    jogo5_app(record::DataModel& learner, const activity::ActivityInfo& info)
        : GameFrame(learner, info, {.firstPhase = kFirstPhase, .lastPhase = kLastPhase}) {}

    void ClickCerto() { choose(true); }
    void ClickErrado() { choose(false); }

    void CheckResposta() {
        log("Verifica resposta...");
        if (!playingPhase(kFirstTypingPhase, kLastPhase)) return;
        const std::string& expected = Respostas1[size_t(fase - kFirstTypingPhase)];
        log(expected);
        judgeWord(expected, nullptr);
    }

    std::vector<std::string> Respostas1 = {"DOG", "RABBIT", "FISH", "HAMSTER", "TORTOISE", "CAT", "IGUANA", "FROG"};

protected:
    bool logsFeedback() const override { return true; }
    // WaitAndGo1: the next phase after every answer, leaving each phase once.
    void afterBadgeReset(bool, int32_t answeredPhase) override { moveOnFrom(answeredPhase); }
    void leavingPhase(int32_t from) override {
        if (from != kLastChoicePhase) return;
        show(teclado, true);
        if (title) {
            show(title->child(2), false);
            show(title->child(3), true);
        }
    }

private:
    void choose(bool right) {
        if (!playingPhase(kFirstPhase, kLastChoicePhase)) return;
        if (right) Acertou();
        else Errou();
    }
    // Whether a phase of kinds first..last is being played and can take an answer.
    bool playingPhase(int32_t first, int32_t last) const {
        if (cursor_.ended()) return false;
        if (fase < first || fase > last) {
            log("answer ignored in phase " + std::to_string(fase));
            return false;
        }
        return true;
    }
};

void registerJogo5(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineGame<jogo5_app>(registry, learner, info, Keyboard::Letters)
        .op("ClickCerto", &jogo5_app::ClickCerto)
        .op("ClickErrado", &jogo5_app::ClickErrado)
        .op("CheckResposta", &jogo5_app::CheckResposta);
}

}  // namespace games
