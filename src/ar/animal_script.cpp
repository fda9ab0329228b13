/*
 * Runs a game in which each animal is tapped as farm or wild. A right tap starts a wait, after
 * which the game either shows the next animal or ends, showing the outcome and storing the result.
 * The steps share the flags for a running wait, a missed animal and the end, which decide what a
 * tap still counts for.
 */
#include "ar/animal_script.h"

#include "engine/engine.h"
#include "record/learner.h"

namespace ar {

namespace {
// The farm animals of the answer key; the other six are wild.
constexpr int32_t kFarm[] = {1, 2, 3, 6, 9, 10};
constexpr int kFarmHighlight = 0;  // children of GRP_group
constexpr int kWildHighlight = 2;
}  // namespace

bool animal_script::isFarm(int32_t a) {
    for (int32_t f : kFarm)
        if (f == a) return true;
    return false;
}

void animal_script::opened() {
    if (Functions) Functions->ChangeTimer();
    NextAnimal();
}

void animal_script::click_farm() { judge(true); }
void animal_script::click_wild() { judge(false); }

// A tap during the change-over is judged again (sounds and highlight), but the next
// animal comes once: only the first right tap starts the wait.
void animal_script::judge(bool farmTapped) {
    // `id` stays on the last animal after the end, so without this check a late tap would be
    // judged and start another wait.
    if (ended_) return;
    if (id < 0 || id >= kAnimals) {
        log("animal_script: no animal " + std::to_string(id) + " to judge");
        return;
    }
    if (isFarm(id) != farmTapped) {
        // A wrong tap during the wait comes after the animal was already answered, so it is no
        // miss.
        if (!goingOn_) missed_ = true;
        engine().sound().play(errado);
        return;
    }
    // Has to run before WaitAndGo sets `goingOn_`. Wrong then right adds nothing, as `missed_` is
    // set; right twice adds one, as the second tap finds the wait running.
    if (!goingOn_ && !missed_) ++rightAtFirstTap_;
    engine().sound().play(certo);
    showChild(GRP_group, farmTapped ? kFarmHighlight : kWildHighlight, true);
    PlaySound();
    WaitAndGo();
}

void animal_script::PlaySound() {
    if (id >= 0 && id < int32_t(animal.size())) engine().sound().play(animal[size_t(id)]);
    else if (id == kAnimals) engine().sound().play(animal12);
}

void animal_script::WaitAndGo() {
    // Keeps a single wait running; a second one would call ProximaEtapa twice and skip an animal.
    if (goingOn_) return;
    goingOn_ = true;
    startRoutine(waitAndGo());
}

engine::Routine animal_script::waitAndGo() {
    co_await engine::seconds(kWait);
    log("VOLTA...");
    showChild(GRP_group, kFarmHighlight, false);
    showChild(GRP_group, kWildHighlight, false);
    goingOn_ = false;
    ProximaEtapa();
}

void animal_script::NextAnimal() {
    // Hides only the animal just before, which relies on `id` rising by one: at 3, child 2 goes
    // off and child 3 on. At 0 there is none to hide.
    if (id > 0) showChild(animal_hold, id - 1, false);
    showChild(animal_hold, id, true);
}

void animal_script::ProximaEtapa() {
    log(std::to_string(id));
    // With twelve animals the ids run from 0 to 11: at 10 the test fails and `id` becomes 11, and
    // at 11 it holds and the game ends.
    if (id > kAnimals - 2) {
        ended_ = true;
        if (GRP_group) GRP_group->setActive(false);
        if (animal_hold) animal_hold->setActive(false);
        activity::showOutcome(*this, etapa2, {rightAtFirstTap_, kAnimals});
        if (etapa2) etapa2->setActive(true);
        // ProximaEtapa is also an operation of its own and can run again after the end; the flag
        // keeps the result from being stored twice.
        if (!GameSaved) {
            log("GAME OVER WIN!");
            GameSaved = true;
            SaveDados();
        }
        return;
    }
    ++id;
    // Clears the miss of the animal just left, so the new one can count as right at first tap.
    missed_ = false;
    NextAnimal();
}

void animal_script::SaveDados() {
    if (!Functions) {
        log("animal_script: no learner-record service; the seconds of slot B are not stored");
        return;
    }
    // The score passed is 0; the count of first-tap rights goes only to the end view.
    record::finishActivity(learner_, *Functions, info_.family, info_.slot, 0, "", [this] {
        log("animal_script: the learner file was not written; the seconds of slot B stay in memory");
    });
}

void animal_script::showChild(engine::Node* parent, int32_t index, bool visible) {
    if (!parent) return;
    // An index without a child is logged and skipped, so the game goes on without that picture.
    if (index < 0 || index >= parent->childCount()) {
        log("animal_script: " + parent->path() + " has no child " + std::to_string(index));
        return;
    }
    parent->child(index)->setActive(visible);
}

void defineAnimalScript(engine::ComponentRegistry& registry, record::DataModel& learner,
                        const activity::ActivityInfo& info) {
    registry.define<animal_script>("animal_script", [&learner, info] { return std::make_unique<animal_script>(learner, info); })
        .object("animal_hold", &animal_script::animal_hold)
        .object("GRP_group", &animal_script::GRP_group)
        .object("etapa2", &animal_script::etapa2)
        .sound("certo", &animal_script::certo)
        .sound("errado", &animal_script::errado)
        .sounds("animal", animal_script::kAnimals, &animal_script::animal, true, 0)
        .sound("animal12", &animal_script::animal12, false)
        .ref("Functions", "FunctionsClass", &animal_script::Functions)
        .op("click_farm", &animal_script::click_farm)
        .op("click_wild", &animal_script::click_wild)
        .op("PlaySound", &animal_script::PlaySound)
        .op("WaitAndGo", &animal_script::WaitAndGo)
        .op("NextAnimal", &animal_script::NextAnimal)
        .op("ProximaEtapa", &animal_script::ProximaEtapa)
        .op("SaveDados", &animal_script::SaveDados);
}

}  // namespace ar
