// The practice variant of the describing-words game, for the checkpoint menu of group 4:
// the same sixteen phases, option buttons selected by name and judged by a check
// button, every answer moving on. It keeps no time and stores no result.
#include <algorithm>

#include "engine/engine.h"
#include "games/game_components.h"
#include "games/game_frame.h"
#include "games/jogo1_words.h"

namespace games {

namespace {

// Alternates picking phases with typing phases inside the GameFrame flow. In a picking phase, taps
// collect option names in resp1 to resp3 until VerificaResposta compares them with acceptedNames;
// in a typing phase, keys fill the typed text and the letter slots until CheckResposta has the
// word judged. Nearly every handler first asks playing(), which turns away input of the wrong kind
// or during a change of phase. LimpaDados must run on opening and on each phase entry, because it
// both empties the answer state and swaps the controls.
constexpr engine::Color kSelected{255, 249, 51, 255};
constexpr engine::Color kUnselected{255, 255, 255, 255};
constexpr int kLastTwoPickPhase = 7;  // phases 0..7 take two selections, 8..15 three

}  // namespace

class jogo1 : public GameFrame {
public:
    jogo1(record::DataModel& learner, const activity::ActivityInfo& info)
        : GameFrame(learner, info, {.firstPhase = jogo1_words::kFirstPhase, .lastPhase = jogo1_words::kLastPhase}) {}

    // The stopwatch is not started: this variant keeps no time.
    void opened() override { LimpaDados(); }

    // The two pick handlers differ only in the limit they pass; select refuses the one that does
    // not fit the current phase.
    void ClickResposta() { select(2); }
    void ClickResposta2() { select(3); }

    // The order of picking does not matter, since each field is looked up separately. An empty
    // field is in no accepted list, so checking too early counts as a wrong answer. In phase 0,
    // "7" then "3" is right, while "3" alone is wrong.
    void VerificaResposta() {
        log("Verifica resposta...");
        if (!playing(false)) return;
        const std::vector<std::string>& names = acceptedNames(fase);
        auto accepted = [&](const std::string& r) { return std::find(names.begin(), names.end(), r) != names.end(); };
        bool right = accepted(resp1) && accepted(resp2) && (fase <= kLastTwoPickPhase || accepted(resp3));
        log(right ? "CERTO!" : "ERRADO!");
        if (right) Acertou();
        else Errou();
    }

    // Keys type lower-case letters; only the check button judges.
    void ClickLetra() override {
        // The key is read before playing() so that even an ignored tap is logged with its name.
        engine::Node* key = tapped();
        if (!key) {
            log("ClickLetra: no key was tapped");
            return;
        }
        log("-->" + key->name());
        if (!playing(true)) return;
        // The answers are stored in lower case, so the key name is converted first. The text is
        // logged only when type() reports true.
        if (typed().type(jogo1_words::lowerCase(key->name()), letterSlots())) log("RESPOSTA=>" + resposta);
    }

    void CheckResposta() {
        log("Verifica resposta...");
        // playing(true) must come first: it also proves that fase is a valid index into Respostas.
        if (playing(true)) judgeWord(Respostas[size_t(fase)], nullptr);
    }

    // Erases the whole word, not one letter. Text and slots are cleared together so that the
    // screen keeps matching what will be judged.
    void apagaletra() {
        engine::Node* button = tapped();
        log("Apaga =>" + (button ? button->name() : std::string()));
        if (playing(true)) {
            typed().clear();
            letterSlots().clear();
        }
    }

    void PlayAudio() { log("PLAY AUDIO"); }

    // Only the odd entries are judged here; picking phases use acceptedNames instead. The size
    // also serves as the upper phase limit in playing().
    std::vector<std::string> Respostas = variantAnswers();
    // Names of the selected options, empty when free. Unselecting can leave a gap, such as resp1
    // empty with resp2 filled.
    std::string resp1, resp2, resp3;
    engine::Node* btn_check = nullptr;
    engine::Node* btn_audio = nullptr;
    engine::Node* btn_check2 = nullptr;

