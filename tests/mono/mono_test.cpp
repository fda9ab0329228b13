// Files our writer makes are read by Mono's BinaryFormatter to the same state,
// and files Mono writes are read by our reader to the same state.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "nrbf/nrbf.h"
#include "learner_files.h"

namespace {

using nrbf_test::learnerFromJson;
using nrbf_test::loadState;

#ifndef MARVINDO_MONO_MISSING

std::string scratch(const std::string& file) {
    std::filesystem::create_directories(MARVINDO_MONO_SCRATCH);
    return std::string(MARVINDO_MONO_SCRATCH) + "/" + file;
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// Runs the C# tool with the given arguments; true when it exits with 0.
bool runTool(const std::string& arguments) {
    const std::string command =
        quoted(MARVINDO_MONO) + " " + quoted(MARVINDO_MONO_TOOL) + " " + arguments;
    return std::system(command.c_str()) == 0;
}

#endif

class MonoCrossCheck : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
#ifdef MARVINDO_MONO_MISSING
        GTEST_SKIP() << MARVINDO_MONO_MISSING;
#endif
    }
};

TEST_P(MonoCrossCheck, MonoReadsWhatWeWrite) {
#ifndef MARVINDO_MONO_MISSING
    const auto state = loadState(GetParam());
    const std::string stream = scratch(GetParam() + ".ours.dat");
    const std::string printed = scratch(GetParam() + ".mono-read.json");
    nrbf_test::writeBytes(stream, nrbf::write(learnerFromJson(state)));

    ASSERT_TRUE(runTool("read " + quoted(stream) + " > " + quoted(printed)));
    std::ifstream in(printed);
    EXPECT_EQ(nlohmann::ordered_json::parse(in), state);
#endif
}

TEST_P(MonoCrossCheck, WeReadWhatMonoWrites) {
#ifndef MARVINDO_MONO_MISSING
    const auto state = loadState(GetParam());
    const std::string input = scratch(GetParam() + ".state.json");
    const std::string stream = scratch(GetParam() + ".mono.dat");
    std::ofstream(input) << state.dump(2);

    ASSERT_TRUE(runTool("write " + quoted(input) + " " + quoted(stream)));
    const auto bytes = nrbf_test::readBytes(stream);
    const auto result = nrbf::read(bytes);
    ASSERT_TRUE(result.ok()) << result.error.describe();
    EXPECT_EQ(*result.object, learnerFromJson(state));

    // Mono refers back to a string it has already written when the same
    // instance appears again; in these states the only repeated text is "",
    // which is one instance there, so its bytes match a writer that refers
    // back by content.
    EXPECT_EQ(bytes, nrbf::write(learnerFromJson(state)));
#endif
}

// Our writer refers back to any text written before, not only to "": Mono
// must resolve such references to non-empty texts too.
TEST_F(MonoCrossCheck, MonoResolvesOurReferencesToRepeatedNonEmptyTexts) {
#ifndef MARVINDO_MONO_MISSING
    auto state = loadState("c_unicode");
    state["email"] = state["matricula"];
    state["PlayerCards_Array"] = state["matricula"];
    const auto written = nrbf::write(learnerFromJson(state));
    const auto plain = nrbf::write(learnerFromJson(loadState("c_unicode")));
    ASSERT_LT(written.size(), plain.size());  // the repeats became references

    const std::string stream = scratch("repeated.ours.dat");
    const std::string printed = scratch("repeated.mono-read.json");
    nrbf_test::writeBytes(stream, written);
    ASSERT_TRUE(runTool("read " + quoted(stream) + " > " + quoted(printed)));
    std::ifstream in(printed);
    EXPECT_EQ(nlohmann::ordered_json::parse(in), state);
#endif
}

// The variants: the tool writes the committed bytes, and Mono's reader and ours
// read them to the same state, or both refuse them.
class MonoVariantCheck : public MonoCrossCheck {};

TEST_P(MonoVariantCheck, BothReadersAgree) {
#ifndef MARVINDO_MONO_MISSING
    const std::string name = GetParam();
    const std::string stream = scratch(name + ".variant.dat");
    const std::string printed = scratch(name + ".variant.mono-read.json");
    ASSERT_TRUE(runTool("variant " + name + " " +
                        quoted(nrbf_test::fixturePath("b_learner", ".read.json")) + " " + quoted(stream)));
    const auto bytes = nrbf_test::readBytes(stream);
    EXPECT_EQ(bytes, nrbf_test::readBytes(nrbf_test::variantPath(name, ".dat")))
        << "the committed variant is not what the tool writes: run tests/fixtures/regenerate.sh";

    const bool monoReads = runTool("read " + quoted(stream) + " > " + quoted(printed) + " 2> /dev/null");
    const auto learner = learnerFromJson(loadState("b_learner")).description;
    const auto ours = nrbf::readAs(bytes, learner);
    ASSERT_EQ(monoReads, ours.ok()) << (ours.ok() ? "Mono refuses it, we read it"
                                                  : "Mono reads it, we refuse: " + ours.error.describe());
    EXPECT_EQ(!monoReads, nrbf_test::variantIsRefused(name));
    if (monoReads) {
        std::ifstream in(printed);
        const auto monoState = nlohmann::ordered_json::parse(in);
        EXPECT_EQ(nrbf_test::jsonFromObject(*ours.object), monoState);
        EXPECT_EQ(monoState, nrbf_test::loadVariantState(name));
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(Variants, MonoVariantCheck, testing::ValuesIn(nrbf_test::variantNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

INSTANTIATE_TEST_SUITE_P(Golden, MonoCrossCheck, testing::ValuesIn(nrbf_test::fixtureNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
