// The report's slots against the menus the children see, and a learner's totals.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "report/activities.h"
#include "report/progress.h"
#include "report_fixture.h"
#include "support/temp_dir.h"

namespace {

// The folder is fixed at build time by MARVINDO_DESIGNS_DIR. Malformed JSON throws, which fails
// the test that asked for it.
nlohmann::json design(const std::string& name) {
    return nlohmann::json::parse(testing_support::readText(std::string(MARVINDO_DESIGNS_DIR) + "/" + name + ".json"));
}

// The texts of all labels under the design object whose tap is bound to `op`.
std::string labelsOfButton(const nlohmann::json& node, const std::string& op) {
    std::string found;
    // inside is passed by value, so it turns true for the bound object and what lies below it, and
    // does not leak to its siblings.
    std::function<void(const nlohmann::json&, bool)> walk = [&](const nlohmann::json& n, bool inside) {
        if (n.is_array()) {
            for (const auto& c : n) walk(c, inside);
            return;
        }
        if (!n.is_object()) return;
        if (n.contains("on")) {
            const auto& on = n["on"];
            // A binding is either a plain string or an object with a tap entry; both forms are
            // matched.
            if ((on.is_string() && on == op) || (on.is_object() && on.value("tap", "") == op)) inside = true;
        }
        if (inside && n.contains("label") && n["label"].is_object() && n["label"].contains("text"))
            found += n["label"]["text"].get<std::string>();
        // The label is skipped here because its text was already taken above.
        for (const auto& [key, value] : n.items())
            if (value.is_structured() && key != "label") walk(value, inside);
    };
    walk(node, false);
    // A two-line label (Portuguese, then English) reads as one line in the report.
    for (size_t at; (at = found.find('\n')) != std::string::npos;) found.replace(at, 1, " · ");
    return found;
}

TEST(Activities, TheFirstThirtySlotsInMenuOrderEachOnce) {
    const auto& list = report::activities();
    std::set<std::pair<int, char>> slots;
    for (const auto& a : list) EXPECT_TRUE(slots.insert({int(a.family), a.slot}).second) << a.code;
    for (size_t k = 1; k < list.size(); ++k) EXPECT_LE(list[k - 1].group, list[k].group);
    // The slots the game started with come in this order, whatever was added between them.
    size_t at = 0;
    for (const report_test::FirstSlot& first : report_test::firstThirtySlots()) {
        while (at < list.size() && list[at].code != first.code) ++at;
        ASSERT_LT(at, list.size()) << first.code << " missing or out of order";
        EXPECT_EQ(int(list[at].family), int(first.family)) << first.code;
        EXPECT_EQ(list[at].slot, first.slot) << first.code;
    }
    EXPECT_NE(report_test::unusedCheckpointSlot(), 0) << "checkpoint slots left for a new activity";
}

TEST(Activities, NamesAreTheMenusTitles) {
    const nlohmann::json games = design("menu_jogos"), ar = design("ar-menu");
    for (const auto& a : report::activities()) {
        if (a.family == record::Family::Game)
            EXPECT_EQ(labelsOfButton(games, std::string("gotoGame") + char('1' + (a.slot - 'A'))), a.menuName);
        else if (a.family == record::Family::AugmentedReality)
            EXPECT_EQ(labelsOfButton(ar, std::string("gotoAR") + char('1' + (a.slot - 'A'))), a.menuName);
        else {
            // A planet carries its number; the title is the one its activity screen shows.
            std::string screens = a.screens;
            for (size_t at = 0; at < screens.size(); at = screens.find("ck", at + 1)) {
                std::string screen = screens.substr(at, 7);
                std::string text = testing_support::readText(std::string(MARVINDO_DESIGNS_DIR) + "/" + screen + ".json");
                std::string title = a.title;
                std::string part = title.substr(0, title.find(" + "));
                if (at > 0) part = title.substr(title.find(" + ") + 3);
                // A screen may show the title's English on the line below its Portuguese
                // (a new line, written \n in the design, in place of the " · ").
                std::string twoLines = part;
                if (size_t dot = twoLines.find(" · "); dot != std::string::npos) twoLines.replace(dot, 4, "\\n");
                EXPECT_TRUE(text.find("\"" + part + "\"") != std::string::npos ||
                            text.find("\"" + twoLines + "\"") != std::string::npos)
                    << screen << ": " << part;
                EXPECT_EQ(screen[4] - '0', int(a.group) + 1) << screen;
                EXPECT_NE(std::string(a.menuName).find(screen[6]), std::string::npos) << screen << " is planet " << screen[6];
            }
        }
    }
}

TEST(Progress, CountsDoneSlotsTimeAndPointsOverTheActivities) {
    record::DataModel m;
    m.cp_tempoM = 30;   // ck2q3l3 and ck2q3l4 share it: one activity done
    m.cp_pontosM = 20;
    const char unused = report_test::unusedCheckpointSlot();  // no activity writes it
    *record::slotSeconds(m, record::Family::Checkpoint, unused) = 100;
    *record::slotPoints(m, record::Family::Checkpoint, unused) = 50;
    m.cp_tempoB = -4;   // a negative count from a damaged file is not done
    m.cp_pontosB = -30;
    m.ar_tempoC = 61;
    report::Progress p = report::progressOf(m);
    EXPECT_EQ(p.slots.size(), report::activities().size());
    EXPECT_EQ(p.done, 2);
    EXPECT_EQ(p.seconds, 91);
    EXPECT_EQ(p.points, -10);
    EXPECT_EQ(report::summaryLine(p),
              "Feitas: 2 de " + report_test::activityCount() + " · Done: 2 of " + report_test::activityCount() + " · Tempo total · Total time: 1 min 31 s");
}

TEST(Progress, DurationsAreMinutesAndSeconds) {
    // Minutes are not split into hours: 3725 is 62 * 60 + 5. The last case is thirty slots at the
    // largest 32-bit value, 64424509410 seconds, so the sum needs 64 bits.
    struct Case {
        int64_t seconds;
        const char* text;
    } cases[] = {{0, "0 s"}, {59, "59 s"}, {60, "1 min 00 s"}, {61, "1 min 01 s"}, {3725, "62 min 05 s"}, {-3, "-3 s"},
                 {int64_t(30) * 2147483647, "1073741823 min 30 s"}};
    for (const Case& c : cases) EXPECT_EQ(report::formatDuration(c.seconds), c.text) << c.seconds;
}

}  // namespace
