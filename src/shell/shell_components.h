#pragma once
#include "engine/component.h"

namespace record {
struct DataModel;
}

namespace shell {

// Registers the component types of the app shell.
void registerShellComponents(engine::ComponentRegistry& registry, record::DataModel& learner);

}  // namespace shell
