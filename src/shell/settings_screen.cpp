#include "shell/settings_screen.h"

#include "activity/loading.h"
#include "engine/engine.h"
#include "record/data_model.h"
#include "record/functions_class.h"
#include "record/learner.h"
#include "report/progress.h"

namespace shell {

using activity::openBehindLoading;

void Settings::opened() {
    if (app_version) app_version->setText("Marvindo 2 version: " + engine().version());
    if (txt_tmp) txt_tmp->setText("User: " + record::learnerId(learner_));
    if (resumo) resumo->setText(report::summaryLine(report::progressOf(learner_)));
}

void Settings::DeleteFnc() {
    meu_id = record::learnerId(learner_);
    // The same file name that Save writes for this learner, so an id can never name a
    // file outside the data folder.
    filePath = Functions->filePath(meu_id);
    AskUser("Seus dados de usuário serão perdidos, tem certeza que deseja prosseguir?");
}

void Settings::AskUser(std::string msg) {
    if (!popUp_Box) return;
    popUp_Box->setActive(true);
    // The message text sits at child 0 of the popup's fourth child, so the design must keep that
    // order.
    engine::Node* box = popUp_Box->child(3);
    engine::Node* text = box ? box->child(0) : nullptr;
    if (!text) {
        log("<tessel>the confirmation popup '" + popUp_Box->path() + "' has no text at child 0 of child 3");
        return;
    }
    text->setText(msg);
}

void Settings::Closepop() {
    if (popUp_Box) popUp_Box->setActive(false);
}

void Settings::OK_clicked() {
    Closepop();
    // A save of this file still on its way to the disk finishes first, so it cannot
    // bring the file back after the delete.
    if (!filePath.empty()) engine().files().waitFor(filePath);
    if (filePath.empty() || !engine().storage().exists(filePath)) {
        log("<tessel>File não existe...");
        return;
    }
    std::string error;
    if (!engine().storage().remove(filePath, error)) {
        // The learner keeps the file and the learner state: nothing was deleted.
        log("<tessel>the learner file " + filePath + " could not be deleted: " + error);
        return;
    }
    Functions->LimpaDados();
    log("<tessel>File deleted!");
    openBehindLoading(*this, loading, "intro");
}

// Ends the way a delete does, but without the call that removes the learner file.
void Settings::LogoutFnc() {
    Functions->LimpaDados();
    openBehindLoading(*this, loading, "intro");
}

void Settings::gotoLearnerFiles() { openBehindLoading(*this, loading, "learner_files"); }

void Settings::VoltaItens() { openBehindLoading(*this, loading, "menu"); }

}  // namespace shell
