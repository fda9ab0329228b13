/*
 * Spins a wheel and opens the picture of the food group it stops on. Reset arms a spin through
 * carregacena, and fixedUpdate alone changes the speed until the wheel creeps. Needle then sets
 * multiplier to 0 from a trigger contact, waits until Spinner has seen the wheel standing, and
 * starts AbreFase, which shows the picture and disarms the spin. The two classes share multiplier,
 * isStoped and carregacena, so a change to one must be checked against the other.
 */
#include "checkpoints/roulette.h"

#include <array>

#include "engine/engine.h"

namespace checkpoints {

namespace {
// Segment names in picture order (the index is the picture of the food group).
const std::array<std::string, 5> kGroups = {"Dairy", "Vegetables", "Meat", "Grains", "Fruit"};

const char* trueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

// --- Spinner ----------------------------------------------------------------------

void Spinner::opened() { drawReducer(); }

void Spinner::drawReducer() { reducer = engine().random().range(kReducerMin, kReducerMax); }

void Spinner::setButtonUsable(bool usable) {
    if (botao && botao->button) botao->button->interactable = usable;
}

void Spinner::Reset() {
    // The button becomes usable as soon as the wheel stands, while carregacena is still set, so
    // this test is what holds back a new spin until the picture opens.
    if (multiplier != 0 || carregacena) {
        log("Spinner: no spin now: " + std::string(multiplier != 0 ? "the wheel is turning" : "a picture is being opened"));
        return;
    }
    // Starts at 1, not lower, because creeping() is true below 1 and the needle could stop the
    // wheel at once.
    multiplier = 1;
    drawReducer();
    round1 = false;
    isStoped = false;
    setButtonUsable(false);
    carregacena = true;
}

void Spinner::fixedUpdate(float) {
    // The object's rotation is clockwise; the wheel's positive turn is counter-clockwise.
    if (multiplier > 0) node()->rotation -= multiplier;
    else isStoped = true;
    float m = multiplier;
    // round1 ends the speeding up for good, after about 190 steps from 1 to 20. It is also true at
    // rest; otherwise a standing wheel would start by itself.
    if (m < kTopSpeed && !round1) {
        multiplier = m + kSpeedUp;
    } else {
        round1 = true;
        // The last subtraction lands above 0.5, since reducer is at most 0.5: 1.2 - 0.5 leaves
        // 0.7, and that speed holds until the needle sets 0.
        if (m > 1) multiplier = m - reducer;
    }
    if (multiplier == 0) setButtonUsable(true);
}

// --- Needle -----------------------------------------------------------------------

int Needle::pictureOf(const std::string& segment) {
    for (size_t i = 0; i < kGroups.size(); ++i)
        if (kGroups[i] == segment) return int(i);
    return -1;
}

// The case numbers follow kGroups and the children of grpCenas, so a new food group needs its
// place in all three.
bool* Needle::flag(int picture) {
    switch (picture) {
        case 0: return &dairy;
        case 1: return &vegetables;
        case 2: return &meat;
        case 3: return &grains;
        case 4: return &fruit;
        default: return nullptr;
    }
}

bool Needle::played(int picture) const {
    // The cast only lets this const method share flag(); the value is read, not written.
    bool* f = const_cast<Needle*>(this)->flag(picture);
    return f && *f;
}

void Needle::onTrigger(engine::Node&, engine::Node& other) {
    if (!_spinner || !_spinner->creeping()) return;
    int picture = pictureOf(other.name());
    if (picture >= 0 && !played(picture)) cenaparaabrir = picture;
    // A played group leaves cenaparaabrir as it was; while that is kNone (99), the wheel creeps on
    // to another segment.
    if (!_spinner->carregacena || cenaparaabrir > 98) return;
    _spinner->multiplier = 0;
    // The contact that stops the wheel still finds isStoped false. Spinner's next step sets it,
    // and a further contact then starts the opening.
    if (!_spinner->isStoped || opening_) return;
    log("Parou: " + other.name());
    log("Cena abrir: " + std::to_string(cenaparaabrir));
    opening_ = true;
    startRoutine(AbreFase());
}

engine::Routine Needle::AbreFase() {
    co_await engine::seconds(1);
    opening_ = false;
    if (roleta) roleta->setActive(false);
    int picture = cenaparaabrir;
    if (grpCenas && picture >= 0 && picture < grpCenas->childCount()) grpCenas->child(picture)->setActive(true);
    else log("Needle: there is no picture " + std::to_string(picture) + " to open");
    log("cenaabrir: " + std::to_string(picture));
    if (bool* f = flag(picture)) *f = true;
    log(std::string("d: ") + trueFalse(dairy));
    log(std::string("v: ") + trueFalse(vegetables));
    log(std::string("m: ") + trueFalse(meat));
    log(std::string("g: ") + trueFalse(grains));
    log(std::string("f: ") + trueFalse(fruit));
    // Cleared last: from here Reset accepts a new spin, and contacts without one end at the
    // carregacena test.
    if (_spinner) _spinner->carregacena = false;
}

void registerRoulette(engine::ComponentRegistry& registry) {
    registry.define<Spinner>("Spinner", [] { return std::make_unique<Spinner>(); })
        .object("botao", &Spinner::botao)
        .value("multiplier", &Spinner::multiplier)
        .value("reducer", &Spinner::reducer)
        .value("round1", &Spinner::round1)
        .value("isStoped", &Spinner::isStoped)
        .value("carregacena", &Spinner::carregacena)
        .op("Reset", &Spinner::Reset);
    registry.define<Needle>("Needle", [] { return std::make_unique<Needle>(); })
        .ref<Spinner>("_spinner", "Spinner", &Needle::_spinner)
        .object("grpCenas", &Needle::grpCenas)
        .object("roleta", &Needle::roleta);
}

}  // namespace checkpoints
