// The learner chooser on its real design: the list's content height, the learner
// buttons and their labels, and what choosing a learner does.
#include <filesystem>
#include <fstream>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "account_support.h"
#include "engine/backend/posix_storage.h"
#include "engine/node.h"
#include "record/data_model.h"
#include "record/learner.h"
#include "shell/learner_marks.h"
#include "shell/select_users.h"
#include "support/gated_storage.h"
#include "support/program_on_storage.h"
#include "support/temp_dir.h"

using account_test::at;
using account_test::screenName;
using testing_support::Scenario;

namespace {

// Opens the chooser with `entries` as the list of learners.
void openChooser(Scenario& s, const std::vector<std::string>& entries) {
    // The empty script brings the program up, so that its learner record can be filled before the
    // chooser opens and builds its buttons from it.
    s.play("");
    auto& users = s.program().learner().users;
    // Entry k goes to slot k, and that number later names its button "userk". Slots past the last
    // entry are left as they were.
    for (size_t k = 0; k < entries.size(); ++k) users[k] = entries[k];
    s.more("open select_users\n");
    ASSERT_EQ(screenName(s), "select_users");
}

TEST(Chooser, ContentHeightAndButtonsFollowTheNumberOfLearners) {
    const struct {
        // The heights fit 1224 plus 2048 for each full six learners: 5 gives 1224, 6 gives 1224 +
        // 2048 = 3272, and 12 gives 1224 + 2 x 2048 = 5320.
        int learners;
        float height;
    } cases[] = {{0, 1224}, {5, 1224}, {6, 3272}, {12, 5320}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.learners);
        Scenario s;
        std::vector<std::string> entries;
        for (int k = 0; k < c.learners; ++k) entries.push_back("learner" + std::to_string(k));
        openChooser(s, entries);
        engine::Node* list = at(s, "UserList");
        EXPECT_FLOAT_EQ(list->child(0)->size().y, c.height);
        EXPECT_FLOAT_EQ(list->scroll->offset, 0);
        engine::Node* btns = at(s, "btns");
        ASSERT_EQ(btns->childCount(), c.learners);
        for (int k = 0; k < c.learners; ++k) {
            engine::Node* b = btns->find("user" + std::to_string(k));
            ASSERT_NE(b, nullptr) << k;
            EXPECT_EQ(b->parent(), btns);
            EXPECT_EQ(b->child(0)->text(), "learner" + std::to_string(k));
            EXPECT_EQ(b->scale, (engine::Vec2{1, 1}));
        }
        // Every button lies inside the content area, so scrolling reaches all of them.
        if (c.learners > 0) {
            engine::Rect last = btns->child(c.learners - 1)->worldRect(), content = list->child(0)->worldRect();
            EXPECT_LE(last.y + last.h, content.y + content.h);
        }
    }
}

