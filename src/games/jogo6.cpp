// The two-pictures game: each phase shows two pictures, each judged right or wrong with
// its own pair of buttons; a wrong answer shakes the picture for half a second.
#include <cmath>

#include "engine/engine.h"
#include "games/game_components.h"
#include "games/game_frame.h"

namespace games {

namespace {

constexpr int32_t kFirstPhase = 1;
constexpr int32_t kLastPhase = 6;
constexpr float kShakeRadius = 100;
constexpr double kShakeSeconds = 0.5;

}  // namespace

class jogo6_app : public GameFrame {
public:
    jogo6_app(record::DataModel& learner, const activity::ActivityInfo& info)
        : GameFrame(learner, info, {.firstPhase = kFirstPhase, .lastPhase = kLastPhase}) {}

    void RespostaCerta1() { answer(0, true); }
    void RespostaErrada1() { answer(0, false); }
    void RespostaCerta2() { answer(1, true); }
    void RespostaErrada2() { answer(1, false); }

    void TocaSom1() { playPictureClip(0); }
    void TocaSom2() { playPictureClip(1); }

    // Moves the shaking picture towards a new random point near where it began.
    void update(float dt) override {
        if (!isShaking || !shaking_) return;
        engine::Vec3 r = engine().random().insideUnitSphere();
        engine::Vec2 target{originPosition.x + r.x * kShakeRadius, originPosition.y + r.y * kShakeRadius};
        engine::Vec2 at = shaking_->worldPosition();
        float dx = target.x - at.x, dy = target.y - at.y;
        float distance = std::sqrt(dx * dx + dy * dy);
        float step = shake_speed * dt;
        if (distance > step && distance > 0) {
            dx *= step / distance;
            dy *= step / distance;
        }
        shaking_->setWorldPosition({at.x + dx, at.y + dy});
    }

    bool R1 = false;
    bool R2 = false;
    bool isShaking = false;
    int32_t nrimagem = 0;
    engine::Vec3 originPosition;
    float shake_speed = 0;
    float shake_intensity = 0;
    std::vector<engine::SoundSource*> som;  // som1..som12: two pictures per phase

protected:
    void setUp() override { R1 = R2 = false; }
    bool feedbackSound() const override { return false; }
    bool logsFeedback() const override { return true; }
    // WaitAndGo1: the next phase once both pictures of the answered phase are answered.
    void afterBadgeReset(bool, int32_t answeredPhase) override {
        if (!R1 || !R2 || answeredPhase != fase || cursor_.ended()) return;
        R1 = R2 = false;
        moveOnFrom(answeredPhase);
    }

private:
    void answer(int p, bool right) {
        if (cursor_.ended()) return;
        engine::Node* picture = pictureOf(p);
        playPictureClip(p);
        if (!right && picture) startShake(*picture, p);
        (p == 0 ? R1 : R2) = true;
        if (picture) {
            if (engine::Node* mark = picture->child(3)) mark->setActive(true);
            else log("picture " + std::to_string(p + 1) + " of phase " + std::to_string(fase) + " has no mark (child 3)");
        }
        if (right) Acertou();
        else Errou();
    }

    // The shake holds on to the picture that was answered: when the phase changes while
    // it shakes, that picture goes back to its own place and the next phase's pictures
    // are never moved.
    void startShake(engine::Node& picture, int p) {
        if (isShaking && shaking_) restoreShaken();
        shaking_ = &picture;
        engine::Vec2 at = picture.worldPosition();
        originPosition = {at.x, at.y, 0};
        nrimagem = p;
        isShaking = true;
        startRoutine(Shake(++shakeCount_));
    }

    engine::Routine Shake(int shake) {
        co_await engine::seconds(kShakeSeconds);
        if (shake != shakeCount_) co_return;  // a later shake took over this picture's return
        restoreShaken();
    }

    void restoreShaken() {
        isShaking = false;
        if (shaking_) shaking_->setWorldPosition({originPosition.x, originPosition.y});
        shaking_ = nullptr;
    }

    engine::Node* pictureOf(int p) const {
        engine::Node* phase = currentPhase();
        engine::Node* picture = phase ? phase->child(p) : nullptr;
        if (phase && !picture) log("phase " + std::to_string(fase) + " has no picture " + std::to_string(p + 1));
        return picture;
    }

    void playPictureClip(int p) {
        if (fase < kFirstPhase || fase > kLastPhase) return;
        size_t k = size_t(2 * (fase - 1) + p);
        if (k < som.size()) engine().sound().play(som[k]);
    }

    engine::Node* shaking_ = nullptr;
    int shakeCount_ = 0;
};

void registerJogo6(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineGame<jogo6_app>(registry, learner, info, Keyboard::None)
        .op("RespostaCerta1", &jogo6_app::RespostaCerta1)
        .op("RespostaErrada1", &jogo6_app::RespostaErrada1)
        .op("RespostaCerta2", &jogo6_app::RespostaCerta2)
        .op("RespostaErrada2", &jogo6_app::RespostaErrada2)
        .op("TocaSom1", &jogo6_app::TocaSom1)
        .op("TocaSom2", &jogo6_app::TocaSom2)
        .sounds("som", 12, &jogo6_app::som)
        .value("shake_speed", &jogo6_app::shake_speed)
        .value("shake_intensity", &jogo6_app::shake_intensity);
}

}  // namespace games
