#pragma once
#include "engine/component.h"

namespace record {
class FunctionsClass;
struct DataModel;
}

namespace shell {

// The first screen: on its first frame it starts the start-up wait, which opens the splash.
class initial : public engine::Component {
public:
    void update(float dt) override;
    void StartApp();

private:
    engine::Routine CheckSetUp();
    std::string nextScene = "intro";
    bool obbisok = false;
    bool loading = false;
};

// The splash: lists the learner files, reports the launch, then opens the chooser.
class intro : public engine::Component {
public:
    explicit intro(record::DataModel& learner) : learner_(learner) {}
    void opened() override;
    record::FunctionsClass* Functions = nullptr;

private:
    engine::Routine PassarTempo();
    record::DataModel& learner_;
    int array_tamanho = 0;
};

}  // namespace shell
