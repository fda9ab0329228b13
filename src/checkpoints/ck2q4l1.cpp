/*
 * Runs a quiz whose phases have two scored steps: build a question from word tiles, then pick the
 * short answer to it. VerificaResposta and EscolheOpcao both go through startStep, which queues
 * the kind of step in pending_ before the inherited scoring runs. When the badge resets,
 * afterBadgeReset takes the oldest entry and either swaps the word bank for the answer options in
 * the same phase or moves on to the next phase. The tiles, the sentence and the options are looked
 * up by fase.
 */
#include "checkpoints/ck2q4l1.h"

#include "checkpoints/checkpoint_components.h"
#include "engine/engine.h"
#include "engine/text.h"

namespace checkpoints {

namespace {
// Children of a phase screen.
constexpr int kWordBank = 0;
constexpr int kQuestionLine = 2;
constexpr int kOptions = 3;
// Children of a tile and of an option button.
constexpr int kTileText = 0;
constexpr int kOptionMark = 0;
constexpr int kOptionText = 1;
// Three of the four texts have a button. The fourth, "No, there aren’t.", is not the right answer
// in any phase, so leaving it out hides no solution.
constexpr int kShownOptions = 3;
constexpr int kRightColumn = 4;

std::vector<std::vector<std::string>> shortAnswers() {
    const std::vector<std::string> texts = {"Yes, there is.", "No, there isn’t.", "Yes, there are.", "No, there aren’t."};
    const std::vector<std::string> right = {"No, there isn’t.", "Yes, there is.",   "Yes, there is.",
                                            "Yes, there are.",  "No, there isn’t.", "Yes, there is.",
                                            "Yes, there is.",   "Yes, there are.",  "No, there isn’t."};
    std::vector<std::vector<std::string>> rows;
    // A row is the four texts followed by the right one, so the right text sits at index 4. Row 0
    // ends with "No, there isn’t.", the same text as its column 1.
    for (const std::string& r : right) {
        rows.push_back(texts);
        rows.back().push_back(r);
    }
    return rows;
}

std::string textOf(const engine::Node* n) { return n ? n->text() : std::string(); }
}  // namespace

ck2q4l1::ck2q4l1(record::DataModel& learner, const activity::ActivityInfo& info)
    : OneTryFrame(learner, info, {.lastPhase = 8, .victory = false}), Opcoes(shortAnswers()) {}

// Takes the phase as a parameter instead of reading fase, so that afterBadgeReset can address the
// screen that was answered.
engine::Node* ck2q4l1::part(int phase, int index) const {
    engine::Node* screen = phaseScreen(phase);
    engine::Node* c = screen ? screen->child(index) : nullptr;
    if (!c) log("ck2q4l1: phase screen " + std::to_string(phase) + " has no child " + std::to_string(index));
    return c;
}

void ck2q4l1::setUp() {
    if (phases)
        for (int k = 0; k < phases->childCount(); ++k) phases->child(k)->setActive(false);
    showPhase(0, true);
    InserePalavras();
    LimpaResposta();
}

void ck2q4l1::phaseShown() {
    InserePalavras();
    LimpaResposta();
}

void ck2q4l1::InserePalavras() {
    if (fase < 0 || fase >= int(Respostas.size())) return;
    engine::Node* bank = part(fase, kWordBank);
    const std::vector<std::string>& words = Respostas[size_t(fase)];
    for (int i = 0; i < int(words.size()); ++i) {
        const std::string& w = words[size_t(i)];
        log("=>" + w + " // " + std::to_string(engine::utf8Length(w)));
        engine::Node* tile = bank ? bank->child(i) : nullptr;
        if (!tile) continue;
        // Emptiness alone hides a tile, so the one-character "?" stays tappable. The last phase
        // ends in two empty words and shows five tiles.
        if (w.empty()) tile->setActive(false);
        else if (engine::Node* text = tile->child(kTileText)) text->setText(w);
    }
    // VerificaResposta hides this button, so it has to come back when a new phase is filled.
    if (btn_check) btn_check->setActive(true);
}

void ck2q4l1::LimpaResposta() {
    resposta_player.clear();
    if (engine::Node* line = part(fase, kQuestionLine)) line->setText("");
}

void ck2q4l1::ClickWord() {
    if (cursor_.ended()) return;
    engine::Node* tile = tapped();
    std::string word = tile ? textOf(tile->child(kTileText)) : std::string();
    log("Cliquei na palavra :" + word);
    // The "?" tile is joined with a space like any other word, which is why the expected questions
    // end in " ?".
    resposta_player = resposta_player.empty() ? word : resposta_player + " " + word;
    log(resposta_player);
    if (engine::Node* line = part(fase, kQuestionLine)) line->setText(resposta_player);
    if (tile) tile->setActive(false);
}

void ck2q4l1::btnSom() {
    if (fase >= 0 && fase < int(audio.size())) engine().sound().play(audio[size_t(fase)]);
}

void ck2q4l1::VerificaResposta() {
    if (cursor_.ended()) return;
    // A fase outside the table counts as a wrong answer instead of being ignored.
    bool right = fase >= 0 && fase < int(Resp_corretas.size()) && Resp_corretas[size_t(fase)] == resposta_player;
    log(right ? "CERTO!" : "Errado!");
    // Hidden once used, so that the question is not checked again during the answer step.
    if (btn_check) btn_check->setActive(false);
    startStep(right, Step::Question);
}

void ck2q4l1::EscolheOpcao() {
    if (cursor_.ended() || fase < 0 || fase >= int(Opcoes.size())) return;
    engine::Node* button = tapped();
    std::string chosen = button ? textOf(button->child(kOptionText)) : std::string();
    int rightButton = OpcaoCerta[size_t(fase)];
    log("Cliquei na palavra :" + chosen);
    log("OPCAO <>" + std::to_string(rightButton));
    // The mark goes on the right button whatever was tapped, so the learner sees the solution
    // after a mistake too.
    if (engine::Node* options = part(fase, kOptions))
        if (engine::Node* b = options->child(rightButton))
            if (engine::Node* mark = b->child(kOptionMark)) mark->setActive(true);
    // The verdict compares texts, while the mark uses OpcaoCerta, so the two tables must agree. In
    // phase 3 OpcaoCerta is 2, and column 2 holds "Yes, there are.", the same as column 4.
    bool right = chosen == Opcoes[size_t(fase)][kRightColumn];
    log(right ? "ESCOLHA CERTA!" : "ERRADA!!!!");
    startStep(right, Step::Answer);
}

void ck2q4l1::startStep(bool right, Step step) {
    // Queued before scoring, because the reset that scoring leads to takes its step from this
    // queue. One push per answer pairs with one pop per reset.
    pending_.push_back(step);
    if (right) Acertou();
    else Errou();
}

void ck2q4l1::showOptions(int phase) {
    if (engine::Node* bank = part(phase, kWordBank)) bank->setActive(false);
    if (engine::Node* options = part(phase, kOptions)) options->setActive(true);
}

void ck2q4l1::afterBadgeReset(bool right, int32_t answeredPhase) {
    // With nothing queued, the reset is handled as an answer step, which leads to advanceFrom.
    Step step = pending_.empty() ? Step::Answer : pending_.front();
    if (!pending_.empty()) pending_.pop_front();
    // A reset whose phase is no longer being played changes nothing on screen.
    bool current = !cursor_.ended() && answeredPhase == cursor_.playing();
    if (step == Step::Question) {
        // A question step does not advance the phase, so when its phase is over there is nothing
        // left to do.
        if (!current) return;
        showOptions(answeredPhase);
        if (!right)
            if (engine::Node* line = part(answeredPhase, kQuestionLine))
                line->setText(Resp_corretas[size_t(answeredPhase)]);
        InsereRespostas();
        return;
    }
    // The flag guards just the screen change; advanceFrom is called either way and is told which
    // phase was answered.
    if (current) showOptions(answeredPhase);
    advanceFrom(answeredPhase);
}

void ck2q4l1::InsereRespostas() {
    if (fase < 0 || fase >= int(Opcoes.size())) return;
    engine::Node* options = part(fase, kOptions);
    // Writes columns 0 to 2 onto the buttons; column 4 is kept for the comparison in EscolheOpcao.
    for (int i = 0; options && i < kShownOptions; ++i)
        if (engine::Node* b = options->child(i))
            if (engine::Node* text = b->child(kOptionText)) text->setText(Opcoes[size_t(fase)][size_t(i)]);
}

void ck2q4l1::hideWorkingPanels() {
    for (engine::Node* n : {btn_check, btn_audio, mapa, frase})
        if (n) n->setActive(false);
}

// InserePalavras and LimpaResposta are registered as operations too, so they can run apart from
// phaseShown. They take their phase from fase and need no arguments.
void registerCk2q4l1(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineActivity<ck2q4l1>(registry, learner, info, {.phases = "telas", .wrongSound = "errado"})
        .object("btn_check", &ck2q4l1::btn_check)
        .object("btn_audio", &ck2q4l1::btn_audio)
        .object("mapa", &ck2q4l1::mapa)
        .object("frase", &ck2q4l1::frase)
        .sounds("audio", 9, &ck2q4l1::audio)
        .op("ClickWord", &ck2q4l1::ClickWord)
        .op("btnSom", &ck2q4l1::btnSom)
        .op("VerificaResposta", &ck2q4l1::VerificaResposta)
        .op("EscolheOpcao", &ck2q4l1::EscolheOpcao)
        .op("InserePalavras", &ck2q4l1::InserePalavras)
        .op("LimpaResposta", &ck2q4l1::LimpaResposta);
}

}  // namespace checkpoints
