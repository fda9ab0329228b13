#pragma once
#include "engine/component.h"

namespace record {
struct DataModel;
}

namespace checkpoints {

// Registers the component types of the checkpoint activities.
void registerCheckpointComponents(engine::ComponentRegistry& registry, record::DataModel& learner);

// Each activity registers its own type from its own file.
void registerCk2q1l1(engine::ComponentRegistry& registry, record::DataModel& learner);

}  // namespace checkpoints
