// Everything a child or a teacher sees of the activities agrees with the activity table:
// each menu on its real design shows one entry per row (picture, words or number) that
// opens the row's screen, each checkpoint screen shows the row's title, the "my
// progress" panel has a mark per result slot, and the report has one entry per slot.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "activity/activity_table.h"
#include "engine/engine.h"
#include "report/activities.h"
#include "support/scenario.h"

using activity::ActivityRow;
using activity::Menu;
using testing_support::Scenario;

namespace {

// How each menu's design names its entries, and how to uncover them when it opens.
struct MenuLook {
    // The row's entry number is appended to this, as in btnJogo3 for entry 3.
    const char* prefix;
    // Pasted straight into the script, so it is either empty or ends with its own newline.
    const char* uncover;  // runner commands before the entries can be tapped
    double opensAfter;    // seconds from the tap to the activity's screen
};

MenuLook lookOf(Menu menu) {
    if (menu == Menu::Games) return {"btnJogo", "", 0.1};
    if (menu == Menu::AR) return {"btnAR", "tap fechar\n", 0.1};
    return {"planeta", "", 3.1};  // the ship takes off first
}

// Table labels are written on one line while the designs break them, so "a\nb" becomes "a · b"
// before comparing. The replacement holds no newline, so the search ends.
std::string oneLine(std::string text) {
    for (size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, " · ");
    return text;
}

// True when one rectangle lies wholly to one side of the other. Shared edges count as apart: with
// a at x 0 and width 100, b at x 100 passes, but b at x 99 fails unless they are clear of each
// other vertically.
bool apart(const engine::Rect& a, const engine::Rect& b) {
    return a.x >= b.x + b.w || b.x >= a.x + a.w || a.y >= b.y + b.h || b.y >= a.y + a.h;
}

std::string openScreen(Scenario& s) { return s.program().engine().screen()->name(); }

TEST(ActivityTableMatch, EveryMenuShowsOneEntryPerRowThatOpensItsScreen) {
    for (const activity::MenuGroup& group : activity::menuGroups()) {
        SCOPED_TRACE(group.screen);
        const MenuLook look = lookOf(group.menu);
        const std::vector<const ActivityRow*> rows = activity::activitiesOn(group.menu);
        // An empty menu would skip the loop below and pass without checking an entry.
        ASSERT_FALSE(rows.empty());
        // This Scenario stays on the menu while its nodes are examined. Taps run in separate ones,
        // because a tap leaves the menu and `root` would no longer be the open screen.
        Scenario menu;
        menu.play(std::string("open ") + group.screen + "\nwait 0.1\n");
        ASSERT_EQ(openScreen(menu), group.screen);
        engine::Node& root = menu.program().engine().screen()->root();
        // Entries are numbered from 1, so with 8 rows this looks for a ninth. The loop below finds
        // missing entries; this finds a surplus one.
        EXPECT_EQ(root.find(look.prefix + std::to_string(rows.size() + 1)), nullptr) << "an entry the table does not have";
        std::vector<engine::Rect> places;
        for (const ActivityRow* row : rows) {
            SCOPED_TRACE(row->screen);
            const std::string name = look.prefix + std::to_string(row->entry);
            engine::Node* entry = root.find(name);
            ASSERT_NE(entry, nullptr) << name;
            engine::Node* picture = entry->find("figura");
            ASSERT_TRUE(picture && picture->image);
            EXPECT_EQ(picture->image->picture, row->picture);
            engine::Node* text = entry->find("texto");
            ASSERT_NE(text, nullptr);
            // Planets carry just their number, so checkpoint titles are compared on the activity
            // screens in the next test instead.
            EXPECT_EQ(oneLine(text->text()), row->family() == record::Family::Checkpoint ? std::to_string(row->entry) : row->label);
            const engine::Rect r = entry->worldRect();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= engine::kCanvasWidth && r.y + r.h <= engine::kCanvasHeight)
                << name << " is off the screen";
            // Comparing with the entries already placed covers each pair once: the third entry is
            // checked against the first two.
            for (const engine::Rect& other : places) EXPECT_TRUE(apart(r, other)) << name << " covers another entry";
            places.push_back(r);

            Scenario tap;
            // A learner is set first, then anything covering the entries is closed before the tap.
            // The final wait depends on the menu: reading the screen name after 0.1 s on the
            // planets would still find the menu.
            tap.play(std::string("set matricula \"ana\"\nopen ") + group.screen + "\nwait 0.1\n" + look.uncover + "tap " +
                     name + "\nwait " + std::to_string(look.opensAfter) + "\n");
            EXPECT_EQ(openScreen(tap), row->screen);
        }
    }
}

