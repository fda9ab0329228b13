/*
 * Compares a tapped key with the positions of the current word, uncovers the hits one by one and
 * counts them until they equal the word's length. Click() hands the letter to VerificaLetra(),
 * which starts a Verifica() routine; hits go to LetraAchada() and a letter without a hit to
 * ErrouLetra(). A completed word and a given-up one both reach NovaFase() after a wait. Because
 * these routines outlive the tap, they carry the number of their word, and wordLoaded_ tells
 * Verifica() whether it is still the current one.
 */
#include "checkpoints/ck2q2l3.h"

#include <algorithm>
#include <cctype>

#include "activity/letters.h"
#include "checkpoints/checkpoint_components.h"
#include "engine/engine.h"

namespace checkpoints {

namespace {
constexpr int kSlots = 0;
constexpr int kGlass = 1;

// toupper() is undefined for negative values other than EOF, which a plain char may hold, hence
// the cast.
char upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](char c) { return upper(c); });
    return s;
}
}  // namespace

ck2q2l3::ck2q2l3(record::DataModel& learner, const activity::ActivityInfo& info)
    : CheckpointFrame(learner, info, {.lastPhase = 6, .phaseChangeWait = 1.5, .endWait = 1.5, .feedbackLog = false}) {}

void ck2q2l3::setUp() { PegaPalavra(); }

void ck2q2l3::phaseShown() {
    PegaPalavra();
    HabilitaTeclado();
}

// Loads the current word. Its uncovered positions start at 0, also after a given-up
// word whose count stopped short.
void ck2q2l3::PegaPalavra() {
    // On a phase out of range the previous word and wordLoaded_ stay as they are.
    if (fase < 0 || fase >= int(Respostas.size())) {
        log("ck2q2l3: no word for phase " + std::to_string(fase));
        return;
    }
    Resposta = Respostas[size_t(fase)];
    TamanhoResposta = int32_t(Resposta.size());
    Acertos = 0;
    wordLoaded_ = fase;
}

void ck2q2l3::HabilitaTeclado() { activity::keyboard::setUsable(teclado, true); }
void ck2q2l3::DesabilitaTeclado() { activity::keyboard::setUsable(teclado, false); }

void ck2q2l3::Click() {
    if (GameSaved) return;
    engine::Node* t = tapped();
    letra = t ? t->name() : std::string();
    log("CLICOU");
    log(letra);
    // A key is spent by its tap: a second check of the same letter would add its positions to
    // Acertos again. phaseShown() makes the keyboard usable for the next word.
    if (t && t->button) t->button->interactable = false;
    VerificaLetra(letra);
    log("Fim Click");
}

void ck2q2l3::VerificaLetra(std::string l) {
    log("Tamanho Resposta: " + std::to_string(Resposta.size()));
    startRoutine(Verifica(std::move(l), wordLoaded_));
}

// One check per key tap. Checks overlap when keys are tapped quickly, so each keeps
// its own "found" flag; a check ends when a new word is loaded under it.
engine::Routine ck2q2l3::Verifica(std::string letter, int32_t word) {
    log("Inicio Verifica");
    bool found = false;
    std::string letterUpper = upper(letter);
    // For "C" in CHOCOLATE, slot 0 is uncovered at once and slot 3 a second later, so Acertos
    // rises by 2. The size is read anew each turn because LetraAchada() empties Resposta on the
    // completing hit, which ends the loop after the wait.
    for (size_t i = 0; i < Resposta.size(); ++i) {
        log("Letra: " + letterUpper);
        log("Resposta: " + Resposta);
        log("Letra Verificada: " + std::string(1, upper(Resposta[i])));
        if (letterUpper.size() == 1 && letterUpper[0] == upper(Resposta[i])) {
            ++Acertos;
            MostraLetra(int(i));
            LetraAchada();
            found = true;
            co_await engine::seconds(1);
            // A word loaded during the wait has its own letters and counts, so going on would
            // uncover slots of the wrong word.
            if (wordLoaded_ != word) {
                log("FimVerifica");
                co_return;
            }
        }
    }
    if (TamanhoResposta == Acertos) {
        log("Limpa Resposta");
        Resposta.clear();
    }
    if (!found) ErrouLetra();
    log("FimVerifica");
}

