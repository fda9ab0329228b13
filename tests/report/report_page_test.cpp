// The report's numbers against learner files written with known values: the class
// table, each learner's slots, the spreadsheet rows, and the clear pages for an empty
// or unreadable folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "record/learner.h"
#include "report/activities.h"
#include "report/learner_folder.h"
#include "report/report_page.h"
#include "report_fixture.h"
#include "support/temp_dir.h"

using report_test::between;
using report_test::writeLearner;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Ana: a few slots, among them the shared slot M, a done slot with 0 points, points
// without seconds (not done), and a checkpoint slot that no activity writes.
record::DataModel ana() {
    record::DataModel m;
    m.matricula = "ana";
    m.planetas_visitados = 7;
    m.cp_tempoA = 65, m.cp_pontosA = 40;
    m.cp_pontosB = 30;
    m.cp_tempoM = 130, m.cp_pontosM = -10;
    m.cp_tempoS = 5, m.cp_pontosS = 0;
    *record::slotSeconds(m, record::Family::Checkpoint, report_test::unusedCheckpointSlot()) = 999;
    *record::slotPoints(m, record::Family::Checkpoint, report_test::unusedCheckpointSlot()) = 500;
    m.games_tempoD = 200, m.games_pontosD = 70;
    m.ar_tempoB = 42;
    return m;
}

// Carla: all the 30 activities the game started with done, the k-th with 10 (k + 1)
// seconds and 5 k points.
record::DataModel carla() {
    record::DataModel m;
    m.matricula = "carla";
    m.planetas_visitados = 20;
    const auto& slots = report_test::firstThirtySlots();
    for (size_t k = 0; k < slots.size(); ++k) {
        *record::slotSeconds(m, slots[k].family, slots[k].slot) = int32_t(10 * (k + 1));
        // slotPoints gives null for a slot that keeps no points, and then only the seconds are
        // set. The first slot gets 10 seconds and 0 points, the 27th (J8) 270 seconds and 130
        // points, and RA3, the last, 300 seconds alone.
        if (int32_t* p = record::slotPoints(m, slots[k].family, slots[k].slot)) *p = int32_t(5 * k);
    }
    return m;
}

// Where `code` comes among Carla's slots, or -1.
int carlaIndex(const std::string& code) {
    // An activity added after the first thirty is not in this list; its -1 tells the spreadsheet
    // test that Carla has not played it.
    const auto& slots = report_test::firstThirtySlots();
    for (size_t k = 0; k < slots.size(); ++k)
        if (code == slots[k].code) return int(k);
    return -1;
}

// Splits CSV text into rows of fields with the quotes taken off. Commas and line breaks inside
// quotes belong to the field. Each row is expected to end in a newline, since a field is stored
// only at a comma or a newline.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            // Two quotes in a row inside a quoted field stand for one, and the second is skipped:
            // `"a""b",c` gives the fields a"b and c.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') quoted = true;
        else if (c == ',') rows.back().push_back(field), field.clear();
        else if (c == '\n') {
            // A newline ends the last field as well as the row, so a row closing with a comma
            // still gets its empty last field.
            rows.back().push_back(field), field.clear();
            rows.emplace_back();
        } else field += c;
    }
    // The newline after the last row has already opened another one, which is dropped here so that
    // the row count is exact.
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// Each test gets a folder with three learners: ana with a few slots, bia with nothing played and
// carla with the first thirty activities done. SetUp has to write the files before it reads the
// folder, and read it before rendering; the tests then look only at `folder` and `html`.
class ReportPage : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    void SetUp() override {
        writeLearner(dir.path(), "ana", ana());
        record::DataModel bia;
        bia.matricula = "bia";
        writeLearner(dir.path(), "bia", bia);
        writeLearner(dir.path(), "carla", carla());
        folder = report::readLearnerFolder(dir.path());
        // The time is passed in as text and not taken from the clock, so the page's "Made on" line
        // can be checked exactly.
        html = report::renderHtml(folder, "2024-05-01 10:00");
    }
    report::ClassFolder folder;
    std::string html;

    std::string classRow(const std::string& file) { return between(html, "<tr data-learner=\"" + file + "\">", "</tr>"); }
    std::string section(const std::string& file) {
        // The class table marks its rows with the same attribute, so the heading right after it is
        // needed to land on the learner's own section.
        return between(html, "data-learner=\"" + file + "\"><h2>", "</section>");
    }
    // The marker stops before the end of the tag, so the returned text still holds the row's class
    // and data attributes. It is empty when the activity has been folded into a run and has no
    // row.
    std::string slotRow(const std::string& file, const std::string& code) {
        return between(section(file), "<tr data-slot=\"" + code + "\"", "</tr>");
    }
};

