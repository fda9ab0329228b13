/*
 * Fills the greeting and the star rows from the learner state. opened sets the greeting and hides
 * the panel; ShowProgress reads the slots anew on each call, so the stars follow what has been
 * finished since. rows names the label objects and their slot letters, and stars turns one such
 * row into text.
 */
#include "shell/progress_panel.h"

#include "engine/engine.h"
#include "record/data_model.h"
#include "shell/select_users.h"

namespace shell {

const std::vector<ProgressPanel::Row>& ProgressPanel::rows() {
    using record::Family;
    static const std::vector<Row> table = {
        {"estrelas_cp1", Family::Checkpoint, "ABCDE"},
        {"estrelas_cp2", Family::Checkpoint, "FGHIJ"},
        {"estrelas_cp3", Family::Checkpoint, "KLMN"},
        {"estrelas_cp4", Family::Checkpoint, "OPQRS"},
        {"estrelas_jogos", Family::Game, "ABCDEFGH"},
        {"estrelas_ar", Family::AugmentedReality, "ABC"},
    };
    return table;
}

std::string ProgressPanel::stars(record::DataModel& learner, const Row& row) {
    // The slot's seconds grow with every finish, so a slot with time has been finished.
    std::string text;
    for (const char* slot = row.slots; *slot; ++slot) {
        // A null result counts as not finished. With slots "ABC" and time only in B the text is
        // ⚪⭐⚪.
        const int32_t* seconds = record::slotSeconds(learner, row.family, *slot);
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
    // The labels are filled before the panel is shown; a missing label is logged and the other
    // rows still fill.
    for (const Row& row : rows()) {
        if (engine::Node* label = progresso->find(row.object)) label->setText(stars(learner_, row));
        else log("<tessel>the progress panel has no object '" + std::string(row.object) + "'");
    }
    progresso->setActive(true);
}

void ProgressPanel::HideProgress() {
    if (progresso) progresso->setActive(false);
}

}  // namespace shell