// The length is judged on the whole entry, before the suffix is taken off. The suffix has 13
// characters, so a name of 12 makes 25 and is stripped, while a name of 13 makes 26 and is cut to
// its first 25 characters plus three dots, with part of the suffix still showing.
TEST(Chooser, LabelsAreCutWhenLongAndLoseTheShortPartnerSuffix) {
    const struct {
        std::string entry, label;
    } cases[] = {
        {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwxy"},       // 25: whole
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxy..."},   // 26: cut
        {"ana@arvel.com.br", "ana"},                                       // short partner e-mail
        {"mariaeduarda@arvel.com.br", "mariaeduarda"},                     // 25 with the suffix
        {"mariaeduardas@arvel.com.br", "mariaeduardas@arvel.com.b..."},    // long: cut, not stripped
        {"bia@escola.com", "bia@escola.com"},
        {"Júlia", "Júlia"},
    };
    Scenario s;
    std::vector<std::string> entries;
    for (const auto& c : cases) entries.push_back(c.entry);
    openChooser(s, entries);
    // Each button is found by its number in the list, not by its place on the screen, because the
    // screen order follows the names.
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(at(s, "user" + std::to_string(k))->child(0)->text(), cases[k].label) << cases[k].entry;
}

TEST(Chooser, ChoosingSetsEmailOrMatriculaByTheAtSign) {
    const struct {
        std::string entry;
        // An unset text and an empty one are different here: an e-mail entry leaves matricula set
        // but empty, while a plain entry leaves email unset.
        record::Text email, matricula;
    } cases[] = {
        {"ana@arvel.com.br", std::string("ana@arvel.com.br"), std::string("")},
        {"joao", std::nullopt, std::string("joao")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Scenario s;
        openChooser(s, {c.entry});
        std::string out = s.more("tap user0\n");
        auto& learner = s.program().learner();
        EXPECT_EQ(learner.email, c.email);
        EXPECT_EQ(learner.matricula, c.matricula);
        // The log line carries the entry as it stands in the list, not the shortened label of the
        // button.
        EXPECT_TRUE(account_test::hasLine(out, "log: cliquei no user >" + c.entry)) << out;
        EXPECT_EQ(screenName(s), "menu");
    }
}

TEST(Chooser, TheListScrollsToTheLastLearner) {
    Scenario s;
    std::vector<std::string> entries;
    for (int k = 0; k < 20; ++k) entries.push_back("learner" + std::to_string(k));
    openChooser(s, entries);
    // In name order "learner9" comes last (learner0, learner1, learner10, ...), on the third page.
    s.more("tap user9\n");
    // The same tap is made before and after the drags, so reaching the menu later shows that
    // scrolling brought the button within reach.
    EXPECT_EQ(screenName(s), "select_users") << "the last learner starts out of sight";
    s.more("drag UserList titulo\ndrag UserList titulo\ndrag UserList titulo\ntap user9\n");
    EXPECT_EQ(screenName(s), "menu");
    EXPECT_EQ(s.program().learner().matricula, std::string("learner9"));
}

TEST(Chooser, AnUnreadableLearnerFileKeepsTheChooserOpen) {
    Scenario s;
    openChooser(s, {"broken"});
    // The file name must carry the same id as the entry, or the tap would not meet this file. It
    // is written after the chooser has opened, so the list itself is built without it.
    std::ofstream(s.dataDir() + "/userMV02_broken.dat") << "not a learner file";
    // The two extra frames give the failed load time to end and the loading sign time to go away.
    std::string out = s.more("tap user0\nframes 2\n");
    EXPECT_EQ(screenName(s), "select_users");
    EXPECT_FALSE(at(s, "loading")->activeSelf());
    EXPECT_FALSE(s.program().learner().logado);
}

TEST(Chooser, TheMenuButtonKeepsAnEmptyLearner) {
    Scenario s;
    openChooser(s, {"ana@arvel.com.br"});
    s.more("tap btnMenu\n");
    EXPECT_EQ(screenName(s), "menu");
    EXPECT_EQ(s.program().learner().email, std::nullopt);
    // Leaving by the menu button gives an empty matricula, not an unset one, although a learner
    // was on offer.
    EXPECT_EQ(s.program().learner().matricula, std::string(""));
}

TEST(Chooser, ButtonsShowInNameOrderAndEachLoadsItsOwnEntry) {
    // The list keeps the folder's order; only the screen order follows the names.
    const std::vector<std::string> entries = {"Zeca", "ana", "Bruno", "carla@arvel.com.br", "Ana"};
    Scenario s;
    openChooser(s, entries);
    // Children of "btns" are in screen order, so reading them in turn gives the order that a child
    // sees.
    engine::Node* btns = at(s, "btns");
    std::vector<std::string> shown;
    for (int k = 0; k < btns->childCount(); ++k) shown.push_back(btns->child(k)->child(0)->text());
    EXPECT_EQ(shown, (std::vector<std::string>{"ana", "Ana", "Bruno", "carla", "Zeca"}))
        << "case does not decide the order; equal names keep the list's order";
    // Each entry needs a chooser of its own, since a tap leaves for the menu. The number tapped is
    // the place in the list: "ana" is shown first but is user1, and "Ana" is shown second but is
    // user4.
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i]);
        Scenario again;
        openChooser(again, entries);
        std::string out = again.more("tap user" + std::to_string(i) + "\n");
        EXPECT_TRUE(account_test::hasLine(out, "log: cliquei no user >" + entries[i])) << out;
        // The e-mail entry must come back whole here, though its button says just "carla".
        EXPECT_EQ(record::learnerId(again.program().learner()), entries[i]);
        EXPECT_EQ(screenName(again), "menu");
    }
}