TEST_F(ReportPage, ClassTableShowsDoneOfAllTotalTimeAndPointsPerLearner) {
    ASSERT_EQ(folder.learners.size(), 3u);
    // The best possible total covers every activity, played or not, so all three learners are
    // measured against the same number.
    int total = 0;
    for (const report::Activity& a : report::activities()) total += a.best;
    const std::string best = std::to_string(total);
    struct Case {
        const char* file;
        const char* done;
        const char* time;
        const char* points;
    } cases[] = {
        // A, M, S, J4, RA2 done; 65+130+5+200+42 s; 40+30-10+0+70 points (the unused slot counts nowhere).
        {"userMV02_ana.dat", "<b>5</b> de ", "7 min 22 s", "130"},
        {"userMV02_bia.dat", "<b>0</b> de ", "0 s", "0"},
        // 10 * (1 + ... + 30) s; 5 * (0 + ... + 26) points over the 27 scored slots.
        {"userMV02_carla.dat", "<b>30</b> de ", "77 min 30 s", "1755"},
    };
    for (const Case& c : cases) {
        std::string row = classRow(c.file);
        ASSERT_FALSE(row.empty()) << c.file;
        EXPECT_TRUE(has(row, c.done + report_test::activityCount())) << row;
        // The times follow from the sums above: 442 seconds are 7 * 60 + 22, and 10 * 465 = 4650
        // seconds are 77 * 60 + 30. The angle brackets make the whole cell match and not just a
        // part of it.
        EXPECT_TRUE(has(row, std::string(">") + c.time + "<")) << row;
        EXPECT_TRUE(has(row, std::string("data-v=\"") + c.points + "\">" + c.points + " <span class=\"best\">/ " + best + "<"))
            << row;
        EXPECT_TRUE(has(row, "class=\"n percent\"")) << row;
    }
    EXPECT_LT(html.find("userMV02_ana.dat"), html.find("userMV02_bia.dat")) << "learners in name order";
}

