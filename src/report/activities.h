#pragma once
#include <string>
#include <vector>

#include "record/learner.h"

namespace report {

// How the menus group the activities: the four checkpoint groups, the games menu and
// the AR menu, in the order a child meets them (the activity table's menus).
struct ActivityGroup {
    const char* portuguese;
    const char* english;
};
const std::vector<ActivityGroup>& activityGroups();

// One slot of the learner's results, named as the menus name it. Checkpoint planets
// carry only a number on their menu, so they also carry the title of their own screen.
struct Activity {
    record::Family family;
    char slot;             // the slot letter the activity writes
    size_t group;          // index into activityGroups()
    std::string code;      // short mark for charts and the spreadsheet ("1.2", "J3", "RA1")
    std::string menuName;  // what the menu shows under its group: "Planeta 2", "Descreva · Describe", "Arraste! · Drag it!"
    std::string title;     // checkpoints: what the activity's screen says; others ""
    std::string screens;   // the activity screens that write this slot
    int best = 0;          // the best possible points (0: AR, which scores none)
    bool shared() const { return screens.find(',') != std::string::npos; }
};

// The slots the children can earn, in menu order: one per result slot of the activity
// table, so the activities that share a slot (ck2q3l3 and ck2q3l4 share M) share a row.
const std::vector<Activity>& activities();

// "Checkpoint 1 · Planeta 2 — Ouça e toque · Listen and touch"; for games and AR the menu name.
std::string fullName(const Activity& activity);

}  // namespace report