// The mark a button shows: its animal and its colour.
std::pair<std::string, std::string> markOf(engine::Node* button) {
    // The colour is turned into text so that a mark is a pair of strings, which can be compared,
    // ordered and kept in a set. The button must have an "icone" child with an image.
    const engine::Color c = button->color;
    return {button->find("icone")->image->picture,
            std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b)};
}

// Each shown learner's mark, by the learner's entry.
std::map<std::string, std::pair<std::string, std::string>> marksShown(Scenario& s) {
    std::map<std::string, std::pair<std::string, std::string>> marks;
    const auto& users = s.program().learner().users;
    // Button userk belongs to slot k, so the two are joined by number. The key is the full entry,
    // as labels may be shortened; two equal entries would fall together into one.
    for (int k = 0; k < at(s, "btns")->childCount(); ++k) marks[*users[size_t(k)]] = markOf(at(s, "user" + std::to_string(k)));
    return marks;
}

// Opens the chooser again in the same data folder with another list of learners.
void reopenChooser(Scenario& s, const std::vector<std::string>& entries) {
    auto& users = s.program().learner().users;
    // Slots are emptied first, or a shorter list would leave learners of the old one behind.
    for (auto& u : users) u.reset();
    for (size_t k = 0; k < entries.size(); ++k) users[k] = entries[k];
    // Going by the menu leaves the old chooser, so the second command builds a new one from the
    // changed list. The data folder stays, and with it the marks given before.
    s.more("open menu\nopen select_users\n");
    ASSERT_EQ(screenName(s), "select_users");
}

// Numbers start at 100 so that all have three digits and name order equals list order: aluno100 is
// user0 and aluno139 is user39. Counting from 0 would put "aluno10" before "aluno2". This holds
// for up to 900 learners.
std::vector<std::string> classOf(int learners) {
    std::vector<std::string> names;
    for (int k = 0; k < learners; ++k) names.push_back("aluno" + std::to_string(100 + k));
    return names;
}

// The entries of the learner buttons lying wholly inside the visible list.
std::set<std::string> visibleLearners(Scenario& s) {
    std::set<std::string> seen;
    const engine::Rect view = at(s, "UserList")->worldRect();
    engine::Node* btns = at(s, "btns");
    for (int k = 0; k < btns->childCount(); ++k) {
        const engine::Rect r = btns->child(k)->worldRect();
        // A button that is partly cut off by an edge does not count. What is collected is the
        // label, which equals the entry just for short names without the partner suffix, as those
        // of classOf() are.
        if (r.y >= view.y && r.y + r.h <= view.y + view.h && r.x >= view.x && r.x + r.w <= view.x + view.w)
            seen.insert(btns->child(k)->child(0)->text());
    }
    return seen;
}

TEST(Chooser, FortyLearnersAreAllReachedByPagingAndNoTwoShareAMark) {
    Scenario s;
    const std::vector<std::string> names = classOf(40);
    openChooser(s, names);
    std::set<std::string> reached = visibleLearners(s);
    EXPECT_GE(reached.size(), 8u) << "a page shows at least eight learners";
    EXPECT_TRUE(at(s, "rolar")->activeSelf());
    // Marks are read from the objects, not from the picture, so learners out of sight are
    // included.
    const auto marks = marksShown(s);
    std::set<std::pair<std::string, std::string>> pairs;
    for (const auto& [entry, mark] : marks) pairs.insert(mark);
    EXPECT_EQ(pairs.size(), names.size()) << "no two learners share animal and colour";
    // Nine taps are more than forty learners need: at eight to a page there are five pages,
    // reached with four taps. The taps left over check that paging stops at the end and does not
    // run on into an empty page.
    for (int page = 1; page < 10; ++page) {
        s.more("tap rolar\n");
        const std::set<std::string> seen = visibleLearners(s);
        EXPECT_FALSE(seen.empty()) << "page " << page << " is not empty";
        reached.insert(seen.begin(), seen.end());
    }
    EXPECT_EQ(reached, std::set<std::string>(names.begin(), names.end()));
    // The last page stays the last one, and its learners can be chosen.
    s.more("tap user39\n");
    EXPECT_EQ(screenName(s), "menu");
    EXPECT_EQ(s.program().learner().matricula, std::string("aluno139"));

    // The first scenario has gone to the menu, so paging back is tried on a fresh chooser: two
    // pages down, then two up.
    Scenario back;
    openChooser(back, names);
    back.more("tap rolar\ntap rolar\ntap subir\ntap subir\n");
    EXPECT_FLOAT_EQ(at(back, "UserList")->scroll->offset, 0) << "the up arrow pages back to the top";
}

