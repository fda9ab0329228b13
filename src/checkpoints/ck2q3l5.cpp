/*
 * Runs a spelling quiz in which on-screen keys fill a row of letter slots. ClickResposta appends
 * the tapped key's name to resposta and puts it in the slot at id_letra; LimpaDados empties both
 * and hides the slots, for a new phase or on an erase. CheckResposta compares resposta with the
 * Respostas entry for fase and leaves scoring and the move onward to the inherited Acertou and
 * Errou.
 */
#include "checkpoints/ck2q3l5.h"

#include "activity/letters.h"
#include "checkpoints/checkpoint_components.h"
#include "engine/engine.h"

namespace checkpoints {

ck2q3l5::ck2q3l5(record::DataModel& learner, const activity::ActivityInfo& info)
    : OneTryFrame(learner, info, {.lastPhase = 5, .endLog = false}) {}

void ck2q3l5::setUp() {
    showPhase(0, true);
    showPhase(1, false);
    LimpaDados();
}

engine::Node* ck2q3l5::slots() const {
    engine::Node* word = phaseChild(2);
    engine::Node* row = word ? word->child(1) : nullptr;
    // Logged just when the word holder exists but its slot row does not; both cases return null,
    // which LimpaDados turns into zero slots.
    if (word && !row) log(typeName() + ": phase screen " + std::to_string(fase) + " has no letter slots");
    return row;
}

void ck2q3l5::LimpaDados() {
    // resposta and id_letra are handed over together because they describe one state: the letters
    // typed and the slot that takes the next one.
    activity::TypedWord{resposta, id_letra}.clear();
    engine::Node* row = slots();
    total_letras = row ? row->childCount() : 0;
    log("TOTAL=" + std::to_string(total_letras));
    // The texts stay: a slot shows again only when a letter is typed into it.
    for (int i = 0; i < total_letras; ++i) row->child(i)->setActive(false);
}

void ck2q3l5::ClickResposta() {
    engine::Node* key = tapped();
    std::string letter = key ? key->name() : std::string();
    log("-->" + letter);
    if (!key || cursor_.ended()) return;
    activity::LetterSlots row(slots());
    // Keys beyond the last slot are dropped before resposta changes, so text and slots stay in
    // step. With four slots, the fifth key finds id_letra at 4 and does nothing.
    if (id_letra >= row.count()) return;
    resposta += letter;
    log("RESPOSTA=>" + resposta);
    // id_letra is used before it is raised, so the first letter lands in slot 0.
    row.put(id_letra, letter);
    ++id_letra;
}

void ck2q3l5::apagaletra() {
    engine::Node* t = tapped();
    log("Apaga =>" + (t ? t->name() : std::string()));
    if (cursor_.ended()) return;
    // Erasing drops the whole word, not just the last letter, and recounts the slots.
    LimpaDados();
}

void ck2q3l5::CheckResposta() {
    log("Verifica resposta...");
    if (cursor_.ended() || fase < 0 || fase >= int(Respostas.size())) return;
    // The match is exact, and an unfinished word is scored as wrong: "EAR" fails against "EARS".
    // Key object names therefore have to be the capital letters used in Respostas.
    if (resposta == Respostas[size_t(fase)]) {
        log("CERTO!");
        Acertou();
    } else {
        log("ERRADO!");
        Errou();
    }
}

void ck2q3l5::PlayAudio() {
    log("PLAY AUDIO");
    if (fase >= 0 && fase < int(audio.size())) engine().sound().play(audio[size_t(fase)]);
}

void ck2q3l5::HabilitaTeclado() { activity::keyboard::setUsable(teclado, true); }
void ck2q3l5::DesabilitaTeclado() { activity::keyboard::setUsable(teclado, false); }

void ck2q3l5::hideWorkingPanels() {
    for (engine::Node* n : {teclado, fundo_teclado, btn_audio, btn_check})
        if (n) n->setActive(false);
}

void registerCk2q3l5(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineActivity<ck2q3l5>(registry, learner, info, {.wrongSound = "errado"})
        .object("teclado", &ck2q3l5::teclado)
        .object("fundo_teclado", &ck2q3l5::fundo_teclado)
        .object("btn_check", &ck2q3l5::btn_check)
        .object("btn_audio", &ck2q3l5::btn_audio)
        .sounds("audio", 6, &ck2q3l5::audio)
        .op("ClickResposta", &ck2q3l5::ClickResposta)
        .op("apagaletra", &ck2q3l5::apagaletra)
        .op("CheckResposta", &ck2q3l5::CheckResposta)
        .op("PlayAudio", &ck2q3l5::PlayAudio)
        .op("HabilitaTeclado", &ck2q3l5::HabilitaTeclado)
        .op("DesabilitaTeclado", &ck2q3l5::DesabilitaTeclado);
}

}  // namespace checkpoints
