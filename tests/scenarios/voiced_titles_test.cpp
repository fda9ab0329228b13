// An instruction title a child may not read yet is said by the listen button beside it:
// the button says the title's English half, and a tap plays it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "support/scenario.h"

namespace {

// The words of a text without its closing punctuation ("Spin the wheel!" -> "Spin the wheel").
std::string withoutClosingMark(std::string text) {
    while (!text.empty() && (text.back() == '.' || text.back() == '!' || text.back() == '?')) text.pop_back();
    return text;
}

TEST(VoicedTitles, TheListenButtonSaysTheTitlesEnglishHalf) {
    struct Case {
        std::string screen, title, button;
    };
    const std::vector<Case> cases = {
        {"ck2q1l1", "titulo", "titulo/ouvir_titulo"},
        {"ck2q1l2", "roxo/titulo", "roxo/ouvir_titulo"},
        {"ck2q1l3", "fase1/titulo", "fase1/titulo/ouvir_titulo"},
        {"ck2q1l4", "frase/titulo", "frase/ouvir_titulo"},
        {"ck2q1l5", "frase/titulo", "frase/ouvir_titulo"},
        {"ck2q2l1", "frase/titulo", "frase/ouvir_titulo"},
        {"ck2q2l2", "roleta/titulo", "roleta/ouvir"},
        {"ck2q2l3", "frase/titulo", "frase/ouvir_titulo"},
        {"ck2q2l4", "frase/titulo", "frase/ouvir_titulo"},
        {"ck2q2l5", "frase/titulo", "frase/ouvir_titulo"},
        {"ck2q3l3", "telas/fase1/titulo", "telas/fase1/titulo/ouvir_titulo"},
        {"ck2q3l4", "telas/fase1/titulo", "telas/fase1/titulo/ouvir_titulo"},
        {"ck2q3l5", "grpTelas/fase1/titulo", "grpTelas/fase1/titulo/ouvir_titulo"},
        {"ck2q4l1", "frase/titulo", "frase/ouvir_titulo"},
        {"ck2q4l2", "frase/titulo", "frase/ouvir_titulo"},
        {"ck2q4l3", "title", "title/ouvir_titulo"},
        {"ck2q4l4", "title", "title/ouvir_titulo"},
        {"ck2q4l5", "frase", "frase/ouvir_titulo"},
        {"jogo8", "telas/fase1/dica", "telas/fase1/dica/ouvir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        testing_support::Scenario sc;
        const std::string out = sc.play("open " + c.screen + "\nwait 0.5\ntap " + c.button + "\nwait 0.1\nsounds\n");
        const std::string title = sc.node(c.title).text();
        // Portuguese first, then English: on one line after " · " or on the line below; a
        // title with its Portuguese in a label of its own is all English.
        const std::string mark = title.find('\n') != std::string::npos ? "\n" : " · ";
        const size_t dot = title.find(mark);
        std::string english = dot == std::string::npos ? title : title.substr(dot + mark.size());
        // The listen button's picture in a title is said by its name.
        for (size_t at; (at = english.find("🔊")) != std::string::npos;) english.replace(at, std::string("🔊").size(), "the speaker");
        const engine::Node& button = sc.node(c.button);
        ASSERT_TRUE(button.sound) << c.button << " has no sound";
        EXPECT_EQ(withoutClosingMark(button.sound->clip.text), withoutClosingMark(english));
        EXPECT_EQ(testing_support::lastSound(out), "sound " + button.name()) << out;
    }
}

}  // namespace
