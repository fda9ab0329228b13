#pragma once
#include <array>

#include "checkpoints/one_try_frame.h"

namespace checkpoints {

// Animal abilities sentence builder: nine phases; the learner taps up to five word
// tiles in order, each joining the sentence line with one space, then checks. The
// sentence scores +10 or -10; one second later the phase's recording plays, and three
// seconds after that the next phase opens. Slot M (shared with ck2q3l4).
class ck2q3l3 : public OneTryFrame {
public:
    ck2q3l3(record::DataModel& learner, const activity::ActivityInfo& info);

    void ClickWord();
    void CheckResposta();

    using Row = std::array<std::string, 5>;
    // Word tiles per phase; an empty word hides its tile. "can’t" uses U+2019.
    const std::vector<Row> Respostas = {
        {"can’t", "Elephants", "jump.", "", ""},
        {"can", "run.", "Dogs", "", ""},
        {"Ducks", "and swim.", "can", "fly", ""},
        {"and jump.", "can", "Tigers", "climb", ""},
        {"and swim.", "can", "Lizards", "climb", ""},
        {"can", "Fish", "and jump.", "swim", ""},
        {"and run.", "jump", "climb,", "can", "Monkeys"},
        {"can’t fly,", "Frogs", "but they", "jump.", "can"},
        {"Hamsters", "climb trees,", "can", "can’t fly.", "but they"},
    };
    const std::vector<std::string> Resp_corretas = {
        "Elephants can’t jump.",
        "Dogs can run.",
        "Ducks can fly and swim.",
        "Tigers can climb and jump.",
        "Lizards can climb and swim.",
        "Fish can swim and jump.",
        "Monkeys can climb, jump and run.",
        "Frogs can’t fly, but they can jump.",
        "Hamsters can climb trees, but they can’t fly.",
    };
    std::string resposta_player;
    std::vector<engine::SoundSource*> audio;  // audio1 .. audio9
    engine::Node* btnCheck = nullptr;

protected:
    void setUp() override;
    void phaseShown() override;
    void hideWorkingPanels() override;
    // WaitAndGo ends here: the recording, then the next phase 3 s later.
    void afterBadgeReset(bool, int32_t answeredPhase) override { startRoutine(TocaSom(answeredPhase)); }

private:
    void InserePalavras();
    void LimpaResposta();
    engine::Routine TocaSom(int32_t answeredPhase);
};

}  // namespace checkpoints
