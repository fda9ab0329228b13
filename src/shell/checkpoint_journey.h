#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/component.h"

namespace record {
class FunctionsClass;
struct DataModel;
}  // namespace record

namespace engine {
class SoundSource;
struct Animator;
}  // namespace engine

namespace shell {

// The working visit state of the journey, shared by every checkpoint_intro and
// checkpoint menu of one program (their class-wide fields): the visit count and,
// per group, the five visit flags.
struct CheckpointJourney {
    struct GroupVisits {
        bool visitou_1 = false;
        bool visitou_2 = false;
        bool visitou_3 = false;
        bool visitou_4 = false;
        bool visitou_5 = false;
        bool& flag(int k);  // k = 1..5
    };
    int32_t planetas_visitados = 0;
    std::array<GroupVisits, 4> groups{};
};

// The learner-state visit flag of activity k (1..5) of checkpoint group g (1..4).
bool& learnerVisitFlag(record::DataModel& learner, int group, int k);

// The visit count as the introduction shows it: two digits at least ("07", "12").
std::string visitCountText(int32_t count);

// The checkpoint introduction: the visit count and the four checkpoint groups.
class checkpoint_intro : public engine::Component {
public:
    checkpoint_intro(record::DataModel& learner, CheckpointJourney& journey) : learner_(learner), journey_(journey) {}
    void opened() override;

    void Click1();
    void Click2();
    void Click3();
    void Click4();
    void gotoMenu();

    engine::Node* planets = nullptr;
    engine::Node* loading = nullptr;

private:
    void click(int group);
    record::DataModel& learner_;
    CheckpointJourney& journey_;
};

// A checkpoint group menu: the group's activities ("planets") of the activity table; a
// pick marks a first visit, saves, and sends the ship off to the activity's screen three
// seconds later. The learner file keeps the visits of planets 1 to 5; a planet added
// after them is opened without a visit being counted.
class CheckpointMenu : public engine::Component {
public:
    void opened() override;  // also adds a planet for an activity the design does not show

    void Click1();
    void Click2();
    void Click3();
    void Click4();
    void Click5();
    void Click(int k);  // pick k, for a planet added from the table
    void gotoMenu();
    void updateDataModel();
    void WaitAndGO(int i);

    record::FunctionsClass* Functions = nullptr;
    engine::Node* loading = nullptr;
    engine::Node* nave = nullptr;
    engine::SoundSource* inicio = nullptr;
    engine::SoundSource* ship_sound = nullptr;  // groups 1 to 3
    engine::SoundSource* ship_horn = nullptr;   // group 4

protected:
    CheckpointMenu(int group, record::DataModel& learner, CheckpointJourney& journey)
        : group_(group), learner_(learner), journey_(journey) {}

private:
    void pick(int k);
    engine::Routine TakeOff(int i);
    std::string activityScreen(int i) const;

    int group_;
    record::DataModel& learner_;
    CheckpointJourney& journey_;
    engine::Animator* animaNave = nullptr;
};

class checkpoint_menu : public CheckpointMenu {
public:
    checkpoint_menu(record::DataModel& learner, CheckpointJourney& journey) : CheckpointMenu(1, learner, journey) {}
};
class checkpoint_menu2 : public CheckpointMenu {
public:
    checkpoint_menu2(record::DataModel& learner, CheckpointJourney& journey) : CheckpointMenu(2, learner, journey) {}
};
class checkpoint_menu3 : public CheckpointMenu {
public:
    checkpoint_menu3(record::DataModel& learner, CheckpointJourney& journey) : CheckpointMenu(3, learner, journey) {}
};
class checkpoint_menu4 : public CheckpointMenu {
public:
    checkpoint_menu4(record::DataModel& learner, CheckpointJourney& journey) : CheckpointMenu(4, learner, journey) {}
};

}  // namespace shell
