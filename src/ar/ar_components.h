#pragma once
#include "activity/activity_info.h"
#include "engine/component.h"

namespace record {
struct DataModel;
}

namespace ar {

// Registers the component types that the AR screens share (the falling-element mover,
// the list-driven animal sorter AnimalsGame).
void registerArComponents(engine::ComponentRegistry& registry);

// The three AR screens, each with its activity (ar1: DragAndDropGame and its cell and
// item parts; ar2: animal_script); the activity table (activity/activity_table.def) names
// each function with its screen, slot and menu.
void registerAr1(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerAr2(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerAr3(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);

}  // namespace ar
