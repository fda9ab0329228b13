#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "activity/activity_info.h"
#include "activity/end_view.h"
#include "activity/feedback.h"
#include "activity/phase_cursor.h"
#include "engine/component.h"
#include "record/data_model.h"
#include "record/functions_class.h"

namespace activity {

// The first and last phase of an activity and where `fase` stands after the last.
struct PhaseRange {
    int32_t first = 0;
    int32_t last = 0;
    PhaseCursor::AtEnd atEnd = PhaseCursor::AtEnd::StayOnLast;
};

// What the scored activities of every family share: the score with its label and
// badges, the one-second badge reset, the phase cursor, storing the result in the
// activity's slot, and the way back to its menu behind the loading cover. The family
// frames build their steps on it.
class ScoredActivity : public engine::Component {
public:
    ScoredActivity(record::DataModel& learner, ActivityInfo info, PhaseRange phases)
        : learner_(learner), info_(std::move(info)), cursor_(fase, phases.first, phases.last, phases.atEnd) {}

    // Bound to the menu button: the activity's menu behind the loading cover.
    void gotoMenu();

    const ActivityInfo& info() const { return info_; }
    const PhaseCursor& cursor() const { return cursor_; }

    int32_t score = 0;
    int32_t fase = 0;
    engine::Animator* animplus = nullptr;  // the badge shown last
    engine::Node* plus10 = nullptr;
    engine::Node* minus10 = nullptr;
    engine::Node* placar = nullptr;
    engine::Node* loading = nullptr;
    engine::Node* endView = nullptr;  // the end view `fim`
    record::FunctionsClass* Functions = nullptr;

    // Declares the shared fields and `gotoMenu` on an activity's component type.
    template <class C>
    static void defineShared(engine::ComponentDef<C>& def) {
        def.template ref<record::FunctionsClass>("Functions", "FunctionsClass", &C::Functions)
            .object("plus10", &C::plus10)
            .object("minus10", &C::minus10)
            .object("placar", &C::placar)
            .object("loading", &C::loading)
            .object("fim", &C::endView, false)
            .op("gotoMenu", &C::gotoMenu);
    }

protected:
    // Plays `sound` (when given), shows the +10 or -10 badge with the new score, and
    // starts the badge reset for an answer given in the current phase.
    void answerFeedback(bool right, engine::SoundSource* sound);
    // What follows the one-second badge reset of an answer given in `answeredPhase`.
    virtual void afterBadgeReset(bool /*right*/, int32_t /*answeredPhase*/) {}

    // The finish rule on the activity's slot; a result that could not be written is
    // logged (false when that is known at once). `nextScreen` opens after the write, as
    // Save does.
    bool storeResult(const std::string& nextScreen = "");

    // Shows the end view with the words that fit the score against the activity's best
    // possible points.
    void showEndView();

    Feedback badges() const { return {plus10, minus10, placar}; }

    record::DataModel& learner_;
    ActivityInfo info_;
    PhaseCursor cursor_;

private:
    engine::Routine BadgeReset(bool right, int32_t answeredPhase);
};

// Registers an activity type built by `C(learner, info)` under its component name.
template <class C>
engine::ComponentDef<C> defineComponent(engine::ComponentRegistry& registry, record::DataModel& learner,
                                        const ActivityInfo& info) {
    return registry.define<C>(info.component, [&learner, info] { return std::make_unique<C>(learner, info); });
}

}  // namespace activity
