// Every screen design in designs/ builds with the program's components: no missing
// object, operation, template or field, so a broken design fails here first.
#include <filesystem>

#include <gtest/gtest.h>

#include "shell/screen_order.h"
#include "support/scenario.h"

namespace {

TEST(EveryDesign, BuildsAndOpens) {
    int built = 0;
    for (size_t position = 0; position < shell::screenOrder().size(); ++position) {
        const std::string& name = shell::screenOrder()[position];
        if (!std::filesystem::exists(std::string(MARVINDO_DESIGNS_DIR) + "/" + name + ".json")) continue;
        testing_support::Scenario scenario;
        const std::string out = scenario.play("open " + name + "\nscreen\n");
        EXPECT_NE(out.find("screen " + name + " " + std::to_string(position) + "\n"), std::string::npos)
            << name << " did not open:\n"
            << out.substr(0, 2000);
        EXPECT_EQ(out.find("cannot open screen"), std::string::npos) << out.substr(0, 2000);
        ++built;
    }
    EXPECT_GT(built, 0);
}

}  // namespace
