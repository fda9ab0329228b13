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

// The real designs without templates/common.json: the first screen cannot open, and the
// log and the window name the missing file instead of leaving a blank window.
TEST(EveryDesign, AMissingTemplateFileIsNamedInTheLogAndOnTheWindow) {
    namespace fs = std::filesystem;
    testing_support::TempDir designs;
    for (const char* folder : {"", "templates"}) {
        fs::create_directories(designs.file(folder));
        for (const auto& entry : fs::directory_iterator(std::string(MARVINDO_DESIGNS_DIR) + "/" + folder))
            if (entry.path().extension() == ".json" && entry.path().filename() != "common.json")
                fs::copy_file(entry.path(), designs.file(std::string(folder) + "/" + entry.path().filename().string()));
    }
    testing_support::Scenario scenario({"designs_dir=" + designs.path()});
    const std::string out = scenario.play("start\nscreen\n");
    const std::string missing = designs.file("templates/common.json");
    const auto logged = testing_support::linesStartingWith(out, "log: cannot open screen 'initial': ");
    ASSERT_EQ(logged.size(), 1u) << out;
    EXPECT_NE(logged[0].find(designs.file("initial.json")), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("(" + missing + " is missing)"), std::string::npos) << logged[0];
    EXPECT_NE(out.find("screen (none) -1"), std::string::npos) << out;
    engine::Node* shown = scenario.program().engine().shownRoot();
    ASSERT_NE(shown, nullptr) << "the window has something to show";
    ASSERT_EQ(shown->childCount(), 1);
    EXPECT_EQ("log: " + shown->child(0)->text(), logged[0]);
}

}  // namespace
