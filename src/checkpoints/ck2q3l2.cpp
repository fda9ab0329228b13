/*
 * Builds up to four words from tapped letter buttons, compares them with the phase's row in
 * Respostas and scores them one by one. CheckResposta() starts the chain WaitAndGo(),
 * CorrigeErradas(), GoNext(), which corrects the wrong words and then leaves the phase. Each link
 * carries the number of the checked phase, because fase can change during the waits. An index w
 * means the same word in resposta, certa, kGroups and the text objects.
 */
#include "checkpoints/ck2q3l2.h"

#include "checkpoints/checkpoint_components.h"
#include "engine/engine.h"

namespace checkpoints {

namespace {
constexpr int kWords = 4;  // child of a phase screen holding the word texts
const char* const kGroups[] = {"btns1", "btns2", "btns3", "btns4"};
}  // namespace

ck2q3l2::ck2q3l2(record::DataModel& learner, const activity::ActivityInfo& info)
    : OneTryFrame(learner, info, {.lastPhase = 6}) {}

void ck2q3l2::setUp() {
    fase = 0;
    log(">>>>> " + Respostas[0][0]);
    ZerarResposta();
}

engine::Node* ck2q3l2::wordText(int word) const {
    engine::Node* words = phaseChild(kWords);
    engine::Node* text = words ? words->child(word) : nullptr;
    if (words && !text) log(typeName() + ": phase screen " + std::to_string(fase) + " has no word " + std::to_string(word + 1));
    return text;
}

// All four strings are cleared, but only the texts of words in play are touched, so a phase with
// three words does not look for a fourth text.
void ck2q3l2::ZerarResposta() {
    for (std::string& r : resposta) r.clear();
    for (int w = 0; w < wordsInPhase(); ++w)
        if (engine::Node* t = wordText(w)) t->setText("");
}

void ck2q3l2::clickLetter() {
    engine::Node* button = tapped();
    if (!button) return;
    engine::Node* group = button->parent();
    std::string groupName = group ? group->name() : std::string();
    log("Cliquei na Letra :" + button->name() + " do Grupo :" + groupName);
    // The button is spent before its group is looked up, so a tap in an unlisted group also uses
    // it up without adding a letter.
    if (button->button) button->button->interactable = false;
    if (cursor_.ended()) return;
    int word = -1;
    for (int w = 0; w < 4; ++w)
        if (groupName == kGroups[w]) word = w;
    if (word < 0) return;
    // Button names are appended in tap order: L, E, G, S gives LEGS. No letter is taken back
    // before ZerarResposta() clears the words.
    resposta[size_t(word)] += button->name();
    log(resposta[size_t(word)]);
    if (engine::Node* t = wordText(word)) t->setText(resposta[size_t(word)]);
}

void ck2q3l2::CheckResposta() {
    if (cursor_.ended() || fase < 0 || fase >= int(Respostas.size())) return;
    certa.fill(0);
    for (int w = 0; w < wordsInPhase(); ++w) {
        bool right = resposta[size_t(w)] == Respostas[size_t(fase)][size_t(w)];
        log(right ? "CERTO" : "ERRADO");
        engine().sound().play(right ? certo : erro);
        if (engine::Node* t = wordText(w); t && t->label) t->label->color = right ? kRight : kWrong;
        certa[size_t(w)] = right ? 1 : 0;
        // Three right words and a wrong one in phase 0 add 30 and take 10, so the score rises by
        // 20.
        score += right ? 10 : -10;
    }
    if (fase < int(audio.size())) engine().sound().play(audio[size_t(fase)]);
    activity::showScore(placar, score);
    startRoutine(WaitAndGo(fase));
}

engine::Routine ck2q3l2::WaitAndGo(int32_t checkedPhase) {
    co_await engine::seconds(1);
    CorrigeErradas(checkedPhase);
}

void ck2q3l2::CorrigeErradas(int32_t checkedPhase) {
    log("Corrgir as erradas");
    // A check repeated just before the change-over must not write its corrections into
    // the next phase, which would give that phase's words away.
    if (fase != checkedPhase) {
        log(typeName() + ": the corrections of phase " + std::to_string(checkedPhase) + " are not written in phase " +
            std::to_string(fase));
        return;
    }
    if (fase >= 0 && fase < int(Respostas.size()))
        for (int w = 0; w < wordsInPhase(); ++w) {
            // certa holds the result of the latest check; words found right keep their text and
            // colour.
            if (certa[size_t(w)] != 0) continue;
            const std::string& word = Respostas[size_t(fase)][size_t(w)];
            if (engine::Node* t = wordText(w)) {
                t->setText(word);
                if (t->label) t->label->color = kRight;
            }
            if (w == 0) log("Insere a 1..." + word);
        }
    // The next phase is thus asked for 7.3 seconds after the check. An outdated call has returned
    // above and starts no GoNext().
    startRoutine(GoNext(checkedPhase));
}

engine::Routine ck2q3l2::GoNext(int32_t checkedPhase) {
    co_await engine::seconds(6.3);
    advanceFrom(checkedPhase);  // ProximaFase: the next phase screen, or the end
}

void ck2q3l2::hideWorkingPanels() {
    if (btnCheck) btnCheck->setActive(false);
}

void registerCk2q3l2(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineActivity<ck2q3l2>(registry, learner, info, {.phases = "telas", .wrongSound = "errado"})
        .object("btnCheck", &ck2q3l2::btnCheck)
        .sounds("audio", 7, &ck2q3l2::audio)
        .op("clickLetter", &ck2q3l2::clickLetter)
        .op("CheckResposta", &ck2q3l2::CheckResposta);
}

}  // namespace checkpoints
