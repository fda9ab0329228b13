#pragma once
#include <cstdint>
#include <string>

#include "engine/component.h"

namespace checkpoints {

// The roulette wheel of ck2q2l2. A spin speeds the wheel up from 1 to 20 degrees per
// physics step, then slows it down by a random `reducer` per step until it creeps at
// 1 degree or less; the needle stops it on a food group that has not been played.
class Spinner : public engine::Component {
public:
    void opened() override;
    void fixedUpdate(float dt) override;

    // The spin button: starts a spin. Refused while a spin is under way or its picture
    // has been chosen and not opened yet, so a spin can never disarm a stopped wheel.
    void Reset();
    // The speed may be read to judge a contact.
    bool creeping() const { return multiplier < 1; }

    float multiplier = 0;   // degrees per physics step; 0 = standing
    float reducer = 0.01f;  // slow-down per step, drawn for each spin
    bool round1 = true;     // false while speeding up
    bool isStoped = true;   // the wheel has been seen standing
    bool carregacena = false;  // a spin is armed: it may open a picture
    engine::Node* botao = nullptr;  // the spin button

    static constexpr float kTopSpeed = 20;
    static constexpr float kSpeedUp = 0.1f;
    static constexpr float kReducerMin = 0.01f;
    static constexpr float kReducerMax = 0.5f;

private:
    void drawReducer();
    void setButtonUsable(bool usable);
};

// The pointer over the wheel: its trigger area touches the wheel's segments, each named
// after its food group. While the wheel creeps it stops the wheel on the first food
// group not played yet and, once the wheel stands, opens that group's picture.
class Needle : public engine::Component {
public:
    void onTrigger(engine::Node& self, engine::Node& other) override;

    // Opens the chosen picture one second after the wheel was seen standing.
    engine::Routine AbreFase();

    // Picture index of a segment name, or -1 for a name that is no food group.
    static int pictureOf(const std::string& segment);
    bool played(int picture) const;
    // No picture chosen, none open.
    bool idle() const { return cenaparaabrir == kNone; }

    static constexpr int32_t kNone = 99;

    Spinner* _spinner = nullptr;
    bool dairy = false, vegetables = false, meat = false, grains = false, fruit = false;
    int32_t cenaparaabrir = kNone;
    engine::Node* grpCenas = nullptr;
    engine::Node* roleta = nullptr;

private:
    bool* flag(int picture);
    bool opening_ = false;  // an opening is pending: the stopped wheel starts no other
};

void registerRoulette(engine::ComponentRegistry& registry);

}  // namespace checkpoints
