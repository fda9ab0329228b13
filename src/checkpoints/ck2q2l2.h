#pragma once
#include "checkpoints/frame.h"
#include "checkpoints/roulette.h"

namespace checkpoints {

// Food-group roulette: the wheel picks a food group not played yet; in its picture the
// learner taps three items that belong to the group. Five pictures, then the end.
// Slot G.
class ck2q2l2 : public CheckpointBase {
public:
    ck2q2l2(record::DataModel& learner, const activity::ActivityInfo& info);

    void opened() override;
    void ClickCerto();
    void ClickErrado();

    Needle* _needle = nullptr;
    engine::Node* roleta = nullptr;
    std::vector<engine::SoundSource*> som;  // som1 .. som5: the recording of each food group
    int32_t qtdAcertos = 0;
    int32_t qtdCena = 0;

    static constexpr int kRightPerPicture = 3;
    static constexpr int kPictures = 5;

protected:
    void afterBadgeReset(bool right, int32_t answeredPhase) override;
    void hideWorkingPanels() override;

private:
    engine::Routine Proxfase();
    engine::Routine Fim();
    // Badge resets are started and finish in the same order (each after one second);
    // the one started by a picture's third right tap finishes the picture.
    int64_t resetsStarted_ = 0;
    int64_t resetsDone_ = 0;
    int64_t finishingReset_ = 0;  // 0: no picture waits to finish
};

}  // namespace checkpoints
