// The listen-drag-and-order game: four recorded sentences; the learner drags the
// picture of each onto its number, then puts the words of each sentence in order.
#include <array>

#include "engine/engine.h"
#include "games/dragged_item.h"
#include "games/game_components.h"
#include "games/game_frame.h"

namespace games {

namespace {

constexpr int kItems = 4;

struct SentencePhase {
    const char* order;  // the expected order of the tiles
};
// Phases 2 to 5: the recording played at the check is som1 .. som4.
constexpr std::array<SentencePhase, 4> kSentences = {{{"1234"}, {"1234"}, {"12345"}, {"12345"}}};

}  // namespace

class jogo7_app : public GameFrame {
public:
    jogo7_app(record::DataModel& learner, const activity::ActivityInfo& info)
        : GameFrame(learner, info, {.firstPhase = 1, .lastPhase = 5}) {}

    // Class-wide drop flags of items "1" .. "4", written by the targets.
    static inline std::array<bool, kItems> dropou{};
    static inline std::array<bool, kItems> dropouc{};
    static inline bool droperrado = false;
    static inline uint64_t dropFrame = 0;  // a drop is judged in a later frame

    static void resetShared() {
        dropou.fill(false);
        dropouc.fill(false);
        droperrado = false;
        dropFrame = 0;
    }

    std::array<bool, kItems> okdropou{};
    int32_t som = 1;
    std::vector<engine::SoundSource*> sons;  // som1 .. som4
    engine::Node *areaOrigem = nullptr, *areaDestino = nullptr, *areaOrigem2 = nullptr, *areaDestino2 = nullptr;
    engine::Node *areaOrigem3 = nullptr, *areaDestino3 = nullptr, *areaOrigem4 = nullptr, *areaDestino4 = nullptr;
    std::string OrdemResposta;
    bool acertou = false;

    void btnSom() {
        if (som >= 1 && som <= int32_t(sons.size()) && sons[size_t(som - 1)]) engine().sound().play(sons[size_t(som - 1)]);
        ++som;
        if (engine::Node* first = phaseOne(); first && first->child(6)) show(first->child(6)->child(0), true);
        setSoundButtonUsable(false);
    }

    void update(float) override {
        if (engine().frameCount() <= dropFrame) return;
        for (int k = 0; k < kItems; ++k) {
            if (okdropou[size_t(k)] || !dropou[size_t(k)]) continue;
            engine::Node* phase = currentPhase();
            engine::Node* marks = phase ? phase->child(0) : nullptr;
            if (engine::Node* mark = marks ? marks->child(k) : nullptr) {
                // The mark says how the drop went: a star would read as right after a wrong one.
                if (mark->image) mark->image->picture = dropouc[size_t(k)] ? "✅" : "❌";
                show(mark, true);
            } else log("phase " + std::to_string(fase) + " has no mark " + std::to_string(k));
            okdropou[size_t(k)] = true;
            if (dropouc[size_t(k)]) Acertou();
            else Errou();
        }
    }

    void CLickPergunta() {
        if (cursor_.ended()) return;
        const int k = sentenceIndex();
        const std::array<engine::Node*, 4> origem = {areaOrigem, areaOrigem2, areaOrigem3, areaOrigem4};
        const std::array<engine::Node*, 4> destino = {areaDestino, areaDestino2, areaDestino3, areaDestino4};
        // A tile whose parent is the tile area named "area_resposta" goes to the answer row.
        tapTile("area_resposta", k >= 0 ? origem[size_t(k)] : nullptr, k >= 0 ? destino[size_t(k)] : nullptr);
    }

    void BtnCheck() {
        if (cursor_.ended()) return;
        const int k = sentenceIndex();
        engine::Node* s = k >= 0 ? phaseScreen(fase) : nullptr;
        engine::Node* area = s ? s->child(0) : nullptr;
        engine::Node* row = s ? s->child(1) : nullptr;
        if (!area || !row) {
            log("BtnCheck: phase " + std::to_string(fase) + " has no sentence screen with a tile area and an answer row");
            return;
        }
        log(">>>>> Verificando Resposta <<<<<");
        OrdemResposta = readOrder(*row);
        log("faseeee: " + std::to_string(fase));
        log("RESPOSTA >>" + OrdemResposta);
        if (size_t(k) < sons.size() && sons[size_t(k)]) engine().sound().play(sons[size_t(k)]);
        if (OrdemResposta == kSentences[size_t(k)].order) {
            log("acertou");
            acertou = true;
            Acertou2();
        }
        if (acertou) return;
        log("errou");
        returnTiles(*row, *area);
        for (int i = 0; i < area->childCount(); ++i) show(area->child(i), false);
        show(s->child(2), true);
        Errou();
    }

