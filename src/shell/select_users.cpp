/*
 * Builds the learner chooser and answers its buttons. opened() turns the entries of learner_.users
 * into copies of Modelo_user under "btns", sorts them on screen and shows the paging signs when
 * the rows overflow. An entry's index ties the steps together: it is the tap's argument, so
 * chamaUser finds the same entry after sorting, loads that learner and goes on to the menu. Paging
 * works in whole grid rows, and scrollTo keeps the stored offset and the content's position in
 * step.
 */
#include "shell/select_users.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>

#include "activity/loading.h"
#include "engine/engine.h"
#include "engine/storage.h"
#include "engine/text.h"
#include "record/data_model.h"
#include "record/functions_class.h"
#include "record/learner.h"

namespace shell {

using activity::openBehindLoading;

// Lengths count characters, not bytes, and the length test comes first: 26 characters become the
// first 25 plus "...", while 25 are not cut. With the suffix "@escola" (7), "ana@escola" (10)
// keeps 3 characters, "ana".
std::string selectusers::buttonLabel(const std::string& entry, const std::string& partnerSuffix) {
    if (engine::utf8Length(entry) > 25) return engine::utf8Prefix(entry, 25) + "...";
    if (!partnerSuffix.empty() && entry.find(partnerSuffix) != std::string::npos) {
        size_t keep = engine::utf8Length(entry) - engine::utf8Length(partnerSuffix);
        return engine::utf8Prefix(entry, keep);
    }
    return entry;
}

// Only a one-byte first character is capitalised: "é" takes two bytes in UTF-8 and is returned as
// it is. An empty label gives an empty string.
std::string selectusers::initialOf(const std::string& label) {
    std::string first = engine::utf8Prefix(label, 1);
    if (first.size() == 1) first[0] = char(std::toupper(static_cast<unsigned char>(first[0])));
    return first;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which the
// bytes of accented letters are where char is signed.
std::string selectusers::sortKey(const std::string& label) {
    std::string key = label;
    for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// The division is in whole numbers, so the height grows only at each sixth learner: 0 to 5 give
// 1224, 6 gives 3272 and 13 gives 5320.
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

    // The marks must be loaded and assigned before the loop below, which looks them up in marks_.
    giveMarks();
    log("<tessel> Entrando no for...");
    engine::Node* btns = find("btns");
    if (!btns) {
        log("<tessel>no object 'btns' on '" + screen().name() + "': the learner buttons have nowhere to go");
        return;
    }
    const std::string suffix = engine().settings().get("partner_email_suffix");
    // Every copy starts at the same point; the layout of "btns" arranges them.
    const engine::Vec2 at{float(int(engine::kCanvasWidth) / 2 + 20), float(int(engine::kCanvasHeight) / 4)};
    // `users` has 100 slots, so at most 100 buttons are made however long the list is.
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
        if (engine::Node* letter = button->find("letra")) letter->setText(initialOf(label));
        // Looked up by the whole entry, not the label, since two long entries can share one
        // shortened label.
        if (const LearnerMarks::Mark* mark = marks_.find(*entry)) {
            button->color = LearnerMarks::colour(mark->colour);
            if (engine::Node* animal = button->find("icone"); animal && animal->image)
                animal->image->picture = LearnerMarks::animal(mark->animal);
        }
    }
    // Sorting reads the label texts and the hint counts the buttons, so both come after the loop.
    showInNameOrder(*btns);
    showScrollHint();
}

void selectusers::showInNameOrder(engine::Node& btns) {
    // Only the order on screen changes: each button keeps its name and its entry.
    std::vector<engine::Node*> buttons;
    // The pointers are collected first because setSiblingIndex changes the order that child(k)
    // goes by.
    for (int k = 0; k < btns.childCount(); ++k) buttons.push_back(btns.child(k));
    // A stable sort keeps "Ana" and "ana", whose keys are equal, in the order of their entries.
    std::stable_sort(buttons.begin(), buttons.end(), [](engine::Node* a, engine::Node* b) {
        const std::string ta = a->child(0) ? a->child(0)->text() : "", tb = b->child(0) ? b->child(0)->text() : "";
        return sortKey(ta) < sortKey(tb);
    });
    for (size_t k = 0; k < buttons.size(); ++k) buttons[k]->setSiblingIndex(int(k));
}

void selectusers::giveMarks() {
    std::vector<std::string> listed;
    for (int i = 0; i < array_tamanho && i < int(learner_.users.size()); ++i)
        if (learner_.users[size_t(i)]) listed.push_back(*learner_.users[size_t(i)]);
    engine::Storage& storage = engine().storage();
    const std::string dataDir = storage.dataDir();
    const std::string file = LearnerMarks::fileIn(dataDir);
    engine().files().waitFor(file);  // marks still being written are read as written
    marks_.load(storage, dataDir, [this](const std::string& line) { log(line); });
    // When assign returns false the file is left alone, so opening the chooser does not write each
    // time.
    if (!marks_.assign(listed)) return;
    // Written on the file worker: its flush kept the chooser's opening frame waiting for the
    // disk (a second on a slow one).
    engine().files().write(
        file,
        [marks = marks_, dataDir](engine::Storage& s, std::vector<std::string>& said) {
            return marks.save(s, dataDir, [&said](const std::string& line) { said.push_back(line); });
        },
        [](bool) {});
}

// One more spacing is added to the height because n rows have only n - 1 gaps. A list 1000 high
// with padding 20, cells 300 and spacing 20 gives 980 / 320, so 3 rows and a step of 960. At least
// one row is counted, so a list lower than a row still moves; without a grid the step is the
// list's height.
float selectusers::pageStep() const {
    engine::Node* btns = find("btns");
    if (!btns || !btns->layout) return UserList->size().y;
    const engine::Layout& grid = *btns->layout;
    const float row = grid.cell.y + grid.spacing.y;
    const int rows = std::max(1, int((UserList->size().y - grid.padding * 2 + grid.spacing.y) / row));
    return rows * row;
}

float selectusers::lastPageOffset() const {
    engine::Node* btns = find("btns");
    if (!btns || !btns->layout || btns->childCount() == 0) return 0;
    const engine::Layout& grid = *btns->layout;
    const int columns = std::max(1, grid.columns);
    // Rounds up, so a partly filled row counts: 7 buttons in 3 columns make 3 rows.
    const int rows = (btns->childCount() + columns - 1) / columns;
    const float needed = grid.padding * 2 + rows * grid.cell.y + (rows - 1) * grid.spacing.y;
    if (needed <= UserList->size().y) return 0;
    // Taking off the bottom padding and 1 keeps exactly full pages from adding an empty one. In
    // the example at pageStep, 6 rows need 1940, and 1919 / 960 gives 1: the last page starts at
    // 960, not 1920.
    const float step = pageStep();
    // The last page starts at a whole number of pages, so every page shows whole rows.
    return step * float(int((needed - grid.padding - 1) / step));
}

// Out-of-range offsets are clamped here, so the arrow methods can ask for a page before the first
// or after the last.
void selectusers::scrollTo(float offset) {
    if (!UserList->scroll) return;
    offset = std::clamp(offset, 0.0f, lastPageOffset());
    UserList->scroll->offset = offset;
    if (engine::Node* content = UserList->child(0)) content->position = {0, -offset};
}

void selectusers::ProximaPagina() {
    if (!UserList->scroll) return;
    // The 0.01 absorbs rounding: an offset of 959.99 with a step of 960 counts as page 1 and goes
    // on to page 2, not to 960 again. From 500, between pages, it goes to 960.
    scrollTo(pageStep() * (std::floor(UserList->scroll->offset / pageStep() + 0.01f) + 1));
}

void selectusers::PaginaAnterior() {
    if (!UserList->scroll) return;
    // Mirrors ProximaPagina with ceil: 500 and 960 both go back to 0, and 0 asks for -960, which
    // scrollTo clamps to 0.
    scrollTo(pageStep() * (std::ceil(UserList->scroll->offset / pageStep() - 0.01f) - 1));
}

void selectusers::showScrollHint() {
    engine::Node* hint = find("rolar");
    if (!hint) return;
    engine::Node* btns = find("btns");
    bool overflows = false;
    if (btns && btns->layout && btns->childCount() > 0) {
        const engine::Layout& grid = *btns->layout;
        const int columns = std::max(1, grid.columns);  // the chooser's grid names its columns
        const int rows = (btns->childCount() + columns - 1) / columns;
        // The same measure as in lastPageOffset; change both together, or the signs and the paging
        // will disagree about whether the list overflows.
        const float needed = grid.padding * 2 + rows * grid.cell.y + (rows - 1) * grid.spacing.y;
        overflows = needed > UserList->size().y;
    }
    hint->setActive(overflows);
    if (engine::Node* up = find("subir")) up->setActive(overflows);
}

void selectusers::reportUnwritableDataFolder() {
    std::string error;
    if (Functions->dataFolderWritable(error)) return;
    log("<tessel>the data folder " + engine().storage().dataDir() + " cannot be written (" + error +
        "): progress will not be kept");
    Functions->ShowMsg(kUnwritableFolderMessage);
}

// Load() takes no argument and works on the identity in learner_, so the entry is put there first.
// The menu opens only after a successful load.
void selectusers::chamaUser(int i) {
    if (i < 0 || i >= int(learner_.users.size()) || !learner_.users[size_t(i)]) {
        log("<tessel>chamaUser: no learner in entry " + std::to_string(i));
        return;
    }
    const std::string entry = *learner_.users[size_t(i)];
    log("cliquei no user >" + entry);
    // Copies of both fields, because either may be overwritten below and a failed load puts both
    // back.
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

// Does not call Load(), unlike chamaUser, which reaches the same screen with a learner picked.
void selectusers::GotoMenu() { openBehindLoading(*this, loading, "menu"); }

}  // namespace shell
