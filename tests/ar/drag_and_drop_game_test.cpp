// The drag-and-drop sorter of "ar1" played through the runner with the real design.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/engine.h"
#include "said.h"
#include "support/scenario.h"

using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// Each target cell and the item that belongs in it.
const std::vector<std::pair<std::string, std::string>> kRight = {
    {"ball", "drop1"}, {"verde", "drop2"}, {"azul", "drop3"}, {"car", "drop4"}, {"star", "drop5"}, {"roxo", "drop6"}};

// Every test begins on ar1 as learner ana01, and each step goes to the same running program, so
// the board, the learner's data and the recorded sounds carry over from one step to the next.
struct Ar1 : ::testing::Test {
    Said said;  // outlives the program that plays into it
    Scenario s;
    double openedAt = 0;

    void SetUp() override {
        s.play("set matricula \"ana01\"\n");
        open();
    }
    // Also called by tests for a second visit. The recording backend goes in once the screen is
    // up, so on the first visit sounds made by the opening are not in said. The start time is
    // taken before the tap on comecar.
    void open() {
        s.more("open ar1\n");
        ASSERT_EQ(engine().screen()->name(), "ar1");
        openedAt = engine().time();
        engine().sound().setBackend(said);
        s.more("tap comecar\n");
    }
    engine::Engine& engine() { return s.program().engine(); }
    engine::Node& node(const std::string& path) { return s.node(path); }
    const record::DataModel& learner() { return s.program().learner(); }
    bool fileWritten() { return std::filesystem::exists(s.dataDir() + "/userMV02_ana01.dat"); }
    // The log lines of a step, without the stopwatch's.
    std::vector<std::string> logs(const std::string& out) {
        std::vector<std::string> lines;
        // A line counts when it starts with the prefix, and substr(5) cuts off "log: ", so "log:
        // CERTO!" is returned as "CERTO!".
        for (const std::string& l : linesStartingWith(out, "log: "))
            if (l.rfind("log: Timer:", 0) != 0) lines.push_back(l.substr(5));
        return lines;
    }
    // Drags the item out of its source cell: drop("ball", "drop1") sends "drag fonte_ball/ball
    // drop1".
    std::vector<std::string> drop(const std::string& item, const std::string& cell) {
        return logs(s.more("drag fonte_" + item + "/" + item + " " + cell + "\n"));
    }
    // The items a cell holds, by name.
    std::string held(const std::string& cell) {
        std::string names;
        engine::Node& c = node(cell);
        // Children without drag are no items, and one being destroyed can still hang in the tree,
        // so both are left out. Several items would be joined by commas, which lets a test see
        // that a cell holds exactly one.
        for (int i = 0; i < c.childCount(); ++i)
            if (c.child(i)->drag && !c.child(i)->beingDestroyed()) names += (names.empty() ? "" : ",") + c.child(i)->name();
        return names;
    }
    // Searches the whole screen, source cells included, so an item that is only in its source
    // counts 1.
    int count(const std::string& name) {
        int n = 0;
        engine().screen()->root().forEach([&](engine::Node& x) { n += x.name() == name && !x.beingDestroyed(); });
        return n;
    }
    int gameOvers(const std::vector<std::string>& lines) { return int(std::count(lines.begin(), lines.end(), "GAME OVER WIN!")); }
};

TEST_F(Ar1, TheDesignGivesEveryCellAnItemAndEverySourceItemItsWord) {
    for (const auto& [item, cell] : kRight) {
        SCOPED_TRACE(item);
        engine::Node& source = node("fonte_" + item);
        ASSERT_TRUE(source.cell);
        EXPECT_EQ(source.cell->kind, engine::CellKind::DragOnly);
        ASSERT_TRUE(node(cell).cell);
        EXPECT_EQ(node(cell).cell->kind, engine::CellKind::DropOnly);
        engine::Node& clip = node("fonte_" + item + "/" + item + "/audioClip");
        ASSERT_TRUE(clip.sound);
        EXPECT_FALSE(clip.sound->clip.text.empty());
    }
    // The word under each box is the word its item says.
    for (const auto& [item, cell] : kRight) {
        // Colour items are left out: drop6 accepts azul as well as roxo, so a colour cell has no
        // single right word to compare.
        if (item == "verde" || item == "azul" || item == "roxo") continue;
        EXPECT_EQ(node("palavra_" + cell).sound->clip.text, node("fonte_" + item + "/" + item + "/audioClip").sound->clip.text);
    }
}

