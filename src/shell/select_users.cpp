#include "shell/select_users.h"

#include "activity/loading.h"
#include "engine/engine.h"
#include "engine/text.h"
#include "record/data_model.h"
#include "record/functions_class.h"
#include "record/learner.h"

namespace shell {

using activity::openBehindLoading;

std::string selectusers::buttonLabel(const std::string& entry, const std::string& partnerSuffix) {
    if (engine::utf8Length(entry) > 25) return engine::utf8Prefix(entry, 25) + "...";
    if (!partnerSuffix.empty() && entry.find(partnerSuffix) != std::string::npos) {
        size_t keep = engine::utf8Length(entry) - engine::utf8Length(partnerSuffix);
        return engine::utf8Prefix(entry, keep);
    }
    return entry;
}

float selectusers::contentHeight(int count) { return 2048.0f * float(count / 6) + 1024 + 200; }

void selectusers::opened() {
    // Whoever played before is not the learner who picks next: a pick or a new
    // registration starts from no identity, so it can only load and save its own file.
    record::startAfresh(learner_);
    const auto& list = learner_.users;
    for (size_t k = 0; k < list.size(); ++k) {
        if (!list[k]) continue;
        size_t length = engine::utf8Length(*list[k]);
        log(std::to_string(k) + ") Item = " + std::to_string(length));
        if (length > 0) ++array_tamanho;
    }
    log("Temos: " + std::to_string(array_tamanho));

    if (engine::Node* content = UserList->child(0)) {
        content->setSize({content->size().x, contentHeight(array_tamanho)});
        content->position = {0, 0};
    } else {
        log("<tessel>the learner list '" + UserList->path() + "' has no content area (child 0)");
    }
    if (UserList->scroll) UserList->scroll->offset = 0;

    log("<tessel> Entrando no for...");
    engine::Node* btns = find("btns");
    if (!btns) {
        log("<tessel>no object 'btns' on '" + screen().name() + "': the learner buttons have nowhere to go");
        return;
    }
    const std::string suffix = engine().settings().get("partner_email_suffix");
    // Every copy starts at the same point; the layout of "btns" arranges them.
    const engine::Vec2 at{float(int(engine::kCanvasWidth) / 2 + 20), float(int(engine::kCanvasHeight) / 4)};
    for (int i = 0; i < array_tamanho && i < int(users.size()); ++i) {
        engine::Node* button = btns->addChild(Modelo_user->clone());
        button->setWorldPosition(at);
        button->setName("user" + std::to_string(i));
        users[size_t(i)] = button;

        const auto& entry = list[size_t(i)];
        log("<tessel> " + std::to_string(i) + "Tamanho do Array USERS:" + std::to_string(list.size()));
        log("<tessel> " + std::to_string(i) + ")Texto do USERS:" + entry.value_or(""));
        log("<tessel> Passando item " + std::to_string(i));
        if (!entry) continue;
        log("<tessel> item " + std::to_string(i) + " é válido!");
        if (engine::utf8Length(*entry) <= 25) log("<tessel> Gravei o texto: " + *entry);
        const std::string label = buttonLabel(*entry, suffix);
        if (engine::Node* text = button->child(0)) text->setText(label);
        else log("<tessel>the learner button template has no label (child 0)");
        button->scale = {1, 1};
        button->bind(engine::Event::Tap, this, "chamaUser", i);
    }
}

void selectusers::chamaUser(int i) {
    if (i < 0 || i >= int(learner_.users.size()) || !learner_.users[size_t(i)]) {
        log("<tessel>chamaUser: no learner in entry " + std::to_string(i));
        return;
    }
    const std::string entry = *learner_.users[size_t(i)];
    log("cliquei no user >" + entry);
    const record::Text emailBefore = learner_.email, matriculaBefore = learner_.matricula;
    // An entry of one character can only have been saved under `email` (the learner id
    // takes `matricula` from 2 characters on), so it goes there.
    if (entry.find('@') != std::string::npos || engine::utf8Length(entry) < 2) learner_.email = entry;
    else learner_.matricula = entry;
    log("USER SALVO: " + learner_.email.value_or("") + " || " + learner_.matricula.value_or(""));
    if (!Functions->Load()) {
        learner_.email = emailBefore;
        learner_.matricula = matriculaBefore;
        log("<tessel>the learner file of '" + entry + "' could not be loaded; staying on the chooser");
        return;
    }
    openBehindLoading(*this, loading, "menu");
}

void selectusers::GotoLogin() { openBehindLoading(*this, loading, "login"); }

void selectusers::GotoMenu() { openBehindLoading(*this, loading, "menu"); }

}  // namespace shell
