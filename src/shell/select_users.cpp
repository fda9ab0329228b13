/*
 * Builds one button per learner entry and opens the menu for the one picked. opened clears the
 * identity, counts the entries, sizes the list, clones the template for the buttons and finally
 * puts them in name order. A button carries the index of its entry in learner_.users, and
 * chamaUser uses that index to set the identity and load the learner's file. The buttons therefore
 * rely on that list keeping its order while the screen is open.
 */
#include "shell/select_users.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "activity/loading.h"
#include "engine/engine.h"
#include "engine/text.h"
#include "record/data_model.h"
#include "record/functions_class.h"
#include "record/learner.h"

namespace shell {

using activity::openBehindLoading;

std::string selectusers::buttonLabel(const std::string& entry, const std::string& partnerSuffix) {
    // The length test comes first, so a 30-character entry becomes 25 characters and "..." even
    // when it holds the suffix. A 20-character entry ending in a 12-character suffix keeps its
    // first 8.
    if (engine::utf8Length(entry) > 25) return engine::utf8Prefix(entry, 25) + "...";
    if (!partnerSuffix.empty() && entry.find(partnerSuffix) != std::string::npos) {
        size_t keep = engine::utf8Length(entry) - engine::utf8Length(partnerSuffix);
        return engine::utf8Prefix(entry, keep);
    }
    return entry;
}

const selectusers::Look& selectusers::lookOf(const std::string& entry) {
    // A few animals and colours a child can tell apart at a glance; the emoji font draws
    // each of these pictures.
    static const Look looks[] = {
        {"🐶", {255, 183, 3, 255}},   {"🐱", {142, 202, 230, 255}}, {"🐸", {144, 190, 109, 255}},
        {"🦊", {244, 162, 97, 255}},  {"🐼", {229, 152, 155, 255}}, {"🐯", {255, 214, 102, 255}},
        {"🐰", {189, 178, 255, 255}}, {"🐵", {202, 210, 197, 255}}, {"🐨", {160, 196, 255, 255}},
        {"🦁", {255, 173, 173, 255}},
    };
    // FNV-1a over the bytes: the same name gets the same look on every start.
    uint32_t hash = 2166136261u;
    // unsigned char keeps bytes above 127 from being sign-extended, and the 32-bit product wraps
    // as FNV-1a expects. The remainder picks one of the ten looks, so adding, removing or
    // reordering looks can give known learners another picture.
    for (unsigned char c : entry) hash = (hash ^ c) * 16777619u;
    return looks[hash % (sizeof looks / sizeof looks[0])];
}

std::string selectusers::sortKey(const std::string& label) {
    std::string key = label;
    // tolower is undefined for negative values other than EOF, hence the cast for bytes above 127.
    for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// The division drops the remainder, so the height grows in steps of six: 0 to 5 learners give
// 1224, 6 to 11 give 3272.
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

    reportUnwritableDataFolder();
    if (engine::Node* empty = find("vazio")) empty->setActive(array_tamanho == 0);

    log("<tessel> Entrando no for...");
    engine::Node* btns = find("btns");
    if (!btns) {
        log("<tessel>no object 'btns' on '" + screen().name() + "': the learner buttons have nowhere to go");
        return;
    }
    const std::string suffix = engine().settings().get("partner_email_suffix");
    // Every copy starts at the same point; the layout of "btns" arranges them.
    const engine::Vec2 at{float(int(engine::kCanvasWidth) / 2 + 20), float(int(engine::kCanvasHeight) / 4)};
    // users has room for 100 nodes, so at most 100 buttons are made.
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
        // Bound to i, the index in learner_.users, so the later reordering on screen cannot change
        // which learner a tap picks.
        button->bind(engine::Event::Tap, this, "chamaUser", i);
        const Look& look = lookOf(*entry);
        button->color = look.color;
        if (engine::Node* animal = button->find("icone"); animal && animal->image) animal->image->picture = look.animal;
    }
    // Has to come after the loop, since the order is read from the labels set there; the scroll
    // check likewise needs the final number of buttons.
    showInNameOrder(*btns);
    showScrollHint();
}

void selectusers::showInNameOrder(engine::Node& btns) {
    // Only the order on screen changes: each button keeps its name and its entry.
    std::vector<engine::Node*> buttons;
    // Collected first, because setSiblingIndex changes the child numbers as the buttons are moved.
    for (int k = 0; k < btns.childCount(); ++k) buttons.push_back(btns.child(k));
    // The sort is stable, so labels with the same key, such as "Ana" and "ana", keep the order
    // they had.
    std::stable_sort(buttons.begin(), buttons.end(), [](engine::Node* a, engine::Node* b) {
        const std::string ta = a->child(0) ? a->child(0)->text() : "", tb = b->child(0) ? b->child(0)->text() : "";
        return sortKey(ta) < sortKey(tb);
    });
    for (size_t k = 0; k < buttons.size(); ++k) buttons[k]->setSiblingIndex(int(k));
}

void selectusers::showScrollHint() {
    engine::Node* hint = find("rolar");
    if (!hint) return;
    engine::Node* btns = find("btns");
    bool overflows = false;
    if (btns && btns->layout && btns->childCount() > 0) {
        const engine::Layout& grid = *btns->layout;
        const int columns = std::max(1, grid.columns);  // the chooser's grid names its columns
        // Rounds up: 7 buttons in 3 columns give (7 + 2) / 3 = 3 rows. With padding 10, cells 100
        // high and spacing 5 the height needed is 20 + 300 + 10 = 330.
        const int rows = (btns->childCount() + columns - 1) / columns;
        const float needed = grid.padding * 2 + rows * grid.cell.y + (rows - 1) * grid.spacing.y;
        overflows = needed > UserList->size().y;
    }
    hint->setActive(overflows);
}

void selectusers::reportUnwritableDataFolder() {
    std::string error;
    if (Functions->dataFolderWritable(error)) return;
    log("<tessel>the data folder " + engine().storage().dataDir() + " cannot be written (" + error +
        "): progress will not be kept");
    Functions->ShowMsg(kUnwritableFolderMessage);
}

void selectusers::chamaUser(int i) {
    // An index outside the list or an entry without a value is refused before anything in the
    // learner changes.
    if (i < 0 || i >= int(learner_.users.size()) || !learner_.users[size_t(i)]) {
        log("<tessel>chamaUser: no learner in entry " + std::to_string(i));
        return;
    }
    const std::string entry = *learner_.users[size_t(i)];
    log("cliquei no user >" + entry);
    // Load takes no argument, so the identity has to be in learner_ before the call; these copies
    // put the old one back if the load fails.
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
