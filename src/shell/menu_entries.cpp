/*
 * Fills a menu with the activity rows its design does not show yet. It first gathers the numbered
 * entries of the design, then goes through the rows, skips those whose entry exists and copies the
 * last design entry for the others. Each copy gets its own name, place, picture, words and tap
 * operation, so the design needs at least one entry, numbered 1, to copy from.
 */
#include "shell/menu_entries.h"

#include "design/design.h"
#include "engine/engine.h"
#include "engine/screen.h"

namespace shell {

namespace {

// "Arraste! · Drag it!" is written on a tile in two lines.
std::string tileWords(std::string label) {
    const std::string separator = " · ";
    // The label is a by-value copy, so the row keeps its text. Each pass removes one separator and
    // "\n" cannot form a new one, so the loop ends: "Arraste! · Drag it!" becomes "Arraste!" and
    // "Drag it!" on two lines.
    for (size_t at; (at = label.find(separator)) != std::string::npos;) label.replace(at, separator.size(), "\n");
    return label;
}

}  // namespace

std::vector<std::string> addMissingEntries(engine::Component& menu, const MenuEntries& entries,
                                           const std::vector<const activity::ActivityRow*>& rows) {
    std::vector<std::string> added;
    engine::Screen& screen = menu.screen();
    auto log = [&](const std::string& line) { menu.engine().log().line(line); };
    engine::Node* container = screen.root().find(entries.container);
    if (!container) {
        log("<tessel>'" + screen.name() + "' has no object '" + entries.container + "' for its activities");
        return added;
    }
    auto entryNamed = [&](int k) { return container->find(entries.prefix + std::to_string(k)); };
    // The design's entries are numbered from 1 without a gap.
    std::vector<engine::Node*> designEntries;
    while (engine::Node* e = entryNamed(int(designEntries.size()) + 1)) designEntries.push_back(e);

    for (const activity::ActivityRow* row : rows) {
        // Looked up by name, not by count: with design entries 1, 2 and 4 the list above stops at
        // 2, yet a row for entry 4 is still found here and skipped.
        if (entryNamed(row->entry)) continue;
        const std::string name = entries.prefix + std::to_string(row->entry);
        if (designEntries.empty()) {
            log("<tessel>'" + screen.name() + "' has no entry " + entries.prefix + "1 to copy for " + row->screen);
            continue;
        }
        engine::Node* copy = engine::copyObject(screen, *designEntries.back(), *container);
        if (!copy) continue;  // copyObject logged why
        // The name must be replaced, or a search for this entry would miss it and the last design
        // entry's name would occur twice.
        copy->setName(name);
        copy->setActive(true);
        if (!container->layout) {
            // `added` still lacks this copy, so the first one mirrors entry 1 and the second entry
            // 2, wrapping after the last design entry. A place of (120, 40) becomes (120, -40).
            const engine::Node& place = *designEntries[size_t(added.size() % designEntries.size())];
            copy->position = {place.position.x, -place.position.y};
        }
        if (engine::Node* picture = copy->find("figura"); picture && picture->image) picture->image->picture = row->picture;
        if (engine::Node* text = copy->find("texto"))
            text->setText(entries.showsNumber ? std::to_string(row->entry) : tileWords(row->label));
        copy->bind(engine::Event::Tap, &menu, entries.op, row->entry);
        added.push_back(name);
    }
    return added;
}

}  // namespace shell
