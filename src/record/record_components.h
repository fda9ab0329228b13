#pragma once
#include "engine/component.h"
#include "record/data_model.h"

namespace record {

// Registers FunctionsClass, the learner-record service component of a screen.
void registerRecordComponents(engine::ComponentRegistry& registry, DataModel& learner);

}  // namespace record
