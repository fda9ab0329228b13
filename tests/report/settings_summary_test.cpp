// The settings screen shows the current learner's summary in the report's own words.
#include <gtest/gtest.h>

#include "report_fixture.h"
#include "support/scenario.h"

namespace {

// A script sets slot fields for one learner and opens the settings screen, and the text of its
// resumo node must match the expected summary exactly, first with nothing done and then with four
// slots done.
TEST(SettingsSummary, ShowsDoneOf30AndTotalTimeOfTheCurrentLearner) {
    struct Case {
        const char* setup;
        const char* summary;
    } cases[] = {
        {"", "Feitas · Done: 0 de 30 · Tempo total · Total time: 0 s"},
        {"set cp_tempoA 65\nset cp_tempoM 10\nset games_tempoH 300\nset ar_tempoA 2\nset cp_tempoU 40\n",
         "Feitas · Done: 4 de 30 · Tempo total · Total time: 6 min 17 s"},
    };
    // In the second case 65 + 10 + 300 + 2 = 377 s, or 6 min 17 s; the 40 s in slot U add neither
    // time nor a done activity.
    for (const Case& c : cases) {
        testing_support::Scenario sc;
        std::string out = sc.play(std::string("set matricula \"ana\"\n") + c.setup + "open settings\n");
        EXPECT_EQ(sc.node("resumo").text(), c.summary) << out;
    }
}

}  // namespace
