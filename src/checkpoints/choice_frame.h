#pragma once
#include <string>
#include <vector>

#include "checkpoints/one_try_frame.h"

namespace checkpoints {

// What one choose-one-of-four activity shows: the four texts of each phase in button
// order, the button that holds the right one, the recording each phase plays (index into
// `audio`), where the buttons sit on a phase screen, and the pause after the badge reset.
struct ChoiceContent {
    std::vector<std::vector<std::string>> Opcoes;
    std::vector<int> Resp_corretas;
    std::vector<int> recordings;
    int buttonsChild = 2;
    double pauseAfterReset = 0;
};

// A phase screen per phase with four sentence buttons; a tap plays the phase's
// recording, marks the right sentence (found by its text), scores +10 or -10, and after
// the badge reset (and its pause) the next phase shows. One try per phase.
class ChoiceFrame : public OneTryFrame {
public:
    ChoiceFrame(record::DataModel& learner, const activity::ActivityInfo& info, const ChoiceContent& content)
        : OneTryFrame(learner, info, {.lastPhase = int(content.Opcoes.size()) - 1}), content_(content) {}

    void ClickWord();
    void InsereFrases();
    // The right sentence of `phase` ("" outside the table).
    std::string rightSentence(int phase) const;

    const ChoiceContent& content() const { return content_; }

    engine::Node* title = nullptr;
    std::vector<engine::SoundSource*> audio;

protected:
    void setUp() override { InsereFrases(); }
    void phaseShown() override { InsereFrases(); }
    void hideWorkingPanels() override {
        if (title) title->setActive(false);
    }
    void afterBadgeReset(bool, int32_t answeredPhase) override;

private:
    engine::Node* buttons() const;
    engine::Routine ProxEtp(int32_t answeredPhase);
    const ChoiceContent& content_;
};

// Declares a choice activity with its fields and operations.
template <class C>
engine::ComponentDef<C> defineChoiceActivity(engine::ComponentRegistry& registry, record::DataModel& learner,
                                             const activity::ActivityInfo& info, int recordings) {
    return defineActivity<C>(registry, learner, info, {.phases = "telas", .wrongSound = "errado"})
        .object("title", &C::title)
        .sounds("audio", recordings, &C::audio)
        .op("ClickWord", &C::ClickWord);
}

}  // namespace checkpoints
