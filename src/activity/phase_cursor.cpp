/*
 * Steps a phase field owned by the caller and answers each request to leave a phase with refused,
 * next or end. A successful leave opens a change-over or ends the run, arrive closes the
 * change-over, and moveTo clears both states. During a change-over the field already holds the
 * next phase while playing_ still holds the old one.
 */
#include "activity/phase_cursor.h"

namespace activity {

PhaseCursor::PhaseCursor(int32_t& fase, int32_t first, int32_t last, AtEnd atEnd)
    : fase_(fase), first_(first), last_(last < first ? first : last), atEnd_(atEnd), playing_(first) {
    fase_ = first;
}

PhaseCursor::Step PhaseCursor::leave() { return leave(playing_); }

PhaseCursor::Step PhaseCursor::leave(int32_t answeredPhase) {
    if (ended_) {
        refusal_ = "phase " + std::to_string(answeredPhase) + " is not left: the activity has ended";
        return Step::Refused;
    }
    if (changingOver_) {
        refusal_ = "phase " + std::to_string(answeredPhase) + " is not left: phase " + std::to_string(playing_) +
                   " is already being left";
        return Step::Refused;
    }
    if (answeredPhase != playing_) {
        refusal_ = "phase " + std::to_string(answeredPhase) + " is already left";
        return Step::Refused;
    }
    refusal_.clear();
    // With last_ at 3, leaving phase 3 ends the run; the field stays 3, or becomes 4 with
    // OnePastLast.
    if (playing_ >= last_) {
        ended_ = true;
        if (atEnd_ == AtEnd::OnePastLast) fase_ = last_ + 1;
        return Step::ToEnd;
    }
    changingOver_ = true;
    fase_ = playing_ + 1;
    return Step::ToNext;
}

void PhaseCursor::arrive() {
    if (!changingOver_) return;
    changingOver_ = false;
    playing_ = fase_;
}

bool PhaseCursor::moveTo(int32_t phase) {
    if (phase < first_ || phase > last_) return false;
    changingOver_ = false;
    ended_ = false;
    playing_ = phase;
    fase_ = phase;
    return true;
}

}  // namespace activity
