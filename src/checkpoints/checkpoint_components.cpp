/*
 * Passes the component registry and the learner's record on to registerCk2q1l1.
 */
#include "checkpoints/checkpoint_components.h"

namespace checkpoints {

void registerCheckpointComponents(engine::ComponentRegistry& registry, record::DataModel& learner) {
    registerCk2q1l1(registry, learner);
}

}  // namespace checkpoints
