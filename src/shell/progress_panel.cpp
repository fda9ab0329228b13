/*
 * Shows the learner's results per menu as stars and points, and greets the learner. The rows are
 * derived once from the activity table and then reused, while seconds and points are read from the
 * learner record each time ShowProgress runs. For each row, stars and points build one line of
 * text each, which go to two objects found by name inside `progresso`. The panel is hidden at
 * opening and shown only after its labels are filled.
 */
#include "shell/progress_panel.h"

#include <algorithm>

#include "activity/activity_table.h"
#include "engine/engine.h"
#include "record/data_model.h"
#include "shell/select_users.h"

namespace shell {

const std::vector<ProgressPanel::Row>& ProgressPanel::rows() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<Row> table = [] {
        std::vector<Row> rows;
        for (const activity::MenuGroup& group : activity::menuGroups()) {
            // The empty string and list are `slots` and `marks`, which grow together so that
            // slots[i] is the letter of marks[i]. The search below relies on that: if `slots` is
            // "JKM" and the next activity also uses M, the search gives 2 and marks[2] is
            // extended.
            Row row{group.panelRow, group.family, "", {}, group.family != record::Family::AugmentedReality};
            for (const activity::ActivityRow* a : activity::activitiesOn(group.menu)) {
                const size_t at = row.slots.find(a->slot);
                if (at == std::string::npos) {
                    row.slots += a->slot;
                    row.marks.push_back({a->slot, std::to_string(a->entry), a->best, 1});
                } else {
                    Mark& shared = row.marks[at];
                    shared.label += " + " + std::to_string(a->entry);
                    // Activities on one slot share one result, so the best is the larger of
                    // theirs, not the sum: 50 and 80 give 80. Entries 3 and 4 on one slot become
                    // "3 + 4" with `planets` 2.
                    shared.best = std::max(shared.best, a->best);
                    ++shared.planets;
                }
            }
            rows.push_back(row);
        }
        return rows;
    }();
    return table;
}

std::string ProgressPanel::stars(record::DataModel& learner, const Row& row) {
    // The slot's seconds grow with every finish, so a slot with time has been finished.
    std::string text;
    for (const Mark& mark : row.marks) {
        const int32_t* seconds = record::slotSeconds(learner, row.family, mark.slot);
        if (!text.empty()) text += "   ";
        std::string marks;
        // A slot without a seconds value counts as not finished. A shared slot repeats its sign
        // for each activity, so "3 + 4" gets two stars or two circles, never one of each.
        for (int k = 0; k < mark.planets; ++k) marks += seconds && *seconds > 0 ? "⭐" : "⚪";
        text += mark.label + " " + marks;
    }
    return text;
}

std::string ProgressPanel::points(record::DataModel& learner, const Row& row) {
    if (!row.scored) return "Sem pontos · No points";
    std::string text;
    for (const Mark& mark : row.marks) {
        const int32_t* seconds = record::slotSeconds(learner, row.family, mark.slot);
        const int32_t* points = record::slotPoints(learner, row.family, mark.slot);
        if (!text.empty()) text += " · ";
        // Time, not points, tells whether a slot was finished, so a finish with no points reads
        // "2: 0/50" while an unplayed slot reads "2: –/50".
        const bool done = seconds && *seconds > 0;
        text += mark.label + ": " + (done && points ? std::to_string(*points) : "–") + "/" + std::to_string(mark.best);
    }
    return text;
}

std::string ProgressPanel::greeting(const record::DataModel& learner, const std::string& partnerSuffix) {
    const std::string id = record::learnerId(learner);
    if (id.empty()) return "Olá!";
    return "Olá, " + selectusers::buttonLabel(id, partnerSuffix) + "!";
}

void ProgressPanel::opened() {
    if (saudacao) saudacao->setText(greeting(learner_, engine().settings().get("partner_email_suffix")));
    if (progresso) progresso->setActive(false);
}

void ProgressPanel::ShowProgress() {
    if (!progresso) return;
    for (const Row& row : rows()) {
        if (engine::Node* label = progresso->find(row.object)) label->setText(stars(learner_, row));
        else log("<tessel>the progress panel has no object '" + row.object + "'");
        // Keeps what follows the first underscore: "estrelas_cp1" gives "cp1" and so "pontos_cp1".
        // A name without an underscore would be kept whole, since npos + 1 wraps to 0.
        const std::string pointsObject = "pontos_" + row.object.substr(row.object.find('_') + 1);
        if (engine::Node* label = progresso->find(pointsObject)) label->setText(points(learner_, row));
        else log("<tessel>the progress panel has no object '" + pointsObject + "'");
    }
    if (engine::Node* note = progresso->find("nota_compartilhada")) note->setText(kSharedNote);
    progresso->setActive(true);
}

void ProgressPanel::HideProgress() {
    if (progresso) progresso->setActive(false);
}

}  // namespace shell
