// The rising numbers game: eight phases in which a group of numbers rises and the learner
// taps the one asked for, then eight phases that complete number words on the keyboard.
#include "engine/engine.h"
#include "games/game_components.h"
#include "games/game_frame.h"
#include "record/functions_class.h"

namespace games {

namespace {

constexpr int32_t kLastRisingPhase = 8;
constexpr int32_t kFirstTypingPhase = 9;

}  // namespace

class jogo4_app : public GameFrame {
public:
    jogo4_app(record::DataModel& learner, const activity::ActivityInfo& info)
        : GameFrame(learner, info, {.firstPhase = 1, .lastPhase = 16}) {}

    // The rise: a fixed step per frame, not scaled by the frame time.
    void update(float) override {
        if (!sobe_resposta) return;
        engine::Node* group = risingGroup();
        if (!group) {
            log("phase " + std::to_string(fase) + " has no rising group; it stops rising");
            sobe_resposta = false;
            return;
        }
        // Canvas y grows downwards, so rising lowers y; the line lies 50 px above the
        // scoreboard's centre.
        engine::Vec2 at = group->worldPosition();
        group->setWorldPosition({at.x, at.y - velocidade_subida});
        if (group->worldPosition().y < placar_inteiro->worldPosition().y - 50) moveOnFrom(fase);
    }

    void SobeResposta(bool sobe) {
        sobe_resposta = sobe;
        // The start button has done its work once the numbers rise.
        if (engine::Node* start = tapped(); sobe && start && start->button) start->setActive(false);
    }
    void RespostaCerta() { answerOption(true); }
    void RespostaErrada() { answerOption(false); }

    void CheckResposta() {
        log("Verifica resposta...");
        int32_t k = fase - kFirstTypingPhase;
        if (k < 0 || k >= int32_t(Respostas1.size())) {
            log("CheckResposta outside the typing phases (fase=" + std::to_string(fase) + ")");
            return;
        }
        log(Respostas1[size_t(k)]);
        judgeWord(Respostas1[size_t(k)], numberClip(k));
    }

    float velocidade_subida = 0;
    bool sobe_resposta = false;
    std::vector<std::string> Respostas1 = {"EVENTYIVE", "ORTYIX",  "IFTYIVE",  "INETY",
                                           "IGHTYNE",   "IXTYOUR", "NEUNDRED", "IFTYHREE"};
    std::vector<engine::SoundSource*> som;  // som1 .. som8: the number clips of phases 9 to 16

protected:
    bool feedbackSound() const override { return fase <= kLastRisingPhase; }
    bool logsFeedback() const override { return true; }
    // WaitAndGo1: the next phase after every answer. A phase is left once: by the group
    // passing the line or by the first answer's badge reset, whichever comes first; a
    // later reset of the same phase (a second tap, or a second check in phase 16)
    // leaves nothing, so no phase is skipped unseen and the end stores the result once.
    void afterBadgeReset(bool, int32_t answeredPhase) override { moveOnFrom(answeredPhase); }

    void leavingPhase(int32_t from) override {
        if (from > kLastRisingPhase - 1) {
            sobe_resposta = false;
            show(teclado, true);
            show(fundo_teclado, true);
            if (title) {
                show(title->child(1), false);
                show(title->child(2), true);
            }
        } else {
            sobe_resposta = true;  // the next group rises from the moment it shows
        }
    }

private:
    engine::Node* risingGroup() const {
        engine::Node* phase = currentPhase();
        return phase ? phase->child(0) : nullptr;
    }

    // Only the right option (its name begins with "c") stays visible, then the feedback.
    void answerOption(bool right) {
        if (engine::Node* group = risingGroup())
            for (int i = 0; i < group->childCount(); ++i) {
                engine::Node* option = group->child(i);
                if (option->name().empty() || option->name()[0] != 'c') option->setActive(false);
            }
        if (right) Acertou();
        else Errou();
    }

    engine::SoundSource* numberClip(int32_t k) const { return k < int32_t(som.size()) ? som[size_t(k)] : nullptr; }
};

void registerJogo4(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineGame<jogo4_app>(registry, learner, info, Keyboard::Letters)
        .op("SobeResposta", &jogo4_app::SobeResposta)
        .op("RespostaCerta", &jogo4_app::RespostaCerta)
        .op("RespostaErrada", &jogo4_app::RespostaErrada)
        .op("CheckResposta", &jogo4_app::CheckResposta)
        .sounds("som", 8, &jogo4_app::som)
        .value("velocidade_subida", &jogo4_app::velocidade_subida);
}

}  // namespace games