// Follows each verdict through the log, the cell's content and the sound. Only a right drop goes
// on to ask whether the game is finished, so a refused one ends its log at "Errado".
TEST_F(Ar1, ARightDropStaysAndSaysItsWordAWrongOneGoesBack) {
    EXPECT_EQ(drop("ball", "drop1"), (std::vector<std::string>{">>ball//drop1", "CERTO!", "Jogo ainda não concluído"}));
    EXPECT_EQ(held("drop1"), "ball");
    EXPECT_EQ(held("fonte_ball"), "ball") << "the source keeps its own item";
    EXPECT_EQ(said.take(), std::vector<std::string>{"audioSource: a ball."}) << "the copy brought its own sound";

    EXPECT_EQ(drop("apple", "drop4"), (std::vector<std::string>{">>apple//drop4", "Errado"}));
    EXPECT_EQ(held("drop4"), "");
    EXPECT_EQ(count("apple"), 1) << "the refused copy is gone, the source's apple stays";
    std::vector<std::string> refused = said.take();
    ASSERT_EQ(refused.size(), 1u) << "only the wrong sound, no word";
    // The text before the colon is the source's field, which is empty for this effect.
    EXPECT_EQ(refused[0], ": wrong") << "the wrong effect";
    EXPECT_EQ(node("fonte_apple").animator->get("anima"), 1) << "the apple's source shakes: it went back there";

    // A colour cell takes any colour: blue in the box of purple is right.
    EXPECT_EQ(drop("azul", "drop6"), (std::vector<std::string>{">>azul//drop6", "CERTO!", "Jogo ainda não concluído"}));
    EXPECT_EQ(held("drop6"), "azul");
    EXPECT_EQ(said.take(), std::vector<std::string>{"audioSource: blue."});
    // But not a thing: a ball in a colour box is refused.
    EXPECT_EQ(drop("ball", "drop2"), (std::vector<std::string>{">>ball//drop2", "Errado"}));
    EXPECT_EQ(held("drop2"), "");
}

TEST_F(Ar1, TheLastRightDropStoresTheSecondsOnceThenOnlyPlays) {
    std::vector<std::string> lines;
    // Stops one short: five of the six pairs are right, and roxo on drop6 is left to finish the
    // game.
    for (size_t k = 0; k + 1 < kRight.size(); ++k) {
        auto step = drop(kRight[k].first, kRight[k].second);
        lines.insert(lines.end(), step.begin(), step.end());
    }
    EXPECT_EQ(gameOvers(lines), 0);
    EXPECT_FALSE(node("fim").activeSelf());
    s.more("wait 3\n");
    // Read before the last drag, so the stored seconds may be slightly larger; the tolerance of
    // 1.0 covers that and the rounding to whole seconds.
    const double elapsed = engine().time() - openedAt;
    auto last = drop("roxo", "drop6");
    ASSERT_GE(last.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(last.begin(), last.begin() + 4),
              (std::vector<std::string>{">>roxo//drop6", "CERTO!", "Jogo concluído", "GAME OVER WIN!"}))
        << "then the save's own lines";
    EXPECT_TRUE(node("fim").activeSelf());
    EXPECT_EQ(learner().ar_feitas, 1);
    EXPECT_NEAR(learner().ar_tempoA, elapsed, 1.0);
    EXPECT_GE(learner().ar_tempoA, 3);
    EXPECT_TRUE(fileWritten());
    EXPECT_EQ(engine().screen()->name(), "ar1") << "the screen stays until the back button";

    const int32_t seconds = learner().ar_tempoA;
    // Lets the clock move on, so a second store would show as a larger number than the one just
    // kept.
    s.more("wait 2\n");
    said.take();
    EXPECT_EQ(drop("ball", "drop1"), std::vector<std::string>{}) << "the end view covers the board and takes the finger";
    // Under it the board still judges: a further right drop only plays its sound.
    node("fim").setActive(false);
    EXPECT_EQ(drop("ball", "drop1"), (std::vector<std::string>{">>ball//drop1", "CERTO!", "Jogo concluído"}));
    EXPECT_EQ(said.take(), std::vector<std::string>{"audioSource: a ball."});
    EXPECT_EQ(held("drop1"), "ball") << "the new ball replaced the old one";
    EXPECT_EQ(count("ball"), 2) << "one in the source, one in the cell";
    EXPECT_EQ(learner().ar_tempoA, seconds) << "a further right drop stores nothing";
    EXPECT_EQ(learner().ar_feitas, 1);
}

