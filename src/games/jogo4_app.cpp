// The rising numbers game: eight phases in which a group of numbers rises and the learner
// taps the one asked for, then eight phases that complete number words on the keyboard.
#include <nlohmann/json.hpp>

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
    explicit jogo4_app(record::DataModel& learner) : GameFrame(learner, 'D', 1, 16) {}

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

    void SobeResposta(bool sobe) { sobe_resposta = sobe; }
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
    engine::SoundSource* som1 = nullptr;
    engine::SoundSource* som2 = nullptr;
    engine::SoundSource* som3 = nullptr;
    engine::SoundSource* som4 = nullptr;
    engine::SoundSource* som5 = nullptr;
    engine::SoundSource* som6 = nullptr;
    engine::SoundSource* som7 = nullptr;
    engine::SoundSource* som8 = nullptr;

protected:
    bool feedbackSound() const override { return fase <= kLastRisingPhase; }
    bool logsFeedback() const override { return true; }
    // WaitAndGo1: the next phase after every answer.
    void afterBadgeReset(bool, int32_t answeredPhase) override { moveOnFrom(answeredPhase); }

    void leavingPhase() override {
        if (fase > kLastRisingPhase - 1) {
            sobe_resposta = false;
            show(teclado, true);
            show(fundo_teclado, true);
            show(title->child(1), false);
            show(title->child(2), true);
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

    // Each phase is left once: by the group passing the line or by the first answer's
    // badge reset, whichever comes first. A later reset of the same phase (a second tap,
    // or an answer whose group has meanwhile passed the line) leaves nothing, so no
    // phase is skipped unseen and the end stores the result once.
    void moveOnFrom(int32_t phase) {
        if (phase != fase || phase <= leftPhase_) {
            log("phase " + std::to_string(phase) + " is already left");
            return;
        }
        leftPhase_ = phase;
        ProximaEtapa();
    }

    engine::SoundSource* numberClip(int32_t k) const {
        engine::SoundSource* clips[] = {som1, som2, som3, som4, som5, som6, som7, som8};
        return clips[k];
    }

    int32_t leftPhase_ = 0;
};

void registerJogo4(engine::ComponentRegistry& registry, record::DataModel& learner) {
    auto def = registry.define<jogo4_app>("jogo4_app", [&learner] { return std::make_unique<jogo4_app>(learner); });
    GameFrame::defineFrame(def, true);
    def.op("SobeResposta", &jogo4_app::SobeResposta)
        .op("RespostaCerta", &jogo4_app::RespostaCerta)
        .op("RespostaErrada", &jogo4_app::RespostaErrada)
        .op("CheckResposta", &jogo4_app::CheckResposta)
        .sound("som1", &jogo4_app::som1)
        .sound("som2", &jogo4_app::som2)
        .sound("som3", &jogo4_app::som3)
        .sound("som4", &jogo4_app::som4)
        .sound("som5", &jogo4_app::som5)
        .sound("som6", &jogo4_app::som6)
        .sound("som7", &jogo4_app::som7)
        .sound("som8", &jogo4_app::som8)
        .value("velocidade_subida", [](jogo4_app& c, const nlohmann::json& j) -> std::optional<std::string> {
            if (!j.is_number()) return "expected a number of pixels per frame";
            c.velocidade_subida = j.get<float>();
            return std::nullopt;
        });
}

}  // namespace games