TEST(Chooser, MarksStayWhenLearnersAreDeletedOrAdded) {
    Scenario s;
    std::vector<std::string> names = classOf(40);
    openChooser(s, names);
    const auto before = marksShown(s);
    EXPECT_TRUE(std::filesystem::exists(s.dataDir() + "/learner_marks.txt"));

    // One learner gone, two new ones: the others keep their marks, the new ones take free pairs.
    names.erase(names.begin() + 7);
    // The new name goes in near the front on purpose: aluno103 and those after it change their
    // slot numbers, so a mark tied to the place in the list instead of the name would show up as
    // changed. The list now has 40 - 1 + 2 = 41 learners.
    names.insert(names.begin() + 3, "novo1");
    names.push_back("novo2");
    reopenChooser(s, names);
    const auto after = marksShown(s);
    std::set<std::pair<std::string, std::string>> pairs;
    for (const auto& [entry, mark] : after) {
        pairs.insert(mark);
        // The two new learners have no earlier mark to compare; for them the count of distinct
        // pairs below is the check.
        if (before.count(entry)) {
            EXPECT_EQ(mark, before.at(entry)) << entry;
        }
    }
    EXPECT_EQ(pairs.size(), names.size());
}

TEST(Chooser, ABrokenMarksFileGivesMarksAgainAndSaysSo) {
    const struct {
        std::string content;
        std::string problem;
    } cases[] = {
        {"garbage without numbers\n", "line 1 is not \"animal colour learner\""},
        {"0 0 ana\n0 0 bia\n", "line 2 gives 'bia' a mark another learner has"},
        {"12 0 ana\n", "line 1 names an animal or colour that does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        Scenario s;
        s.play("");
        // The file has to be in place before the chooser opens, because that is when the marks are
        // read.
        std::ofstream(s.dataDir() + "/learner_marks.txt") << c.content;
        auto& users = s.program().learner().users;
        users[0] = "ana";
        users[1] = "bia";
        const std::string out = s.more("open select_users\n");
        EXPECT_FALSE(testing_support::linesStartingWith(out, "log: <tessel>the learners' marks " + s.dataDir() +
                                                                 "/learner_marks.txt: " + c.problem)
                         .empty())
            << out;
        const auto marks = marksShown(s);
        // Whatever the file said, both learners end up with marks, and with different ones; at()
        // throws if either has none.
        EXPECT_NE(marks.at("ana"), marks.at("bia"));
    }
}

TEST(Chooser, TheEmptyMessageShowsOnlyWithoutLearners) {
    const struct {
        std::vector<std::string> entries;
        // Eight learners fit on one page and the ninth brings the sign. The sign does not follow
        // the content height, which already grows at six learners.
        bool empty, scrolls;
    } cases[] = {{{}, true, false}, {{"ana"}, false, false}, {{"a1", "a2", "a3", "a4"}, false, false},
                 {{"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"}, false, false},
                 {{"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"}, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries.size());
        Scenario s;
        openChooser(s, c.entries);
        EXPECT_EQ(at(s, "vazio")->activeSelf(), c.empty);
        EXPECT_EQ(at(s, "rolar")->activeSelf(), c.scrolls) << "the sign shows when a row is out of sight";
        EXPECT_FALSE(at(s, "popupErro")->activeSelf());
    }
}

TEST(Chooser, ADataFolderThatCannotBeWrittenIsReported) {
    Scenario s;
    s.play("");
    // A folder replaced by a plain file refuses every write, whoever runs the test.
    std::filesystem::remove_all(s.dataDir());
    // The swap comes after the start and before the opening, so it is the chooser that meets a
    // file where its folder should be.
    std::ofstream(s.dataDir()) << "not a folder";
    std::string out = s.more("open select_users\n");
    EXPECT_TRUE(at(s, "popupErro")->activeSelf());
    EXPECT_EQ(at(s, "popupErro/mensagem/texto")->text(), shell::selectusers::kUnwritableFolderMessage);
    EXPECT_FALSE(testing_support::linesStartingWith(out, "log: <tessel>the data folder " + s.dataDir() +
                                                             " cannot be written (")
                     .empty())
        << out;
    // The path becomes a folder again, as it was before the swap, before the scenario ends.
    std::filesystem::remove(s.dataDir());
    std::filesystem::create_directory(s.dataDir());
}

}  // namespace

