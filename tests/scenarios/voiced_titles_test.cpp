// An instruction title a child may not read yet is said by the listen button beside it:
// the button says the title's English half, and a tap plays it. The titles are listed for
// the screens as built, then found on every activity screen and phase as drawn.
#include <algorithm>
#include <cctype>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/screen_rects.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "support/phase_groups.h"
#include "support/scenario.h"
#include "support/visible_objects.h"

namespace {

using engine::DrawnObject;
using engine::Node;
using engine::Rect;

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
        {"ck2q3l1", "telas/fase1/pergunta", "telas/fase1/pergunta/ouvir_titulo"},
        {"ck2q3l3", "telas/fase1/titulo", "telas/fase1/titulo/ouvir_titulo"},
        {"ck2q3l4", "telas/fase1/titulo", "telas/fase1/titulo/ouvir_titulo"},
        {"ck2q3l5", "grpTelas/fase1/titulo", "grpTelas/fase1/titulo/ouvir_titulo"},
        {"ck2q4l1", "frase/titulo", "frase/ouvir_titulo"},
        {"ck2q4l2", "frase/titulo", "frase/ouvir_titulo"},
        {"ck2q4l3", "title", "title/ouvir_titulo"},
        {"ck2q4l3", "telas/fase1/pergunta", "telas/fase1/pergunta/ouvir_titulo"},
        {"ck2q4l4", "title", "title/ouvir_titulo"},
        {"ck2q4l5", "frase", "frase/ouvir_titulo"},
        {"ck2q4l5", "telas/painel/pergunta", "telas/painel/pergunta/ouvir_titulo"},
        {"jogo4", "title/titulo1", "title/titulo1/ouvir_titulo"},
        {"jogo8", "telas/fase1/dica", "telas/fase1/dica/ouvir"},
        {"ar-menu", "popup/texto", "popup/ouvir"},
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

// A game's heading panel changes with the stage; the listen button shown is the one of
// the heading now shown, so after the switch it says the new heading.
TEST(VoicedTitles, AGamesListenButtonSaysTheHeadingOfTheStageShown) {
    testing_support::Scenario sc;
    sc.play("open jogo2\nwait 1\n");
    EXPECT_TRUE(sc.node("title/titulo_escolha/texto/ouvir_titulo").activeInHierarchy());
    EXPECT_FALSE(sc.node("title/titulo_ordem/texto/ouvir_titulo").activeInHierarchy());
    // The first choice answered, the game moves on to its first word-order phase.
    const std::string out = sc.more("tap fase0/opcao1\ntap fase0/opcao2\nwait 3\ntap title/titulo_ordem/texto/ouvir_titulo\n"
                                    "wait 0.1\nsounds\n");
    EXPECT_FALSE(sc.node("title/titulo_escolha/texto/ouvir_titulo").activeInHierarchy());
    const Node& button = sc.node("title/titulo_ordem/texto/ouvir_titulo");
    ASSERT_TRUE(button.activeInHierarchy()) << out;
    ASSERT_TRUE(button.sound);
    EXPECT_EQ(button.sound->clip.text, "Put in order.");
    EXPECT_EQ(testing_support::lastSound(out), "sound ouvir_titulo") << out;
}

// --- Every instruction title of every activity, found on the screen as drawn ---

// A title's words as the voice says them: letters, digits and apostrophes, in lower case;
// the speaker picture is said by its name.
std::vector<std::string> spokenWords(std::string text) {
    const std::vector<std::pair<std::string, std::string>> said = {{"🔊", " the speaker "}, {"’", "'"}};
    for (const auto& [from, to] : said)
        for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
    std::vector<std::string> words(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = (unsigned char)text[i];
        // Latin letters with accents (U+00C0..U+024F) are two bytes led by 0xC3..0xC9.
        const bool accented = c >= 0xC3 && c <= 0xC9 && i + 1 < text.size();
        if (std::isalnum(c) || c == '\'') words.back() += char(std::tolower(c));
        else if (accented) words.back() += text.substr(i, 2), ++i;
        else if (!words.back().empty()) words.emplace_back();
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

// A said text's sentences, each ending at ".", "!" or "?".
std::vector<std::string> sentencesOf(const std::string& said) {
    std::vector<std::string> sentences(1);
    for (size_t i = 0; i < said.size(); ++i) {
        sentences.back() += said[i];
        const bool ends = (said[i] == '.' || said[i] == '!' || said[i] == '?') && (i + 1 == said.size() || said[i + 1] == ' ');
        if (ends) sentences.emplace_back();
    }
    if (spokenWords(sentences.back()).empty()) sentences.pop_back();
    return sentences;
}

// Whether `said` says `words` as whole sentences: all of it, or a run of its sentences (a
// panel's one button says its title and its text, one after the other).
bool saysAsSentences(const std::string& said, const std::vector<std::string>& words) {
    const std::vector<std::string> sentences = sentencesOf(said);
    for (size_t from = 0; from < sentences.size(); ++from) {
        std::vector<std::string> run;
        for (size_t to = from; to < sentences.size() && run.size() < words.size(); ++to) {
            for (const std::string& w : spokenWords(sentences[to])) run.push_back(w);
            if (run == words) return true;
        }
    }
    return false;
}

// The English half of a title written in both languages: after the " · " on one line, or
// the line below the Portuguese. A line that starts in lower case goes on with the
// sentence above it: a text of one language on two lines.
std::optional<std::string> englishHalf(const std::string& text) {
    if (size_t dot = text.find(" · "); dot != std::string::npos) return text.substr(dot + std::string(" · ").size());
    const size_t newline = text.rfind('\n');
    if (newline == std::string::npos || newline + 1 >= text.size()) return std::nullopt;
    if (std::islower((unsigned char)text[newline + 1])) return std::nullopt;
    return text.substr(newline + 1);
}

bool onAControl(const Node* n) {
    for (; n; n = n->parent())
        if (n->button || n->dropdown || n->input) return true;
    return false;
}

// The space between two rectangles (0 when they meet), the larger of across and down.
float gap(const Rect& a, const Rect& b) {
    const float across = std::max({0.f, a.x - (b.x + b.w), b.x - (a.x + a.w)});
    const float down = std::max({0.f, a.y - (b.y + b.h), b.y - (a.y + a.h)});
    return std::max(across, down);
}

// A listen button sits beside its title: the ones here are 8 to 45 px from its box.
constexpr float kNear = 48;

std::string speech(const Node& n) {
    return n.sound && n.sound->clip.kind == engine::Clip::Kind::Speech ? n.sound->clip.text : "";
}

// The instruction titles showing now and whether each has its voice: a listen button
// near it that says its English and plays when tapped, or a clip said when the screen
// opened. An instruction title is a bold text in both languages, not on a control; the
// praise of an end view is none.
void checkShownTitles(testing_support::Scenario& sc, const std::string& where, const std::vector<std::string>& saidOnOpening,
                      std::vector<std::string>& problems) {
    engine::Engine& e = sc.program().engine();
    const std::vector<DrawnObject> drawn = engine::drawnObjects(e);
    ASSERT_FALSE(drawn.empty()) << where << ": nothing drawn (no text font?)";
    const std::vector<DrawnObject> shown = testing_support::visibleOnly(drawn);
    for (const DrawnObject& title : shown) {
        if (title.text.empty() || title.field || !title.node->label || !title.node->label->bold || onAControl(title.node))
            continue;
        const std::optional<std::string> english = englishHalf(title.text);
        if (!english || english->rfind("Well done", 0) == 0) continue;
        const std::vector<std::string> words = spokenWords(*english);
        if (std::any_of(saidOnOpening.begin(), saidOnOpening.end(), [&](const std::string& s) { return saysAsSentences(s, words); }))
            continue;
        std::string nearby;
        const DrawnObject* voice = nullptr;
        for (const DrawnObject& b : shown) {
            if (!b.button || speech(*b.node).empty() || gap(b.rect, title.rect) > kNear) continue;
            if (saysAsSentences(speech(*b.node), words)) {
                voice = &b;
                break;
            }
            nearby += " \"" + speech(*b.node) + "\"";
        }
        const std::string what = where + ": " + title.path + " \"" + title.text + "\"";
        if (!voice) {
            problems.push_back(what + " has no listen button saying \"" + *english + "\"" +
                               (nearby.empty() ? "" : "; the ones near it say" + nearby));
            continue;
        }
        const std::string path = voice->path.substr(voice->path.find('/') + 1);
        const std::string name = voice->node->name();
        const std::string out = sc.more("tap " + path + "\nwait 0.1\nsounds\n");
        if (testing_support::linesStartingWith(out, "sound " + name).empty())
            problems.push_back(what + ": tapping " + path + " says nothing:\n" + out);
    }
}

// Screens played a little, for titles that show only in play.
const std::vector<std::pair<std::string, std::string>> kPlayed = {
    {"ar1", "tap comecar\nwait 1\n"},
    {"ar2", "tap comecar\nwait 1\n"},
    {"ar3", "tap comecar\nwait 1\n"},
    {"jogo7", "tap telas/fase1/btnSom\nwait 5\n"},
    {"ck2q2l2", "tap btnGirar\nwait 12\n"},
    {"jogo2", "tap fase0/opcao1\ntap fase0/opcao2\nwait 3\n"},
};

// Shown one at a time: phase screens, the roulette's food scenes, a game's stage headings.
const std::regex kOneAtATime("(fase|pergunta|tela|questao)[0-9]+|cena[A-Z][a-z]+|titulo[0-9]+|titulo_[a-z]+");

TEST(VoicedTitles, EveryInstructionTitleOfEveryActivityHasItsVoice) {
    static const std::regex activity("ck2q[0-9]l[0-9]|jogo[0-9]+|ar[0-9]");
    std::vector<std::string> problems;
    int screens = 0;
    for (const std::string& name : testing_support::screensWithDesigns()) {
        if (!std::regex_match(name, activity)) continue;
        SCOPED_TRACE(name);
        testing_support::Scenario sc;
        const std::string opened = sc.play("open " + name + "\nwait 2\nsounds\n");
        engine::Screen* screen = sc.program().engine().screen();
        ASSERT_NE(screen, nullptr);
        std::vector<std::string> saidOnOpening;
        for (const std::string& line : testing_support::linesStartingWith(opened, "sound "))
            if (const Node* n = screen->root().find(line.substr(std::string("sound ").size())))
                if (!speech(*n).empty()) saidOnOpening.push_back(speech(*n));
        checkShownTitles(sc, name, saidOnOpening, problems);
        for (std::vector<Node*>& group : testing_support::phaseGroups(screen->root(), kOneAtATime)) {
            std::vector<bool> was;
            for (Node* n : group) was.push_back(n->activeSelf());
            for (size_t k = 0; k < group.size(); ++k) {
                for (size_t i = 0; i < group.size(); ++i) group[i]->setActive(i == k);
                checkShownTitles(sc, name + " " + group[k]->name(), {}, problems);
            }
            for (size_t i = 0; i < group.size(); ++i) group[i]->setActive(was[i]);
        }
        ++screens;
    }
    for (const auto& [name, script] : kPlayed) {
        testing_support::Scenario sc;
        sc.play("open " + name + "\nwait 2\n" + script);
        checkShownTitles(sc, name + " in play", {}, problems);
    }
    std::string listed;
    for (const std::string& p : problems) listed += p + "\n";
    EXPECT_TRUE(problems.empty()) << "instruction titles without their voice:\n" << listed;
    EXPECT_GT(screens, 20);
}

}  // namespace