    void Acertou2() { Acertou(); }

protected:
    void setUp() override {
        resetShared();
        okdropou.fill(false);
    }
    bool feedbackSound() const override { return fase == 1; }
    bool logsFeedback() const override { return true; }

    // WaitAndGo1 (a drop, or a wrong sentence) and WaitAndGo2 (a right sentence), then
    // CallNext. The right sentences are the right answers after phase 1.
    void afterBadgeReset(bool right, int32_t answeredPhase) override {
        const bool waitAndGo2 = right && answeredPhase >= 2;
        if (!waitAndGo2) setSoundButtonUsable(true);
        if (waitAndGo2 || allJudged()) startRoutine(CallNext(answeredPhase));
    }

    // Phase 1 is child 1 of `telas`; phases 2 to 5 are the sentence screens, children
    // 0 to 3 of child 1 of the sentence stage (child 2 of `telas`).
    engine::Node* phaseScreen(int32_t k) const override {
        if (k <= 1) return GameFrame::phaseScreen(k);
        engine::Node* stage = GameFrame::phaseScreen(2);
        engine::Node* screens = stage ? stage->child(1) : nullptr;
        engine::Node* s = screens ? screens->child(k - 2) : nullptr;
        if (!s) log("the sentence stage has no sentence screen " + std::to_string(k - 2));
        return s;
    }

    void leavingPhase(int32_t from) override {
        acertou = false;
        if (from == 1) show(GameFrame::phaseScreen(2), true);
        if (title) {
            show(title->child(1), false);
            show(title->child(2), true);
        }
    }

    engine::Node* screenHiddenAtEnd() const override { return GameFrame::phaseScreen(2); }
    void hideAtEnd() override { show(title, false); }

private:
    // Two answers close together start CallNext twice; only the first leaves the
    // phase they were given in, so the next phase stays on screen.
    engine::Routine CallNext(int32_t answeredPhase) {
        co_await engine::seconds(2);
        setSoundButtonUsable(true);
        if (allJudged()) moveOnFrom(answeredPhase);
    }

    bool allJudged() const {
        for (bool ok : okdropou)
            if (!ok) return false;
        return true;
    }
    engine::Node* phaseOne() const { return GameFrame::phaseScreen(1); }
    void setSoundButtonUsable(bool on) {
        engine::Node* first = phaseOne();
        engine::Node* button = first ? first->child(1) : nullptr;
        if (button && button->button) button->button->interactable = on;
    }
    // 0 .. 3 in the sentence phases 2 to 5, -1 elsewhere.
    int sentenceIndex() const { return fase >= 2 && fase <= 5 ? fase - 2 : -1; }
};

namespace {

// The component on each numbered target: reports a drop of item "1" .. "4".
class Drop : public engine::Component {
public:
    void OnDrop() {
        engine::Node* item = itemBeingDropped(*this);
        if (!item) return;
        log(item->name() + " was dropped on " + node()->name());
        const std::string& name = item->name();
        if (name.size() == 1 && name[0] >= '1' && name[0] < '1' + kItems) {
            size_t k = size_t(name[0] - '1');
            jogo7_app::dropou[k] = true;
            if (node()->name() == name) jogo7_app::dropouc[k] = true;
            jogo7_app::dropFrame = engine().frameCount();
        }
        item->setActive(false);  // every item is dropped once
    }
    void OnPointerEnter() { pointerEntered(*this); }
    void OnPointerExit() { pointerLeft(*this); }
};

}  // namespace

void registerJogo7(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineGame<jogo7_app>(registry, learner, info, Keyboard::None)
        .op("btnSom", &jogo7_app::btnSom)
        .op("CLickPergunta", &jogo7_app::CLickPergunta)
        .op("BtnCheck", &jogo7_app::BtnCheck)
        .sounds("som", 4, &jogo7_app::sons)
        .object("areaOrigem", &jogo7_app::areaOrigem)
        .object("areaDestino", &jogo7_app::areaDestino)
        .object("areaOrigem2", &jogo7_app::areaOrigem2)
        .object("areaDestino2", &jogo7_app::areaDestino2)
        .object("areaOrigem3", &jogo7_app::areaOrigem3)
        .object("areaDestino3", &jogo7_app::areaDestino3)
        .object("areaOrigem4", &jogo7_app::areaOrigem4)
        .object("areaDestino4", &jogo7_app::areaDestino4);
    defineDraggedItem(registry, "Drag");
    registry.define<Drop>("Drop", [] { return std::make_unique<Drop>(); })
        .op("OnDrop", &Drop::OnDrop)
        .op("OnPointerEnter", &Drop::OnPointerEnter)
        .op("OnPointerExit", &Drop::OnPointerExit);
}

}  // namespace games
