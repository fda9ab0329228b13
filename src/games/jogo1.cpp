// The describing-words game: in even phases the learner picks the two pictures that fit
// a describing word, in odd phases types the missing letters of three describing words.
#include "engine/engine.h"
#include "games/game_components.h"
#include "games/game_frame.h"
#include "games/jogo1_words.h"

namespace games {

class jogo1_app : public GameFrame {
public:
    jogo1_app(record::DataModel& learner, const activity::ActivityInfo& info)
        : GameFrame(learner, info, {.firstPhase = jogo1_words::kFirstPhase, .lastPhase = jogo1_words::kLastPhase}) {}

    // A right picture: marked yellow and closed, so it is picked once.
    void ClickCerto() {
        if (!pickingNow("ClickCerto")) return;
        if (engine::Node* picture = tapped()) {
            picture->color = {255, 255, 0, 255};
            if (picture->button) picture->button->interactable = false;
        }
        ++qtdCliques;
        const std::string& needed = Respostas[size_t(fase)];
        log("Respostas[fase]: " + needed);
        if (std::to_string(qtdCliques) == needed) {
            engine::Node* phase = currentPhase();
            engine::Node* next = phase ? phase->child(3) : nullptr;
            if (next && next->button) next->button->interactable = true;
            else log("phase " + std::to_string(fase) + " has no continue button (child 3)");
        }
        Acertou();
    }

    // A wrong picture stays active: each tap costs 10 points.
    void ClickErrado() {
        if (!pickingNow("ClickErrado")) return;
        Errou();
    }

    void BtnSegue() {
        if (!pickingNow("BtnSegue")) return;
        log("segue");
        typed().clear();
        show(title, false);
        show(fundo_teclado, true);
        show(teclado, true);
        ProximaEtapa();
    }

    // Keys type their letter in lower case; the word is judged when the last slot fills.
    void ClickLetra() override {
        engine::Node* key = tapped();
        if (!key) {
            log("ClickLetra: no key was tapped");
            return;
        }
        log("-->" + key->name());
        if (!typingNow()) return;
        activity::LetterSlots slots = letterSlots();
        std::string letter = jogo1_words::lowerCase(key->name());
        if (!typed().type(letter, slots)) return;
        log("RESPOSTA=>" + resposta);
        if (id_letra == slots.count()) judge();
    }

    void CheckResposta() {
        log("Verifica resposta...");
        if (typingNow()) judge();
    }

    void apagaletra() {
        engine::Node* button = tapped();
        log("Apaga =>" + (button ? button->name() : std::string()));
        if (!cursor_.ended()) LimpaDados();
    }

    void PlayAudio() { log("PLAY AUDIO"); }

    std::vector<std::string> Respostas = jogo1_words::answers();
    int32_t qtdCliques = 0;
    int32_t total_letras = 0;
    std::string resp1, resp2, resp3, respostabtn, letra;

protected:
    void setUp() override { LimpaDados(); }
    void afterBadgeReset(bool right, int32_t answeredPhase) override {
        // WaitAndGo3 after a right word moves on from the phase the word was typed in.
        // Deciding by the answered phase, not by the phase showing when the reset fires,
        // keeps a continue tap within the second after the last pick from skipping the
        // typing phase it opened.
        if (right && jogo1_words::isTypingPhase(answeredPhase)) moveOnFrom(answeredPhase);
    }
    void enteredPhase() override { LimpaDados(); }
    activity::LetterSlots letterSlots() const override {
        engine::Node* row = jogo1_words::slotRow(currentPhase());
        if (!row) log("typing phase " + std::to_string(fase) + " has no letter slots (child 1 of child 0)");
        return activity::LetterSlots(row);
    }

private:
    // The phase set-up for the current phase.
    void LimpaDados() {
        typed().clear();
        qtdCliques = 0;
        resp1.clear();
        resp2.clear();
        resp3.clear();
        if (fase > 17) return;
        bool typing = jogo1_words::isTypingPhase(fase);
        show(title, !typing);
        show(teclado, typing);
        show(fundo_teclado, typing);
        if (!typing) return;
        activity::LetterSlots slots = letterSlots();
        total_letras = slots.count();
        log("TOTAL=" + std::to_string(total_letras));
        slots.clear();
    }

    void judge() {
        if (resposta == Respostas[size_t(fase)]) {
            log("CERTO!");
            Acertou();
            return;
        }
        log("ERRADO!");
        LimpaDados();
        Errou();
    }

    bool pickingNow(const char* op) const { return playingPhase(op, false); }
    bool typingNow() const { return playingPhase("typing", true); }
    // Whether the game is in a phase of that kind that can still be answered.
    bool playingPhase(const char* what, bool typing) const {
        if (cursor_.ended() || cursor_.changingOver()) return false;
        if (fase < 0 || fase >= int32_t(Respostas.size())) {
            log(std::string(what) + ": no phase " + std::to_string(fase));
            return false;
        }
        if (jogo1_words::isTypingPhase(fase) != typing) {
            log(std::string(what) + " ignored in phase " + std::to_string(fase));
            return false;
        }
        return true;
    }
};

void registerJogo1(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineGame<jogo1_app>(registry, learner, info, Keyboard::Letters)
        .op("ClickCerto", &jogo1_app::ClickCerto)
        .op("ClickErrado", &jogo1_app::ClickErrado)
        .op("BtnSegue", &jogo1_app::BtnSegue)
        .op("CheckResposta", &jogo1_app::CheckResposta)
        .op("apagaletra", &jogo1_app::apagaletra)
        .op("PlayAudio", &jogo1_app::PlayAudio);
    registerJogo1Variant(registry, learner, info);
}

}  // namespace games
