/*
 * Holds the one table that ties each screen to its component name, menu, family, slot and
 * registration function. Small helpers build the names that follow a pattern, findActivity looks
 * an entry up by screen, and registerActivities walks the table to define the component types. The
 * table is built on first use and then kept, so the entries handed out stay valid until the
 * program exits.
 */
#include "app/activity_list.h"

#include "ar/ar_components.h"
#include "checkpoints/checkpoint_components.h"
#include "games/game_components.h"

namespace app {

namespace {

using record::Family;

// `component` names the activity's component where it is spelled unlike its screen
// (screen "ck2q3l1", component "ch2q3l1").
activity::ActivityInfo checkpoint(const char* screen, char slot, int group, const char* component = nullptr) {
    // With 'K', group 3 and "ch2q3l1", screen ck2q3l1 gets component ch2q3l1 and menu
    // checkpoint_menu3.
    return {screen, component ? component : screen, Family::Checkpoint, slot, "checkpoint_menu" + std::to_string(group)};
}
// game(3, 'C') gives screen jogo3 and component jogo3_app.
activity::ActivityInfo game(int k, char slot) {
    std::string screen = "jogo" + std::to_string(k);
    return {screen, screen + "_app", Family::Game, slot, "menu_jogos"};
}
// augmented(2, 'B') gives screen ar2 and component ar2_script. Slot letters repeat across
// families, so a slot identifies a result only together with its family.
activity::ActivityInfo augmented(int k, char slot) {
    std::string screen = "ar" + std::to_string(k);
    return {screen, screen + "_script", Family::AugmentedReality, slot, "ar-menu"};
}

}  // namespace

const std::vector<ActivityEntry>& activityList() {
    static const std::vector<ActivityEntry> list = {
        {checkpoint("ck2q1l1", 'A', 1), checkpoints::registerCk2q1l1},
        {checkpoint("ck2q1l2", 'B', 1), checkpoints::registerCk2q1l2},
        {checkpoint("ck2q1l3", 'C', 1), checkpoints::registerCk2q1l3},
        {checkpoint("ck2q1l4", 'D', 1), checkpoints::registerCk2q1l4},
        {checkpoint("ck2q1l5", 'E', 1), checkpoints::registerCk2q1l5},
        {checkpoint("ck2q2l1", 'F', 2), checkpoints::registerCk2q2l1},
        {checkpoint("ck2q2l2", 'G', 2), checkpoints::registerCk2q2l2},
        {checkpoint("ck2q2l3", 'H', 2), checkpoints::registerCk2q2l3},
        {checkpoint("ck2q2l4", 'I', 2), checkpoints::registerCk2q2l4},
        {checkpoint("ck2q2l5", 'J', 2), checkpoints::registerCk2q2l5},
        {checkpoint("ck2q3l1", 'K', 3, "ch2q3l1"), checkpoints::registerCh2q3l1},
        {checkpoint("ck2q3l2", 'L', 3), checkpoints::registerCk2q3l2},
        {checkpoint("ck2q3l3", 'M', 3), checkpoints::registerCk2q3l3},
        {checkpoint("ck2q3l4", 'M', 3), checkpoints::registerCk2q3l4},
        {checkpoint("ck2q3l5", 'N', 3), checkpoints::registerCk2q3l5},
        {checkpoint("ck2q4l1", 'O', 4), checkpoints::registerCk2q4l1},
        {checkpoint("ck2q4l2", 'P', 4, "ch2q4l2"), checkpoints::registerCh2q4l2},
        {checkpoint("ck2q4l3", 'Q', 4), checkpoints::registerCk2q4l3},
        {checkpoint("ck2q4l4", 'R', 4), checkpoints::registerCk2q4l4},
        {checkpoint("ck2q4l5", 'S', 4), checkpoints::registerCk2q4l5},
        {game(1, 'A'), games::registerJogo1},
        {game(2, 'B'), games::registerJogo2},
        {game(3, 'C'), games::registerJogo3},
        {game(4, 'D'), games::registerJogo4},
        {game(5, 'E'), games::registerJogo5},
        {game(6, 'F'), games::registerJogo6},
        {game(7, 'G'), games::registerJogo7},
        {game(8, 'H'), games::registerJogo8},
        {augmented(1, 'A'), ar::registerAr1},
        {augmented(2, 'B'), ar::registerAr2},
        {augmented(3, 'C'), ar::registerAr3},
    };
    return list;
}

// Compares exactly and by screen name: "jogo1" is found, its component name "jogo1_app" is not.
const ActivityEntry* findActivity(const std::string& screen) {
    for (const ActivityEntry& e : activityList())
        if (e.info.screen == screen) return &e;
    return nullptr;
}

// The component factories keep a reference to learner, as defineComponent shows, so it must live
// as long as components can be made from the registry.
void registerActivities(engine::ComponentRegistry& registry, record::DataModel& learner) {
    games::registerGameComponents(registry);
    ar::registerArComponents(registry);
    for (const ActivityEntry& e : activityList()) e.registerType(registry, learner, e.info);
}

}  // namespace app
