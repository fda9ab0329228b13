// The report over the folders of a class's tablets: one row per learner id, activities
// done on any tablet, seconds added, points from the most recent file that did the activity.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "report/learner_folder.h"
#include "report/report_command.h"
#include "report/report_page.h"
#include "report_fixture.h"
#include "support/temp_dir.h"

using report_test::between;
using report_test::writeLearner;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Writes a learner file and dates its last save `age` hours back.
void save(const std::string& dir, const std::string& id, const record::DataModel& learner, int age) {
    // writeLearner returns the bare file name, so the folder goes in front of it before the file
    // can be dated.
    const std::string path = dir + "/" + writeLearner(dir, id, learner);
    // Points come from the most recently saved file, so the times are set apart here instead of
    // relying on the order of writing. A larger `age` means an older file.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(age));
}

// googletest builds a new fixture for each test, so each one starts from three fresh folders that
// SetUp fills with five files. Ana has one on every tablet, saved 5, 1 and 9 hours ago in a, b and
// c; bia is on c alone, and the learner known by email is on b alone.
struct ThreeTablets : testing::Test {
    testing_support::TempDir a, b, c;
    void SetUp() override {
        record::DataModel ana;
        ana.matricula = "ana";
        ana.cp_tempoA = 10, ana.cp_pontosA = 50, ana.planetas_visitados = 2;
        save(a.path(), "ana", ana, 5);
        ana.cp_tempoA = 20, ana.cp_pontosA = 130, ana.planetas_visitados = 3;  // the newest save
        save(b.path(), "ana", ana, 1);
        record::DataModel older;
        older.matricula = "ana";
        // Of ana's three files only this oldest one has time in slot B. Its -20 points in slot A
        // must lose to the newer 130.
        older.cp_tempoB = 15, older.cp_pontosB = 40, older.cp_tempoA = 5, older.cp_pontosA = -20;
        save(c.path(), "ana", older, 9);
        record::DataModel bia;
        bia.matricula = "bia";
        bia.games_tempoC = 30, bia.games_pontosC = 160;
        save(c.path(), "bia", bia, 2);
        record::DataModel other;  // another identity: another learner
        other.email = "ana@escola.com";
        other.cp_tempoA = 7;
        save(b.path(), "ana@escola.com", other, 3);
    }
    // The result points into `f`, so it holds only as long as that ClassFolder lives and its
    // learners stay unchanged. An id that is not there gives nullptr.
    const report::LearnerRecord* find(const report::ClassFolder& f, const std::string& id) {
        for (const auto& l : f.learners)
            if (l.id == id) return &l;
        return nullptr;
    }
};

