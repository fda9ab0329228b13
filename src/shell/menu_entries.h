#pragma once
#include <string>
#include <vector>

#include "activity/activity_table.h"
#include "engine/component.h"

namespace shell {

// Where a menu keeps its activity entries and what an entry added from the table runs.
struct MenuEntries {
    const char* container;  // the object whose children are the entries
    const char* prefix;     // entry k is named PREFIX<k>
    const char* op;         // the menu's operation an added entry runs, with its number
    bool showsNumber;       // the entry's "texto" shows its number (planets), else its words
};

// Gives `menu` an entry for every row of `rows` that its design has none for: a copy of
// the design's last entry, named PREFIX<k>, showing the row's picture ("figura") and its
// number or words ("texto"), whose tap runs OP(k). A container with a layout places the
// copy; in one without, the copy takes the place of an earlier entry mirrored across the
// container's middle line (the planets zigzag through the middle, the mirrored places
// are free). Returns the names of the entries it added.
std::vector<std::string> addMissingEntries(engine::Component& menu, const MenuEntries& entries,
                                           const std::vector<const activity::ActivityRow*>& rows);

}  // namespace shell
