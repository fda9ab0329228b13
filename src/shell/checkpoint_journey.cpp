/*
 * Runs the way from the checkpoint introduction through a group menu to an activity, and counts
 * first visits on it. The screens share one CheckpointJourney as working state, while the
 * learner's DataModel holds what is saved. Opening a screen copies from the learner to the
 * journey; a first visit changes the journey, and updateDataModel copies it back and asks for a
 * save. Only checkpoint_intro loads the count, so it has to open before a menu counts a visit: a
 * menu loads just its own flags.
 */
#include "shell/checkpoint_journey.h"

#include "activity/activity_table.h"
#include "activity/loading.h"
#include "engine/engine.h"
#include "record/data_model.h"
#include "record/functions_class.h"
#include "record/learner.h"
#include "shell/menu_entries.h"

namespace shell {

using activity::openBehindLoading;

namespace {
const char* boolText(bool b) { return b ? "True" : "False"; }

// The planets whose visits the learner state keeps (m1_p1 .. m4_p5).
constexpr int kVisitFlags = 5;

// Relies on the four checkpoint values of Menu being consecutive and in group order: group 3 gives
// Checkpoint1 + 2.
activity::Menu groupMenu(int group) { return activity::Menu(int(activity::Menu::Checkpoint1) + group - 1); }
}  // namespace

// Any k outside 1 to 4 lands on the fifth flag, so callers check the range first, as pick does.
bool& CheckpointJourney::GroupVisits::flag(int k) {
    switch (k) {
        case 1: return visitou_1;
        case 2: return visitou_2;
        case 3: return visitou_3;
        case 4: return visitou_4;
        default: return visitou_5;
    }
}

// Group and k count from 1 and are not checked here. Group 2 with k 3 reads flags[1][2], which is
// m2_p3. The result is a reference into the learner state, so assigning to it changes that state.
bool& learnerVisitFlag(record::DataModel& m, int group, int k) {
    bool* flags[4][5] = {
        {&m.m1_p1, &m.m1_p2, &m.m1_p3, &m.m1_p4, &m.m1_p5},
        {&m.m2_p1, &m.m2_p2, &m.m2_p3, &m.m2_p4, &m.m2_p5},
        {&m.m3_p1, &m.m3_p2, &m.m3_p3, &m.m3_p4, &m.m3_p5},
        {&m.m4_p1, &m.m4_p2, &m.m4_p3, &m.m4_p4, &m.m4_p5},
    };
    return *flags[group - 1][k - 1];
}

// Pads a single digit only: 7 becomes "07", while 12 and 123 stay as they are.
std::string visitCountText(int32_t count) {
    std::string text = std::to_string(count);
    if (text.size() == 1) text = "0" + text;
    return text;
}

// --- checkpoint_intro ------------------------------------------------------------

void checkpoint_intro::opened() {
    log("CARREGA DATA MODEL...");
    // Done before the label is looked for, so the menus get the right count even when the label is
    // missing.
    journey_.planetas_visitados = learner_.planetas_visitados;
    engine::Node* label = planets ? planets->child(0) : nullptr;
    if (!label) {
        log("<tessel>the visit count object 'planets' has no label at child 0");
        return;
    }
    label->setText(visitCountText(journey_.planetas_visitados));
}

void checkpoint_intro::click(int group) {
    log("Click" + std::to_string(group));
    openBehindLoading(*this, loading, "checkpoint_menu" + std::to_string(group));
}

void checkpoint_intro::Click1() { click(1); }
void checkpoint_intro::Click2() { click(2); }
void checkpoint_intro::Click3() { click(3); }
void checkpoint_intro::Click4() { click(4); }
void checkpoint_intro::gotoMenu() { openBehindLoading(*this, loading, "menu"); }

// --- checkpoint menus ---------------------------------------------------------------

void CheckpointMenu::opened() {
    addMissingEntries(*this, {"planetas", "planeta", "Click", true}, activity::activitiesOn(groupMenu(group_)));
    CheckpointJourney::GroupVisits& visits = journey_.groups[size_t(group_ - 1)];
    // Overwrites the working flags with the learner's, so a change of learner does not leave
    // another learner's visits in the shared journey.
    for (int k = 1; k <= kVisitFlags; ++k) visits.flag(k) = learnerVisitFlag(learner_, group_, k);
    log("START....");
    log(boolText(visits.visitou_1));
}

// The journey's flag decides whether a visit counts. With 7 visits and planet 2 still unvisited,
// the first pick makes the count 8, sets the flag and saves; a second pick skips all that and only
// takes off.
void CheckpointMenu::pick(int k) {
    if (k < 1 || k > kVisitFlags) {
        log("<tessel>planet " + std::to_string(k) + " of checkpoint group " + std::to_string(group_) +
            " has no visit flag in the learner file: its visit is not counted");
    } else if (bool& visited = journey_.groups[size_t(group_ - 1)].flag(k); !visited) {
        journey_.planetas_visitados = record::addWithoutWrap(journey_.planetas_visitados, 1);
        // Must be set before updateDataModel, which copies the flags as they stand into the
        // learner state.
        visited = true;
        if (k == 1) log("Planetas visitados =>" + std::to_string(journey_.planetas_visitados));
        updateDataModel();
    }
    engine().sound().play(inicio);
    WaitAndGO(k);
}

void CheckpointMenu::Click1() { pick(1); }
void CheckpointMenu::Click2() { pick(2); }
void CheckpointMenu::Click3() { pick(3); }
void CheckpointMenu::Click4() { pick(4); }
void CheckpointMenu::Click5() {
    if (group_ == 1) log("Click 5");
    pick(5);
}
void CheckpointMenu::Click(int k) { pick(k); }

void CheckpointMenu::gotoMenu() { openBehindLoading(*this, loading, "checkpoint_intro"); }

void CheckpointMenu::updateDataModel() {
    log("Salvar data model...");
    CheckpointJourney::GroupVisits& visits = journey_.groups[size_t(group_ - 1)];
    // Writes all five flags of this group; the other groups' flags in the learner state stay
    // untouched.
    for (int k = 1; k <= kVisitFlags; ++k) learnerVisitFlag(learner_, group_, k) = visits.flag(k);
    learner_.planetas_visitados = journey_.planetas_visitados;
    Functions->saveThen("", [this](bool written) {
        if (!written)
            log("<tessel>the visit to checkpoint group " + std::to_string(group_) +
                " is in the learner state but not in the learner file");
    });
}

void CheckpointMenu::WaitAndGO(int i) { startRoutine(TakeOff(i)); }

std::string CheckpointMenu::activityScreen(int i) const {
    const activity::ActivityRow* row = activity::activityOn(groupMenu(group_), i);
    return row ? row->screen : std::string();
}

engine::Routine CheckpointMenu::TakeOff(int i) {
    animaNave = nave ? nave->animator.get() : nullptr;
    if (animaNave) {
        // The change time moves only when the value changes, so another pick while "anima" is 1
        // does not restart the take-off.
        if (animaNave->get("anima") != 1) {
            animaNave->params["anima"] = 1;
            animaNave->changedAt = engine().time();
        }
    } else {
        log("<tessel>the ship 'nave' has no animator; it cannot take off");
    }
    engine().sound().play(group_ == 4 ? ship_horn : ship_sound);
    co_await engine::seconds(3);
    // An activity without a row in the table gives an empty name: the ship takes off, but no
    // screen opens.
    std::string screenName = activityScreen(i);
    if (!screenName.empty()) engine().open(screenName);
}

}  // namespace shell
