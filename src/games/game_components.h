#pragma once
#include "engine/component.h"

namespace record {
struct DataModel;
}

namespace games {

// Registers the component types of the games: the shared ones and every game built so far.
void registerGameComponents(engine::ComponentRegistry& registry, record::DataModel& learner);

// Each game registers itself from its own file: the rising numbers game (jogo4_app.cpp).
void registerJogo4(engine::ComponentRegistry& registry, record::DataModel& learner);

}  // namespace games
