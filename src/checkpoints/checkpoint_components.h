/*
 * Declares twenty registration functions, five for each of four groups, all with one signature so
 * that callers can treat them alike. Each receives the registry to add its types to, the learner's
 * record and the description of its activity.
 */
#pragma once
#include "activity/activity_info.h"
#include "engine/component.h"

namespace record {
// A forward declaration is enough because the record is only passed by reference here; code that
// reads its members needs the full definition.
struct DataModel;
}

namespace checkpoints {

// Each activity registers its own type from its own file; its row of the activity table
// (activity/activity_table.def) names the function with the activity's screen, slot and
// menu. Tests that register one activity alone use these declarations.
void registerCk2q1l1(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
// A definition must repeat these parameter types exactly. A differing one would be a separate
// overload, and the mismatch would surface only when linking a caller.
void registerCk2q1l2(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerCk2q1l3(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerCk2q1l4(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerCk2q1l5(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
// The q3 group stands before q2; the order of declarations has no effect on registration.
void registerCk2q3l1(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerCk2q3l2(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerCk2q3l3(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerCk2q3l4(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerCk2q3l5(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerCk2q2l1(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
// ck2q2l2 also registers the roulette's Spinner and Needle.
void registerCk2q2l2(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerCk2q2l3(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerCk2q2l4(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerCk2q2l5(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
// As the signatures are identical, the compiler accepts one function in place of another, so a
// mistyped digit in a name compiles and registers the wrong activity.
void registerCk2q4l1(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerCk2q4l2(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerCk2q4l3(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerCk2q4l4(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);
void registerCk2q4l5(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info);

}  // namespace checkpoints