namespace {

// The splash lists the data folder on the file worker when the window has one: its log
// lines, the list of learners and the chooser it opens at 2 s are those of a listing on
// the frame loop.
TEST(Chooser, TheSplashsListingOnTheFileWorkerGivesTheSameLinesAndChooser) {
    struct Run {
        std::vector<std::string> lines, buttons;
        std::string screen;
    };
    // Both runs go through this one function, so the worker is the single difference between them.
    auto run = [](bool worker) {
        Scenario s;
        s.play("");
        for (const char* id : {"zeca", "Ana", "bruno@escola.br", "x"})
            std::ofstream(s.dataDir() + "/userMV02_" + id + ".dat") << "x";
        std::ofstream(s.dataDir() + "/userMV02_.dat") << "x";  // no id: "Arquivo INVALIDO"
        s.play("");
        // The worker must be running before "start" opens the splash, or the listing would be made
        // on the frame loop in both runs.
        if (worker) s.program().engine().files().startWorker();
        Run r;
        // The screen is asked for at 1.5 s and at 3.5 s, on either side of the splash's change at
        // 2 s.
        const std::string out = s.more("start\nwait 1.5\nscreen\nwait 2\nscreen\n");
        for (const std::string& l : testing_support::linesStartingWith(out, "log: "))
            if (l.find("GET USERS") != std::string::npos || l.find("Arquivo") != std::string::npos) r.lines.push_back(l);
        std::vector<std::string> screens = testing_support::linesStartingWith(out, "screen ");
        // If the script did not print exactly two screen lines, the whole output is kept instead,
        // so that a failure shows what happened.
        r.screen = screens.size() == 2 ? screens[0] + " then " + screens[1] : out;
        engine::Node* btns = at(s, "btns");
        // When the chooser did not open there is no "btns"; at() has then already failed the test,
        // and the check on the pointer keeps the loop from using it.
        for (int k = 0; btns && k < btns->childCount(); ++k) r.buttons.push_back(btns->child(k)->child(0)->text());
        return r;
    };
    const Run inline_ = run(false), worker = run(true);
    EXPECT_EQ(worker.lines, inline_.lines);
    EXPECT_EQ(inline_.lines.size(), 6u) << "the listing's own lines";
    EXPECT_EQ(worker.buttons, inline_.buttons);
    // Five files were written, but the one without an id gets no button.
    EXPECT_EQ(inline_.buttons.size(), 4u);
    EXPECT_EQ(worker.screen, inline_.screen);
    EXPECT_EQ(worker.screen.rfind("screen intro", 0), 0u) << worker.screen;
    EXPECT_NE(worker.screen.find(" then screen select_users"), std::string::npos) << worker.screen;
}

// Device storage that notes which thread flushes the learners' marks.
class MarksFlushWatched : public engine::PosixStorage {
public:
    using PosixStorage::PosixStorage;
    std::vector<std::thread::id> flushedOn() {
        // Flushes may come from the worker while the test asks, so the list is copied under the
        // lock.
        std::lock_guard<std::mutex> lock(mutex_);
        return flushedOn_;
    }

protected:
    bool syncToDisk(int fd, const std::string& path) override {
        // Searching for the name inside the path, not comparing the whole, also catches a flush of
        // a file whose name merely contains it.
        if (path.find(shell::LearnerMarks::kFileName) != std::string::npos) {
            // The lock ends with this block, before the real flush, so a slow disk does not hold
            // up flushedOn().
            std::lock_guard<std::mutex> lock(mutex_);
            flushedOn_.push_back(std::this_thread::get_id());
        }
        return PosixStorage::syncToDisk(fd, path);
    }

private:
    std::mutex mutex_;
    std::vector<std::thread::id> flushedOn_;
};

TEST(Chooser, MarksAreWrittenOnTheFileWorkerNotTheFrameThread) {
    // Declared before the program, so the folder is removed after the program has gone.
    testing_support::TempDir dir;
    auto owned = std::make_unique<MarksFlushWatched>(dir.path());
    // The pointer is taken before ownership moves to the program, and is good for as long as the
    // program lives.
    MarksFlushWatched* storage = owned.get();
    auto program = testing_support::programOnStorage(dir.path(), std::move(owned));
    ASSERT_TRUE(program);
    engine::Engine& e = program->engine();
    auto& users = program->learner().users;
    auto openWith = [&](const std::vector<std::string>& learners) {
        for (auto& u : users) u.reset();
        for (size_t k = 0; k < learners.size(); ++k) users[k] = learners[k];
        e.open("select_users");
        // open() leaves the change of screen pending; this carries it out at once, so the frame
        // below already runs on the chooser.
        e.applyPendingOpen();
        e.frame(1.0 / 60);
    };
    openWith({"ana", "bia"});
    // Opened again at once with one more learner, while the first write may still be queued.
    openWith({"ana", "bia", "caio"});
    // Waits for the queued file work; without it the list of flushes could be read too early and
    // the file could still lack the last learner.
    e.files().finish();
    const std::vector<std::thread::id> flushedOn = storage->flushedOn();
    // With no flush at all the loop below would check nothing and pass.
    ASSERT_FALSE(flushedOn.empty()) << "the marks were written with a flush";
    // This test runs the frames itself, so its own thread is the frame thread.
    for (std::thread::id on : flushedOn) EXPECT_NE(on, std::this_thread::get_id()) << "a flush on the frame thread";
    shell::LearnerMarks written;
    written.load(*storage, dir.path(), [](const std::string& line) { ADD_FAILURE() << line; });
    // "caio" was in the second opening alone, so finding him shows that the later marks are the
    // ones left in the file.
    for (const char* learner : {"ana", "bia", "caio"}) EXPECT_NE(written.find(learner), nullptr) << learner;
}

TEST(Chooser, ASplashListingBehindASlowSaveKeepsTheFramesGoingAndTheChooserOpensWithTheSavedLearner) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("userMV02_ana.dat")) << "x";
    auto owned = std::make_unique<testing_support::GatedStorage>(dir.path());
    testing_support::GatedStorage* storage = owned.get();
    // Bounds how long the gate holds a flush: if a frame waited for it, the test would end with
    // gaveUp() set instead of hanging.
    storage->mostHeld = std::chrono::seconds(10);
    auto program = testing_support::programOnStorage(dir.path(), std::move(owned));
    ASSERT_TRUE(program);
    engine::Engine& e = program->engine();
    e.log().setSink(nullptr);
    // A new learner's first save is being flushed when the splash lists the folder.
    storage->shut();
    const std::string saved = dir.file("userMV02_kid.dat");
    e.files().write(
        saved,
        [saved](engine::Storage& s, std::vector<std::string>&) {
            std::string why;
            return s.replace(saved, {'x'}, true, why);
        },
        [](bool) {});
    // The save must already be held when the splash opens. Otherwise the listing could run ahead
    // of it, and the wait checked below would prove nothing.
    storage->waitUntilHeld();
    e.open("intro");
    e.applyPendingOpen();
    for (int frame = 0; frame < 3 * 60; ++frame) e.frame(1.0 / 60);  // past the splash's 2 s
    EXPECT_EQ(e.screen()->name(), "intro") << "the chooser waits for the listing";
    storage->open();
    // Gives the listing up to 600 frames after the gate opens and stops as soon as the splash
    // gives way.
    for (int frame = 0; frame < 600 && e.screen()->name() == "intro"; ++frame) e.frame(1.0 / 60);
    EXPECT_FALSE(storage->gaveUp()) << "a frame waited for the held flush";
    ASSERT_EQ(e.screen()->name(), "select_users");
    engine::Node* btns = e.screen()->root().find("btns");
    ASSERT_NE(btns, nullptr);
    std::set<std::string> shown;
    for (int k = 0; k < btns->childCount(); ++k) shown.insert(btns->child(k)->child(0)->text());
    // "kid" has a file only through the held save, so its button shows that the listing ran after
    // that save was done.
    EXPECT_EQ(shown, (std::set<std::string>{"ana", "kid"}));
}

}  // namespace