// A cell keeps the verdict of its latest drop, apart from what it holds. The apple turns drop1 to
// not right though the ball stays in it, so filling drop6 leaves five of six right; dropping a
// ball on drop1 again brings the sixth and ends the game.
TEST_F(Ar1, ARefusedDropMarksARightCellNotRightUntilARightItemComesAgain) {
    for (size_t k = 0; k + 1 < kRight.size(); ++k) drop(kRight[k].first, kRight[k].second);
    EXPECT_EQ(drop("apple", "drop1"), (std::vector<std::string>{">>apple//drop1", "Errado"}));
    EXPECT_EQ(held("drop1"), "ball") << "the right item stays";
    EXPECT_EQ(drop("roxo", "drop6"), (std::vector<std::string>{">>roxo//drop6", "CERTO!", "Jogo ainda não concluído"}));
    EXPECT_EQ(learner().ar_feitas, 0);
    EXPECT_FALSE(fileWritten());
    auto again = drop("ball", "drop1");
    EXPECT_EQ(gameOvers(again), 1);
    EXPECT_EQ(learner().ar_feitas, 1);
}

// The count of finished activities stays at 1 while the seconds of both visits add up.
TEST_F(Ar1, ASecondCompletionAddsSecondsWithoutCountingAgain) {
    for (const auto& [item, cell] : kRight) drop(item, cell);
    const int32_t first = learner().ar_tempoA;
    s.more("tap voltar\n");
    EXPECT_EQ(engine().screen()->name(), "ar-menu");
    open();
    s.more("wait 4\n");
    std::vector<std::string> lines;
    for (const auto& [item, cell] : kRight) {
        auto step = drop(item, cell);
        lines.insert(lines.end(), step.begin(), step.end());
    }
    EXPECT_EQ(gameOvers(lines), 1) << "a new visit stores once again";
    EXPECT_EQ(learner().ar_feitas, 1);
    // The second visit waits 4 s on its own and its drags take further time, hence a lower bound
    // and not an exact sum.
    EXPECT_GE(learner().ar_tempoA, first + 4);
}

// Leaves twice, by the button after five right drops and by the back key after one, and checks the
// learner only at the end: neither exit may have stored anything.
TEST_F(Ar1, LeavingBeforeTheEndStoresNothingAndTheBackKeyReturnsToTheMenu) {
    for (size_t k = 0; k + 1 < kRight.size(); ++k) drop(kRight[k].first, kRight[k].second);
    s.more("tap voltar\n");
    EXPECT_EQ(engine().screen()->name(), "ar-menu");
    open();
    drop("ball", "drop1");
    s.more("back\nwait 0.1\n");
    EXPECT_EQ(engine().screen()->name(), "ar-menu");
    EXPECT_EQ(learner().ar_feitas, 0);
    EXPECT_EQ(learner().ar_tempoA, 0);
    EXPECT_FALSE(fileWritten());
}

}  // namespace
