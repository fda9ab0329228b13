#include <gtest/gtest.h>

#include <set>

#include "design/spoken_texts.h"
#include "engine/backend/posix_storage.h"
#include "support/test_engine.h"

using testing_support::TestEngine;

namespace {

// The browser build makes a speech file for every text the designs say: texts that
// templates and repeats make count, placeholders never reach it.
TEST(SpokenTexts, AreTheTextsTheScreensSayWithTemplatesAndRepeatsWorkedOut) {
    TestEngine t;
    t.addTemplate("ask", R"({"args": {"word": "one"}, "name": "ask", "sound": {"say": "Find $word."}})");
    t.addTemplate("needs", R"({"args": {"w": "Defaults are no text."}, "name": "n", "sound": {"say": "$w"}})");
    t.addTemplate("copied", R"({"name": "c", "children": [{"name": "s", "sound": {"say": "Copied while playing."}}]})");
    t.addScreen("first", R"({"templates": {"own": {"args": {"a": "Hi."}, "name": "o", "sound": {"say": "$a"}},
                                     "own_copied": {"name": "p", "sound": {"say": "Own copy."}}},
        "root": {"children": [{"use": "ask", "with": {"word": "three"}}, {"use": "own", "with": {"a": "Bye."}},
        {"repeat": ["Cat.", "Dog."], "each": {"name": "s$number", "sound": {"say": "$item"}}},
        {"name": "x", "sound": {"effect": "right"}}, {"name": "two lines", "sound": {"say": "a\nb"}}]}})");
    t.addScreen("second", R"({"root": {"children": [{"use": "nothing"}]}})");
    std::set<std::string> problems;
    const std::set<std::string> texts = engine::spokenTexts(t.designs, problems);
    EXPECT_EQ(texts, (std::set<std::string>{"Bye.", "Cat.", "Copied while playing.", "Dog.", "Find three.", "Own copy."}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.begin()->find("no template named 'nothing'"), std::string::npos) << *problems.begin();
}

TEST(SpokenTexts, TheRealDesignsSayNoPlaceholder) {
    engine::PosixStorage storage(MARVINDO_DESIGNS_DIR);
    engine::DesignLibrary designs;
    ASSERT_FALSE(designs.loadFolder(storage, MARVINDO_DESIGNS_DIR));
    std::set<std::string> problems;
    const std::set<std::string> texts = engine::spokenTexts(designs, problems);
    EXPECT_TRUE(problems.empty()) << *problems.begin();
    EXPECT_GT(texts.size(), 250u);
    for (const std::string& text : texts) EXPECT_EQ(text.find('$'), std::string::npos) << text;
    for (const char* said : {"Flavoured.", "Go past the bank.", "Find forty-eight.", "Yes! It is a dog."})
        EXPECT_TRUE(texts.count(said)) << said;
}

}  // namespace
