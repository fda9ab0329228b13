#include "app/activity_list.h"

#include "activity/activity_table.h"
#include "ar/ar_components.h"
#include "games/game_components.h"

// Each row names its activity's register function, defined in the activity's own source
// file; declaring them from the rows means a new activity needs no header of its own.
#define ACTIVITY(screen, component, menu, entry, slot, position, best, picture, label, family, registerFunction) \
    namespace family {                                                                                      \
    void registerFunction(engine::ComponentRegistry&, record::DataModel&, const activity::ActivityInfo&);   \
    }
#include "activity/activity_table.def"
#undef ACTIVITY

namespace app {

const std::vector<ActivityEntry>& activityList() {
    static const std::vector<ActivityEntry> list = [] {
        // Read from the same rows as activity::activityTable(), so in the same order.
        const RegisterActivity registers[] = {
#define ACTIVITY(screen, component, menu, entry, slot, position, best, picture, label, family, registerFunction) \
    &family::registerFunction,
#include "activity/activity_table.def"
#undef ACTIVITY
        };
        const std::vector<activity::ActivityRow>& rows = activity::activityTable();
        std::vector<ActivityEntry> entries;
        for (size_t k = 0; k < rows.size(); ++k) entries.push_back({activity::infoOf(rows[k]), registers[k]});
        return entries;
    }();
    return list;
}

// Compares exactly and by screen name: "jogo1" is found, its component name "jogo1_app" is not.
const ActivityEntry* findActivity(const std::string& screen) {
    for (const ActivityEntry& e : activityList())
        if (e.info.screen == screen) return &e;
    return nullptr;
}

// The component factories keep a reference to learner, as defineComponent shows, so it must live
// as long as components can be made from the registry.
void registerActivities(engine::ComponentRegistry& registry, record::DataModel& learner) {
    games::registerGameComponents(registry);
    ar::registerArComponents(registry);
    for (const ActivityEntry& e : activityList()) e.registerType(registry, learner, e.info);
}

}  // namespace app
