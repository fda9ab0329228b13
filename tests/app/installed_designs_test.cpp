// Where an installed program finds its designs, and that a build-tree program is left alone.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/installed_designs.h"
#include "support/temp_dir.h"

namespace {

TEST(InstalledDesigns, OnlyAProgramInABinFolderBesideSharedDesignsUsesThem) {
    testing_support::TempDir root;
    const std::string prefix = root.path() + "/usr";
    std::filesystem::create_directories(prefix + "/bin");
    std::filesystem::create_directories(prefix + "/share/marvindo2/designs");
    std::filesystem::create_directories(root.path() + "/opt/bin");
    // A build tree: src/app/marvindo, with a share folder next to it that must not count.
    std::filesystem::create_directories(root.path() + "/build/src/share/marvindo2/designs");

    struct Case {
        std::string program;
        std::string designs;
    };
    const std::vector<Case> cases = {
        {prefix + "/bin/marvindo2", prefix + "/share/marvindo2/designs"},
        {root.path() + "/opt/bin/marvindo2", ""},
        {root.path() + "/build/src/app/marvindo", ""},
        {"", ""},
        {"marvindo2", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(app::installedDesignsDir(c.program), c.designs) << c.program;
}

TEST(InstalledDesigns, AnInstalledProgramPlaysTheVoicePackInstalledBesideItsDesigns) {
    testing_support::TempDir root;
    const std::string prefix = root.path() + "/usr";
    std::filesystem::create_directories(prefix + "/bin");
    std::filesystem::create_directories(prefix + "/share/marvindo2/voice");
    // A folder without its manifest is no pack: the build's own pack is played then.
    EXPECT_EQ(app::installedVoicePackDir(prefix + "/bin/marvindo2"), "");
    testing_support::writeText(prefix + "/share/marvindo2/voice/manifest.json", "{}");
    EXPECT_EQ(app::installedVoicePackDir(prefix + "/bin/marvindo2"), prefix + "/share/marvindo2/voice");
    EXPECT_EQ(app::installedVoicePackDir(root.path() + "/build/src/app/marvindo"), "");
}

TEST(InstalledDesigns, TheRunningProgramIsFound) {
    const std::string self = app::runningProgramPath();
    EXPECT_EQ(std::filesystem::path(self).filename(), "app_tests");
}

}  // namespace
