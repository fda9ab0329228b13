// The texts the voice pack is made of come from the designs as the game expands them:
// template arguments, repeats over lists and counts, and templates copied at run time.
#include <gtest/gtest.h>

#include "design/design.h"
#include "design/spoken_texts.h"

namespace {

using nlohmann::json;
using Texts = std::vector<std::string>;

struct Library {
    engine::DesignLibrary designs;
    void screen(const std::string& name, const char* design) { designs.addScreen(name, json::parse(design), name + ".json"); }
    void templ(const std::string& name, const char* node) { designs.addTemplate(name, json::parse(node), "t.json"); }
};

TEST(SpokenTexts, ComeFromTheExpandedObjects) {
    Library lib;
    lib.templ("prompt", R"({"args": {"say": "Hello."}, "name": "p", "sound": {"say": "$say"}})");
    lib.templ("needs_word", R"({"args": {"word": "x"}, "name": "w", "sound": {"say": "Find $word."}})");
    lib.templ("copied_later", R"({"name": "c", "sound": {"say": "Well done!"}})");
    lib.templ("effect_only", R"({"name": "e", "sound": {"effect": "right"}})");
    lib.templ("not_alone", R"({"name": "b", "sound": {"say": "$nothing_fills_this"}})");
    lib.screen("game", R"({"root": {"children": [
        {"use": "prompt", "with": {"say": "Touch the nose."}},
        {"use": "prompt", "name": "p2"},
        {"repeat": ["thirty-two", "fifteen"], "each": {"use": "needs_word", "name": "n$index", "with": {"word": "$item"}}},
        {"repeat": 2, "each": {"name": "s$number", "sound": {"say": "Number $number costs $$1."}}},
        {"name": "rec", "sound": {"say": "A cat.", "file": "cat.wav"}},
        {"name": "again", "sound": {"say": "Touch the nose."}}
    ]}})");
    std::vector<std::string> errors;
    Texts said;
    auto error = engine::spokenTextsOfScreen(lib.designs, "game", said);
    ASSERT_FALSE(error) << *error;
    // In tree order, each once; a recording's text too (it is said until the file exists).
    EXPECT_EQ(said, (Texts{"Touch the nose.", "Hello.", "Find thirty-two.", "Find fifteen.", "Number 1 costs $1.",
                           "Number 2 costs $1.", "A cat."}));
    // The whole game adds what the templates say when copied alone at run time (with their
    // arguments' defaults); one that cannot be copied alone adds nothing and is no error.
    Texts all = engine::spokenTexts(lib.designs, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(all, (Texts{"A cat.", "Find fifteen.", "Find thirty-two.", "Find x.", "Hello.", "Number 1 costs $1.",
                          "Number 2 costs $1.", "Touch the nose.", "Well done!"}));
}

TEST(SpokenTexts, AScreenThatDoesNotExpandIsReportedAndTheRestCount) {
    Library lib;
    lib.screen("broken", R"({"root": {"children": [{"use": "no_such_template"}]}})");
    lib.screen("fine", R"({"root": {"children": [{"name": "a", "sound": {"say": "Yes!"}}]}})");
    std::vector<std::string> errors;
    EXPECT_EQ(engine::spokenTexts(lib.designs, errors), Texts{"Yes!"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no_such_template"), std::string::npos) << errors[0];
}

}  // namespace
