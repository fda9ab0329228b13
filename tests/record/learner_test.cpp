// Learner id, clear, and the finish rule every activity calls.
#include <gtest/gtest.h>

#include "record/learner.h"
#include "record_fixture.h"

namespace {

using record::Family;
using record::Text;

// matricula and email are optional, so an absent value and an empty one are separate inputs. id is
// the expected answer, and it is empty when neither field yields one.
struct IdCase {
    Text matricula;
    Text email;
    std::string id;
};

TEST(LearnerId, MatriculaOfTwoOrMoreCharactersElseEmail) {
    const IdCase cases[] = {
        {"", std::nullopt, ""},          // a fresh program: nobody yet
        {"1234", "ana@x.com", "1234"},
        {"ab", "ana", "ab"},             // exactly 2 characters is enough
        {"a", "ana", "ana"},             // 1 character is not
        {"Zé", "ana", "Zé"},             // characters, not bytes
        {std::nullopt, "ana", "ana"},
        {"a", std::nullopt, ""},
    };
    // A fresh DataModel per case keeps a value from one row out of the next. The failure text
    // prints an absent field as (absent), which tells it apart from an empty one.
    for (const auto& c : cases) {
        record::DataModel m;
        m.matricula = c.matricula;
        m.email = c.email;
        EXPECT_EQ(record::learnerId(m), c.id) << c.matricula.value_or("(absent)") << " / " << c.email.value_or("(absent)");
    }
}

TEST(ClearLearner, EmptiesProgressAndTotalsButKeepsProgramFields) {
    record::DataModel m;
    // The totals start non-zero, so the zeros expected after clearLearner prove that it wrote
    // them. They also show that clearing differs from assigning a new DataModel, which would bring
    // 4, 3 and 21 back.
    EXPECT_EQ(m.games_total, 4);
    EXPECT_EQ(m.ar_total, 3);
    EXPECT_EQ(m.cp_total, 21);
    m.matricula = "1234";
    m.email = "ana";
    m.cp_pontosC = 90;
    m.m2_p3 = true;
    m.users[0] = "ana";
    m.my_level = "intro";
    m.totFiles = 7;
    record::clearLearner(m);
    EXPECT_EQ(m.games_total, 0);
    EXPECT_EQ(m.ar_total, 0);
    EXPECT_EQ(m.cp_total, 0);
    // The two id fields end differently: matricula is present but empty, email is absent. Code
    // that tests for one state must not assume the other.
    EXPECT_EQ(m.matricula, "");
    EXPECT_EQ(m.email, std::nullopt);
    EXPECT_EQ(m.PlayerCards_Array, std::nullopt);
    EXPECT_EQ(m.my_photo, "");
    EXPECT_EQ(m.cp_pontosC, 0);
    EXPECT_FALSE(m.m2_p3);
    EXPECT_EQ(m.users[0], std::nullopt);
    EXPECT_EQ(m.my_level, "intro");
    EXPECT_EQ(m.totFiles, 7);
    EXPECT_EQ(m.projectName, "userMV02_");
}

class FinishRule : public record_test::RecordTest {
protected:
    // Plays an activity for `seconds` and finishes it with `points`.
    void play(Family family, char slot, double seconds, int points) {
        // Reopen comes first because it points functions at the new screen's component; the timer
        // call and the finish must both reach that one.
        reopen();
        functions->ChangeTimer();
        // The 0.5 rounds to the nearest whole frame before the cast cuts the fraction: 3.0 s gives
        // 12.5, so 12 frames of 0.25 s.
        frames(int(seconds / 0.25 + 0.5), 0.25);
        record::finishActivity(learner, *functions, family, slot, points);
    }
};

TEST_F(FinishRule, FirstFinishCountsLaterOnesAddSecondsAndReplacePoints) {
    learner.email = "ana";
    play(Family::Checkpoint, 'A', 3.0, 130);
    EXPECT_EQ(learner.cp_feitas, 1);
    EXPECT_EQ(learner.cp_tempoA, 3);
    EXPECT_EQ(learner.cp_pontosA, 130);
    EXPECT_FALSE(functions->StartCount) << "the finish stops the stopwatch";
    // Seconds add up, 3 + 5 = 8, while points take the latest value even when it is lower, so 130
    // becomes 90. The finish count stays at 1.
    play(Family::Checkpoint, 'A', 5.0, 90);
    EXPECT_EQ(learner.cp_feitas, 1);
    EXPECT_EQ(learner.cp_tempoA, 8);
    EXPECT_EQ(learner.cp_pontosA, 90);
    EXPECT_TRUE(storage->exists(path("userMV02_ana.dat"))) << "the finish saves";
    EXPECT_EQ(engine->screen()->name(), "activity") << "an empty next screen stays";
}

TEST_F(FinishRule, ZeroSecondFinishCountsAgainNextTime) {
    // One frame of 0.25 s is stored as 0 whole seconds. The slot then still looks unplayed, so the
    // next finish raises the count from 1 to 2.
    play(Family::Game, 'D', 0.25, 40);
    EXPECT_EQ(learner.games_tempoD, 0);
    EXPECT_EQ(learner.games_feitas, 1);
    play(Family::Game, 'D', 2.0, 50);
    EXPECT_EQ(learner.games_feitas, 2);
    EXPECT_EQ(learner.games_pontosD, 50);
}

// Two screens finish into slot M, so the second one is treated as a repeat: 2 + 4 = 6 seconds, one
// finish, and the points of the later screen.
TEST_F(FinishRule, SharedSlotMCountsOnceAndAddsSeconds) {
    play(Family::Checkpoint, 'M', 2.0, 70);  // ck2q3l3
    play(Family::Checkpoint, 'M', 4.0, 30);  // ck2q3l4
    EXPECT_EQ(learner.cp_feitas, 1);
    EXPECT_EQ(learner.cp_tempoM, 6);
    EXPECT_EQ(learner.cp_pontosM, 30);
    EXPECT_EQ(learner.cp_tempoT + learner.cp_tempoU + learner.cp_pontosT + learner.cp_pontosU, 0);
}

TEST_F(FinishRule, AugmentedRealityStoresSecondsOnlyAndCanOpenTheMenu) {
    reopen();
    functions->ChangeTimer();
    frames(8, 0.25);
    // Eight frames of 0.25 s make the 2 seconds expected below. The menu opens with the next
    // frame, not inside this call, hence the extra frame before the screen name is checked.
    record::finishActivity(learner, *functions, Family::AugmentedReality, 'C', 999, "menu");
    EXPECT_EQ(learner.ar_tempoC, 2);
    EXPECT_EQ(learner.ar_feitas, 1);
    frames(1, 0.25);
    EXPECT_EQ(engine->screen()->name(), "menu");
}

TEST_F(FinishRule, UnknownSlotChangesNothing) {
    EXPECT_FALSE(record::finishActivity(learner, *functions, Family::Game, 'Z', 10));
    EXPECT_EQ(learner.games_feitas, 0);
    EXPECT_TRUE(log->contains("finish: no slot 'Z' in this activity family"));
}

}  // namespace
