// The shared test support reports what a test looked for and did not find as a failure
// of that test, never as a crash of the whole test program.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/scenario.h"

using testing_support::lastLineStartingWith;
using testing_support::lastOf;
using testing_support::lastSound;
using testing_support::Scenario;

namespace {

TEST(ScenarioSupport, TheLastSoundIsTheLastSoundLine) {
    Scenario s;
    const std::string out = s.play("open ck2q3l3\nwait 0.01\ntap btnCheck\nwait 1.02\nsounds\n");
    EXPECT_EQ(lastSound(out), "sound audio1");
    EXPECT_EQ(lastSound("sound a\nlog: b\nsound c\nscreen d 1\n"), "sound c");
    EXPECT_EQ(lastLineStartingWith("screen a 1\nscreen b 2\n", "screen "), "screen b 2");
}

TEST(ScenarioSupport, NoSoundFailsTheTestThatAskedAndSaysWhatCameInstead) {
    std::string got = "?";
    EXPECT_NONFATAL_FAILURE(got = lastSound(""), "no line starting with \"sound \" in the output, which is empty");
    EXPECT_EQ(got, "");
    EXPECT_NONFATAL_FAILURE(got = lastSound("log: wrong\nscreen ck2q3l3 1\n"),
                            "no line starting with \"sound \" in the output, which ends:\nlog: wrong\nscreen ck2q3l3 1\n");
    EXPECT_NONFATAL_FAILURE(got = lastLineStartingWith("sound a\n", "screen "), "\"screen \"");
    EXPECT_NONFATAL_FAILURE(got = lastOf({}, "sound played"), "there is no sound played");
    EXPECT_EQ(got, "");
    EXPECT_EQ(lastOf({"certo", "vitoria"}, "sound played"), "vitoria");
}

}  // namespace