    // The option names a picking phase accepts.
    static const std::vector<std::string>& acceptedNames(int32_t phase) {
        // One row per picking phase, indexed by phase / 2: phase 10 gives row 5, which is "1",
        // "4", "5". The first four rows hold two names and the rest three, in step with
        // kLastTwoPickPhase.
        static const std::vector<std::vector<std::string>> table = {
            {"3", "7"}, {"2", "6"}, {"4", "7"}, {"3", "7"}, {"1", "2", "6"}, {"1", "4", "5"}, {"2", "3", "5"}, {"1", "4", "5"}};
        // Static because the function returns a reference, which must outlive the call.
        static const std::vector<std::string> none;
        size_t k = size_t(phase / 2);
        return phase >= 0 && phase % 2 == 0 && k < table.size() ? table[k] : none;
    }

protected:
    // Every answer moves on from the phase it was given in, after the badge reset.
    void afterBadgeReset(bool, int32_t answeredPhase) override { moveOnFrom(answeredPhase); }
    void enteredPhase() override { LimpaDados(); }
    bool storesResult() const override { return false; }
    void hideAtEnd() override {
        GameFrame::hideAtEnd();
        for (engine::Node* b : {btn_check, btn_audio, btn_check2}) show(b, false);
    }
    activity::LetterSlots letterSlots() const override {
        engine::Node* row = jogo1_words::slotRow(currentPhase());
        if (!row) log("typing phase " + std::to_string(fase) + " has no letter slots (child 1 of child 0)");
        return activity::LetterSlots(row);
    }

private:
    // Index 13 is the typing phase whose word differs from the shared list; the change is made on
    // a copy, so other users of answers() are unaffected.
    static std::vector<std::string> variantAnswers() {
        std::vector<std::string> a = jogo1_words::answers();
        a[13] = "horthubbyig";
        return a;
    }

    void LimpaDados() {
        typed().clear();
        resp1.clear();
        resp2.clear();
        resp3.clear();
        bool typing = jogo1_words::isTypingPhase(fase);
        show(title, !typing);
        show(teclado, typing);
        show(fundo_teclado, typing);
        show(btn_check, !typing);
        show(btn_audio, !typing);
        show(btn_check2, typing);
        // Only typing phases are expected to have a slot row; asking for it in a picking phase
        // could log a false complaint.
        if (typing) letterSlots().clear();
    }

    // Selects the tapped option, or unselects it when it was selected; at most `most`.
    void select(int most) {
        engine::Node* option = tapped();
        if (!option) {
            log("ClickResposta: no option was tapped");
            return;
        }
        if (!playing(false)) return;
        // True when limit and phase disagree. ClickResposta in phase 8 compares true with false,
        // so the tap is refused and the log says three.
        if ((most == 2) != (fase <= kLastTwoPickPhase)) {
            log("phase " + std::to_string(fase) + " takes " + (most == 2 ? "three" : "two") + " selections");
            return;
        }
        std::string* fields[] = {&resp1, &resp2, &resp3};
        const std::string& name = option->name();
        // All fields are searched for the name before a free one is used. With resp1 empty and
        // resp2 "7", a single pass would store a second "7" in resp1 instead of unselecting it.
        for (int i = 0; i < most; ++i)
            if (*fields[i] == name) {
                fields[i]->clear();
                option->color = kUnselected;
                return;
            }
        for (int i = 0; i < most; ++i)
            if (fields[i]->empty()) {
                *fields[i] = name;
                option->color = kSelected;
                return;
            }
        log("already " + std::to_string(most) + " selected; " + name + " is not");
    }

    // The argument names the kind of phase the caller needs. An ended game or a running changeover
    // is refused silently; a wrong phase is logged.
    bool playing(bool typing) const {
        if (cursor_.ended() || cursor_.changingOver()) return false;
        if (fase < 0 || fase >= int32_t(Respostas.size()) || jogo1_words::isTypingPhase(fase) != typing) {
            log(std::string(typing ? "typing" : "picking") + " ignored in phase " + std::to_string(fase));
            return false;
        }
        return true;
    }
};

void registerJogo1Variant(engine::ComponentRegistry& registry, record::DataModel& learner,
                          const activity::ActivityInfo& gameInfo) {
    // Works on a copy, so the caller's info keeps its own component and menu while the remaining
    // fields carry over.
    activity::ActivityInfo info = gameInfo;
    info.component = "jogo1";
    info.menu = "checkpoint_menu4";
    defineGame<jogo1>(registry, learner, info, Keyboard::Letters)
        .op("ClickResposta", &jogo1::ClickResposta)
        .op("ClickResposta2", &jogo1::ClickResposta2)
        .op("VerificaResposta", &jogo1::VerificaResposta)
        .op("CheckResposta", &jogo1::CheckResposta)
        .op("apagaletra", &jogo1::apagaletra)
        .op("PlayAudio", &jogo1::PlayAudio)
        .object("btn_check", &jogo1::btn_check)
        .object("btn_audio", &jogo1::btn_audio)
        .object("btn_check2", &jogo1::btn_check2);
}

}  // namespace games
