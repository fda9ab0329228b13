#pragma once
#include "activity/activity_info.h"
#include "engine/component.h"

namespace record {
struct DataModel;
}

namespace games {

// Registers the component types that the game screens share.
void registerGameComponents(engine::ComponentRegistry& registry);

// Each game registers itself from its own file; its row of the activity table
// (activity/activity_table.def) names the function with the game's screen, slot and menu.
// Tests that register one game alone use these declarations.
void registerJogo2(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerJogo1(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
// The practice variant `jogo1` of game 1 (registered by registerJogo1 from the game's info).
void registerJogo1Variant(engine::ComponentRegistry& registry, record::DataModel& learner,
                          const activity::ActivityInfo& gameInfo);
void registerJogo3(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerJogo5(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerJogo6(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerJogo4(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerJogo7(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerJogo8(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);

}  // namespace games
