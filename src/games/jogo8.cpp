// The pairs and answer-slot game: three pairs of cards to find, then four phases in
// which the learner drags items onto targets that open answer slots.
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "games/dragged_item.h"
#include "games/game_components.h"
#include "games/game_frame.h"

namespace games {

namespace {

constexpr int kCards = 6;
constexpr float kShakeSeconds = 0.4f;
constexpr float kShakeRadius = 5;

std::string vecText(engine::Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, 0.0)", double(p.x), double(p.y));
    return buf;
}

}  // namespace

class jogo8_app : public GameFrame {
public:
    jogo8_app(record::DataModel& learner, const activity::ActivityInfo& info)
        : GameFrame(learner, info, {.firstPhase = 1, .lastPhase = 5}) {}

    // Class-wide: written by the drop targets, read by the game's frame step.
    static inline std::string nomebotao = "xxx";
    static inline bool dropou1 = false, dropou1c = false;
    static inline bool dropou2 = false, dropou2c = false, droperrado = false;
    // The frame of the last drop: a drop is judged in a later frame.
    static inline uint64_t dropFrame = 0;

    static void resetShared() {
        nomebotao = "xxx";
        dropou1 = dropou1c = dropou2 = dropou2c = droperrado = false;
        dropFrame = 0;
    }

    std::string clique1, clique2;
    engine::Vec2 originPosition1, originPosition2;  // the highlights of the tapped cards
    int32_t qtdacertos = 0;
    bool proxfase = false;
    bool isShaking = false;
    float shake_speed = 0;
    float shake_intensity = 0;
    bool okdropou1 = false, okdropou2 = false;

    void btnFase1() {
        if (cursor_.ended()) return;
        engine::Node* card = tapped();
        if (!card) {
            log("btnFase1: no card was tapped");
            return;
        }
        if (card->sound) engine().sound().play(card->sound.get());  // the card says its word
        engine::Node* highlight = card->child(0);
        if (clique1.empty()) {
            clique1 = card->name();
            cardOrigin1_ = card->worldPosition();
            if (highlight) originPosition1 = highlight->worldPosition();
            show(highlight, true);
        } else if (clique2.empty()) {
            clique2 = card->name();
            cardOrigin2_ = card->worldPosition();
            if (highlight) originPosition2 = highlight->worldPosition();
            show(highlight, true);
        }
        if (clique1.empty() || clique2.empty()) return;

        const std::string pair = clique1 + clique2;
        for (const auto& [code, a, b] : kPairs) {
            if (pair != code) continue;
            show(card_(a), false);
            show(card_(b), false);
            ++qtdacertos;
            log("acertou");
            Acertou();
            return;
        }
        isShaking = true;
        setCardsUsable(false);
        for (int k = 0; k < kCards; ++k)
            if (engine::Node* c = card_(k)) show(c->child(0), false);
        startRoutine(Shake());
        Errou();
        log("errou");
    }

    void Acertou() {
        GameFrame::Acertou();
        clique1.clear();
        clique2.clear();
    }

    void update(float dt) override {
        if (fase > 1 && (dropou1 || dropou2) && engine().frameCount() > dropFrame) judgeDrop();
        if (isShaking) shake(dt);
    }

protected:
    void setUp() override {
        resetShared();
        score = 0;
        qtdacertos = 0;
        clique1.clear();
        clique2.clear();
        proxfase = isShaking = okdropou1 = okdropou2 = false;
    }

    // WaitAndGo1: after the third pair, or when the answer slots of the phase are open.
    // Only the badge reset of an answer given in the phase being played moves on, so a
    // late reset neither skips a phase nor takes the next phase's completion for its own.
    void afterBadgeReset(bool, int32_t answeredPhase) override {
        const bool current = answeredPhase == fase && !cursor_.ended();
        if (current && qtdacertos > 2) {
            ProximaEtapa();
            qtdacertos = 0;
        }
        log(std::string("prox fase: ") + (proxfase ? "True" : "False"));
        if (current && proxfase) {
            proxfase = false;
            ProximaEtapa();
        }
    }

    void leavingPhase(int32_t from) override {
        if (from == 1 && title) {
            show(title->child(1), false);
            show(title->child(2), true);
        }
    }

    void hideAtEnd() override { show(title, false); }

private:
    struct Pair {
        const char* code;
        int a, b;  // the cards' child indices
    };
    static constexpr std::array<Pair, 6> kPairs = {
        {{"16", 0, 5}, {"61", 0, 5}, {"23", 1, 2}, {"32", 1, 2}, {"45", 3, 4}, {"54", 3, 4}}};

    engine::Vec2 cardOrigin1_, cardOrigin2_;  // where the tapped cards stood

    engine::Node* card_(int index) const {
        engine::Node* phase = phaseScreen(1);
        return phase ? phase->child(index) : nullptr;
    }
    // The card named "1" .. "6"; nullptr for any other name.
    engine::Node* cardNamed(const std::string& name) const {
        if (name.size() != 1 || name[0] < '1' || name[0] > '6') return nullptr;
        return card_(name[0] - '1');
    }
    void setCardsUsable(bool on) {
        for (int k = 0; k < kCards; ++k)
            if (engine::Node* c = card_(k); c && c->button) c->button->interactable = on;
    }

