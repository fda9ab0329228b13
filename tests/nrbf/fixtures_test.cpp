// The golden learner files: reading them, writing their states, and refusing
// every truncation of them.
#include <gtest/gtest.h>

#include "nrbf/nrbf.h"
#include "learner_files.h"

namespace {

using nrbf_test::fixturePath;
using nrbf_test::learnerFromJson;
using nrbf_test::loadState;
using nrbf_test::readBytes;

class LearnerFixture : public testing::TestWithParam<std::string> {
protected:
    std::vector<std::uint8_t> bytes() const { return readBytes(fixturePath(GetParam(), ".dat")); }
};

TEST_P(LearnerFixture, ReadsToItsGoldenState) {
    const auto data = bytes();
    const auto result = nrbf::read(data);
    ASSERT_TRUE(result.ok()) << result.error.describe();

    const auto state = loadState(GetParam());
    ASSERT_EQ(state.size(), 99u);
    EXPECT_EQ(nrbf_test::jsonFromObject(*result.object), state);
    // Same class, library, member names and kinds, in the same order.
    EXPECT_EQ(result.object->description, learnerFromJson(state).description);
    EXPECT_EQ(result.end, data.size());
}

TEST_P(LearnerFixture, WrittenStateReadsBackToTheSameObject) {
    const auto object = learnerFromJson(loadState(GetParam()));
    const auto written = nrbf::write(object);
    // The reader refuses references to ids not defined earlier, so reading the
    // stream back also shows that the writer refers only backwards.
    const auto result = nrbf::read(written);
    ASSERT_TRUE(result.ok()) << result.error.describe();
    EXPECT_EQ(*result.object, object);
    EXPECT_EQ(result.end, written.size());
}

TEST_P(LearnerFixture, WrittenStateIsByteIdenticalToTheFileThatRefersBack) {
    // f_learner_distinct holds b_learner's state with every text written out
    // again; a writer that refers back produces b_learner's bytes for it.
    const std::string golden = GetParam() == "f_learner_distinct" ? "b_learner" : GetParam();
    const auto written = nrbf::write(learnerFromJson(loadState(GetParam())));
    EXPECT_EQ(written, readBytes(fixturePath(golden, ".dat")));
}

TEST_P(LearnerFixture, EveryTruncationIsRefusedWithinTheBytesGiven) {
    const auto data = bytes();
    for (std::size_t length = 0; length < data.size(); ++length) {
        const auto result = nrbf::read(data.data(), length);
        ASSERT_FALSE(result.ok()) << "truncated to " << length << " bytes";
        EXPECT_LE(result.error.offset, length) << result.error.describe();
    }
}

TEST_P(LearnerFixture, BytesAfterMessageEndAreIgnored) {
    const auto data = bytes();
    auto extended = data;
    const std::vector<std::uint8_t> junk = {0x42, 0x00, 0xFF, 0x09, 0x07, 0x00, 0x00, 0x00};
    extended.insert(extended.end(), junk.begin(), junk.end());

    const auto plain = nrbf::read(data);
    const auto result = nrbf::read(extended);
    ASSERT_TRUE(result.ok()) << result.error.describe();
    EXPECT_EQ(*result.object, *plain.object);
    EXPECT_EQ(result.end, data.size());
}

INSTANTIATE_TEST_SUITE_P(Golden, LearnerFixture, testing::ValuesIn(nrbf_test::fixtureNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// A save that is shorter than the file it overwrites leaves the old tail in
// place; the newer stream still reads on its own.
TEST(LearnerFile, ShorterStreamOverAnOlderLongerOneReadsAsTheNewer) {
    const auto older = readBytes(fixturePath("d_long", ".dat"));
    const auto newer = nrbf::write(learnerFromJson(loadState("a_defaults")));
    ASSERT_LT(newer.size(), older.size());
    auto file = newer;
    file.insert(file.end(), older.begin() + static_cast<std::ptrdiff_t>(newer.size()), older.end());

    const auto result = nrbf::read(file);
    ASSERT_TRUE(result.ok()) << result.error.describe();
    EXPECT_EQ(nrbf_test::jsonFromObject(*result.object), loadState("a_defaults"));
    EXPECT_EQ(result.end, newer.size());
}

// The shape check accepts each golden file against the description that the
// game expects and names the first difference otherwise.
TEST(LearnerFile, ShapeCheckAgainstTheExpectedDescription) {
    const auto expected = learnerFromJson(loadState("a_defaults")).description;
    const auto result = nrbf::read(readBytes(fixturePath("c_unicode", ".dat")));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(nrbf::shapeMismatch(result.object->description, expected), std::nullopt);

    auto older = expected;
    older.members.pop_back();
    const auto mismatch = nrbf::shapeMismatch(result.object->description, older);
    ASSERT_TRUE(mismatch.has_value());
    EXPECT_NE(mismatch->find("99 members, expected 98"), std::string::npos) << *mismatch;
}

}  // namespace
