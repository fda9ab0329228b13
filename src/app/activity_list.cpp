#include "app/activity_list.h"

#include "ar/ar_components.h"
#include "checkpoints/checkpoint_components.h"
#include "games/game_components.h"

namespace app {

namespace {

using record::Family;

// `component` names the controlling component where it is spelled unlike the screen.
activity::ActivityInfo checkpoint(const char* screen, char slot, int group, const char* component = nullptr) {
    return {screen, component ? component : screen, Family::Checkpoint, slot, "checkpoint_menu" + std::to_string(group)};
}
activity::ActivityInfo game(int k, char slot) {
    std::string screen = "jogo" + std::to_string(k);
    return {screen, screen + "_app", Family::Game, slot, "menu_jogos"};
}
activity::ActivityInfo augmented(int k, char slot) {
    std::string screen = "ar" + std::to_string(k);
    return {screen, screen + "_script", Family::AugmentedReality, slot, "ar-menu"};
}

}  // namespace

const std::vector<ActivityEntry>& activityList() {
    static const std::vector<ActivityEntry> list = {
        {checkpoint("ck2q1l1", 'A', 1), checkpoints::registerCk2q1l1},
        {checkpoint("ck2q4l1", 'O', 4), checkpoints::registerCk2q4l1},
        {checkpoint("ck2q4l2", 'P', 4, "ch2q4l2"), checkpoints::registerCh2q4l2},
        {checkpoint("ck2q4l3", 'Q', 4), checkpoints::registerCk2q4l3},
        {checkpoint("ck2q4l4", 'R', 4), checkpoints::registerCk2q4l4},
        {checkpoint("ck2q4l5", 'S', 4), checkpoints::registerCk2q4l5},
        {game(4, 'D'), games::registerJogo4},
        {augmented(1, 'A'), ar::registerAr1},
        {augmented(2, 'B'), ar::registerAr2},
        {augmented(3, 'C'), ar::registerAr3},
    };
    return list;
}

const ActivityEntry* findActivity(const std::string& screen) {
    for (const ActivityEntry& e : activityList())
        if (e.info.screen == screen) return &e;
    return nullptr;
}

void registerActivities(engine::ComponentRegistry& registry, record::DataModel& learner) {
    games::registerGameComponents(registry);
    ar::registerArComponents(registry);
    for (const ActivityEntry& e : activityList()) e.registerType(registry, learner, e.info);
}

}  // namespace app
