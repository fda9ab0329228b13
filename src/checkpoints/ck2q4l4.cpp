/*
 * Supplies the rules, right answers and recordings of a five-phase multiple-choice quiz;
 * ChoiceFrame receives them through the constructor and runs the play.
 */
#include "checkpoints/ck2q4l4.h"

#include "checkpoints/checkpoint_components.h"

namespace checkpoints {

namespace {
// Shared by phases 1, 2 and 4, and defined before kContent because that table copies it during
// initialization.
const std::vector<std::string> kRules = {"Wear a helmet.", "Don’t cross when the light is red.",
                                         "Look before you cross the road.", "Don’t walk in the road."};
}  // namespace

// The tables are parallel by phase, but recordings are out of order: phase 2 has right column 1
// and recording index 3, which is audio4.
const ChoiceContent ck2q4l4::kContent = {
    .Opcoes = {{"Wear a helmet.", "Don’t cross when the light is red.", "Use the zebra crossing.", "Don’t walk in the road."},
               kRules,
               kRules,
               {"Use the zebra crossing.", "Don’t cross when the light is red.", "Look before you cross the road.",
                "Don’t walk in the road."},
               kRules},
    .Resp_corretas = {0, 2, 1, 0, 3},
    .recordings = {0, 1, 3, 4, 2},  // audio1, audio2, audio4, audio5, audio3
    .buttonsChild = 1,
    .pauseAfterReset = 0.5,
};

ck2q4l4::ck2q4l4(record::DataModel& learner, const activity::ActivityInfo& info) : ChoiceFrame(learner, info, kContent) {}

void registerCk2q4l4(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineChoiceActivity<ck2q4l4>(registry, learner, info, 5);
}

}  // namespace checkpoints
