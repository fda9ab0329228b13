/*
 * Moves up to three picture rows up and down together and judges taps by picture name. The update
 * step drives the motion until ParaAndar is set by a right tap; ChamaNovaFase then leaves the
 * answered phase after a second, and phaseShown unlocks the pictures, clears the marks and lets
 * the rows move again. The rows serve all phases, so whatever a tap changes on them has to be
 * undone there.
 */
#include "checkpoints/ck2q1l2.h"

#include "checkpoints/checkpoint_components.h"
#include "engine/engine.h"

namespace checkpoints {

namespace {

constexpr int kPhases = 5;

// The picture's place in a row: the rows hold "olho", "nariz", "orelha", "lingua",
// "maos" in that child order.
int positionInRow(const std::string& name) {
    // Any unlisted name falls through to 4, the place of "maos". ClickResposta calls this after
    // the name has matched `resposta`, so a stray name does not get here.
    if (name == "olho") return 0;
    if (name == "nariz") return 1;
    if (name == "orelha") return 2;
    if (name == "lingua") return 3;
    return 4;
}

engine::SoundSource* entry(const std::vector<engine::SoundSource*>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
}

}  // namespace

ck2q1l2::ck2q1l2(record::DataModel& learner, const activity::ActivityInfo& info)
    : CheckpointFrame(learner, info, {.lastPhase = kPhases - 1, .phaseChangeWait = 1.5, .endWait = 1.5}) {}

std::vector<engine::Node*> ck2q1l2::rows() const {
    std::vector<engine::Node*> out;
    for (engine::Node* row : {imagens1, imagens2, imagens3})
        if (row) out.push_back(row);
    return out;
}

void ck2q1l2::setUp() {
    tempo_limite = 8;
    playPrompt(0);
}

// Prompts follow the five answer recordings in `som`: phase 2 plays index 5 + 2 = 7, which is
// som8.
void ck2q1l2::playPrompt(int32_t phase) { engine().sound().play(entry(som, kPhases + phase)); }

void ck2q1l2::update(float dt) {
    if (!ParaAndar && !cursor().ended()) MoveArea(dt);
}

void ck2q1l2::MoveArea(float dt) {
    // At 10 units per second, a frame of 0.02 s moves a row by 0.2 units, with a minus sign while
    // Pracima is true.
    const float step = kSpeed * dt * (Pracima ? -1.f : 1.f);  // canvas y grows downwards
    for (engine::Node* row : rows()) row->position.y += step;
    // The timer is tested before `dt` is added, so a leg lasts slightly more than 8 s, or about 80
    // units. All rows share this timer and turn in the same frame.
    if (tempo > tempo_limite) {
        Pracima = !Pracima;
        tempo = 0;
    } else {
        tempo += dt;
    }
}

void ck2q1l2::ClickResposta() {
    engine::Node* t = tapped();
    respostabtn = t ? t->name() : std::string();
    log(respostabtn);
    if (t && t->button) t->button->interactable = false;
    log("respostabtn :" + respostabtn + " resposta: " + resposta);
    // A wrong tap ends here with its copy locked; the rows keep moving and Errou is not called.
    if (respostabtn != resposta) return;

    const int position = positionInRow(respostabtn);
    for (engine::Node* row : rows()) {
        engine::Node* picture = row->child(position);
        engine::Node* mark = picture ? picture->child(0) : nullptr;
        if (mark) mark->setActive(true);
        else log("ck2q1l2: " + row->name() + " has no mark for picture " + std::to_string(position));
    }
    ParaAndar = true;
    // The phase this tap answers: during a change-over `fase` already names the next one.
    const int32_t answered = cursor().playing();
    Acertou(entry(som, answered));
    // The answered phase travels with the routine, because `fase` may have changed by the time the
    // second is over.
    startRoutine(ChamaNovaFase(answered));
}

engine::Routine ck2q1l2::ChamaNovaFase(int32_t answeredPhase) {
    co_await engine::seconds(1);
    NovaFase(answeredPhase);
}

void ck2q1l2::phaseShown() {
    playPrompt(fase);
    for (engine::Node* row : rows()) {
        for (int i = 0; i < row->childCount(); ++i) {
            engine::Node* picture = row->child(i);
            // Undoes the locks left by right and wrong taps of the phase before.
            if (picture->button) picture->button->interactable = true;
            if (engine::Node* mark = picture->child(0)) mark->setActive(false);
        }
    }
    ParaAndar = false;
}

void ck2q1l2::hideWorkingPanels() {
    for (engine::Node* n : {roxo, imagens1, imagens2, imagens3, arte})
        if (n) n->setActive(false);
}

void registerCk2q1l2(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineActivity<ck2q1l2>(registry, learner, info)
        .object("imagens1", &ck2q1l2::imagens1)
        .object("imagens2", &ck2q1l2::imagens2)
        .object("imagens3", &ck2q1l2::imagens3)
        .object("roxo", &ck2q1l2::roxo)
        .object("arte", &ck2q1l2::arte)
        .sounds("som", 10, &ck2q1l2::som)
        .op("ClickResposta", &ck2q1l2::ClickResposta);
}

}  // namespace checkpoints