TEST_F(ReportPage, EachSlotShowsDoneSecondsAndPointsExceptPointsForAR) {
    struct Case {
        const char* code;
        bool done;
        const char* time;
        const char* points;  // nullptr: no points column
    } cases[] = {
        {"1.1", true, "1 min 05 s", "40"},  {"3.3+3.4", true, "2 min 10 s", "-10"},
        {"4.5", true, "5 s", "0"},          {"J4", true, "3 min 20 s", "70"},
        {"RA2", true, "42 s", nullptr},     {"RA1", false, "0 s", nullptr},
    };
    for (const Case& c : cases) {
        std::string row = slotRow("userMV02_ana.dat", c.code);
        ASSERT_FALSE(row.empty()) << c.code;
        EXPECT_EQ(has(row, "class=\"done\""), c.done) << row;
        EXPECT_TRUE(has(row, c.done ? "✔ sim · yes" : "não · no")) << row;
        EXPECT_TRUE(has(row, std::string(">") + c.time + "<")) << row;
        // A slot with 0 points still has the attribute, as 4.5 shows; an AR row must not have it
        // at all.
        if (c.points) EXPECT_TRUE(has(row, std::string("data-points=\"") + c.points + "\"")) << row;
        else EXPECT_FALSE(has(row, "data-points")) << row;
    }
    // Slot B has points but no seconds, so 1.2 counts as not played and begins a run of four. RA1
    // and RA3 lie on either side of the played RA2, so each is alone and keeps its row.
    const std::string s = section("userMV02_ana.dat");
    // Runs of two or more activities not yet played are one line each; a lone one keeps its row.
    for (const char* run : {"1.2 a · to 1.5: 4 ainda não jogadas", "J1 a · to J3: 3 ainda não jogadas", "J5 a · to J8: 4"})
        EXPECT_TRUE(has(s, run)) << run;
    EXPECT_TRUE(slotRow("userMV02_ana.dat", "1.2").empty()) << "folded into its run";
    EXPECT_TRUE(has(slotRow("userMV02_ana.dat", "1.1"), "40 <span class=\"best\">/ 130</span>"));
    EXPECT_TRUE(has(slotRow("userMV02_ana.dat", "3.3+3.4"), "the two planets share one result"));
    EXPECT_TRUE(has(s, "Planetas visitados · Planets visited: <b class=\"visits\">7</b>")) << "no leading zero: " << s;
    EXPECT_TRUE(has(section("userMV02_carla.dat"), "<b class=\"visits\">20</b>"));
    EXPECT_TRUE(has(s, "Feitas: 5 de " + report_test::activityCount() + " · Done: 5 of " + report_test::activityCount() + " · Tempo total · Total time: 7 min 22 s"));
    EXPECT_FALSE(has(s, "999")) << "the unused slot is no activity";
    // The shared slot is named for both of its activities; every group has its table.
    EXPECT_TRUE(has(slotRow("userMV02_ana.dat", "3.3+3.4"), "Monte a frase · Build the sentence + Descubra e escolha"));
    for (const char* caption : {"Checkpoint 1", "Checkpoint 4", "Jogos <span class=\"en\">· Games", "Realidade aumentada"})
        EXPECT_TRUE(has(s, std::string("<caption>") + caption)) << caption;
    // Adds the rows shown to the activities hidden in folded lines, so that none is lost or listed
    // twice without the total changing. The number is read from after the last ": " before the
    // phrase, and stoi stops at the space: "J5 a · to J8: 4 ainda" adds 4.
    size_t rows = 0;
    for (size_t at = s.find("<tr data-slot="); at != std::string::npos; at = s.find("<tr data-slot=", at + 1)) ++rows;
    // A folded line stands for its run: "J5 a · to J8: 4 ainda não jogadas".
    for (size_t at = s.find(" ainda não jogadas"); at != std::string::npos; at = s.find(" ainda não jogadas", at + 1))
        rows += size_t(std::stoi(s.substr(s.rfind(": ", at) + 2)));
    EXPECT_EQ(rows, report::activities().size()) << "every activity has its row or its place in a folded run";
    // Two charts per learner: points (the scored slots) and time (every slot).
    EXPECT_TRUE(has(s, "aria-label=\"Pontos por atividade · Points per activity\""));
    EXPECT_TRUE(has(s, "aria-label=\"Tempo por atividade · Time per activity\""));
}

TEST_F(ReportPage, ThePageIsSelfContainedAndPrintsOnA4) {
    std::string page = html;
    // The SVG namespace is a name that browsers do not fetch, so it is taken out before looking
    // for addresses. 34 is the length of the searched text, and must change with it.
    for (size_t at; (at = page.find("xmlns=\"http://www.w3.org/2000/svg\"")) != std::string::npos;) page.erase(at, 34);
    EXPECT_FALSE(has(page, "http:")) << "no address outside the page";
    EXPECT_FALSE(has(page, "https:"));
    EXPECT_FALSE(has(html, "<link"));
    EXPECT_FALSE(has(html, "src="));
    EXPECT_FALSE(has(html, "@import"));
    EXPECT_FALSE(has(html, "url("));
    EXPECT_TRUE(has(html, "@page { size: A4"));
    EXPECT_TRUE(has(html, "@media print"));
    EXPECT_TRUE(has(html, "Gerado em · Made on: 2024-05-01 10:00"));
}

