// The learner file's stream against the golden files, and the file-name mapping.
#include <gtest/gtest.h>

#include "learner_files.h"
#include "nrbf/nrbf.h"
#include "record/learner_fields.h"
#include "record/learner_file.h"

namespace {

// Reduces a learner to the fields the file holds, in file order, so that it can be compared with a
// recorded state. Fields kept only in memory would otherwise make every comparison fail.
nlohmann::ordered_json storedFields(const record::DataModel& m) {
    nlohmann::ordered_json all = record::learnerToJson(m), stored = nlohmann::ordered_json::object();
    for (const auto& name : record::fileMemberNames()) stored[name] = all[name];
    return stored;
}

// The name is part of the encoded stream, so it must match the one in the golden defaults file to
// the letter for the byte comparison below to hold.
const char* kLibrary = "Marvindo2, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

class GoldenLearnerFile : public testing::TestWithParam<std::string> {};

TEST_P(GoldenLearnerFile, LoadsSavesAndReloadsToItsState) {
    record::DataModel m;
    m.logado = false;
    auto bytes = nrbf_test::readBytes(nrbf_test::fixturePath(GetParam(), ".dat"));
    ASSERT_EQ(record::decodeLearnerFile(bytes, m), std::nullopt);
    EXPECT_EQ(storedFields(m), nrbf_test::loadState(GetParam()));

    // The second trip starts from an untouched learner and compares fields rather than bytes, so
    // it shows that encoding loses nothing from any fixture.
    record::DataModel again;
    ASSERT_EQ(record::decodeLearnerFile(record::encodeLearnerFile(m, kLibrary), again), std::nullopt);
    EXPECT_EQ(storedFields(again), storedFields(m));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenLearnerFile, testing::ValuesIn(nrbf_test::fixtureNames()));

// Files in forms other program versions or writers produce load to the state the
// platform's reader reads from them, and the ones it refuses are refused.
class LearnerFileVariant : public testing::TestWithParam<std::string> {};

TEST_P(LearnerFileVariant, LoadsToWhatThePlatformReadsOrIsRefusedLikeThere) {
    const auto bytes = nrbf_test::readBytes(nrbf_test::variantPath(GetParam(), ".dat"));
    record::DataModel m;
    // Marker values: a refused file must leave them standing, which shows that decoding changes
    // nothing until the whole file is accepted.
    m.email = "before";
    m.cp_pontosU = 9;
    const auto error = record::decodeLearnerFile(bytes, m);
    if (nrbf_test::variantIsRefused(GetParam())) {
        EXPECT_NE(error, std::nullopt);
        EXPECT_EQ(m.email, "before");
        EXPECT_EQ(m.cp_pontosU, 9);
        return;
    }
    ASSERT_EQ(error, std::nullopt) << *error;
    EXPECT_EQ(storedFields(m), nrbf_test::loadVariantState(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Variants, LearnerFileVariant, testing::ValuesIn(nrbf_test::variantNames()));

TEST(LearnerFile, WrittenDefaultsAreTheGoldenDefaultsFile) {
    // The only comparison of whole streams here: a change in member order, ids or text references
    // fails it even when the result still loads.
    EXPECT_EQ(record::encodeLearnerFile(record::DataModel{}, kLibrary),
              nrbf_test::readBytes(nrbf_test::fixturePath("a_defaults", ".dat")));
}

TEST(LearnerFile, UnreadableContentLeavesTheStateAlone) {
    record::DataModel m;
    m.email = "ana";
    auto good = record::encodeLearnerFile(m, kLibrary);
    // Nothing at all, a header cut short, and a complete stream without its last byte. The last
    // shows that the end marker is required even when all values are present.
    std::vector<std::vector<uint8_t>> bad = {{}, {0x00, 0x01}, std::vector<uint8_t>(good.begin(), good.end() - 1)};
    // A record whose text member holds a number: no conversion makes it a text.
    nrbf::Object other = nrbf_test::learnerFromJson(nrbf_test::loadState("a_defaults"));
    // Kind and value have to change together, because write() throws when a value does not fit its
    // member's kind and the decoder would never be reached.
    other.description.members[1].kind = nrbf::MemberKind::Int32;
    other.values[1] = nrbf::int32Value(5);
    bad.push_back(nrbf::write(other));
    // Another class.
    other = nrbf_test::learnerFromJson(nrbf_test::loadState("a_defaults"));
    // Members and values stay valid, so the class name alone must cause the refusal.
    other.description.className = "FunctionsClass+Other";
    bad.push_back(nrbf::write(other));
    for (const auto& bytes : bad) {
        record::DataModel target;
        target.email = "before";
        EXPECT_NE(record::decodeLearnerFile(bytes, target), std::nullopt) << bytes.size() << " bytes";
        EXPECT_EQ(target.email, "before");
    }
}

// Loading over a learner already in memory (as a reload does): every stored field
// takes the file's value, texts the file lacks become absent, unstored fields stay.
TEST(LearnerFile, LoadingOverALearnerReplacesEveryStoredFieldAndKeepsTheOthers) {
    for (const std::string& name : nrbf_test::fixtureNames()) {
        record::DataModel fresh;
        const auto bytes = nrbf_test::readBytes(nrbf_test::fixturePath(name, ".dat"));
        ASSERT_EQ(record::decodeLearnerFile(bytes, fresh), std::nullopt) << name;
        record::DataModel over;
        // Fills every field with something recognisable, so one that decoding skips keeps its
        // filler and differs from the fresh load. The branches must be if constexpr, since the
        // lambda is compiled once per field type and a string cannot be assigned to an int.
        record::forEachField(over, [](const char*, auto& field) {
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, record::Text>) field = std::string(40, 'x');
            else if constexpr (std::is_same_v<T, bool>) field = true;
            else field = -77;
        });
        // Copied before decoding, to have the old values of the unstored fields to compare with.
        const record::DataModel before = over;
        ASSERT_EQ(record::decodeLearnerFile(bytes, over), std::nullopt) << name;
        EXPECT_EQ(storedFields(over), storedFields(fresh)) << name;
        EXPECT_EQ(over.projectName, before.projectName) << name;
        EXPECT_EQ(over.logado, before.logado) << name;
        EXPECT_EQ(over.my_level, before.my_level) << name;
    }
}

TEST(LearnerFileName, OrdinaryIdsKeepTheirNamesUnsafeOnesAreEscapedReversibly) {
    // Single dots stay, while ".." and separators are escaped. A "%" is escaped only where it
    // would read as a code: "50%" is kept, but "100%2Foff" becomes "100%252Foff", or it would
    // decode to "100/off".
    const std::pair<std::string, std::string> cases[] = {
        {"ana", "ana"},
        {"maria.silva@escola.com.br", "maria.silva@escola.com.br"},
        {"João 12", "João 12"},
        {"50%", "50%"},
        {"", ""},
        {"../../x", "%2E%2E%2F%2E%2E%2Fx"},
        {"a/b", "a%2Fb"},
        {"/etc/passwd", "%2Fetc%2Fpasswd"},
        {"a\\b", "a%5Cb"},
        {"..", "%2E%2E"},
        {std::string("a\0b", 3), "a%00b"},
        {"100%2Foff", "100%252Foff"},  // a literal code stays distinguishable
    };
    for (const auto& [id, part] : cases) {
        EXPECT_EQ(record::fileNamePart(id), part) << id;
        // Decoding must return the exact id, because the user list shows ids recovered from file
        // names.
        EXPECT_EQ(record::idFromFileNamePart(part), id) << part;
        EXPECT_EQ(record::fileNamePart(id).find('/'), std::string::npos);
        EXPECT_EQ(record::fileNamePart(id).find(".."), std::string::npos);
    }
}

}  // namespace
