#include "report/report_page.h"

#include "report/page_text.h"
#include "report/progress.h"
#include "report/report_charts.h"
#include "report/report_style.h"

namespace report {

namespace {

// The visit count as the checkpoint introduction shows it: at least two digits.
std::string visitCount(int32_t count) {
    std::string text = std::to_string(count);
    return text.size() == 1 ? "0" + text : text;
}

std::string cell(const std::string& cls, const std::string& sortValue, const std::string& html) {
    return "<td" + (cls.empty() ? "" : " class=\"" + cls + "\"") + " data-v=\"" + htmlEscape(sortValue) + "\">" + html + "</td>";
}

// Hands the page made so far on once it is large enough (or when `now`).
void flush(std::string& page, const Emit& emit, bool now = false) {
    constexpr size_t kPiece = 64 * 1024;
    if (page.empty() || (!now && page.size() < kPiece)) return;
    emit(page);
    page.clear();
}

void classTable(std::string& page, const ClassFolder& folder, const Emit& emit) {
    page += "<section id=\"turma\"><h2>Turma <span class=\"en\">· Class</span></h2>";
    if (folder.learners.empty()) {
        page += "<p class=\"empty\">Nenhum aluno encontrado nesta pasta. <span class=\"en\">· No learners found in this folder.</span></p>";
    } else {
        page += "<table class=\"class\"><thead><tr><th>Aluno · Learner</th><th class=\"n\">" + std::string(kDoneLabel) +
                "</th><th class=\"n\">" + kTimeLabel + "</th><th class=\"n\">Pontos · Points</th></tr></thead><tbody>";
        for (size_t k = 0; k < folder.learners.size(); ++k) {
            const LearnerRecord& l = folder.learners[k];
            const Progress& p = l.progress;
            page += "<tr data-learner=\"" + htmlEscape(l.fileName) + "\">";
            page += cell("name", l.shownName, "<a href=\"#aluno-" + std::to_string(k + 1) + "\">" + htmlEscape(l.shownName) + "</a>");
            page += cell("n done", std::to_string(p.done),
                         doneBar(p) + "<b>" + std::to_string(p.done) + "</b> de " + std::to_string(p.slots.size()));
            page += cell("n time", std::to_string(p.seconds), formatDuration(p.seconds));
            page += cell("n points", std::to_string(p.points), std::to_string(p.points));
            page += "</tr>";
            flush(page, emit);
        }
        page += "</tbody></table><p class=\"hint no-print\">Clique num título para ordenar. <span class=\"en\">· Click a heading to sort.</span></p>";
    }
    page += "</section>";
}

void unreadableList(std::string& page, const ClassFolder& folder) {
    if (folder.unreadable.empty() && folder.problem.empty()) return;
    page += "<section class=\"unreadable\"><h2>Arquivos ilegíveis <span class=\"en\">· Unreadable files</span></h2>";
    if (!folder.problem.empty())
        page += "<p>A pasta não pôde ser lida · The folder could not be read: " + htmlEscape(folder.problem) + "</p>";
    if (!folder.unreadable.empty()) {
        page += "<ul>";
        for (const UnreadableFile& f : folder.unreadable)
            page += "<li data-file=\"" + htmlEscape(f.fileName) + "\"><code>" + htmlEscape(f.fileName) + "</code> — " +
                    htmlEscape(f.reason) + "</li>";
        page += "</ul>";
    }
    page += "</section>";
}

void groupTable(std::string& page, const Progress& p, size_t group) {
    const ActivityGroup& g = activityGroups()[group];
    bool scored = true;
    for (const SlotResult& r : p.slots)
        if (r.activity->group == group && !r.points) scored = false;
    page += "<table class=\"slots\"><caption>" + std::string(g.portuguese) +
            (std::string(g.portuguese) == g.english ? "" : std::string(" <span class=\"en\">· ") + g.english + "</span>") +
            "</caption><thead><tr><th>Atividade · Activity</th><th>Feita · Done</th><th class=\"n\">Tempo · Time</th>" +
            (scored ? "<th class=\"n\">Pontos · Points</th>" : "") + "</tr></thead><tbody>";
    for (const SlotResult& r : p.slots) {
        if (r.activity->group != group) continue;
        const Activity& a = *r.activity;
        page += std::string("<tr data-slot=\"") + a.code + "\"" + (r.done() ? " class=\"done\"" : "") + "><td class=\"act\">" + a.code + " " +
                htmlEscape(a.menuName) + (!a.title.empty() ? " <span class=\"title\">" + htmlEscape(a.title) + "</span>" : "") + "</td>";
        page += std::string("<td class=\"mark\">") + (r.done() ? "✔ sim · yes" : "não · no") + "</td>";
        page += "<td class=\"n\" data-seconds=\"" + std::to_string(r.seconds) + "\">" + formatDuration(r.seconds) + "</td>";
        if (scored) page += "<td class=\"n\" data-points=\"" + std::to_string(*r.points) + "\">" + std::to_string(*r.points) + "</td>";
        page += "</tr>";
    }
    page += "</tbody></table>";
}

void learnerSection(std::string& page, const LearnerRecord& l, size_t number) {
    const Progress& p = l.progress;
    page += "<section class=\"learner\" id=\"aluno-" + std::to_string(number) + "\" data-learner=\"" + htmlEscape(l.fileName) + "\">";
    page += "<h2>" + htmlEscape(l.shownName) + "</h2>";
    page += "<p class=\"summary\">" + htmlEscape(summaryLine(p)) + " · Pontos · Points: <b>" + std::to_string(p.points) +
            "</b> · Planetas visitados · Planets visited: <b class=\"visits\">" + visitCount(l.planetsVisited) + "</b></p>";
    page += "<div class=\"charts\"><figure><figcaption>Pontos por atividade · Points per activity</figcaption>" + pointsChart(p) +
            "</figure><figure><figcaption>Tempo por atividade · Time per activity (min:s)</figcaption>" + timeChart(p) + "</figure></div>";
    page += "<div class=\"groups\">";
    for (size_t g = 0; g < activityGroups().size(); ++g) groupTable(page, p, g);
    page += "</div></section>";
}

}  // namespace

void streamHtml(const ClassFolder& folder, const std::string& madeOn, const Emit& emit) {
    std::string page;
    page.reserve(96 * 1024);
    page += "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
            "<title>Marvindo 2 — Relatório de progresso · Progress report</title><style>";
    page += kReportStyle;
    page += "</style></head><body><header><h1>Marvindo 2 — Relatório de progresso <span class=\"en\">· Progress report</span></h1>";
    page += "<p class=\"meta\">Pasta · Folder: " + htmlEscape(folder.dataDir) + " · Alunos · Learners: " +
            std::to_string(folder.learners.size()) +
            (folder.unreadable.empty() ? "" : " · Ilegíveis · Unreadable: " + std::to_string(folder.unreadable.size())) +
            (madeOn.empty() ? "" : " · Gerado em · Made on: " + htmlEscape(madeOn)) + "</p></header>\n";
    classTable(page, folder, emit);
    unreadableList(page, folder);
    for (size_t k = 0; k < folder.learners.size(); ++k) {
        learnerSection(page, folder.learners[k], k + 1);
        flush(page, emit);
    }
    page += "<script>";
    page += kReportScript;
    page += "</script></body></html>\n";
    flush(page, emit, true);
}

std::string renderHtml(const ClassFolder& folder, const std::string& madeOn) {
    std::string page;
    streamHtml(folder, madeOn, [&page](std::string_view piece) { page += piece; });
    return page;
}

void streamCsv(const ClassFolder& folder, const Emit& emit) {
    std::string csv = "Aluno / Learner,Arquivo / File,Grupo / Group,Código / Code,Atividade / Activity,"
                      "Feita / Done,Segundos / Seconds,Pontos / Points,Planetas visitados / Planets visited\n";
    for (const LearnerRecord& l : folder.learners) {
        for (const SlotResult& r : l.progress.slots) {
            const ActivityGroup& g = activityGroups()[r.activity->group];
            csv += csvField(l.shownName) + "," + csvField(l.fileName) + "," + csvField(g.english) + "," + r.activity->code + "," +
                   csvField(fullName(*r.activity)) + "," + (r.done() ? "1" : "0") + "," + std::to_string(r.seconds) + "," +
                   (r.points ? std::to_string(*r.points) : "") + "," + std::to_string(l.planetsVisited) + "\n";
        }
        flush(csv, emit);
    }
    flush(csv, emit, true);
}

std::string renderCsv(const ClassFolder& folder) {
    std::string csv;
    streamCsv(folder, [&csv](std::string_view piece) { csv += piece; });
    return csv;
}

}  // namespace report
