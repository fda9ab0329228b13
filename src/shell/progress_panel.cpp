#include "shell/progress_panel.h"

#include "activity/activity_table.h"
#include "engine/engine.h"
#include "record/data_model.h"
#include "shell/select_users.h"

namespace shell {

const std::vector<ProgressPanel::Row>& ProgressPanel::rows() {
    static const std::vector<Row> table = [] {
        std::vector<Row> rows;
        for (const activity::MenuGroup& group : activity::menuGroups()) {
            Row row{group.panelRow, group.family, ""};
            for (const activity::ActivityRow* a : activity::activitiesOn(group.menu))
                if (row.slots.find(a->slot) == std::string::npos) row.slots += a->slot;
            rows.push_back(row);
        }
        return rows;
    }();
    return table;
}

std::string ProgressPanel::stars(record::DataModel& learner, const Row& row) {
    // The slot's seconds grow with every finish, so a slot with time has been finished.
    std::string text;
    for (char slot : row.slots) {
        const int32_t* seconds = record::slotSeconds(learner, row.family, slot);
        text += seconds && *seconds > 0 ? "⭐" : "⚪";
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
    }
    progresso->setActive(true);
}

void ProgressPanel::HideProgress() {
    if (progresso) progresso->setActive(false);
}

}  // namespace shell
