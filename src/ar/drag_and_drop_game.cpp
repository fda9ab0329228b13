/*
 * Judges drops on the cells of a board and finishes the activity once all its target cells are
 * right. A drop-only cell gets an acceptance rule that compares the item with the cell, records
 * the verdict in `dargOK` and, for a right item, calls the game through the static `instance`. The
 * game then reads `dargOK` from the cells it resolved when opened, shows the outcome and stores
 * the seconds. A cell's first verdict is kept apart from its current state, so the result reflects
 * first drops while completion reflects the board as it stands.
 */
#include "ar/drag_and_drop_game.h"

#include "engine/engine.h"
#include "engine/screen.h"
#include "record/learner.h"

namespace ar {

namespace {

// Returns the first component of type T on the node, or null when it has none.
template <class T>
T* componentOn(const engine::Node& n) {
    for (engine::Component* c : n.components)
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

// The colour cells take any of the colour items, whatever kind they name.
bool colourCell(const std::string& cell) { return cell == "drop2" || cell == "drop3" || cell == "drop6"; }
bool colourItem(const std::string& item) { return item == "verde" || item == "azul" || item == "roxo"; }

// The walk starts at the parent, so an item counts as placed only when one of its ancestors is a
// cell.
bool insideACell(const engine::Node& item) {
    for (const engine::Node* p = item.parent(); p; p = p->parent())
        if (p->cell) return true;
    return false;
}

}  // namespace

// ---- the cell ----

void DragDropCell::opened() {
    engine::DropCell* cell = node()->cell.get();
    if (!cell) {
        log("DragDropCell on " + node()->path() + " is not a drop cell; it judges nothing");
        return;
    }
    // Reached for whatever item the toolkit places, with no comparison of kinds; only the rule set
    // below compares them.
    cell->placed = [this](engine::Node&, engine::Node&) { dargOK = true; };
    if (cell->kind == engine::CellKind::DropOnly) cell->rule = [this](engine::Node&, engine::Node& item) { return accept(item); };
    // A drop handler already bound to the node is kept, and DropEnd is bound only when there is
    // none.
    if (!node()->binding(engine::Event::Drop)) node()->bind(engine::Event::Drop, this, "DropEnd");
}

// The callbacks capture this component, so they are cleared before it goes and the cell cannot
// call into a destroyed object.
void DragDropCell::ending() {
    if (engine::DropCell* cell = node()->cell.get()) {
        cell->placed = nullptr;
        cell->rule = nullptr;
    }
}

bool DragDropCell::accept(engine::Node& item) {
    log(">>" + item.name() + "//" + node()->name());
    const DragDropItem* info = componentOn<DragDropItem>(item);
    const bool sameKind = info && info->dropName == whatIsMyDrop;
    // The name match works without a DragDropItem: "verde" dropped on "drop3" is right even when
    // the kinds differ. Any other pairing needs `dropName` equal to `whatIsMyDrop`.
    const bool right = sameKind || (colourCell(node()->name()) && colourItem(item.name()));
    // Tested before `judged_` is set, so later drops leave the first verdict alone: wrong then
    // right stays false.
    if (!judged_) rightAtFirstDrop_ = right;
    judged_ = true;
    if (right) {
        log("CERTO!");
        // Set before VerificaGame, which reads this flag; otherwise the drop that completes the
        // board would find its own cell still open.
        dargOK = true;
        if (DragAndDropGame::instance) DragAndDropGame::instance->VerificaGame(info ? info->audioClip : nullptr);
        else log("DragDropCell: no DragAndDropGame on this screen to check the board");
    } else {
        // A wrong drop marks the cell not right, even when it still holds a right item.
        log("Errado");
        dargOK = false;
        showRefused(item);
    }
    return dargOK;
}

// A refused item goes back to its source: the wrong sound plays and the source shakes, so the
// child sees that the drop did not take.
void DragDropCell::showRefused(const engine::Node& item) {
    if (engine::Node* wrong = find("erro"); wrong && wrong->sound) engine().sound().play(wrong->sound.get());
    // The source is found by name: a refused "azul" shakes the node "fonte_azul". Without such a
    // node, or without an animator on it, only the sound remains.
    engine::Node* source = find("fonte_" + item.name());
    if (source && source->animator) {
        source->animator->params["anima"] = 1;
        source->animator->changedAt = engine().time();
    }
}

void DragDropCell::DropEnd() {
    engine::Node* item = engine().input().dragged();
    // Refused items have `dargOK` false and stay alive; items the toolkit has put in a cell have a
    // cell above them and stay too. What remains is an accepted item left outside the cells.
    if (!item || item->beingDestroyed() || !dargOK || insideACell(*item)) return;
    log("DESTROY");
    destroy(item);
}

// ---- the game ----

DragAndDropGame* DragAndDropGame::instance = nullptr;

DragAndDropGame::DragAndDropGame(record::DataModel& learner, const activity::ActivityInfo& info)
    : learner_(learner), info_(info) {
    instance = this;
}

DragAndDropGame::~DragAndDropGame() {
    // Another game may have taken over `instance` by now, so it is cleared only while it still
    // points here.
    if (instance == this) instance = nullptr;
}

void DragAndDropGame::opened() {
    if (Functions) Functions->ChangeTimer();
    instance = this;
    audioSource = node()->sound.get();
    if (!audioSource) log("DragAndDropGame on " + node()->path() + " has no sound source; the items' sounds do not play");
    else if (audioSource->field.empty()) audioSource->field = "audioSource";
    cells_.clear();
    for (const std::string& name : drops) {
        engine::Node* n = find(name);
        DragDropCell* cell = n ? componentOn<DragDropCell>(*n) : nullptr;
        if (!cell) {
            log("DragAndDropGame: '" + name + "' is not a cell with a DragDropCell; the board cannot be completed");
            // The null keeps the cell in the count: it adds to the total in result() and holds the
            // board incomplete in VerificaGame.
            cells_.push_back(nullptr);
            continue;
        }
        cells_.push_back(cell);
    }
    if (fim) fim->setActive(false);
}

activity::Result DragAndDropGame::result() const {
    activity::Result r{0, int32_t(cells_.size())};
    // Each test adds 0 or 1: six cells with four right first drops give 4 of 6.
    for (const DragDropCell* c : cells_) r.got += c && c->rightAtFirstDrop();
    return r;
}

// The item's sound plays before the board is checked, so right drops are heard even while other
// cells are open.
void DragAndDropGame::VerificaGame(engine::SoundSource* clip) {
    if (clip && audioSource) engine().sound().playOnce(audioSource, clip->clip);
    for (const DragDropCell* c : cells_) {
        if (!c || !c->dargOK) {
            log("Jogo ainda não concluído");
            return;
        }
    }
    log("Jogo concluído");
    // A right drop on an already complete board comes back here; the flag keeps the outcome and
    // the saving to one time.
    if (GameSaved) return;
    log("GAME OVER WIN!");
    GameSaved = true;
    activity::showOutcome(*this, fim, result());
    if (fim) fim->setActive(true);
    SaveDados();
}

void DragAndDropGame::SaveDados() {
    if (!Functions) {
        log("DragAndDropGame: no learner-record service; the seconds of slot A are not stored");
        return;
    }
    record::finishActivity(learner_, *Functions, info_.family, info_.slot, 0, "", [this] {
        log("DragAndDropGame: the learner file was not written; the seconds of slot A stay in memory");
    });
}

void defineDragAndDrop(engine::ComponentRegistry& registry, record::DataModel& learner,
                       const activity::ActivityInfo& info) {
    // The factory runs after this function has returned, so it holds its own copy of `info`, while
    // `learner` is held by reference and must outlive the registry's use of it.
    registry.define<DragAndDropGame>("DragAndDropGame",
                                     [&learner, info] { return std::make_unique<DragAndDropGame>(learner, info); })
        .value("drops", &DragAndDropGame::drops)
        .ref("Functions", "FunctionsClass", &DragAndDropGame::Functions)
        .object("fim", &DragAndDropGame::fim, false);
    registry.define<DragDropCell>("DragDropCell", [] { return std::make_unique<DragDropCell>(); })
        .value("dargOK", &DragDropCell::dargOK)
        .value("whatIsMyDrop", &DragDropCell::whatIsMyDrop)
        .op("DropEnd", &DragDropCell::DropEnd);
    registry.define<DragDropItem>("DragDropItem", [] { return std::make_unique<DragDropItem>(); })
        .value("dropName", &DragDropItem::dropName)
        .sound("audioClip", &DragDropItem::audioClip);
}

}  // namespace ar
