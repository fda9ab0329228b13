#include "checkpoints/ck2q1l1.h"

#include "checkpoints/checkpoint_components.h"
#include "engine/engine.h"

namespace checkpoints {

namespace {
// The marks of a phase screen shown on its right answer.
constexpr int kMarkFirst = 4;
constexpr int kMarkSecond = 0;
}  // namespace

const std::array<engine::SoundSource* ck2q1l1::*, 13> ck2q1l1::kRecordings = {
    &ck2q1l1::audio1, &ck2q1l1::audio2,  &ck2q1l1::audio3,  &ck2q1l1::audio4, &ck2q1l1::audio5,
    &ck2q1l1::audio6, &ck2q1l1::audio7,  &ck2q1l1::audio8,  &ck2q1l1::audio9, &ck2q1l1::audio10,
    &ck2q1l1::audio11, &ck2q1l1::audio12, &ck2q1l1::audio13,
};

ck2q1l1::ck2q1l1(record::DataModel& learner)
    : CheckpointFrame(learner, FrameSetup{'A', "checkpoint_menu1", 12, 1.5, 1.5, true}) {}

void ck2q1l1::setUp() {
    if (phases)
        for (int i = 1; i < phases->childCount(); ++i) phases->child(i)->setActive(false);
    ControlaBotaoSom();
}

void ck2q1l1::phaseShown() { ControlaBotaoSom(); }

void ck2q1l1::ControlaBotaoSom() {
    if (!botoes) return;
    for (int i = 0; i < botoes->childCount(); ++i)
        if (engine::Node* b = botoes->child(i); b->button) b->button->interactable = i == fase;
}

void ck2q1l1::ClickSom() {
    engine::Node* t = tapped();
    log(t ? t->name() : std::string());
    if (fase >= 0 && fase < int(kRecordings.size())) engine().sound().play(this->*kRecordings[size_t(fase)]);
}

void ck2q1l1::ClickResposta() {
    engine::Node* t = tapped();
    respostabtn = t ? t->name() : std::string();
    log(respostabtn);
    if (t && t->button) t->button->interactable = false;
    if (respostabtn != resposta) {
        Errou();
        return;
    }
    if (engine::Node* mark = phaseChild(kMarkFirst)) mark->setActive(true);
    Acertou();
    if (engine::Node* mark = phaseChild(kMarkSecond)) mark->setActive(true);
    NovaFase();
}

void ck2q1l1::hideWorkingPanels() {
    for (engine::Node* n : {roxo, botoes, titulo})
        if (n) n->setActive(false);
}

void registerCk2q1l1(engine::ComponentRegistry& registry, record::DataModel& learner) {
    auto def = defineActivity<ck2q1l1>(registry, "ck2q1l1", learner);
    def.object("botoes", &ck2q1l1::botoes)
        .object("roxo", &ck2q1l1::roxo)
        .object("titulo", &ck2q1l1::titulo)
        .op("ClickSom", &ck2q1l1::ClickSom)
        .op("ClickResposta", &ck2q1l1::ClickResposta);
    for (size_t k = 0; k < ck2q1l1::kRecordings.size(); ++k) def.sound("audio" + std::to_string(k + 1), ck2q1l1::kRecordings[k]);
}

}  // namespace checkpoints
