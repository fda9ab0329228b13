/*
 * Runs a sentence-ordering activity in which a check, right or wrong, leads on to the next
 * sentence. Taps shift tiles between the current phase's two areas, and the check reads the names
 * in the answer line and compares them with the expected order. Both outcomes then wait for the
 * badge reset, which moves the cursor, loads the next answer, swaps the screens and plays the new
 * recording. Input is ignored once the game is saved.
 */
#include "activity/tiles.h"
#include "checkpoints/checkpoint_components.h"
#include "checkpoints/frame.h"
#include "engine/engine.h"

namespace checkpoints {

namespace {
constexpr int kAnswerLine = 0;
constexpr int kOrigin = 1;
constexpr int kRightSentence = 3;
constexpr int kPhases = 8;
}  // namespace

// Sentences heard and ordered from word tiles, one check each: a wrong order shows the
// right sentence. Either way the next sentence follows one second later. Slot J.
class ck2q2l5 : public CheckpointFrame {
public:
    ck2q2l5(record::DataModel& learner, const activity::ActivityInfo& info)
        : CheckpointFrame(learner, info, {.lastPhase = kPhases - 1, .phaseChangeWait = 0, .endWait = 0}) {}

    // Tile names of the right order; in phase 3 two tiles are named "2".
    const std::vector<std::string> Resposta = {"12345", "12345", "123456", "12342", "123456", "12345", "12345", "1234567"};

    void CLickPergunta() {
        if (GameSaved) return;
        engine::Node* tile = tapped();
        if (!tile) return;
        log("CLICOU " + tile->name() + " parent: " + engine::describe(tile->parent()));
        activity::tiles::tap(*tile, "Panel", area(areaOrigem), area(areaDestino));
    }

    void ClickVerificaResposta() {
        if (GameSaved) return;
        log("Verificando Resposta");
        engine::Node* row = phaseChild(kAnswerLine);
        // A missing answer line reads as an empty order, which equals no entry of `Resposta` and
        // so counts as wrong.
        OrdemResposta = row ? activity::tiles::readOrder(*row) : std::string();
        // Only names are compared, so tiles with the same name are interchangeable: in phase 3 the
        // order 1, 2, 3, 4, 2 reads "12342" whichever "2" tile comes first.
        if (OrdemResposta == resposta) {
            log("acertou");
            Acertou();
            return;
        }
        log("errou");
        if (engine::Node* origin = phaseChild(kOrigin)) {
            // The tiles go back before the loop hides the origin's children; in the other order,
            // those still in the answer line would stay visible beside the right sentence.
            if (row) activity::tiles::returnAll(*row, *origin, [](engine::Node&) {});
            for (int i = 0; i < origin->childCount(); ++i) origin->child(i)->setActive(false);
        }
        if (engine::Node* right = phaseChild(kRightSentence)) right->setActive(true);
        Errou();
    }

    void PlayAudio() { playRecording(); }

    // Sized in advance because registration binds each area to a slot by index; a slot left
    // unbound stays null.
    std::vector<engine::Node*> areaOrigem = std::vector<engine::Node*>(kPhases, nullptr);
    std::vector<engine::Node*> areaDestino = std::vector<engine::Node*>(kPhases, nullptr);
    engine::Node* frase = nullptr;
    engine::Node* botao1 = nullptr;
    engine::Node* botao2 = nullptr;
    std::string OrdemResposta;
    std::vector<engine::SoundSource*> som;  // som1 .. som8

protected:
    const std::vector<std::string>* answers() const override { return &Resposta; }
    void setUp() override {
        if (phases)
            for (int i = 0; i < phases->childCount(); ++i) phases->child(i)->setActive(i == 0);
        // The first recording is started here, since the badge reset plays only those of later
        // phases.
        playRecording();
    }
    // WaitAndGo / WaitAndGo2: the next sentence follows the badge reset of its check;
    // a second check in that second is judged but leaves the sentence only once.
    void afterBadgeReset(bool, int32_t answeredPhase) override {
        // Leaving comes first because the steps after it use the new `fase`. After phase 2, `fase`
        // is 3, so the answer becomes "12342", screen 3 is shown and screen 2 hidden; only then
        // does the cursor arrive.
        switch (cursor_.leave(answeredPhase)) {
            case activity::PhaseCursor::Step::ToNext:
                PegaResposta();
                showPhase(fase, true);
                showPhase(fase - 1, false);
                cursor_.arrive();
                playRecording();
                break;
            // After the last sentence, phase 7, no further answer is loaded and no screen is
            // swapped here.
            case activity::PhaseCursor::Step::ToEnd: showEnd(kPhases - 1); break;
            case activity::PhaseCursor::Step::Refused: log("ck2q2l5: " + cursor_.refusal()); break;
        }
    }
    void hideWorkingPanels() override {
        for (engine::Node* n : {frase, botao1, botao2})
            if (n) n->setActive(false);
    }

private:
    engine::Node* area(const std::vector<engine::Node*>& list) const {
        // Phases without a slot give nullptr instead of reading past the list.
        return fase >= 0 && fase < int(list.size()) ? list[size_t(fase)] : nullptr;
    }
    void playRecording() {
        if (fase >= 0 && fase < int(som.size())) engine().sound().play(som[size_t(fase)]);
    }
};

void registerCk2q2l5(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    auto def = defineActivity<ck2q2l5>(registry, learner, info,
                                       {.phases = "grp_frases", .scoreboard = "placarfinal", .wrongSound = "errado"});
    for (int k = 0; k < kPhases; ++k) {
        // The first area has no number in its name: k = 0 gives "areaOrigem", k = 1 "areaOrigem2"
        // and k = 7 "areaOrigem8".
        std::string suffix = k == 0 ? "" : std::to_string(k + 1);
        def.object("areaOrigem" + suffix, &ck2q2l5::areaOrigem, k).object("areaDestino" + suffix, &ck2q2l5::areaDestino, k);
    }
    def.object("frase", &ck2q2l5::frase)
        .object("botao1", &ck2q2l5::botao1)
        .object("botao2", &ck2q2l5::botao2)
        .sounds("som", kPhases, &ck2q2l5::som)
        .op("CLickPergunta", &ck2q2l5::CLickPergunta)
        .op("ClickVerificaResposta", &ck2q2l5::ClickVerificaResposta)
        .op("PlayAudio", &ck2q2l5::PlayAudio);
}

}  // namespace checkpoints