void ck2q2l3::MostraLetra(int i) {
    engine::Node* screen = phaseScreen(wordLoaded_);
    engine::Node* slots = screen ? screen->child(kSlots) : nullptr;
    engine::Node* slot = slots ? slots->child(i) : nullptr;
    if (!slot) {
        log("ck2q2l3: word screen " + std::to_string(wordLoaded_) + " has no letter slot " + std::to_string(i));
        return;
    }
    slot->setActive(true);
}

void ck2q2l3::LetraAchada() {
    int32_t word = wordLoaded_;
    answerFeedback(true, nullptr);
    log("Acertos: " + std::to_string(Acertos));
    log("TamanhoResposta: " + std::to_string(TamanhoResposta));
    if (TamanhoResposta == Acertos) {
        DesabilitaTeclado();
        if (word >= 0 && word < int(som.size())) engine().sound().play(som[size_t(word)]);
        log("acerto = tamanho resposta");
        TamanhoResposta = 0;
        Acertos = 0;
        Resposta.clear();
        startRoutine(ProxFase(word));
    } else {
        engine().sound().play(certo);
        log("acerto != tamanho");
    }
    log("SCORE: " + std::to_string(score));
}

void ck2q2l3::ErrouLetra() {
    log("Errouuuu");
    Errou();
    ++copo;
    // Testing for equality starts a single WaitAndGo() per word: misses during its wait raise copo
    // to 10 and beyond and take the other branch.
    if (copo == kGiveUp) {
        startRoutine(WaitAndGo(fase));
    } else if (engine::Node* glass = phaseChild(kGlass)) {
        // The glass has nine pictures; a miss beyond them keeps the last one.
        int shown = std::min(copo, kGlassPictures - 1);
        // The first miss shows child 1 and the eighth child 8; the ninth leaves the glass as it
        // is.
        for (int j = 0; j < glass->childCount(); ++j) glass->child(j)->setActive(j == shown);
    }
    log("SCORE: " + std::to_string(score));
}

// The badge reset of the word's last letter (1 s), then 3.5 s to the next word.
engine::Routine ck2q2l3::ProxFase(int32_t word) {
    co_await engine::seconds(1 + 3.5);
    NovaFase(word);
}

// The badge reset of the ninth miss (1 s), then the next word.
engine::Routine ck2q2l3::WaitAndGo(int32_t word) {
    co_await engine::seconds(1);
    NovaFase(word);
}

void ck2q2l3::NovaFase(int32_t word) {
    // Two routines can try to leave the same word, for instance when its last letter is found in
    // the second after the ninth miss. Both pass the same word number; a refused call returns
    // before copo is reset.
    switch (cursor_.leave(word)) {
        case activity::PhaseCursor::Step::ToNext: startRoutine(ProximaFase()); break;
        case activity::PhaseCursor::Step::ToEnd: startRoutine(Fim()); break;
        case activity::PhaseCursor::Step::Refused: log("ck2q2l3: " + cursor_.refusal()); return;
    }
    copo = 0;
    log("Fase: " + std::to_string(fase));
}

void ck2q2l3::hideWorkingPanels() {
    for (engine::Node* n : {teclado, fundoteclado, frase})
        if (n) n->setActive(false);
}

void registerCk2q2l3(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineActivity<ck2q2l3>(registry, learner, info, {.scoreboard = "placar_total", .wrongSound = "errado"})
        .object("teclado", &ck2q2l3::teclado)
        .object("fundoteclado", &ck2q2l3::fundoteclado)
        .object("frase", &ck2q2l3::frase)
        .sounds("som", 7, &ck2q2l3::som)
        .op("Click", &ck2q2l3::Click)
        .op("VerificaLetra", &ck2q2l3::VerificaLetra)
        .op("MostraLetra", &ck2q2l3::MostraLetra)
        .op("HabilitaTeclado", &ck2q2l3::HabilitaTeclado)
        .op("DesabilitaTeclado", &ck2q2l3::DesabilitaTeclado);
}

}  // namespace checkpoints