    // The cards of a wrong pair go back where they stood before the shake, not to their
    // highlights' positions.
    engine::Routine Shake() {
        co_await engine::seconds(kShakeSeconds);
        isShaking = false;
        if (engine::Node* c = cardNamed(clique1)) c->setWorldPosition(cardOrigin1_);
        if (engine::Node* c = cardNamed(clique2)) c->setWorldPosition(cardOrigin2_);
        clique1.clear();
        clique2.clear();
        setCardsUsable(true);
    }

    void shake(float dt) {
        log("clique1: " + clique1);
        log("original pos: " + vecText(originPosition1));
        shakeCard(cardNamed(clique1), cardOrigin1_, dt);
        shakeCard(cardNamed(clique2), cardOrigin2_, dt);
    }
    void shakeCard(engine::Node* card, engine::Vec2 home, float dt) {
        if (!card) return;
        engine::Vec3 r = engine().random().insideUnitSphere();
        engine::Vec2 goal{home.x + r.x * kShakeRadius, home.y + r.y * kShakeRadius};
        engine::Vec2 at = card->worldPosition(), d = goal - at;
        float len = std::sqrt(d.x * d.x + d.y * d.y), step = shake_speed * dt;
        card->setWorldPosition(len <= step || len == 0 ? goal : at + d * (step / len));
    }

    // --- answer slots ---------------------------------------------------------------

    // Slot A's picture, and slot B's (phase 2: child 1 of slot B; phase 3: child 0).
    engine::Node* slotPicture(bool slotB) const {
        engine::Node* phase = currentPhase();
        engine::Node* slots = phase ? phase->child(1) : nullptr;
        engine::Node* slot = slots ? slots->child(slotB ? 1 : 0) : nullptr;
        engine::Node* picture = slot ? slot->child(slotB && fase == 2 ? 1 : 0) : nullptr;
        if (!picture) log("phase " + std::to_string(fase) + " has no picture for answer slot " + (slotB ? "B" : "A"));
        return picture;
    }
    static bool isOpen(engine::Node* picture) { return picture && picture->activeSelf(); }
    void open(engine::Node* picture) { show(picture, true); }
    bool bothOpen() const { return isOpen(slotPicture(false)) && isOpen(slotPicture(true)); }
    // A wrong drop opens the next hidden picture as the correction.
    void openNext(bool twoSlots) {
        engine::Node* a = slotPicture(false);
        if (!isOpen(a)) {
            open(a);
        } else if (twoSlots) {
            engine::Node* b = slotPicture(true);
            if (!isOpen(b)) {
                open(b);
                proxfase = true;
            }
        }
    }

    void judgeDrop() {
        if (fase == 2) {
            log("nome botao: " + nomebotao);
            if (nomebotao == "a1" || nomebotao == "b1") {
                open(slotPicture(nomebotao == "b1"));
                if (bothOpen()) {
                    if (nomebotao == "a1") log("entrou aqui");
                    proxfase = true;
                }
                Acertou();
            } else if (!nomebotao.empty() && nomebotao[0] == 'x') {
                openNext(true);
                Errou();
            } else {
                return;  // not an item of this game: the drop stays pending
            }
        } else if (fase == 3) {
            if (dropou1c) {
                open(slotPicture(nomebotao != "a1"));
                if (bothOpen()) {
                    log("entrou aqui");
                    proxfase = true;
                }
                Acertou();
            } else {
                openNext(true);
                Errou();
            }
        } else {
            if (dropou1c) {
                if (nomebotao == "a1") open(slotPicture(false));
                proxfase = true;
                Acertou();
            } else {
                open(slotPicture(false));
                proxfase = true;
                Errou();
            }
        }
        dropou1 = dropou1c = dropou2 = false;
    }
};

namespace {

// The component on each drop target: reports a drop to the game's class-wide fields.
class Drop_jogo8app : public engine::Component {
public:
    void OnDrop() {
        engine::Node* item = itemBeingDropped(*this);
        if (!item) return;
        log(item->name() + " was dropped on " + node()->name());
        jogo8_app::dropou1 = true;
        jogo8_app::nomebotao = item->name();
        jogo8_app::dropFrame = engine().frameCount();
        if (gamePhase() != 2 && item->name() == node()->name()) jogo8_app::dropou1c = true;
    }
    void OnPointerEnter() { pointerEntered(*this); }
    void OnPointerExit() { pointerLeft(*this); }

private:
    int32_t gamePhase() const {
        for (const auto& c : screen().components())
            if (auto* game = dynamic_cast<jogo8_app*>(c.get())) return game->fase;
        return 0;
    }
};

}  // namespace

void registerJogo8(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineGame<jogo8_app>(registry, learner, info, Keyboard::None)
        .op("btnFase1", &jogo8_app::btnFase1)
        .value("shake_speed", &jogo8_app::shake_speed)
        .value("shake_intensity", &jogo8_app::shake_intensity);
    defineDraggedItem(registry, "Drag_jogo8app");
    registry.define<Drop_jogo8app>("Drop_jogo8app", [] { return std::make_unique<Drop_jogo8app>(); })
        .op("OnDrop", &Drop_jogo8app::OnDrop)
        .op("OnPointerEnter", &Drop_jogo8app::OnPointerEnter)
        .op("OnPointerExit", &Drop_jogo8app::OnPointerExit);
}

}  // namespace games
