// The account login on its real design: the six options, the name rule and what a
// confirmed name stores.
#include <filesystem>
#include <fstream>

#include "account_support.h"
#include "record/data_model.h"

using account_test::at;
using account_test::screenName;
using testing_support::Scenario;

namespace {

// Starts a new program each time. The data folder belongs to the scenario and stays.
void openLogin(Scenario& s) {
    s.play("open login\n");
    ASSERT_EQ(screenName(s), "login");
}

bool fileExists(const Scenario& s, const std::string& name) {
    return std::filesystem::exists(s.dataDir() + "/" + name);
}

// Options 0 to 4 share the first name panel and option 5 has the second to itself. Each option
// holds two looks, child 0 unmarked and child 1 marked, and exactly one option may show the marked
// one.
TEST(Login, EachOptionIsMarkedAndOpensItsNamePanel) {
    for (int id = 0; id < 6; ++id) {
        SCOPED_TRACE(id);
        Scenario s;
        openLogin(s);
        s.more("tap opcao" + std::to_string(id) + "\n");
        EXPECT_EQ(s.program().learner().localidade, id);
        EXPECT_FALSE(at(s, "tela1")->activeSelf());
        EXPECT_TRUE(at(s, "tela2")->activeSelf());
        EXPECT_EQ(at(s, "tela2/#0")->activeSelf(), id != 5);
        EXPECT_EQ(at(s, "tela2/#1")->activeSelf(), id == 5);
        for (int k = 0; k < 6; ++k) {
            engine::Node* option = at(s, "grp_options/#" + std::to_string(k));
            EXPECT_EQ(option->child(0)->activeSelf(), k != id) << k;
            EXPECT_EQ(option->child(1)->activeSelf(), k == id) << k;
        }
        s.more("tap voltar\n");
        EXPECT_TRUE(at(s, "tela1")->activeSelf());
        EXPECT_FALSE(at(s, "tela2")->activeSelf());
    }
}

// The refusal is a test for equality, not an upper limit: 24 and 26 pass. Characters are counted,
// not bytes: ã takes two bytes in UTF-8, so counting bytes would refuse the first accented name
// and accept the second.
TEST(Login, OnlyANameOfExactly25CharactersIsRefused) {
    const struct {
        std::string name;
        bool accepted;
    } cases[] = {
        {std::string(24, 'a'), true},
        {std::string(25, 'b'), false},
        {std::string(26, 'c'), true},
        {"Joãozinho da Silva Sauro", true},    // 24 characters, 26 bytes
        {"Joãozinho da Silva Sauros", false},  // 25 characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        openLogin(s);
        s.more("tap opcao1\n");
        // Set the field's text directly: the design's limit would cut a longer one.
        at(s, "email")->input->text = c.name;
        s.more("tap confirmar\n");
        // The file is the proof of the save: it exists for an accepted name and must not be left
        // behind by a refused one.
        EXPECT_EQ(fileExists(s, "userMV02_" + c.name + ".dat"), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(screenName(s), "menu");
            EXPECT_EQ(s.program().learner().email, c.name);
        } else {
            EXPECT_EQ(screenName(s), "login");
            EXPECT_EQ(s.program().learner().email, std::nullopt);
            EXPECT_TRUE(at(s, "popupErro")->activeSelf());
            EXPECT_EQ(at(s, "popupErro/#3/#0")->text(), "Name too big. Choose another name.");
            EXPECT_FALSE(at(s, "loading")->activeSelf());
            EXPECT_TRUE(at(s, "tela2")->activeSelf());
        }
    }
}

// The 30 typed characters are cut to 25 by the field, a to y, and that is just the length the name
// rule refuses. A user who types too much therefore gets the message and not a shortened account.
TEST(Login, ATooLongTypedNameIsCutTo25AndRefused) {
    Scenario s;
    openLogin(s);
    s.more("tap opcao0\ntype email abcdefghijklmnopqrstuvwxyz0123\ntap confirmar\n");
    EXPECT_EQ(at(s, "email")->input->text, "abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(screenName(s), "login");
    EXPECT_TRUE(at(s, "popupErro")->activeSelf());
    s.more("tap fechar\n");
    EXPECT_FALSE(at(s, "popupErro")->activeSelf());
    // Closing a popup that is already closed must not bring it back.
    s.more("call ClosePop\n");
    EXPECT_FALSE(at(s, "popupErro")->activeSelf());
}

// Zero characters pass the name rule, so the file name is the bare prefix with ".dat".
TEST(Login, AnEmptyNameWritesTheUnlistedPrefixFile) {
    Scenario s;
    openLogin(s);
    s.more("tap opcao3\ntap confirmar\n");
    EXPECT_EQ(screenName(s), "menu");
    EXPECT_EQ(s.program().learner().email, std::string(""));
    EXPECT_TRUE(fileExists(s, "userMV02_.dat"));
    // play() restarts the program on the same data folder. The chooser opens after the wait, and
    // the file with no name after its prefix gives no button.
    s.play("start\nwait 3.1\n");
    EXPECT_EQ(screenName(s), "select_users");
    EXPECT_EQ(at(s, "btns")->childCount(), 0);
}

TEST(Login, AnUnreadableFileStopsTheLoginBeforeTheSave) {
    Scenario s;
    openLogin(s);
    // The folder must exist before the stream opens. The braces around the stream close it, so the
    // text is on disk when the script reads the file.
    std::filesystem::create_directories(s.dataDir());
    { std::ofstream(s.dataDir() + "/userMV02_Ana.dat") << "garbage"; }
    s.more("tap opcao0\ntype email Ana\ntap confirmar\nframes 2\n");
    EXPECT_EQ(screenName(s), "login");
    EXPECT_FALSE(at(s, "loading")->activeSelf());
    // Seven is the length of "garbage"; a save would have replaced the content.
    EXPECT_EQ(std::filesystem::file_size(s.dataDir() + "/userMV02_Ana.dat"), 7u) << "the file is left alone";
}

}  // namespace
