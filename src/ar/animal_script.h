#pragma once
#include <cstdint>
#include <vector>

#include "activity/activity_info.h"
#include "activity/end_view.h"
#include "engine/component.h"
#include "record/functions_class.h"

namespace ar {

// The farm-or-wild sorter of "ar2": twelve animals, one at a time; the learner taps the
// farm or the wild button. A right tap plays `certo` and the animal's own sound, lights
// the chosen side and 2 s later shows the next animal; a wrong tap plays `errado` and the
// learner tries again. After the last animal the completion panel (the end view) shows,
// its words weighing the animals sorted at the first tap against all twelve, and the
// seconds are stored in slot B, once.
class animal_script : public engine::Component {
public:
    static constexpr int32_t kAnimals = 12;
    static constexpr double kWait = 2.0;

    animal_script(record::DataModel& learner, const activity::ActivityInfo& info) : learner_(learner), info_(info) {}

    void opened() override;
    void click_farm();
    void click_wild();
    void PlaySound();
    void WaitAndGo();
    void NextAnimal();
    void ProximaEtapa();
    void SaveDados();

    // Farm or wild by animal index, from the answer key.
    static bool isFarm(int32_t animal);

    engine::Node* animal_hold = nullptr;
    engine::Node* GRP_group = nullptr;
    engine::Node* etapa2 = nullptr;
    int32_t id = 0;
    engine::SoundSource* certo = nullptr;
    engine::SoundSource* errado = nullptr;
    std::vector<engine::SoundSource*> animal;  // animal0 .. animal11
    engine::SoundSource* animal12 = nullptr;   // belongs to no animal of the twelve
    bool GameSaved = false;
    record::FunctionsClass* Functions = nullptr;

private:
    void judge(bool farmTapped);
    void showChild(engine::Node* parent, int32_t index, bool visible);
    engine::Routine waitAndGo();

    record::DataModel& learner_;
    activity::ActivityInfo info_;
    bool goingOn_ = false;  // a right tap has started the change-over to the next animal
    bool missed_ = false;   // a wrong tap was given on the animal on screen
    int32_t rightAtFirstTap_ = 0;
    bool ended_ = false;
};

void defineAnimalScript(engine::ComponentRegistry& registry, record::DataModel& learner,
                        const activity::ActivityInfo& info);

}  // namespace ar
