// What a child sees of their progress: the main menu's progress panel after a finish,
// and the message popup when the finish could not be written to the device.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/node.h"
#include "record/data_model.h"
#include "record/functions_class.h"
#include "shell/progress_panel.h"
#include "support/scenario.h"

using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

namespace fs = std::filesystem;

// A whole visit of ck2q1l1 answered right; it ends on its end view.
std::string finishCk2q1l1() {
    // The k-th entry is the right answer to the k-th question. The order matters, and the list
    // must stay as long as the loop below runs: 13 entries, which the tests expect to bring 130
    // points.
    const char* key[] = {"2", "1", "4", "3", "1", "4", "4", "2", "3", "2", "2", "1", "3"};
    std::string s = "open ck2q1l1\n";
    // Questions are addressed by their position from 0, so the first step taps grpTelas/#0/2. The
    // 1.6 s after each tap adds up to 20.8 s for the whole visit.
    for (int k = 0; k < 13; ++k) s += "tap grpTelas/#" + std::to_string(k) + "/" + key[k] + "\nwait 1.6\n";
    return s;
}

std::string starsOf(Scenario& s, const std::string& row) { return s.node("progresso/estrelas_" + row).text(); }

size_t starCount(const std::string& text) {
    size_t n = 0;
    for (size_t at = text.find("⭐"); at != std::string::npos; at = text.find("⭐", at + 1)) ++n;
    return n;
}

// A row's marks begin with `first` (the slots the game started with) and show no other
// star: a slot added to the menu later comes after them.
void expectStars(const std::string& stars, const std::string& first) {
    EXPECT_EQ(stars.rfind(first, 0), 0u) << stars;
    EXPECT_EQ(starCount(stars), starCount(first)) << stars;
}

// Replaces the data folder by a plain file: every write into it fails, even as root.
struct UnwritableFolder {
    // The folder has to go first, because a file cannot be created under the name of an existing
    // folder. The stream is a temporary, so the file is written and closed by the end of its line.
    // The body reads dir_, as dir has already been moved from.
    explicit UnwritableFolder(std::string dir) : dir_(std::move(dir)) {
        fs::remove_all(dir_);
        std::ofstream(dir_) << "not a folder";
    }
    // Puts back an empty folder; what was in the old one is lost. Tests declare this object after
    // their Scenario, so it is destroyed first and the folder exists again when the Scenario ends.
    ~UnwritableFolder() {
        fs::remove(dir_);
        fs::create_directory(dir_);
    }
    std::string dir_;
};

TEST(ProgressPanel, ShowsAFinishedActivityAfterItsFinishAndNotBefore) {
    Scenario s;
    s.play("set matricula \"lucas\"\nopen menu\ntap btnProgresso\n");
    EXPECT_TRUE(s.node("progresso").activeSelf());
    expectStars(starsOf(s, "cp1"), "1 ⚪   2 ⚪   3 ⚪   4 ⚪   5 ⚪");
    EXPECT_EQ(s.node("saudacao").text(), "Olá, lucas!");

    s.more(finishCk2q1l1() + "open menu\n");
    EXPECT_FALSE(s.node("progresso").activeSelf()) << "the panel opens only on its button";
    s.more("tap btnProgresso\n");
    expectStars(starsOf(s, "cp1"), "1 ⭐   2 ⚪   3 ⚪   4 ⚪   5 ⚪");
    for (const char* row : {"cp2", "cp3", "cp4"}) EXPECT_EQ(starsOf(s, row).find("⭐"), std::string::npos) << row;
    s.more("tap progresso/fechar\n");
    EXPECT_FALSE(s.node("progresso").activeSelf());
}

