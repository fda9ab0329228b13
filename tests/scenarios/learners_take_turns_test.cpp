// Children taking turns on one tablet: whoever picks or registers next plays into their
// own learner file, and a file that cannot be read is never replaced by normal play.
#include <filesystem>

#include <gtest/gtest.h>

#include "record/data_model.h"
#include "record/learner_file.h"
#include "support/scenario.h"
#include "support/temp_dir.h"

using testing_support::lastLineStartingWith;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

const char* const kLibrary = "Marvindo2, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Each test puts its learner files in the data folder before playing this, so that they are there
// when the chooser appears.
const char* const kToChooser = "start\nwait 3.1\n";

std::vector<uint8_t> bytesOf(const std::string& path) {
    std::string text = testing_support::readText(path);
    return {text.begin(), text.end()};
}

// Writes the file directly, without the game. The id only names the file; the caller must set the
// same text in the learner's email or matricula.
void writeLearner(const Scenario& s, const std::string& id, const record::DataModel& learner) {
    std::vector<uint8_t> bytes = record::encodeLearnerFile(learner, kLibrary);
    testing_support::writeText(s.dataDir() + "/userMV02_" + id + ".dat", std::string(bytes.begin(), bytes.end()));
}

// A file that does not decode is recorded as a failure but the test runs on, because a function
// returning a value cannot use the ASSERT macros.
record::DataModel readLearner(const Scenario& s, const std::string& id) {
    record::DataModel learner;
    auto problem = record::decodeLearnerFile(bytesOf(s.dataDir() + "/userMV02_" + id + ".dat"), learner);
    EXPECT_EQ(problem, std::nullopt) << id;
    return learner;
}

// The chooser's button ("userN") whose label is `label`.
std::string buttonFor(Scenario& s, const std::string& label) {
    // The tree output names a button before it shows its label, so the latest "userN" seen is kept
    // until the wanted label turns up. A line holding " user1 button" leaves "user1" in `last`.
    // The chooser must be showing, since this plays a command of its own.
    std::string last;
    for (const std::string& line : linesStartingWith(s.more("tree btns\n"), "tree ")) {
        if (line.find(" user") != std::string::npos && line.find(" button") != std::string::npos) {
            last = line.substr(line.find("user"));
            last = last.substr(0, last.find(' '));
        }
        if (line.find("label=\"" + label + "\"") != std::string::npos) return last;
    }
    // The failure is already recorded here; the returned name only lets the caller finish building
    // its script.
    ADD_FAILURE() << "no learner button labelled " << label;
    return "user99";
}

// ck2q1l1 played to its end with right answers only: 130 points in slot A.
const std::string kPlayListeningChoice = [] {
    // One answer for each of the 13 steps, so the first tap is grpTelas/#0/2 and the last
    // grpTelas/#12/3. At 130 points in all, each right answer is worth 10. The closing wait lets
    // the activity finish before a caller reads the file.
    const char* answers[] = {"2", "1", "4", "3", "1", "4", "4", "2", "3", "2", "2", "1", "3"};
    std::string script = "open ck2q1l1\n";
    for (int k = 0; k < 13; ++k) script += "tap grpTelas/#" + std::to_string(k) + "/" + answers[k] + "\nwait 1.6\n";
    return script + "wait 2\n";
}();

// From an activity back to the chooser the way a child goes: main menu, back key.
const char* const kBackToChooser = "open menu\nframes 1\nback\nframes 1\nscreen\n";

// Known by matricula alone, with no email. The 70 points lie in a field that ck2q1l1 leaves as it
// is, so they show whose record a file holds after play.
record::DataModel kidOnDisk() {
    record::DataModel kid;
    kid.matricula = "kid";
    kid.games_pontosB = 70;
    return kid;
}

// The learners differ in the field that identifies them and in their earlier points, 70 against
// 20, so a record carried over from one to the other shows up in either.
TEST(LearnersTakeTurns, APickAfterAnotherLearnerPlaysIntoTheNewLearnersOwnFile) {
    Scenario s;
    writeLearner(s, "kid", kidOnDisk());
    record::DataModel ana;
    ana.email = "ana@x.com";
    ana.games_pontosB = 20;
    writeLearner(s, "ana@x.com", ana);

    s.play(kToChooser);
    // buttonFor runs while the argument is being built, so its tree command is played before the
    // tap.
    s.more("tap " + buttonFor(s, "kid") + "\n" + kPlayListeningChoice);
    std::string out = s.more(kBackToChooser);
    EXPECT_EQ(lastLineStartingWith(out, "screen "), "screen select_users 1");
    out = s.more("tap " + buttonFor(s, "ana@x.com") + "\nscreen\n" + kPlayListeningChoice);
    // The line must end right after the bars: kid's matricula would show there if it had stayed
    // behind when ana was picked.
    EXPECT_NE(out.find("log: USER SALVO: ana@x.com || \n"), std::string::npos) << out;
    EXPECT_NE(out.find("VAMOS SALVAR OS DADOS!! >" + s.dataDir() + "/userMV02_ana@x.com.dat"), std::string::npos);

    const record::DataModel kidAfter = readLearner(s, "kid"), anaAfter = readLearner(s, "ana@x.com");
    EXPECT_EQ(kidAfter.matricula, std::string("kid"));
    EXPECT_EQ(kidAfter.games_pontosB, 70);
    EXPECT_EQ(kidAfter.cp_pontosA, 130);
    EXPECT_EQ(kidAfter.cp_feitas, 1) << "only kid's own finish";
    EXPECT_EQ(anaAfter.email, std::string("ana@x.com"));
    EXPECT_EQ(anaAfter.games_pontosB, 20);
    EXPECT_EQ(anaAfter.cp_pontosA, 130);
    EXPECT_EQ(anaAfter.cp_feitas, 1);
}