TEST(ActivityTableMatch, EveryCheckpointScreenShowsItsTitle) {
    for (const ActivityRow& row : activity::activityTable()) {
        if (row.family() != record::Family::Checkpoint) continue;
        SCOPED_TRACE(row.screen);
        Scenario s;
        s.play("open " + row.screen + "\n");
        ASSERT_EQ(openScreen(s), row.screen);
        bool shown = false;
        // The label is tested first so that text is read from nodes that have one. One match
        // anywhere on the screen is enough.
        s.program().engine().screen()->root().forEach([&](engine::Node& n) { shown |= n.label && oneLine(n.text()) == row.label; });
        EXPECT_TRUE(shown) << "no label reads '" << row.label << "'";
    }
}

TEST(ActivityTableMatch, TheProgressPanelHasAStarPerActivityAndAMarkPerResultSlotOfEachMenu) {
    Scenario s;
    s.play("set matricula \"ana\"\nset cp_tempoA 5\nopen menu\ntap btnProgresso\n");
    for (const activity::MenuGroup& group : activity::menuGroups()) {
        SCOPED_TRACE(group.panelRow);
        std::set<char> slots;
        const auto rows = activity::activitiesOn(group.menu);
        // The set merges activities that share a slot, so for the checkpoints it is smaller than
        // `rows`. Marks are compared with the rows and gaps with the slots.
        for (const ActivityRow* row : rows) slots.insert(row->slot);
        const std::string stars = s.node(std::string("progresso/") + group.panelRow).text();
        size_t marks = 0;
        // Done and not-done marks are counted together, so the total does not depend on the
        // learner's results. The search is by bytes; moving on by one is enough, as a UTF-8
        // character cannot match from its middle.
        for (const std::string mark : {"⭐", "⚪"})
            for (size_t at = stars.find(mark); at != std::string::npos; at = stars.find(mark, at + 1)) ++marks;
        EXPECT_EQ(marks, rows.size()) << stars;
        // Marks are three spaces apart, one per slot; activities of one slot share its mark.
        size_t separators = 0;
        // Moving on by three counts each gap once. There is one gap fewer than there are groups,
        // hence the added 1 below: three slots give two gaps.
        for (size_t at = stars.find("   "); at != std::string::npos; at = stars.find("   ", at + 3)) ++separators;
        EXPECT_EQ(separators + 1, slots.size()) << stars;
        for (const ActivityRow* row : rows) EXPECT_NE(stars.find(std::to_string(row->entry)), std::string::npos) << stars;
    }
}

TEST(ActivityTableMatch, TheReportHasOneEntryPerResultSlotNamedAsTheTableNamesIt) {
    std::map<std::pair<int, char>, const report::Activity*> bySlot;
    for (const report::Activity& a : report::activities())
        EXPECT_TRUE(bySlot.insert({{int(a.family), a.slot}, &a}).second) << a.code << " twice";
    std::set<const report::Activity*> named;
    const report::Activity* previous = nullptr;
    for (const ActivityRow& row : activity::activityTable()) {
        SCOPED_TRACE(row.screen);
        auto it = bySlot.find({int(row.family()), row.slot});
        // Must stop the test here, since the iterator is dereferenced on the next line.
        ASSERT_NE(it, bySlot.end()) << "the report leaves it out";
        const report::Activity& a = *it->second;
        // The report's group index is the numeric value of Menu, so reordering that enum means
        // reordering the report's groups too.
        EXPECT_EQ(a.group, size_t(row.menu));
        // These are substring searches because one report entry can stand for two rows: the entry
        // for slot M has to mention both ck2q3l3 and ck2q3l4.
        EXPECT_NE(a.screens.find(row.screen), std::string::npos) << a.screens;
        EXPECT_NE(a.code.find(row.group().codePrefix + std::to_string(row.entry)), std::string::npos) << a.code;
        EXPECT_NE(report::fullName(a).find(row.label), std::string::npos) << report::fullName(a);
        if (row.family() == record::Family::Checkpoint) {
            EXPECT_NE(a.menuName.find(std::to_string(row.entry)), std::string::npos) << "planet " << row.entry;
        }
        // Order is checked at the first row of each slot, so a second row sharing it is not taken
        // for a step backwards. Addresses stand in for positions, which relies on the report's
        // entries lying in sequence in one container.
        if (named.insert(&a).second) {
            EXPECT_TRUE(!previous || previous < &a) << "the report follows the table's order";
            previous = &a;
        }
    }
    // The loop proves that each row has an entry; equal sizes prove the reverse, that no entry is
    // left without a row.
    EXPECT_EQ(named.size(), report::activities().size()) << "an entry the table does not have";
}

}  // namespace
