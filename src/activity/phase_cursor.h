#pragma once
#include <cstdint>
#include <string>

namespace activity {

// Moves an activity through its phases so that each phase is left once.
//
// The cursor drives the activity's `fase` field. Leaving a phase either starts the
// change-over to the next phase, which lasts until the activity reports the next phase
// screen shown (`arrive`), or ends the activity. While a change-over runs, and after
// the end, nothing more is left: answers that come in then are judged as the activity
// says, but they never skip a phase unseen or go past the last phase screen.
class PhaseCursor {
public:
    enum class Step { Refused, ToNext, ToEnd };
    // Where `fase` stands once the last phase is left: on it (games), or one past it
    // (checkpoint activities of groups 1 and 2 count it up before deciding).
    enum class AtEnd { StayOnLast, OnePastLast };

    PhaseCursor(int32_t& fase, int32_t first, int32_t last, AtEnd atEnd = AtEnd::StayOnLast);

    // Leaves the phase being played: `fase` moves to the next phase (ToNext) or to its
    // end position (ToEnd). Refused during a change-over and after the end.
    Step leave();
    // The same, for an answer given in `answeredPhase`: refused as well when the
    // activity has meanwhile moved on from that phase.
    Step leave(int32_t answeredPhase);
    // The next phase screen shows: its phase can be played and left.
    void arrive();
    // Free navigation between phases (back and next buttons): plays `phase` at once.
    // Returns false, moving nothing, for a phase outside first..last.
    bool moveTo(int32_t phase);

    int32_t playing() const { return playing_; }
    int32_t first() const { return first_; }
    int32_t last() const { return last_; }
    bool changingOver() const { return changingOver_; }
    bool ended() const { return ended_; }
    // Why the last leave was refused, for the log.
    const std::string& refusal() const { return refusal_; }

private:
    int32_t& fase_;
    int32_t first_;
    int32_t last_;
    AtEnd atEnd_;
    int32_t playing_;
    bool changingOver_ = false;
    bool ended_ = false;
    std::string refusal_;
};

}  // namespace activity
