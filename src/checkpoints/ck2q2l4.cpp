#include "checkpoints/checkpoint_components.h"
#include "checkpoints/frame.h"
#include "engine/engine.h"

namespace checkpoints {

namespace {
constexpr int kMark = 3;
}  // namespace

// Ten questions: the design binds the right button of each phase to ClickCerto and the
// others to ClickErrado. A right tap plays the phase's recording and moves on; a wrong
// one costs 10 and the learner tries again. Slot I.
class ck2q2l4 : public CheckpointFrame {
public:
    ck2q2l4(record::DataModel& learner, const activity::ActivityInfo& info)
        : CheckpointFrame(learner, info, {.lastPhase = 9, .phaseChangeWait = 1.5, .endWait = 1.5}) {}

    void ClickCerto() {
        if (GameSaved) return;
        // The tapped button sits on the phase screen that shows, which during a
        // change-over is still the finished one.
        int32_t shown = cursor_.playing();
        if (engine::Node* screen = phaseScreen(shown))
            if (engine::Node* mark = screen->child(kMark)) mark->setActive(true);
        engine::SoundSource* recording = shown >= 0 && shown < int(som.size()) ? som[size_t(shown)] : nullptr;
        Acertou(recording ? recording : certo);
        NovaFase();
    }
    void ClickErrado() {
        if (GameSaved) return;
        Errou();
    }

    engine::Node* frase = nullptr;
    std::vector<engine::SoundSource*> som;  // som1 .. som10

protected:
    void setUp() override {
        if (phases)
            for (int i = 0; i < phases->childCount(); ++i) phases->child(i)->setActive(i == 0);
    }
    void hideWorkingPanels() override {
        if (frase) frase->setActive(false);
    }
};

void registerCk2q2l4(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineActivity<ck2q2l4>(registry, learner, info, {.wrongSound = "errado"})
        .object("frase", &ck2q2l4::frase)
        .sounds("som", 10, &ck2q2l4::som)
        .op("ClickCerto", &ck2q2l4::ClickCerto)
        .op("ClickErrado", &ck2q2l4::ClickErrado)
        .op("NovaFase", static_cast<void (ck2q2l4::*)()>(&ck2q2l4::NovaFase));
}

}  // namespace checkpoints
