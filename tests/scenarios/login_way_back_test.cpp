// A child who opened the login by mistake gets back to the chooser without making a learner.
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace {

TEST(LoginWayBack, TheOptionsPanelLeadsBackToTheChooserAndWritesNothing) {
    testing_support::Scenario s;
    const std::string out = s.play("start\nwait 3.1\ntap btnNovo\nscreen\ntap btnVoltarLista\nwait 0.1\nscreen\n");
    const auto screens = testing_support::linesStartingWith(out, "screen ");
    EXPECT_EQ(screens, (std::vector<std::string>{"screen login 25", "screen select_users 1"}));
    EXPECT_EQ(out.find("VAMOS SALVAR"), std::string::npos) << "no learner file is written";
}

TEST(LoginWayBack, ThePartnerButtonGoesWhereTheBackKeyGoes) {
    // The back key and the button both lead to the partner-platform login, the screen
    // before the login in the build order.
    for (const char* way : {"back\n", "tap btnParceiro\n"}) {
        SCOPED_TRACE(way);
        testing_support::Scenario s;
        const std::string out = s.play(std::string("open login\n") + way + "wait 0.1\nscreen\n");
        EXPECT_EQ(testing_support::linesStartingWith(out, "screen "), (std::vector<std::string>{"screen login_intro 24"}));
    }
}

}  // namespace
