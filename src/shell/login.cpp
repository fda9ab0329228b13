/*
 * Takes a learner from picking one of six options to a saved learner file. SelectItem records the
 * option and swaps the option panel for the name panel, ValidaCampos copies the typed text into
 * `txt_email` and the learner record, and BuildUserData loads and then saves through `Functions`,
 * with "menu" as the next screen. The loading cover goes up in ValidaCampos, and the paths that
 * stay on the login take it down again.
 */
#include "shell/login.h"

#include "activity/loading.h"
#include "engine/engine.h"
#include "engine/text.h"
#include "record/data_model.h"
#include "record/functions_class.h"

namespace shell {

namespace {

void show(engine::Node* n, bool on) {
    if (n) n->setActive(on);
}

}  // namespace

void login::opened() {
    url = feedAddress(engine().settings().get("branch_host"));
    show(Grp_Cidades, false);
    show(Grp_Unidades, false);
    show(OKButton, false);
}

void login::SelectItem(int id) {
    log("<tessel>cliquei " + std::to_string(id));
    learner_.localidade = id;
    for (int k = 0; k < 6; ++k) {
        engine::Node* option = grp_options->child(k);
        if (!option) {
            log("<tessel>the login options have no option " + std::to_string(k));
            continue;
        }
        show(option->child(0), k != id);
        show(option->child(1), k == id);
    }
    show(tela1, false);
    show(tela2, true);
    // Option 5, the last of the six, opens child 1 and the others child 0: id 2 shows child 0 and
    // hides child 1.
    showVariant(id != 5 ? 0 : 1);
}

// `child` must be 0 or 1, since 1 - child names the panel to hide.
void login::showVariant(int child) {
    show(tela2->child(child), true);
    show(tela2->child(1 - child), false);
}

void login::ValidaCampos() {
    show(loading, true);
    const std::string typed = email->text();
    if (engine::utf8Length(typed) == 25) {
        show(loading, false);
        Functions->ShowMsg("Name too big. Choose another name.");
        return;
    }
    txt_email = typed;
    learner_.email = typed;
    BuildUserData();
}

bool login::BuildUserData() {
    // Loading comes before saving: when it fails, the return below keeps an unreadable file from
    // being overwritten.
    if (!Functions->Load()) {
        log("<tessel>the learner file of '" + txt_email + "' could not be read; it is left as it is and the login stays");
        show(loading, false);
        return false;
    }
    // The loading indicator stays while the file is written; "menu" opens after it.
    return Functions->saveThen("menu", [this](bool written) {
        if (written) {
            activity::hideLoadingIfStillHere(*this, loading);
            return;
        }
        log("<tessel>the learner file of '" + txt_email + "' could not be written; the login stays");
        show(loading, false);
    });
}

void login::ClosePop() { show(popUp, false); }

void login::VoltaItens() {
    show(tela_inicial, true);
    show(tela2, false);
}

}  // namespace shell
