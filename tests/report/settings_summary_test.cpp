// The settings screen shows the current learner's summary in the report's own words.
#include <gtest/gtest.h>

#include "report_fixture.h"
#include "support/scenario.h"

namespace {

TEST(SettingsSummary, ShowsDoneOfAllAndTotalTimeOfTheCurrentLearner) {
    // An activity with recorded time counts as done, so these 40 seconds would show up twice if
    // they were counted: 5 done and 6 min 57 s.
    const std::string unusedSlot = std::string("set cp_tempo") + report_test::unusedCheckpointSlot() + " 40\n";
    const std::string all = report_test::activityCount();
    auto done = [&](const std::string& n) { return "Feitas: " + n + " de " + all + " · Done: " + n + " of " + all + " · "; };
    struct Case {
        std::string setup;
        // For the second case, 65 + 10 + 300 + 2 = 377 seconds, shown as 6 min 17 s, and four
        // slots with time give 4 done.
        std::string summary;
    } cases[] = {
        {"", done("0") + "Tempo total · Total time: 0 s"},
        // The unused checkpoint slot counts nowhere.
        {"set cp_tempoA 65\nset cp_tempoM 10\nset games_tempoH 300\nset ar_tempoA 2\n" + unusedSlot,
         done("4") + "Tempo total · Total time: 6 min 17 s"},
    };
    for (const Case& c : cases) {
        testing_support::Scenario sc;
        // The times go in before the screen opens, so the summary is already right when settings
        // first appears.
        std::string out = sc.play(std::string("set matricula \"ana\"\n") + c.setup + "open settings\n");
        EXPECT_EQ(sc.node("resumo").text(), c.summary) << out;
    }
}

}  // namespace
