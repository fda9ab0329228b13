#pragma once
#include "checkpoints/frame.h"

namespace checkpoints {

// How one activity of groups 3 and 4 runs the shared steps.
struct OneTrySetup {
    int lastPhase = 0;     // index of its last phase
    bool endLog = true;    // the end writes "FIM!"
    bool victory = true;   // the end plays `vitoria`
};

// The frame of the checkpoint activities of groups 3 and 4: one try per phase. Right
// or wrong, the badge reset runs `ProximaEtapa`, which shows the next phase screen at
// once, or after the last phase runs the end at once. The feedback writes no log line.
class OneTryFrame : public CheckpointBase {
public:
    OneTryFrame(record::DataModel& learner, const activity::ActivityInfo& info, OneTrySetup setup)
        : CheckpointBase(learner, info, {.first = 0, .last = setup.lastPhase}), setup_(setup) {}

    // Starts the stopwatch, then the activity's own set-up.
    void opened() override;

    // Right answer: the sound (`certo` unless the activity gives another), +10.
    void Acertou(engine::SoundSource* sound = nullptr);
    // Wrong answer: `erro` (unless the activity gives another), -10. No second try.
    void Errou(engine::SoundSource* sound = nullptr);
    // The next phase screen at once, or the end after the last phase.
    void ProximaEtapa() { advanceFrom(fase); }

    const OneTrySetup& setup() const { return setup_; }

protected:
    virtual void setUp() {}
    // The activity's own steps once the next phase screen shows.
    virtual void phaseShown() {}
    // By default the next phase follows the badge reset; activities with a further
    // wait start it here and call advanceFrom(answeredPhase) after it.
    void afterBadgeReset(bool, int32_t answeredPhase) override { advanceFrom(answeredPhase); }
    // Leaves `phase` when it is still the phase being played (once), then the next
    // phase screen or the end.
    void advanceFrom(int32_t phase);

private:
    OneTrySetup setup_;
};

}  // namespace checkpoints