TEST(ProgressPanel, EachRowCountsItsOwnSlotsAndTheSharedSlotOnce) {
    const struct {
        const char* field;
        const char* row;
        const char* stars;
    } cases[] = {
        {"cp_tempoM", "cp3", "1 ⚪   2 ⚪   3 + 4 ⭐⭐   5 ⚪"},  // ck2q3l3 and ck2q3l4 share slot M: one mark
        {"cp_tempoS", "cp4", "1 ⚪   2 ⚪   3 ⚪   4 ⚪   5 ⭐"},
        {"games_tempoB", "jogos", "1 ⚪   2 ⭐   3 ⚪   4 ⚪   5 ⚪   6 ⚪   7 ⚪   8 ⚪"},
        {"ar_tempoC", "ar", "1 ⚪   2 ⚪   3 ⭐"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Scenario s;
        s.play(std::string("set ") + c.field + " 12\nopen menu\ntap btnProgresso\n");
        expectStars(starsOf(s, c.row), c.stars);
    }
}

TEST(ProgressPanel, GreetsByTheNameTheChooserShows) {
    const struct {
        std::vector<std::string> sets;
        const char* greeting;
    } cases[] = {
        {{}, "Olá!"},
        {{"email \"ana@arvel.com.br\""}, "Olá, ana!"},
        {{"matricula \"12345\""}, "Olá, 12345!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.greeting);
        Scenario s;
        std::string script;
        // Each entry is a field and its value with the quotes already in it, so it only needs the
        // command in front. An entry list that is empty leaves just the opening of the menu.
        for (const auto& set : c.sets) script += "set " + set + "\n";
        s.play(script + "open menu\n");
        EXPECT_EQ(s.node("saudacao").text(), c.greeting);
    }
}

TEST(SaveFailure, AFinishIntoAFolderThatCannotBeWrittenShowsThePopupAndKeepsTheResult) {
    Scenario s;
    s.play("set matricula \"lucas\"\n");
    UnwritableFolder folder(s.dataDir());
    std::string out = s.more(finishCk2q1l1() + "state\n");
    auto state = lastState(out);
    EXPECT_EQ(state["cp_pontosA"], 130) << "the result stays in the learner state";
    EXPECT_EQ(state["cp_feitas"], 1);
    EXPECT_TRUE(s.node("popupErro").activeSelf());
    EXPECT_EQ(s.node("popupErro/mensagem/texto").text(), record::FunctionsClass::kSaveFailedMessage);
    EXPECT_FALSE(linesStartingWith(out, "log: the learner file " + s.dataDir() + "/userMV02_lucas.dat was not written: ")
                     .empty())
        << out;
    EXPECT_EQ(s.program().engine().screen()->name(), "ck2q1l1");

    // The popup's OK closes it; the progress panel still shows the finish from the state.
    s.more("tap popupErro/fechar\nopen menu\ntap btnProgresso\n");
    EXPECT_EQ(starsOf(s, "cp1"), "1 ⭐   2 ⚪   3 ⚪   4 ⚪   5 ⚪");
}

TEST(SaveFailure, AVisitThatCannotBeSavedShowsThePopupAndStillTakesOff) {
    Scenario s;
    s.play("set matricula \"lucas\"\n");
    UnwritableFolder folder(s.dataDir());
    // Here the save comes from the pick of a planet, not from a finish. The count and the flag
    // must be in the state even though nothing reached the disk.
    std::string out = s.more("open checkpoint_menu1\ntap planeta1\nstate\n");
    EXPECT_EQ(lastState(out)["planetas_visitados"], 1);
    EXPECT_EQ(lastState(out)["m1_p1"], true);
    EXPECT_TRUE(s.node("popupErro").activeSelf());
    EXPECT_EQ(s.node("popupErro/mensagem/texto").text(), record::FunctionsClass::kSaveFailedMessage);
}

TEST(SaveFailure, ASaveThatWorksShowsNoPopup) {
    Scenario s;
    // The counterpart of the failing cases: the same visit with a usable folder. Without it, a
    // popup that came up after every finish would go unnoticed.
    s.play("set matricula \"lucas\"\n" + finishCk2q1l1());
    EXPECT_FALSE(s.node("popupErro").activeSelf());
    EXPECT_TRUE(fs::exists(s.dataDir() + "/userMV02_lucas.dat"));
}

}  // namespace
