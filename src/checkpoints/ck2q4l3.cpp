/*
 * Supplies the sentences, right answers and recordings of a seven-phase multiple-choice quiz;
 * ChoiceFrame receives them through the constructor and runs the play.
 */
#include "checkpoints/ck2q4l3.h"

#include "checkpoints/checkpoint_components.h"

namespace checkpoints {

namespace {
// Has to stay above kContent: both are initialized at run time in order of definition, and
// kContent copies this list.
const std::vector<std::string> kFirstJobs = {"I’m a chef.", "I’m a vet.", "I’m an engineer.", "I’m a teacher."};
}  // namespace

const ChoiceContent ck2q4l3::kContent = {
    .Opcoes = {kFirstJobs, kFirstJobs, kFirstJobs, kFirstJobs,
               {"I’m a waiter.", "I’m a vet.", "I’m a letter carrier.", "I’m a teacher."},
               {"I’m a waiter.", "I’m a waitress.", "I’m a letter carrier.", "I’m a teacher."},
               {"I’m a waiter.", "I’m a waitress.", "I’m a letter carrier.", "I’m a teacher."}},
    .Resp_corretas = {1, 0, 2, 3, 2, 0, 1},
    .recordings = {0, 1, 2, 3, 4, 5, 6},  // audio1 .. audio7
    .buttonsChild = 2,
};

ck2q4l3::ck2q4l3(record::DataModel& learner, const activity::ActivityInfo& info) : ChoiceFrame(learner, info, kContent) {}

void registerCk2q4l3(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineChoiceActivity<ck2q4l3>(registry, learner, info, 7);
}

}  // namespace checkpoints
