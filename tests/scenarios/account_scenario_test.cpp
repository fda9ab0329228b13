// A learner's first days on a device: the chooser after a fresh start, a new learner
// typed on the login, the same learner chosen after a restart.
#include <filesystem>

#include <gtest/gtest.h>

#include "record/data_model.h"
#include "support/scenario.h"

using testing_support::lastLineStartingWith;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// The wait comes before the `screen` command, so the opening screen prints no line of its own and
// the chooser is the first one reported.
const char* const kToChooser = "start\nwait 3.1\nscreen\n";
// Two `screen` commands, one after the new-learner button and one after confirming, so this part
// adds a login line and a menu line to the output. The tap on opcao2 is what later reads back as
// localidade 2.
const char* const kNewLearnerAna =
    "tap btnNovo\nscreen\ntap opcao2\ntype email Ana\ntap confirmar\nscreen\n";

TEST(AccountScenario, AFreshStartReachesTheChooserWithNoLearner) {
    Scenario s;
    std::string out = s.play(kToChooser);
    EXPECT_EQ(linesStartingWith(out, "screen "), (std::vector<std::string>{"screen select_users 1"}));
    EXPECT_NE(out.find("log: Temos: 0\n"), std::string::npos) << out;
    // `more` carries on with the program that `play` left at the chooser, where another `play`
    // would start a new one.
    std::string tree = s.more("tree btns\n");
    EXPECT_EQ(linesStartingWith(tree, "tree "), (std::vector<std::string>{"tree btns"})) << "no learner buttons";
}

TEST(AccountScenario, ANewLearnerGetsAFileAndIsChosenAfterARestart) {
    Scenario s;
    // The points are set at the chooser, before Ana exists, and must follow her through the login
    // into her file: the 30 is read back after the restart.
    std::string out = s.play(std::string(kToChooser) + "set games_pontosB 30\n" + kNewLearnerAna);
    EXPECT_EQ(linesStartingWith(out, "screen "),
              (std::vector<std::string>{"screen select_users 1", "screen login 25", "screen menu 2"}));
    EXPECT_TRUE(std::filesystem::exists(s.dataDir() + "/userMV02_Ana.dat"));
    EXPECT_EQ(s.program().learner().email, std::string("Ana"));

    // A restart: a new program on the same device lists Ana and loads her file.
    out = s.play(std::string(kToChooser) + "tree btns\ntap user0\nscreen\n");
    EXPECT_NE(out.find("texto label=\"Ana\""), std::string::npos) << out;
    EXPECT_EQ(linesStartingWith(out, "screen "), (std::vector<std::string>{"screen select_users 1", "screen menu 2"}));
    // Bound after the second `play`, so the values below belong to the restarted program. That run
    // sets no points and types no name, which leaves the file as their source.
    const record::DataModel& learner = s.program().learner();
    // The file's identity replaces the chosen one: Ana was stored by her e-mail field.
    EXPECT_EQ(learner.matricula, std::string(""));
    EXPECT_EQ(learner.email, std::string("Ana"));
    EXPECT_EQ(learner.localidade, 2);
    EXPECT_EQ(learner.games_pontosB, 30);
    EXPECT_TRUE(learner.logado);
}

TEST(AccountScenario, TypingTheNameOfAKnownLearnerResumesThatLearner) {
    Scenario s;
    // The first run stores 40 points and opcao2 under Ana. The second types the same name but taps
    // opcao4, so the stored values and the new choice can be told apart: localidade must end as 2,
    // not 4.
    s.play(std::string(kToChooser) + "set cp_pontosC 40\n" + kNewLearnerAna);
    std::string out = s.play(std::string(kToChooser) + "tap btnNovo\ntap opcao4\ntype email Ana\ntap confirmar\nscreen\n");
    EXPECT_EQ(lastLineStartingWith(out, "screen "), "screen menu 2");
    EXPECT_EQ(s.program().learner().cp_pontosC, 40) << "the file was loaded before it was written again";
    EXPECT_EQ(s.program().learner().localidade, 2) << "the stored option comes back with the file";
}

TEST(AccountScenario, ANameThatLooksLikeAPathStaysInTheDataFolder) {
    Scenario s;
    const std::string name = "../../escape";
    std::string out = s.play(std::string(kToChooser) + "tap btnNovo\ntap opcao0\ntype email " + name +
                             "\ntap confirmar\nscreen\n");
    EXPECT_EQ(lastLineStartingWith(out, "screen "), "screen menu 2");
    namespace fs = std::filesystem;
    int inside = 0;
    // Each comparison adds 0 or 1. The iterator does not descend into subfolders, so a file saved
    // in a folder made from the slashes would leave the count at 0.
    for (const auto& e : fs::directory_iterator(s.dataDir())) inside += e.path().extension() == ".dat";
    EXPECT_EQ(inside, 1);
    // The two parent steps mirror the two `../` of the name: for a data folder /a/b/c this looks
    // for /a/escape.dat.
    EXPECT_FALSE(fs::exists(fs::path(s.dataDir()).parent_path().parent_path() / "escape.dat"));
    out = s.play(std::string(kToChooser) + "tree btns\n");
    // The chooser must still show the name exactly as typed, slashes included, even though the
    // learner's file sits directly in the data folder.
    EXPECT_NE(out.find("label=\"" + name + "\""), std::string::npos) << out;
}

}  // namespace
