/*
 * Turns a ClassFolder into one HTML page or a CSV table. The section functions append to a shared
 * string, and flush hands it to the caller's `emit` between rows or learners once it has reached
 * 64 KB, so a large class is never held as one whole page. Links in the class table find the
 * learner sections by position in folder.learners, so both loops must walk that vector in the same
 * order. renderHtml and renderCsv collect the same stream into one string.
 */
#include "report/report_page.h"

#include "report/page_text.h"
#include "report/progress.h"
#include "report/report_charts.h"
#include "report/report_style.h"

namespace report {

namespace {

// The tablets a learner was found on: "1, 3" (the folders are numbered in the header).
std::string tabletList(const std::vector<size_t>& tablets) {
    std::string text;
    // Folder indexes start at 0 and the header numbers tablets from 1, hence the + 1. An empty
    // list gives an empty text.
    for (size_t t : tablets) text += (text.empty() ? "" : ", ") + std::to_string(t + 1);
    return text;
}

const char* const kSharedResult = "os dois planetas têm um só resultado · the two planets share one result";

// `sortValue` is escaped here, but `html` and `cls` go in as they are, so callers must escape any
// learner text inside `html`. The attribute keeps the raw value beside the readable one, such as
// 1503 for "25 min 03 s".
std::string cell(const std::string& cls, const std::string& sortValue, const std::string& html) {
    return "<td" + (cls.empty() ? "" : " class=\"" + cls + "\"") + " data-v=\"" + htmlEscape(sortValue) + "\">" + html + "</td>";
}

// Hands the page made so far on once it is large enough (or when `now`).
void flush(std::string& page, const Emit& emit, bool now = false) {
    constexpr size_t kPiece = 64 * 1024;
    // The size is tested only where a caller asks, so a piece can be larger than kPiece. `emit`
    // must be done with the piece when it returns, because the string is cleared right after. An
    // empty page emits nothing, even when `now` is set.
    if (page.empty() || (!now && page.size() < kPiece)) return;
    emit(page);
    page.clear();
}

void classTable(std::string& page, const ClassFolder& folder, const Emit& emit) {
    page += "<section id=\"turma\"><h2>Turma <span class=\"en\">· Class</span></h2>";
    if (folder.learners.empty()) {
        page += "<p class=\"empty\">Nenhum aluno encontrado nesta pasta. <span class=\"en\">· No learners found in this folder.</span></p>";
    } else {
        // The heading and the rows test this same flag, which keeps their column counts equal.
        const bool tablets = folder.dataDirs.size() > 1;
        page += "<table class=\"class\"><thead><tr><th>Aluno · Learner</th>" +
                std::string(tablets ? "<th class=\"n\">Tablets</th>" : "") + "<th class=\"n\">" + kDoneLabel +
                "</th><th class=\"n\">" + kTimeLabel +
                "</th><th class=\"n\">Pontos / melhor possível · Points / best possible</th><th class=\"n\">%</th></tr></thead><tbody>";
        for (size_t k = 0; k < folder.learners.size(); ++k) {
            const LearnerRecord& l = folder.learners[k];
            const Progress& p = l.progress;
            page += "<tr data-learner=\"" + htmlEscape(l.fileName) + "\">";
            // k + 1 is also the number streamHtml passes to learnerSection for this learner, so
            // the link meets its id. The name goes in unescaped as the sort value, since cell
            // escapes that one itself; escaping it here as well would turn & into &amp;amp;.
            page += cell("name", l.shownName, "<a href=\"#aluno-" + std::to_string(k + 1) + "\">" + htmlEscape(l.shownName) + "</a>");
            if (tablets) page += cell("n tablets", tabletList(l.tablets), tabletList(l.tablets));
            page += cell("n done", std::to_string(p.done),
                         doneBar(p) + "<b>" + std::to_string(p.done) + "</b> de " + std::to_string(p.slots.size()));
            page += cell("n time", std::to_string(p.seconds), formatDuration(p.seconds));
            page += cell("n points", std::to_string(p.points),
                         std::to_string(p.points) + " <span class=\"best\">/ " + std::to_string(p.best) + "</span>");
            page += cell("n percent", std::to_string(p.percent()), std::to_string(p.percent()) + " %");
            page += "</tr>";
            // Flushing after each row keeps a long class table from piling up in memory.
            flush(page, emit);
        }
        page += "</tbody></table><p class=\"hint no-print\">Clique num título para ordenar. <span class=\"en\">· Click a heading to sort.</span></p>";
    }
    page += "</section>";
}

void unreadableList(std::string& page, const ClassFolder& folder) {
    // Either cause alone brings up the section: a folder that could not be listed, or single files
    // that could not be read.
    if (folder.unreadable.empty() && folder.problem.empty()) return;
    page += "<section class=\"unreadable\"><h2>Arquivos ilegíveis <span class=\"en\">· Unreadable files</span></h2>";
    if (!folder.problem.empty())
        page += "<p>A pasta não pôde ser lida · The folder could not be read: " + htmlEscape(folder.problem) + "</p>";
    if (!folder.unreadable.empty()) {
        page += "<ul>";
        for (const UnreadableFile& f : folder.unreadable)
            page += "<li data-file=\"" + htmlEscape(f.fileName) + "\"><code>" + htmlEscape(f.fileName) + "</code>" +
                    (folder.dataDirs.size() > 1 ? " (tablet " + std::to_string(f.tablet + 1) + ")" : "") + " — " +
                    htmlEscape(f.reason) +
                    (f.detail.empty() ? "" : " <small class=\"detail\">" + htmlEscape(f.detail) + "</small>") + "</li>";
        page += "</ul>";
    }
    page += "</section>";
}

// Lists play that belongs to no learner. These records are in neither the class table, the learner
// count nor the CSV, which go over folder.learners only.
void justPlayList(std::string& page, const ClassFolder& folder) {
    if (folder.justPlay.empty()) return;
    page += "<section class=\"just-play\"><h2>Jogar sem nome <span class=\"en\">· Just play</span></h2>"
            "<p>O que foi jogado sem escolher um aluno (não aparece na escolha de jogadores). "
            "<span class=\"en\">· What was played without choosing a learner (the chooser does not list it).</span></p><ul>";
    for (const LearnerRecord& r : folder.justPlay)
        page += "<li data-file=\"" + htmlEscape(r.fileName) + "\"><code>" + htmlEscape(r.fileName) + "</code>" +
                (folder.dataDirs.size() > 1 ? " (tablet " + tabletList(r.tablets) + ")" : "") + " — " +
                htmlEscape(summaryLine(r.progress)) + "</li>";
    page += "</ul></section>";
}

// Writes the table of one group in three passes over its slots: the first decides whether there is
// a points column, the second collects the rows, the third writes them and folds runs of unplayed
// activities.
void groupTable(std::string& page, const Progress& p, size_t group) {
    const ActivityGroup& g = activityGroups()[group];
    // One slot without points is enough to drop the column for the whole group. The rows below
    // rely on this: they dereference r.points without a test when `scored` is true.
    bool scored = true;
    for (const SlotResult& r : p.slots)
        if (r.activity->group == group && !r.points) scored = false;
    page += "<table class=\"slots\"><caption>" + std::string(g.portuguese) +
            (std::string(g.portuguese) == g.english ? "" : std::string(" <span class=\"en\">· ") + g.english + "</span>") +
            "</caption><thead><tr><th>Atividade · Activity</th><th>Feita · Done</th><th class=\"n\">Tempo · Time</th>" +
            (scored ? "<th class=\"n\">Pontos · Points</th>" : "") + "</tr></thead><tbody>";
    // These point into p.slots, which must not change while the table is written.
    std::vector<const SlotResult*> rows;
    for (const SlotResult& r : p.slots)
        if (r.activity->group == group) rows.push_back(&r);
    for (size_t k = 0; k < rows.size();) {
        // A run of two or more activities not yet played is one line.
        size_t end = k;
        while (end < rows.size() && !rows[end]->done()) ++end;
        // With done flags no, no, no, yes and k = 0, `end` stops at 3, one line stands for three
        // activities and k jumps to 3. For a played activity `end` equals k, and for a single
        // unplayed one it is k + 1; both fall through to an ordinary row, where k moves on by one.
        // The colspan has to match the heading: four columns with points, three without.
        if (end - k >= 2) {
            page += std::string("<tr class=\"unplayed\" data-slots=\"") + rows[k]->activity->code + "-" +
                    rows[end - 1]->activity->code + "\"><td class=\"act\" colspan=\"" + (scored ? "4" : "3") + "\">" +
                    rows[k]->activity->code + " a · to " + rows[end - 1]->activity->code + ": " + std::to_string(end - k) +
                    " ainda não jogadas · not played yet</td></tr>";
            k = end;
            continue;
        }
        const SlotResult& r = *rows[k++];
        const Activity& a = *r.activity;
        page += std::string("<tr data-slot=\"") + a.code + "\"" + (r.done() ? " class=\"done\"" : "") + "><td class=\"act\">" + a.code + " " +
                htmlEscape(a.menuName) + (!a.title.empty() ? " <span class=\"title\">" + htmlEscape(a.title) + "</span>" : "") +
                (a.shared() ? std::string(" <span class=\"shared\">(") + kSharedResult + ")</span>" : "") + "</td>";
        page += std::string("<td class=\"mark\">") + (r.done() ? "✔ sim · yes" : "não · no") + "</td>";
        page += "<td class=\"n\" data-seconds=\"" + std::to_string(r.seconds) + "\">" + formatDuration(r.seconds) + "</td>";
        // The attribute holds the stored points even where the cell shows a dash, because points
        // of an activity that is not done still count in the learner's total.
        if (scored)
            page += "<td class=\"n\" data-points=\"" + std::to_string(*r.points) + "\">" +
                    (r.done() ? std::to_string(*r.points) : "–") + " <span class=\"best\">/ " + std::to_string(r.best()) + "</span></td>";
        page += "</tr>";
    }
    page += "</tbody></table>";
}

// `number` counts from 1 and becomes the anchor the class table links to. `tablets` is the number
// of folders in the whole report, not of those this learner was found in, so with several folders
// a learner found in just one still gets the line.
void learnerSection(std::string& page, const LearnerRecord& l, size_t number, size_t tablets) {
    const Progress& p = l.progress;
    page += "<section class=\"learner\" id=\"aluno-" + std::to_string(number) + "\" data-learner=\"" + htmlEscape(l.fileName) + "\">";
    page += "<h2>" + htmlEscape(l.shownName) + "</h2>";
    page += "<p class=\"summary\">" + htmlEscape(summaryLine(p)) + " · Pontos · Points: <b class=\"points\">" +
            htmlEscape(pointsOfBest(p.points, p.best)) + "</b> · Planetas visitados · Planets visited: <b class=\"visits\">" +
            std::to_string(l.planetsVisited) + "</b></p>";
    if (tablets > 1)
        page += "<p class=\"tablets\">Encontrado nos tablets · Found on tablets: " + tabletList(l.tablets) + "</p>";
    page += "<div class=\"charts\"><figure><figcaption>Pontos por atividade · Points per activity</figcaption>" + pointsChart(p) +
            "</figure><figure><figcaption>Tempo por atividade · Time per activity (min:s)</figcaption>" + timeChart(p) + "</figure></div>";
    page += "<div class=\"groups\">";
    // groupTable picks its own slots by this index, so the whole Progress is passed each time.
    for (size_t g = 0; g < activityGroups().size(); ++g) groupTable(page, p, g);
    page += "</div></section>";
}

}  // namespace

// Writes the page from top to bottom in pieces. An empty `madeOn` leaves the date out, and the
// output then depends on the folder alone.
void streamHtml(const ClassFolder& folder, const std::string& madeOn, const Emit& emit) {
    std::string page;
    // Room beyond the 64 KB mark of flush, since the text grows past it before the next flush
    // comes.
    page.reserve(96 * 1024);
    page += "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
            "<title>Marvindo 2 — Relatório de progresso · Progress report</title><style>";
    page += kReportStyle;
    page += "</style></head><body><header><h1>Marvindo 2 — Relatório de progresso <span class=\"en\">· Progress report</span></h1>";
    // This list gives the tablets the numbers that the rest of the page refers to. The folder
    // names are escaped while it is built, so it goes into the header without a second escape.
    std::string folders;
    if (folder.dataDirs.size() > 1)
        for (size_t t = 0; t < folder.dataDirs.size(); ++t)
            folders += (t ? " · " : "") + std::string("Tablet ") + std::to_string(t + 1) + ": " + htmlEscape(folder.dataDirs[t]);
    else
        folders = "Pasta · Folder: " + htmlEscape(folder.dataDir);
    page += "<p class=\"meta\">" + folders + " · Alunos · Learners: " +
            std::to_string(folder.learners.size()) +
            (folder.unreadable.empty() ? "" : " · Ilegíveis · Unreadable: " + std::to_string(folder.unreadable.size())) +
            (madeOn.empty() ? "" : " · Gerado em · Made on: " + htmlEscape(madeOn)) + "</p></header>\n";
    // Only the class table gets `emit`, for it flushes inside its own loop. The two lists just
    // append, and their text leaves with a later flush.
    classTable(page, folder, emit);
    justPlayList(page, folder);
    unreadableList(page, folder);
    for (size_t k = 0; k < folder.learners.size(); ++k) {
        learnerSection(page, folder.learners[k], k + 1, folder.dataDirs.size());
        flush(page, emit);
    }
    page += "<script>";
    // Like the style sheet above, the script is not escaped: browsers do not decode entities
    // inside these two elements, so an &lt; would break the code.
    page += kReportScript;
    page += "</script></body></html>\n";
    // Forced, because a rest below 64 KB would otherwise never be handed on.
    flush(page, emit, true);
}

std::string renderHtml(const ClassFolder& folder, const std::string& madeOn) {
    std::string page;
    // Each piece is appended as a copy, which is needed because streamHtml reuses its buffer. The
    // whole page is in memory at the end, so streamHtml suits a large class better.
    streamHtml(folder, madeOn, [&page](std::string_view piece) { page += piece; });
    return page;
}

// Writes one line per activity and learner, so 20 learners with 30 activities give 600 lines below
// the heading. Planet visits belong to the learner and repeat on each of the 30 lines; adding up
// that column would count them 30 times. Without learners only the heading is written.
void streamCsv(const ClassFolder& folder, const Emit& emit) {
    std::string csv = "Aluno / Learner,Arquivo / File,Grupo / Group,Código / Code,Atividade / Activity,"
                      "Feita / Done,Segundos / Seconds,Pontos / Points,Planetas visitados / Planets visited,"
                      "Melhor possível / Best possible,Tablets\n";
    for (const LearnerRecord& l : folder.learners) {
        const Progress& p = l.progress;
        for (const SlotResult& r : p.slots) {
            const ActivityGroup& g = activityGroups()[r.activity->group];
            // Numbers bypass csvField, which would put an apostrophe before the minus of -5 and
            // make it text. The tablet list does need it, since "1, 3" holds a comma. An activity
            // without points leaves both points and best empty, which sets it apart from one that
            // scored 0.
            csv += csvField(l.shownName) + "," + csvField(l.fileName) + "," + csvField(g.english) + "," + r.activity->code + "," +
                   csvField(fullName(*r.activity)) + "," + (r.done() ? "1" : "0") + "," + std::to_string(r.seconds) + "," +
                   (r.points ? std::to_string(*r.points) : "") + "," + std::to_string(l.planetsVisited) + "," +
                   (r.points ? std::to_string(r.best()) : "") + "," + csvField(tabletList(l.tablets)) + "\n";
        }
        flush(csv, emit);
    }
    // Sends the last lines, and the heading when there are no learners.
    flush(csv, emit, true);
}

std::string renderCsv(const ClassFolder& folder) {
    std::string csv;
    streamCsv(folder, [&csv](std::string_view piece) { csv += piece; });
    return csv;
}

}  // namespace report
