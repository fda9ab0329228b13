#pragma once
#include <vector>

#include "activity/activity_info.h"
#include "engine/component.h"

namespace record {
struct DataModel;
}

namespace app {

// Registers one activity's component type from its row of the activity table.
using RegisterActivity = void (*)(engine::ComponentRegistry&, record::DataModel&, const activity::ActivityInfo&);

struct ActivityEntry {
    activity::ActivityInfo info;
    RegisterActivity registerType;
};

// Every row of the activity table (activity/activity_table.def) with the function that
// registers its component, in the table's order.
const std::vector<ActivityEntry>& activityList();

// The entry of `screen`, or nullptr.
const ActivityEntry* findActivity(const std::string& screen);

// Registers the family-shared component types and every activity of the table.
void registerActivities(engine::ComponentRegistry& registry, record::DataModel& learner);

}  // namespace app