TEST(LearnersTakeTurns, ANewLearnerAfterAPickGetsAFileOfTheirOwnWithOnlyTheirResults) {
    Scenario s;
    writeLearner(s, "kid", kidOnDisk());
    // Kid is picked below but plays nothing, so the file must stay the same byte for byte.
    const std::vector<uint8_t> kidBefore = bytesOf(s.dataDir() + "/userMV02_kid.dat");

    s.play(kToChooser);
    s.more("tap " + buttonFor(s, "kid") + "\n" + kBackToChooser);
    std::string out = s.more("tap btnNovo\ntap opcao2\ntype email Lia\ntap confirmar\nscreen\n" + kPlayListeningChoice);
    // The script asks for the screen once, before the activity opens, so the first screen line
    // tells where registering led.
    EXPECT_EQ(linesStartingWith(out, "screen ").front(), "screen menu 2");
    EXPECT_NE(out.find("VAMOS SALVAR OS DADOS!! >" + s.dataDir() + "/userMV02_Lia.dat"), std::string::npos) << out;
    EXPECT_EQ(out.find("userMV02_kid.dat"), std::string::npos) << "nothing of Lia's reaches kid's file";

    EXPECT_EQ(bytesOf(s.dataDir() + "/userMV02_kid.dat"), kidBefore);
    const record::DataModel lia = readLearner(s, "Lia");
    EXPECT_EQ(lia.email, std::string("Lia"));
    // Kid is identified by matricula and Lia by email, so a leftover from the earlier pick would
    // appear in this field.
    EXPECT_EQ(lia.matricula, std::string(""));
    EXPECT_EQ(lia.cp_pontosA, 130);
    EXPECT_EQ(lia.games_pontosB, 0) << "kid's results stay kid's";
}

TEST(LearnersTakeTurns, PlayingAfterPickingAnUnreadableFileLeavesThatFileAlone) {
    Scenario s;
    const std::string file = s.dataDir() + "/userMV02_kid.dat";
    // The name is a valid learner name, so the chooser lists it, but the content does not decode.
    // The known filler lets the last check prove that nothing was written over it.
    testing_support::writeText(file, std::string(3000, 'x'));

    s.play(kToChooser);
    std::string out = s.more("tap " + buttonFor(s, "kid") + "\nframes 1\nscreen\nstate\n");
    EXPECT_EQ(lastLineStartingWith(out, "screen "), "screen select_users 1") << "the chooser stays";
    EXPECT_EQ(s.program().learner().matricula, std::string("")) << "the failed pick leaves no identity behind";
    // Goes on to the menu with no learner picked and plays to a finish, the moment at which a kept
    // identity would send a save to kid's file.
    out = s.more("tap btnMenu\nframes 1\nscreen\n" + kPlayListeningChoice);
    EXPECT_EQ(linesStartingWith(out, "screen ").front(), "screen menu 2");
    EXPECT_EQ(testing_support::readText(file), std::string(3000, 'x'));
}

TEST(LearnersTakeTurns, AOneCharacterLearnerIsPickedByTheFieldItsFileWasSavedUnder) {
    Scenario s;
    record::DataModel x;
    // The file name says only "x", not whether that is an email or a matricula; the pick has to
    // find this out from the saved record.
    x.email = "x";
    x.games_pontosC = 40;
    writeLearner(s, "x", x);
    s.play(kToChooser);
    // The only learner in the folder has the first button, so no search by label is needed.
    s.more("tap user0\nframes 1\n");
    EXPECT_EQ(s.program().learner().email, std::string("x"));
    EXPECT_EQ(s.program().learner().games_pontosC, 40);
    s.more(kPlayListeningChoice);
    EXPECT_EQ(readLearner(s, "x").cp_pontosA, 130);
    // With no identity set, the part of the file name between "userMV02_" and ".dat" would be
    // empty.
    EXPECT_FALSE(std::filesystem::exists(s.dataDir() + "/userMV02_.dat")) << "not saved under the empty id";
}

}  // namespace
