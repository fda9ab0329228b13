// Start-up: the start screen, the splash and the chooser, and the back key by build position.
#include <gtest/gtest.h>

#include "shell/startup.h"
#include "support/scenario.h"

using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// The tests play the first seconds of the program and compare whole "screen " lines, which carry
// the screen's build position after its name. The first reads the screen at 2.9, 3.1 and 6.1 s, so
// it sees the splash, the chooser, and the chooser still there later on. The second shows the back
// key stepping down through positions 25, 24 and 23.
TEST(StartupScenario, TheChooserOpensOnceThreeSecondsAfterStartWithTheStartUpLog) {
    Scenario s;
    std::string out = s.play("start\nwait 2.9\nscreen\nwait 0.2\nscreen\nwait 3\nscreen\n");
    EXPECT_EQ(linesStartingWith(out, "screen "),
              (std::vector<std::string>{"screen intro 44", "screen select_users 1", "screen select_users 1"}));
    const std::string version = s.program().engine().version();
    // The same text stands twice on purpose: the search needs a separate line of the log for each
    // entry.
    const std::vector<std::string> expected = {
        "log: <tessel>ANDROID GO!!!!!",
        "log: <tessel>Procurar obb em: " + s.dataDir() + " ->>False",
        "log: Achei o OBB file!",
        "log: <tessel>Check called!",
        "log: <tessel>ANDROID GO!!!!!",
        "log: NADA de OBB file...",
        "log: <tessel>Application Version : " + version,
        "log: <tessel>ENTREI NO GET USERS...",
        ">>>",  // the list's size and array_tamanho
        "log: Temos: 0",
        "log: <tessel> Entrando no for...",
    };
    // The lines appear in this order (other lines may come between them).
    std::vector<std::string> lines = linesStartingWith(out, "");
    // Index of the next line still to be found. It only moves forward, so a line logged too early
    // does not count, and it equals the list's size once all were found in order.
    size_t at = 0;
    for (const std::string& line : lines) {
        if (at == expected.size()) break;
        // The entry ">>>" is a marker that is swapped for the real line here, while the others are
        // compared as they stand.
        const std::string& want = expected[at] == ">>>" ? std::string("log: >>>100 <> 0") : expected[at];
        if (line == want) ++at;
    }
    EXPECT_EQ(at, expected.size()) << "missing from the log in order: " << expected[std::min(at, expected.size() - 1)]
                                   << "\n" << out;
    // The chooser logs this line when it opens, so a second one would mean that it was opened
    // twice.
    size_t chooserOpenings = 0;
    for (const std::string& line : lines) chooserOpenings += line == "log: Temos: 0";
    EXPECT_EQ(chooserOpenings, 1u);
}

TEST(StartupScenario, BackOnTheLoginScreensGoesOnePositionBack) {
    Scenario s;
    std::string out = s.play("open login\nscreen\nback\nscreen\nback\nscreen\n");
    EXPECT_EQ(linesStartingWith(out, "screen "),
              (std::vector<std::string>{"screen login 25", "screen login_intro 24", "screen settings 23"}))
        << out;
}

}  // namespace
