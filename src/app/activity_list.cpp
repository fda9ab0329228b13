#include "app/activity_list.h"

#include "ar/ar_components.h"
#include "checkpoints/checkpoint_components.h"
#include "games/game_components.h"

namespace app {

namespace {

using record::Family;

activity::ActivityInfo checkpoint(const char* screen, char slot, int group) {
    return {screen, screen, Family::Checkpoint, slot, "checkpoint_menu" + std::to_string(group)};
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
        {game(1, 'A'), games::registerJogo1},
        {game(3, 'C'), games::registerJogo3},
        {game(4, 'D'), games::registerJogo4},
        {game(5, 'E'), games::registerJogo5},
        {game(6, 'F'), games::registerJogo6},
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