TEST_F(ThreeTablets, OneRowPerLearnerWithDoneOnAnySecondsAddedAndTheNewestPoints) {
    const report::ClassFolder f = report::readLearnerFolders({a.path(), b.path(), c.path()});
    ASSERT_EQ(f.learners.size(), 3u) << "ana, ana@escola.com and bia";
    const report::LearnerRecord* ana = find(f, "ana");
    ASSERT_NE(ana, nullptr);
    // Tablets are numbered from 0 here, in the order the folders were passed; the page and the
    // spreadsheet print them from 1.
    EXPECT_EQ(ana->tablets, (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(ana->progress.slot(record::Family::Checkpoint, 'A')->seconds, 35) << "10 + 20 + 5 seconds";
    EXPECT_EQ(ana->progress.slot(record::Family::Checkpoint, 'A')->points, 130) << "the most recently saved file's points";
    EXPECT_EQ(ana->progress.slot(record::Family::Checkpoint, 'B')->seconds, 15) << "done on one tablet only: done";
    // Ana's files in a and b have no time in slot B, so although they are newer they have no say
    // in its points.
    EXPECT_EQ(ana->progress.slot(record::Family::Checkpoint, 'B')->points, 40) << "the points of the file that did it, though older";
    // Planets visited are added over the files, as seconds are: 2 + 3 + 0 = 5.
    EXPECT_EQ(ana->planetsVisited, 5);
    // Slots A and B make 2 done, 35 + 15 = 50 seconds and 130 + 40 = 170 points. Adding up the
    // points of each file instead would give 50 + 130 + 40 - 20 = 200.
    EXPECT_EQ(ana->progress.done, 2) << "the totals are counted over the merged results";
    EXPECT_EQ(ana->progress.seconds, 50);
    EXPECT_EQ(ana->progress.points, 170);
    EXPECT_EQ(find(f, "bia")->tablets, (std::vector<size_t>{2}));
    EXPECT_EQ(find(f, "ana@escola.com")->tablets, (std::vector<size_t>{1}));

    const std::string html = report::renderHtml(f, "");
    EXPECT_TRUE(has(html, "Tablet 1: " + a.path() + " · Tablet 2: " + b.path() + " · Tablet 3: " + c.path()));
    const std::string row = between(html, "<tr data-learner=\"userMV02_ana.dat\">", "</tr>");
    EXPECT_TRUE(has(row, ">1, 2, 3<")) << row;
    EXPECT_TRUE(has(html, "Encontrado nos tablets · Found on tablets: 1, 2, 3"));
}

TEST_F(ThreeTablets, TheCommandTakesAFolderPerTablet) {
    testing_support::TempDir out;
    std::ostringstream said, complaints;
    const int rc = report::runReportCommand(
        {"--data-dir", a.path(), "--data-dir", b.path(), "--data-dir", c.path(), "--out", out.file("r.html"), "--csv", out.file("r.csv")},
        said, complaints);
    ASSERT_EQ(rc, 0) << complaints.str();
    // Five files come down to three learners, because the three with the id ana are merged.
    EXPECT_TRUE(has(said.str(), "3 learners, 0 unreadable")) << said.str();
    EXPECT_TRUE(has(testing_support::readText(out.file("r.csv")), "\nana,userMV02_ana.dat,Checkpoint 1,1.1,")) ;
    // The row ends with points, planets visited, best points and tablets. The tablet list holds
    // commas, so it is quoted to stay one field.
    EXPECT_TRUE(has(testing_support::readText(out.file("r.csv")), ",130,5,130,\"1, 2, 3\"\n"));
}

TEST(ReportOfGroup3, AllFivePlanetsDoneWithThreeAndFourSharingOneResult) {
    testing_support::TempDir dir;
    record::DataModel carla;
    carla.matricula = "carla";
    carla.cp_tempoK = 40, carla.cp_pontosK = 50, carla.cp_tempoL = 60, carla.cp_pontosL = 220;
    carla.cp_tempoM = 90, carla.cp_pontosM = 90, carla.cp_tempoN = 50, carla.cp_pontosN = 60;
    writeLearner(dir.path(), "carla", carla);
    const std::string html = report::renderHtml(report::readLearnerFolder(dir.path()), "");
    // Cutting out this one table keeps the rows of another group from satisfying the checks below.
    const std::string group3 = between(html, "<caption>Checkpoint 3", "</table>");
    for (const char* code : {"3.1", "3.2", "3.3+3.4", "3.5"})
        EXPECT_TRUE(has(group3, std::string("<tr data-slot=\"") + code + "\" class=\"done\"")) << code << group3;
    EXPECT_TRUE(has(between(group3, "data-slot=\"3.3+3.4\"", "</tr>"), "the two planets share one result"));
    EXPECT_TRUE(has(group3, "90 <span class=\"best\">/ 90</span>"));
    EXPECT_FALSE(has(group3, "ainda não jogadas")) << "nothing of group 3 is left to play";
}

TEST(ReportFiles, TheJustPlayFileIsListedAndBrokenFilesSayWhyInPlainWords) {
    testing_support::TempDir dir;
    record::DataModel nobody;
    nobody.games_tempoA = 12;
    writeLearner(dir.path(), "", nobody);
    record::DataModel ana;
    ana.matricula = "ana";
    const std::string good = testing_support::readText(dir.file(writeLearner(dir.path(), "ana", ana)));
    // The first half of a good file still begins as a learner file does, which lets the reader
    // tell a cut file from a foreign one.
    testing_support::writeText(dir.file("userMV02_cut.dat"), good.substr(0, good.size() / 2));
    testing_support::writeText(dir.file("userMV02_empty.dat"), "");
    testing_support::writeText(dir.file("userMV02_photo.dat"), "\x89PNG not a learner");

    const report::ClassFolder f = report::readLearnerFolder(dir.path());
    ASSERT_EQ(f.learners.size(), 1u) << "the Just play file is no learner";
    ASSERT_EQ(f.justPlay.size(), 1u);
    EXPECT_EQ(f.justPlay[0].fileName, "userMV02_.dat");
    // Looking up a name that was not listed yields an empty UnreadableFile, so a file left out of
    // the list fails on its reason below.
    std::map<std::string, report::UnreadableFile> bad;
    for (const auto& u : f.unreadable) bad[u.fileName] = u;
    EXPECT_EQ(bad["userMV02_cut.dat"].reason, "o arquivo está cortado · the file is cut short") << bad["userMV02_cut.dat"].detail;
    EXPECT_FALSE(bad["userMV02_cut.dat"].detail.empty()) << "the technical detail stays beside it";
    EXPECT_EQ(bad["userMV02_empty.dat"].reason, "o arquivo está vazio · the file is empty");
    EXPECT_EQ(bad["userMV02_photo.dat"].reason, "não é um arquivo de aluno · this file is not a learner file");

    const std::string html = report::renderHtml(f, "");
    EXPECT_TRUE(has(between(html, "<section class=\"just-play\">", "</section>"), "<code>userMV02_.dat</code> — Feitas: 1 de "));
    EXPECT_TRUE(has(html, "the file is cut short <small class=\"detail\">"));
}

}  // namespace
