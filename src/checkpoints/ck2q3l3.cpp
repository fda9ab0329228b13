/*
 * Runs a quiz in which tapped word tiles build up a sentence. Showing a phase fills its tiles from
 * Respostas and empties resposta_player; taps then append to that string and mirror it on the
 * sentence line, until CheckResposta compares it with the Resp_corretas entry for fase. The
 * verdict goes to the inherited Acertou or Errou, and afterBadgeReset starts TocaSom, which plays
 * the recording and moves on.
 */
#include "checkpoints/ck2q3l3.h"

#include "activity/letters.h"
#include "checkpoints/checkpoint_components.h"
#include "engine/engine.h"

namespace checkpoints {

namespace {
// Children of a phase screen: the sentence line and the word bank; a tile's word is
// the text of its child 1.
constexpr int kSentence = 2;
constexpr int kBank = 4;
constexpr int kTileWord = 1;
constexpr int kTiles = 5;
}  // namespace

ck2q3l3::ck2q3l3(record::DataModel& learner, const activity::ActivityInfo& info)
    : OneTryFrame(learner, info, {.lastPhase = 8}) {}

void ck2q3l3::setUp() {
    if (phases)
        for (int k = 0; k < phases->childCount(); ++k) showPhase(k, false);
    // fase has to be 0 before phaseShown runs, because the tile fill picks its row by fase.
    fase = 0;
    showPhase(0, true);
    phaseShown();
}

void ck2q3l3::phaseShown() {
    InserePalavras();
    LimpaResposta();
}

void ck2q3l3::InserePalavras() {
    if (fase < 0 || fase >= int(Respostas.size())) return;
    engine::Node* bank = phaseChild(kBank);
    for (int i = 0; i < kTiles; ++i) {
        const std::string& word = Respostas[size_t(fase)][size_t(i)];
        log("=>" + word + " // " + std::to_string(activity::utf8Characters(word).size()));
        engine::Node* tile = bank ? bank->child(i) : nullptr;
        if (!tile) continue;
        // Length is counted in characters, not bytes, and a word needs at least two to be shown.
        // In phase 0 the last two entries are empty, so tiles 3 and 4 are hidden and three words
        // remain.
        if (activity::utf8Characters(word).size() > 1) {
            if (engine::Node* text = tile->child(kTileWord)) text->setText(word);
        } else {
            tile->setActive(false);
        }
    }
}

void ck2q3l3::LimpaResposta() {
    resposta_player.clear();
    if (engine::Node* line = phaseChild(kSentence)) line->setText("");
}

void ck2q3l3::ClickWord() {
    engine::Node* tile = tapped();
    if (!tile || cursor_.ended()) return;
    engine::Node* text = tile->child(kTileWord);
    std::string word = text ? text->text() : std::string();
    log("Cliquei na Letra :" + word);
    // A space goes in just between words: Elephants, can’t, jump. gives "Elephants can’t jump.",
    // which has to match the expected text exactly, punctuation included.
    resposta_player = resposta_player.empty() ? word : resposta_player + " " + word;
    log(resposta_player);
    if (engine::Node* line = phaseChild(kSentence)) line->setText(resposta_player);
    tile->setActive(false);
}

void ck2q3l3::CheckResposta() {
    if (cursor_.ended() || fase < 0 || fase >= int(Resp_corretas.size())) return;
    const std::string& expected = Resp_corretas[size_t(fase)];
    log("COMPARA =>" + std::to_string(fase) + ") " + expected + "<>" + resposta_player);
    bool right = expected == resposta_player;
    log(right ? "CERTO!" : "ERRADO!");
    if (right) Acertou();
    else Errou();
}

engine::Routine ck2q3l3::TocaSom(int32_t answeredPhase) {
    if (fase >= 0 && fase < int(audio.size())) engine().sound().play(audio[size_t(fase)]);
    // The wait counts from the start of playback, whatever the recording's length. answeredPhase
    // is a by-value copy, so it is unchanged afterwards.
    co_await engine::seconds(3);
    advanceFrom(answeredPhase);
}

void ck2q3l3::hideWorkingPanels() {
    if (btnCheck) btnCheck->setActive(false);
}

void registerCk2q3l3(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineActivity<ck2q3l3>(registry, learner, info, {.phases = "telas", .wrongSound = "errado"})
        .object("btnCheck", &ck2q3l3::btnCheck)
        .sounds("audio", 9, &ck2q3l3::audio)
        .op("ClickWord", &ck2q3l3::ClickWord)
        .op("CheckResposta", &ck2q3l3::CheckResposta);
}

}  // namespace checkpoints
