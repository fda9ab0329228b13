#pragma once
#include "engine/component.h"

namespace record {
struct DataModel;
}

namespace ar {

// Registers the component types of the augmented-reality screens.
void registerArComponents(engine::ComponentRegistry& registry, record::DataModel& learner);

}  // namespace ar
