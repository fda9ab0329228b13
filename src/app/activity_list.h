#pragma once
#include <vector>

#include "activity/activity_info.h"
#include "engine/component.h"

namespace record {
struct DataModel;
}

namespace app {

// Registers one activity's component type from its entry in the list.
using RegisterActivity = void (*)(engine::ComponentRegistry&, record::DataModel&, const activity::ActivityInfo&);

struct ActivityEntry {
    activity::ActivityInfo info;
    RegisterActivity registerType;
};

// Every activity built so far, in the order of its family's menu. Registration and the
// tests both read this list, so adding an activity is one line here.
const std::vector<ActivityEntry>& activityList();

// The entry of `screen`, or nullptr.
const ActivityEntry* findActivity(const std::string& screen);

// Registers the family-shared component types and every activity of the list.
void registerActivities(engine::ComponentRegistry& registry, record::DataModel& learner);

}  // namespace app