TEST_F(ReportPage, SpreadsheetHasOneRowPerLearnerAndActivityWithTheSameNumbers) {
    auto rows = parseCsv(report::renderCsv(folder));
    // One header row, then a row for each learner and activity: folding runs of unplayed
    // activities is for the page only.
    ASSERT_EQ(rows.size(), 1 + 3 * report::activities().size());
    EXPECT_EQ(rows[0][0], "Aluno / Learner");
    // Rows of equal length show that names with commas or quotes did not split into more fields,
    // and make the fixed column numbers below usable.
    for (const auto& r : rows) ASSERT_EQ(r.size(), rows[0].size());
    std::map<std::string, std::vector<std::string>> ana;
    for (const auto& r : rows)
        if (r[0] == "ana") ana[r[3]] = r;
    // The map is keyed by the activity's code, so two activities with the same code would leave it
    // too small.
    ASSERT_EQ(ana.size(), report::activities().size());
    // code -> done, seconds, points
    std::map<std::string, std::array<std::string, 3>> expected = {
        {"1.1", {"1", "65", "40"}}, {"1.2", {"0", "0", "30"}},  {"3.3+3.4", {"1", "130", "-10"}},
        {"4.5", {"1", "5", "0"}},   {"J4", {"1", "200", "70"}}, {"RA2", {"1", "42", ""}}, {"RA3", {"0", "0", ""}},
    };
    // 1.2 keeps its 30 points though it is not done. AR activities have an empty points field,
    // which is not the same as 0.
    for (const auto& [code, values] : expected) {
        const auto& r = ana[code];
        EXPECT_EQ(r[5], values[0]) << code;
        EXPECT_EQ(r[6], values[1]) << code;
        EXPECT_EQ(r[7], values[2]) << code;
        // Planets visited belong to the learner and not to the activity, so the same 7 is repeated
        // on each of ana's rows.
        EXPECT_EQ(r[8], "7") << code;
    }
    EXPECT_EQ(ana["3.1"][4], "Checkpoint 3 · Planeta 1 — Ouça e toque na figura · Listen, then touch the picture");
    EXPECT_EQ(ana["J1"][4], "Descreva · Describe");
    size_t carlaRows = 0;
    for (const auto& r : rows) {
        if (r[0] != "carla") continue;
        ++carlaRows;
        const int k = carlaIndex(r[3]);
        SCOPED_TRACE(r[3]);
        EXPECT_EQ(r[5], k < 0 ? "0" : "1");
        EXPECT_EQ(r[6], k < 0 ? "0" : std::to_string(10 * (k + 1)));
        // Indexes 0 to 26 are the 19 checkpoint and 8 game slots, and 27 to 29 are AR. For an
        // activity added later the field is compared with itself, as it may be 0 or empty
        // depending on whether the activity scores points.
        const std::string points = k >= 27 ? "" : k >= 0 ? std::to_string(5 * k) : r[7];  // AR scores no points
        EXPECT_EQ(r[7], points);
    }
    // Without this count the loop would also pass if carla had no rows.
    EXPECT_EQ(carlaRows, report::activities().size());
}

TEST(ReportPageFolders, AnEmptyOrMissingFolderGivesAClearPage) {
    testing_support::TempDir dir;
    for (const std::string& path : {dir.path(), dir.path() + "/absent"}) {
        report::ClassFolder folder = report::readLearnerFolder(path);
        std::string html = report::renderHtml(folder, "");
        EXPECT_TRUE(has(html, "Nenhum aluno encontrado nesta pasta.")) << path;
        EXPECT_TRUE(has(html, "</html>"));
        // The first newline is also the last character, so there is exactly one line.
        EXPECT_EQ(report::renderCsv(folder).find('\n'), report::renderCsv(folder).size() - 1) << "the header alone";
    }
    // A missing folder also says that it could not be read, so that a mistyped path is not taken
    // for a class without learners.
    EXPECT_TRUE(has(report::renderHtml(report::readLearnerFolder(dir.path() + "/absent"), ""),
                    "A pasta não pôde ser lida · The folder could not be read"));
}

TEST(ReportPageFolders, UnreadableFilesAreListedAndTheRestStillComesOut) {
    testing_support::TempDir dir;
    writeLearner(dir.path(), "ana", ana());
    testing_support::writeText(dir.file("userMV02_broken.dat"), "not a learner file");
    testing_support::writeText(dir.file("userMV02_empty.dat"), "");
    std::string html = report::renderHtml(report::readLearnerFolder(dir.path()), "");
    EXPECT_TRUE(has(html, "Arquivos ilegíveis"));
    EXPECT_TRUE(has(html, "<li data-file=\"userMV02_broken.dat\">"));
    EXPECT_TRUE(has(html, "<li data-file=\"userMV02_empty.dat\">"));
    EXPECT_TRUE(has(html, "<tr data-learner=\"userMV02_ana.dat\">"));
    // The count covers both the foreign file and the empty one, while ana's row above shows that
    // they do not stop the others from being read.
    EXPECT_TRUE(has(html, "Ilegíveis · Unreadable: 2"));
}

}  // namespace
