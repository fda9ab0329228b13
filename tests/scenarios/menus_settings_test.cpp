// The settings screen played through the real designs: what it shows, logout, delete
// with its confirmation, and the way both end on the chooser via the splash.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "support/scenario.h"

using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// The tests play the settings screen against learner files in the Scenario's own data folder.
// saveLearner only returns script text, so it can be joined with further commands and played in
// one go. Checks then look at three places: the printed output, the last state line and the files
// on disk. Logout and a successful delete both pass through the intro screen, so those scripts
// wait 2.1 s before they look for the chooser.
bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

bool fileExists(const Scenario& sc, const std::string& id) {
    return std::filesystem::exists(sc.dataDir() + "/userMV02_" + id + ".dat");
}

// Writes a learner file the way the game does: a first pick of a planet saves.
std::string saveLearner(const std::string& id, int planet = 1) {
    // A repeated pick saves nothing, so a script that makes two learners in one program must give
    // each of them a different planet.
    return "set matricula \"" + id + "\"\nopen checkpoint_intro\nopen checkpoint_menu1\ntap planeta" +
           std::to_string(planet) + "\n";
}

// The splash lists the learners and opens the chooser 2 s later (when it is built).
bool reachedChooser(const std::string& out) {
    // Either line shows that the splash asked for the chooser, so logout can be checked even
    // without the chooser's design.
    return has(out, "screen select_users ") ||
           has(out, std::string("log: screen 'select_users' has no design: ") + MARVINDO_DESIGNS_DIR + "/select_users.json is missing; staying on 'intro'");
}

TEST(MenusSettings, ShowsTheVersionAndTheLearner) {
    // With nothing set the name is empty, matricula alone is shown as it is, and email wins when
    // both are set.
    struct Case {
        const char* setup;
        const char* user;
    } cases[] = {
        {"", "User: "},
        {"set matricula \"ana\"\n", "User: ana"},
        {"set matricula \"x\"\nset email \"maria\"\n", "User: maria"},
    };
    for (const Case& c : cases) {
        Scenario sc;
        std::string out = sc.play(std::string(c.setup) + "open settings\ntree cartao\n");
        EXPECT_TRUE(has(out, std::string("txt_tmp label=\"") + c.user + "\"")) << out;
        // The version comes from the running engine, so a new version number needs no change here.
        EXPECT_TRUE(has(out, "app_version label=\"Marvindo 2 version: " + sc.program().engine().version() + "\""))
            << out;
    }
}

TEST(MenusSettings, LogoutClearsTheLearnerKeepsTheFileAndEndsOnTheChooser) {
    Scenario sc;
    // The state is printed while the splash is still up, before the wait, so the checks below see
    // the learner already cleared and the list already read again.
    std::string out = sc.play(saveLearner("ana") + "open settings\ntap btnLogout\nscreen\nstate\nwait 2.1\nscreen\n");
    EXPECT_TRUE(has(out, "screen intro ")) << out;
    nlohmann::json s = lastState(out);
    EXPECT_EQ(s["matricula"], "");
    EXPECT_EQ(s["planetas_visitados"], 0);
    EXPECT_EQ(s["users"][0], "ana") << "the splash lists the learner again";
    EXPECT_TRUE(reachedChooser(out)) << out;
    EXPECT_TRUE(fileExists(sc, "ana"));
}

TEST(MenusSettings, DeleteAsksThenRemovesTheFileAndTheLearnerIsNoLongerListed) {
    Scenario sc;
    // The second saveLearner makes bia the current learner, so the delete must remove her file and
    // leave the one for ana alone.
    std::string out = sc.play(saveLearner("ana", 1) + saveLearner("bia", 2) +
                              "open settings\ntap btnDelete\ntree popUp_Box\n");
    // The line break straight after the name is the check: a hidden box would print " [inactive]"
    // there.
    EXPECT_TRUE(has(out, "tree popUp_Box\n")) << "the confirmation shows\n" << out;
    EXPECT_TRUE(has(out, "texto label=\"Seus dados de usuário serão perdidos, tem certeza que deseja prosseguir?\""))
        << out;

    out = sc.more("tap btnSim\nscreen\nstate\nwait 2.1\nscreen\ntree\n");
    EXPECT_TRUE(has(out, "log: <tessel>File deleted!\n")) << out;
    EXPECT_TRUE(has(out, "screen intro ")) << out;
    EXPECT_FALSE(fileExists(sc, "bia"));
    EXPECT_TRUE(fileExists(sc, "ana"));
    nlohmann::json s = lastState(out);
    EXPECT_EQ(s["matricula"], "");
    EXPECT_EQ(s["users"][0], "ana");
    // Reading past the end of a json array that is not const gives null, so this holds for a list
    // with one entry as well as for one with an empty second slot.
    EXPECT_EQ(s["users"][1], nullptr);
    // The label checks below read the tree printed after the wait, which makes sense only once the
    // chooser has been reached.
    ASSERT_TRUE(reachedChooser(out)) << out;
    EXPECT_TRUE(has(out, "label=\"ana\"")) << "the chooser lists the learner left\n" << out;
    EXPECT_FALSE(has(out, "label=\"bia\"")) << out;
}

TEST(MenusSettings, DeleteWithoutAFileOrWithoutAskingStaysAndKeepsTheLearner) {
    // No planet is picked in either case, so there is no file for carla. One case goes through the
    // confirmation and the other calls its handler directly; both must end the same way, with the
    // learner and the count of 5 untouched.
    struct Case {
        const char* name;
        const char* steps;
    } cases[] = {
        {"never saved", "tap btnDelete\ntap btnSim\n"},
        {"confirm without asking", "call OK_clicked\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario sc;
        std::string out =
            sc.play(std::string("set matricula \"carla\"\nset planetas_visitados 5\nopen settings\n") + c.steps +
                    "frames 3\nscreen\nstate\ntree popUp_Box\n");
        EXPECT_TRUE(has(out, "log: <tessel>File não existe...\n")) << out;
        EXPECT_TRUE(has(out, "screen settings ")) << out;
        EXPECT_TRUE(has(out, "tree popUp_Box [inactive]")) << out;
        nlohmann::json s = lastState(out);
        EXPECT_EQ(s["matricula"], "carla");
        EXPECT_EQ(s["planetas_visitados"], 5);
    }
}

TEST(MenusSettings, CancellingTheConfirmationChangesNothing) {
    Scenario sc;
    // The three frames give a change of screen or a late delete time to show before anything is
    // printed.
    std::string out = sc.play(saveLearner("ana") + "open settings\ntap btnDelete\ntap btnNao\nframes 3\nscreen\nstate\n"
                                                   "tree popUp_Box\n");
    EXPECT_TRUE(has(out, "screen settings ")) << out;
    EXPECT_TRUE(has(out, "tree popUp_Box [inactive]")) << out;
    EXPECT_EQ(lastState(out)["matricula"], "ana");
    EXPECT_TRUE(fileExists(sc, "ana"));
    EXPECT_FALSE(has(out, "File deleted")) << out;
}

}  // namespace
