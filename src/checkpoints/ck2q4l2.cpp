/*
 * Turns taps on the on-screen keys into a typed word and scores it against the expected text of
 * the current phase. Each key tap adds to `resposta`, moves `id_letra` on and fills a slot of the
 * phase screen, and the check hands its verdict to the inherited `Acertou` or `Errou`.
 * `LimpaDados` has to run before typing starts in a phase: `setUp` calls it for the first one,
 * `phaseShown` for the later ones. Typing, erasing and checking do nothing once `cursor_` has
 * ended.
 */
#include "checkpoints/ck2q4l2.h"

#include <cctype>

#include "activity/letters.h"
#include "checkpoints/checkpoint_components.h"
#include "engine/engine.h"

namespace checkpoints {

namespace {
std::string lowerCase(std::string text) {
    // `std::tolower` is undefined for negative values, which a plain `char` can hold for bytes
    // above 127, hence the cast.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

ch2q4l2::ch2q4l2(record::DataModel& learner, const activity::ActivityInfo& info)
    : OneTryFrame(learner, info, {.lastPhase = 7}) {}

// In phase 3 this is child 1 of child 1 of screen 3. `phaseChild` logs a missing word itself, so
// only a missing row is logged here.
engine::Node* ch2q4l2::slotRow() const {
    engine::Node* word = phaseChild(1);
    engine::Node* row = word ? word->child(1) : nullptr;
    if (word && !row) log("ch2q4l2: phase screen " + std::to_string(fase) + " has no letter slots");
    return row;
}

void ch2q4l2::setUp() {
    showPhase(0, true);
    LimpaDados();
}

void ch2q4l2::LimpaDados() {
    activity::TypedWord{resposta, id_letra}.clear();
    engine::Node* row = slotRow();
    // Read again for each phase because the words differ in length; without a row the total is 0.
    total_letras = row ? row->childCount() : 0;
    log("TOTAL=" + std::to_string(total_letras));
    // The slots hide; their texts stay until a letter is typed into them again.
    if (row)
        for (int i = 0; i < row->childCount(); ++i) row->child(i)->setActive(false);
}

void ch2q4l2::ClickResposta() {
    if (cursor_.ended()) return;
    engine::Node* key = tapped();
    std::string name = key ? key->name() : std::string();
    log("-->" + name);
    activity::LetterSlots slots(slotRow());
    // A full row drops further keys: with four slots, the fifth tap finds `id_letra` at 4 and
    // returns.
    if (id_letra >= slots.count()) return;
    // The check compares exactly and `Respostas` is in lower case, so a key named "P" has to type
    // "p".
    std::string letter = lowerCase(name);
    activity::TypedWord{resposta, id_letra}.type(letter, slots);
    log("RESPOSTA=>" + resposta);
}

void ch2q4l2::apagaletra() {
    if (cursor_.ended()) return;
    engine::Node* t = tapped();
    log("Apaga =>" + (t ? t->name() : std::string()));
    LimpaDados();
}

void ch2q4l2::CheckResposta() {
    if (cursor_.ended()) return;
    log("Verifica resposta...");
    // The range test comes first so that `Respostas` is never indexed outside its bounds. An empty
    // or partly typed word counts as wrong.
    bool right = fase >= 0 && fase < int(Respostas.size()) && resposta == Respostas[size_t(fase)];
    if (right) {
        log("CERTO!");
        Acertou();
    } else {
        log("ERRADO!");
        Errou();
    }
}

void ch2q4l2::PlayAudio() {
    log("PLAY AUDIO");
    if (fase >= 0 && fase < int(audio.size())) engine().sound().play(audio[size_t(fase)]);
}

void ch2q4l2::HabilitaTeclado() { activity::keyboard::setUsable(teclado, true); }
void ch2q4l2::DesabilitaTeclado() { activity::keyboard::setUsable(teclado, false); }

void ch2q4l2::hideWorkingPanels() {
    for (engine::Node* n : {teclado, fundo_teclado, btn_audio, btn_check, frase})
        if (n) n->setActive(false);
}

void registerCk2q4l2(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    // The wrong-answer sound has its own name here, replacing the default "erro" of `FrameNames`.
    defineActivity<ch2q4l2>(registry, learner, info, {.wrongSound = "errado"})
        .object("teclado", &ch2q4l2::teclado)
        .object("fundo_teclado", &ch2q4l2::fundo_teclado)
        .object("btn_check", &ch2q4l2::btn_check)
        .object("btn_audio", &ch2q4l2::btn_audio)
        .object("frase", &ch2q4l2::frase)
        .sounds("audio", 8, &ch2q4l2::audio)
        .op("ClickResposta", &ch2q4l2::ClickResposta)
        .op("apagaletra", &ch2q4l2::apagaletra)
        .op("CheckResposta", &ch2q4l2::CheckResposta)
        .op("PlayAudio", &ch2q4l2::PlayAudio)
        .op("HabilitaTeclado", &ch2q4l2::HabilitaTeclado)
        .op("DesabilitaTeclado", &ch2q4l2::DesabilitaTeclado);
}

}  // namespace checkpoints
