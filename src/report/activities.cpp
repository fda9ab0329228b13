/*
 * Condenses the activity table into one report row per result slot and names those rows. Both
 * lists are built on first use and then kept, so the references handed out stay valid. An
 * Activity's group is an index into activityGroups(), so that list must keep the order of the
 * table's menu numbers.
 */
#include "report/activities.h"

#include <algorithm>

#include "activity/activity_table.h"

namespace report {

using record::Family;

const std::vector<ActivityGroup>& activityGroups() {
    static const std::vector<ActivityGroup> groups = [] {
        std::vector<ActivityGroup> list;
        for (const activity::MenuGroup& g : activity::menuGroups()) list.push_back({g.portuguese, g.english});
        return list;
    }();
    return groups;
}

namespace {

// "Planeta 2"; planets that share a slot: "Planetas 3 e 4".
std::string planetNames(const std::vector<int>& numbers) {
    if (numbers.size() == 1) return "Planeta " + std::to_string(numbers[0]);
    std::string names = "Planetas ";
    for (size_t k = 0; k < numbers.size(); ++k) {
        // The last number is joined with "e", the others with commas: 3, 4, 5 gives "Planetas 3, 4
        // e 5".
        if (k > 0) names += k + 1 == numbers.size() ? " e " : ", ";
        names += std::to_string(numbers[k]);
    }
    return names;
}

std::vector<Activity> slotsOfTheTable() {
    std::vector<Activity> list;
    // Must grow in step with `list`, since both are indexed by the same k.
    std::vector<std::vector<int>> planets;  // per entry of `list`
    for (const activity::ActivityRow& row : activity::activityTable()) {
        const activity::MenuGroup& g = row.group();
        const std::string code = g.codePrefix + std::to_string(row.entry);
        const bool checkpoint = row.family() == Family::Checkpoint;
        // Family and letter together identify a slot; k ends at list.size() when no row has it
        // yet.
        size_t k = 0;
        while (k < list.size() && !(list[k].family == row.family() && list[k].slot == row.slot)) ++k;
        if (k == list.size()) {
            list.push_back({row.family(), row.slot, size_t(row.menu), code, checkpoint ? "" : row.label,
                            checkpoint ? row.label : "", row.screen, row.best});
            planets.push_back({row.entry});
        } else {
            // Another activity of the same slot: one row names both.
            Activity& shared = list[k];
            // Prefix "1." with entries 3 and 4 gives "1.3+1.4". Group and position stay those of
            // the first row.
            shared.code += "+" + code;
            if (!checkpoint) shared.menuName += " + " + row.label;
            if (checkpoint) shared.title += " + " + row.label;
            shared.screens += ", " + row.screen;
            // The activities share one result, so their best points are not added up.
            shared.best = std::max(shared.best, row.best);
            planets[k].push_back(row.entry);
        }
    }
    // Waits until the table is read, when each slot's planet numbers are complete.
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k].family == Family::Checkpoint) list[k].menuName = planetNames(planets[k]);
    return list;
}

}  // namespace

const std::vector<Activity>& activities() {
    static const std::vector<Activity> list = slotsOfTheTable();
    return list;
}

std::string fullName(const Activity& activity) {
    if (activity.family != record::Family::Checkpoint) return activity.menuName;
    return std::string(activityGroups()[activity.group].portuguese) + " · " + activity.menuName + " — " + activity.title;
}

}  // namespace report
