// The food words game: phase 1 plays eight food words one by one and the learner taps
// each word's picture (one try each); phases 2 to 9 spell the eight words.
#include "engine/engine.h"
#include "games/game_components.h"
#include "games/game_frame.h"

namespace games {

namespace {

constexpr int32_t kListeningPhase = 1;
constexpr int32_t kFirstTypingPhase = 2;
constexpr int32_t kWords = 8;
constexpr int32_t kTyping = 9;  // `palavra1` once the keyboard is used: resets change the phase

}  // namespace

class jogo3_app : public GameFrame {
public:
    jogo3_app(record::DataModel& learner, const activity::ActivityInfo& info)
        : GameFrame(learner, info, {.firstPhase = kListeningPhase, .lastPhase = kListeningPhase + kWords}) {}

    // Plays the word being asked, once until its picture is tapped.
    void CliqueSom() {
        if (!clicou_objeto) return;
        if (palavra1 < 0 || palavra1 >= kWords) return;
        clicou_objeto = false;
        engine().sound().play(clip(som, palavra1));
    }

    // One try per word: the word's own picture is marked and closed whatever was tapped.
    void CliqueImagem() {
        if (clicou_objeto) return;  // nothing played yet: listen first
        if (palavra1 < 0 || palavra1 >= kWords) return;
        engine::Node* picture = tapped();
        clicou_objeto = true;
        if (picture && picture->name() == Respostas1[size_t(palavra1)]) {
            engine().sound().play(certo);
            Acertou();
        } else {
            engine().sound().play(errado);
            Errou();
        }
        closePicture(palavra1);
        ++palavra1;
        if (palavra1 == kWords) {
            show(listeningChild(4), true);
            cursor_.leave(kListeningPhase);  // `fase` is 2: the typing stage judges word 1 first
        }
    }

    // The leading-on control of phase 1: the first typing phase with the keyboard.
    void ComecaDigitar() {
        if (fase != kFirstTypingPhase || !cursor_.changingOver()) return;
        show(phaseScreen(kListeningPhase), false);
        show(currentPhase(), true);
        show(teclado, true);
        show(fundo_teclado, true);
        typed().clear();
        cursor_.arrive();
    }

    void ClickLetra() override {
        palavra1 = kTyping;
        if (typingNow()) GameFrame::ClickLetra();
    }

    void CheckResposta() {
        log("Verifica resposta...");
        if (!typingNow()) return;
        int32_t k = fase - kFirstTypingPhase;
        const std::string& expected = Respostas1[size_t(k)];
        engine().sound().play(clip(som, kWords + k));
        if (resposta == expected) {
            log("CERTO!");
            Acertou();
            return;
        }
        log("ERRADO!");
        activity::LetterSlots slots = letterSlots();
        log("QTD letras: " + std::to_string(slots.count()));
        if (slots.exists() && !slots.showWord(expected))
            log("phase " + std::to_string(fase) + " has " + std::to_string(slots.count()) + " letter slots for " +
                expected);
        palavra1 = kTyping;
        Errou();
    }

    std::vector<std::string> Respostas1 = {"CHEES", "COFFE", "ORANGJUIC", "BREA", "CEREA", "MIL", "PANCAKE", "APPL"};
    int32_t palavra1 = 0;
    bool clicou_objeto = true;
    bool fim1 = false;
    std::vector<engine::SoundSource*> som;  // som1..som8 listening clips, som9..som16 check clips

protected:
    bool feedbackSound() const override { return false; }
    bool logsFeedback() const override { return true; }
    // WaitAndGo1: only the typing stage moves on, from the phase that was answered.
    void afterBadgeReset(bool, int32_t answeredPhase) override {
        if (palavra1 > kWords && answeredPhase >= kFirstTypingPhase) moveOnFrom(answeredPhase);
    }

private:
    bool typingNow() const {
        return !cursor_.ended() && !cursor_.changingOver() && fase >= kFirstTypingPhase &&
               fase < kFirstTypingPhase + kWords;
    }
    engine::Node* listeningChild(int k) const {
        engine::Node* phase = phaseScreen(kListeningPhase);
        engine::Node* c = phase ? phase->child(k) : nullptr;
        if (phase && !c) log("phase screen 1 has no child " + std::to_string(k));
        return c;
    }
    void closePicture(int32_t word) {
        engine::Node* pictures = listeningChild(3);
        engine::Node* picture = pictures ? pictures->child(word) : nullptr;
        if (!picture) {
            log("phase screen 1 has no picture " + std::to_string(word));
            return;
        }
        show(picture->child(0), true);
        if (picture->button) picture->button->interactable = false;
    }
    static engine::SoundSource* clip(const std::vector<engine::SoundSource*>& list, int32_t k) {
        return k >= 0 && k < int32_t(list.size()) ? list[size_t(k)] : nullptr;
    }
};

void registerJogo3(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineGame<jogo3_app>(registry, learner, info, Keyboard::Letters)
        .op("CliqueSom", &jogo3_app::CliqueSom)
        .op("CliqueImagem", &jogo3_app::CliqueImagem)
        .op("ComecaDigitar", &jogo3_app::ComecaDigitar)
        .op("CheckResposta", &jogo3_app::CheckResposta)
        .sounds("som", 16, &jogo3_app::som);
}

}  // namespace games
