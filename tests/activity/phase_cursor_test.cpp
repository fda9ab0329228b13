// The phase cursor: each phase is left once, never past the last phase screen.
#include <gtest/gtest.h>

#include "activity/phase_cursor.h"

using activity::PhaseCursor;
using Step = PhaseCursor::Step;

namespace {

TEST(PhaseCursor, StartsOnTheFirstPhaseAndWalksToTheEnd) {
    struct Case {
        // Both ends belong to the range, so 0 to 2 means three phases.
        int32_t first, last;
        PhaseCursor::AtEnd atEnd;
        int32_t faseAtEnd;
    };
    // The first two cases both end with fase at 3, one by going past its last phase 2 and the
    // other by staying on its last phase 3. In 5 to 5 the loop below does not run and the first
    // leave already ends.
    for (const Case& c : {Case{0, 2, PhaseCursor::AtEnd::OnePastLast, 3}, Case{1, 3, PhaseCursor::AtEnd::StayOnLast, 3},
                          Case{5, 5, PhaseCursor::AtEnd::StayOnLast, 5}}) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        // A value outside all the ranges, so the check after the constructor proves that the
        // cursor wrote the first phase itself.
        int32_t fase = -7;
        PhaseCursor cursor(fase, c.first, c.last, c.atEnd);
        EXPECT_EQ(fase, c.first);
        for (int32_t k = c.first; k < c.last; ++k) {
            EXPECT_EQ(cursor.leave(), Step::ToNext);
            EXPECT_EQ(fase, k + 1) << "fase moves on at once";
            EXPECT_TRUE(cursor.changingOver());
            // Between leave and arrive the two numbers differ: after the first leave of 0 to 2,
            // fase is already 1 while playing still gives 0.
            EXPECT_EQ(cursor.playing(), k);
            cursor.arrive();
            EXPECT_EQ(cursor.playing(), k + 1);
        }
        EXPECT_EQ(cursor.leave(), Step::ToEnd);
        EXPECT_TRUE(cursor.ended());
        EXPECT_EQ(fase, c.faseAtEnd);
    }
}

TEST(PhaseCursor, RefusesWhatWouldSkipAPhaseOrEndTwice) {
    int32_t fase = 0;
    PhaseCursor cursor(fase, 0, 2, PhaseCursor::AtEnd::OnePastLast);

    ASSERT_EQ(cursor.leave(), Step::ToNext);
    EXPECT_EQ(cursor.leave(), Step::Refused) << "an answer during the change-over leaves nothing";
    EXPECT_EQ(cursor.leave(1), Step::Refused) << "nor does one for the phase not shown yet";
    EXPECT_EQ(fase, 1);
    // A refused leave also keeps a text with the reason.
    EXPECT_NE(cursor.refusal(), "");
    cursor.arrive();
    cursor.arrive();  // a second report of the same screen changes nothing
    EXPECT_EQ(cursor.playing(), 1);

    // The argument names the phase the caller means to leave. Phase 0 is already behind, so a late
    // call must not push phase 1 on.
    EXPECT_EQ(cursor.leave(0), Step::Refused) << "a late reset of a phase already left";
    EXPECT_EQ(cursor.playing(), 1);
    ASSERT_EQ(cursor.leave(1), Step::ToNext);
    cursor.arrive();
    ASSERT_EQ(cursor.leave(2), Step::ToEnd);
    EXPECT_EQ(cursor.leave(2), Step::Refused) << "the last phase ends once";
    EXPECT_EQ(cursor.leave(), Step::Refused);
    // An arrival reported after the end must not move fase on either.
    cursor.arrive();
    EXPECT_EQ(fase, 3) << "never further than one past the last phase";
}

TEST(PhaseCursor, NavigationMovesWithinThePhasesOnly) {
    int32_t fase = 0;
    PhaseCursor cursor(fase, 0, 6);
    EXPECT_TRUE(cursor.moveTo(4));
    EXPECT_EQ(fase, 4);
    // The range ends at 6 inclusive, so 7 and -1 are both refused and fase keeps its 4.
    EXPECT_FALSE(cursor.moveTo(7));
    EXPECT_FALSE(cursor.moveTo(-1));
    EXPECT_EQ(fase, 4);
    ASSERT_EQ(cursor.leave(), Step::ToNext);
    // The change from 4 to 5 is still open here. Moving to 2 cancels it, so phase 2 can be left
    // without a call to arrive.
    EXPECT_TRUE(cursor.moveTo(2)) << "a back button during a change-over lands on its phase";
    EXPECT_FALSE(cursor.changingOver());
    EXPECT_EQ(cursor.leave(2), Step::ToNext);
}

TEST(PhaseCursor, ALastPhaseBeforeTheFirstIsTheFirst) {
    int32_t fase = 0;
    // The last phase 1 is raised to the first, 3, which leaves a range of one phase that ends on
    // its first leave.
    PhaseCursor cursor(fase, 3, 1);
    EXPECT_EQ(cursor.last(), 3);
    EXPECT_EQ(cursor.leave(), Step::ToEnd);
}

}  // namespace
