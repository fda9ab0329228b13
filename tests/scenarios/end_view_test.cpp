// The end view: every activity that ends shows the one end view (the end_view template),
// and its words fit the result, so that a child who got nothing right is not told "Well
// done!". Played through the runner with the real designs: a checkpoint and a game by
// their score against the best possible points, the sorters by the things sorted at the
// first try.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "activity/activity_table.h"
#include "engine/engine.h"
#include "sorter_plays.h"
#include "support/scenario.h"

using testing_support::Scenario;

namespace {

const std::string kAllRight = "Excelente! · Excellent!";
const std::string kMost = "Muito bem! · Well done!";
const std::string kSome = "Bom trabalho! · Good work!";
const std::string kNone = "Continue praticando! · Keep practising!";

// The end view of a screen: `fim`, or the completion panel `etapa2` of "ar2".
std::string endViewOf(const std::string& screen) { return screen == "ar2" ? "etapa2" : "fim"; }

// The words the end view shows, or what is wrong with it (hidden, no words or several).
std::string shownWords(Scenario& s, const std::string& endView) {
    engine::Node& view = s.node(endView);
    if (!view.activeInHierarchy()) return "(the end view is hidden)";
    std::string words;
    int shown = 0;
    for (int i = 0; i < view.childCount(); ++i)
        if (view.child(i)->activeSelf()) {
            ++shown;
            engine::Node* text = view.child(i)->find("texto");
            words = text ? text->text() : "(no texto)";
        }
    return shown == 1 ? words : "(" + std::to_string(shown) + " words shown)";
}

// ck2q1l1 (13 phases of three or four buttons, best 130): the right button of each phase,
// after `wrongTaps[k]` of the wrong ones; each wrong tap costs 10 and the phase stays.
std::string ck2q1l1(const std::vector<int>& wrongTaps) {
    const std::string key = "2143144232213";
    std::string s = "open ck2q1l1\n";
    for (int k = 0; k < 13; ++k) {
        const std::string phase = "tap grpTelas/#" + std::to_string(k) + "/";
        int wrong = k < int(wrongTaps.size()) ? wrongTaps[size_t(k)] : 0;
        for (char b = '1'; b <= '4' && wrong > 0; ++b)
            if (b != key[size_t(k)]) s += phase + b + "\n", --wrong;
        s += phase + key[size_t(k)] + "\nwait 1.6\n";
    }
    return s + "wait 1.6\n";
}

// jogo6 (six screens of two pictures, best 120): each picture judged once, the first
// `wrong` of the twelve judged wrong; a wrong one costs 10 and the game moves on.
void playJogo6(Scenario& s, int wrong) {
    s.play("open jogo6\n");
    int answered = 0;
    for (int k = 1; k <= 6; ++k)
        for (int p = 1; p <= 2; ++p) {
            const std::string picture = "fase" + std::to_string(k) + "/figura" + std::to_string(p);
            const bool right = answered++ >= wrong;
            const std::string op = (right ? "RespostaCerta" : "RespostaErrada") + std::to_string(p);
            std::string button = "?";
            for (const char* b : {"sim", "nao"})
                if (s.node(picture + "/" + b).binding(engine::Event::Tap)->op == op) button = b;
            s.more("tap " + picture + "/" + button + "\n" + (p == 2 ? "wait 1.05\n" : ""));
        }
    s.more("wait 1\n");
}

TEST(EndView, TheCheckpointsWordsFitItsPointsAgainstItsBest) {
    ASSERT_EQ(activity::findActivity("ck2q1l1")->best, 130);
    struct Case {
        std::vector<int> wrongTaps;
        std::string points, words;
    };
    const std::vector<Case> cases = {
        {{}, "130", kAllRight},
        {{1, 1, 1, 1, 1, 1}, "70", kMost},  // 70 of 130: more than half
        {{1, 1, 1, 1, 1, 1, 1}, "60", kSome},
        {std::vector<int>(13, 1), "0", kNone},
        {std::vector<int>(13, 2), "-130", kNone},  // two wrong buttons before the right one, every time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        Scenario s;
        s.play(ck2q1l1(c.wrongTaps));
        EXPECT_EQ(s.node("placar").text(), c.points);
        EXPECT_EQ(shownWords(s, "fim"), c.words);
    }
}

TEST(EndView, TheGamesWordsFitItsPointsAgainstItsBest) {
    ASSERT_EQ(activity::findActivity("jogo6")->best, 120);
    struct Case {
        int wrong;
        std::string points, words;
    };
    const std::vector<Case> cases = {
        {0, "120", kAllRight}, {3, "60", kMost},  // exactly half
        {4, "40", kSome},      {6, "0", kNone},   {12, "-120", kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        Scenario s;
        playJogo6(s, c.wrong);
        EXPECT_EQ(s.node("placar").text(), c.points);
        EXPECT_EQ(shownWords(s, "fim"), c.words);
    }
}

TEST(EndView, TheSortersWordsFitTheThingsSortedAtTheFirstTry) {
    struct Case {
        std::string screen, script, words;
    };
    const std::vector<Case> cases = {
        {"ar2", sorter_plays::ar2(0), kAllRight},
        {"ar2", sorter_plays::ar2(6), kMost},  // 6 of 12 at the first tap
        {"ar2", sorter_plays::ar2(7), kSome},
        {"ar2", sorter_plays::ar2(12), kNone},
        {"ar1", sorter_plays::ar1(0), kAllRight},
        {"ar1", sorter_plays::ar1(2), kMost},
        {"ar1", sorter_plays::ar1(6), kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Scenario s;
        s.play(c.script);
        EXPECT_EQ(shownWords(s, endViewOf(c.screen)), c.words);
    }
}

TEST(EndView, ItIsHiddenUntilTheEnd) {
    for (const char* screen : {"ck2q1l1", "jogo6", "ar2"}) {
        Scenario s;
        s.play(std::string("open ") + screen + "\nwait 1\n");
        EXPECT_FALSE(s.node(endViewOf(screen)).activeInHierarchy()) << screen;
    }
    Scenario s;
    s.play(ck2q1l1({}).substr(0, ck2q1l1({}).rfind("tap ")) + "wait 1.6\n");
    EXPECT_FALSE(s.node("fim").activeInHierarchy()) << "not before the last answer";
}

TEST(EndView, ItsListenButtonSaysTheEnglishWords) {
    Scenario s;
    s.play(ck2q1l1({}) + "sounds\n");
    const std::string out = s.more("tap fim/todas_certas/ouvir_fim\nsounds\n");
    EXPECT_EQ(testing_support::lastSound(out), "sound ouvir_fim");
    engine::Node& view = s.node("fim");
    ASSERT_EQ(view.childCount(), 4);
    for (int i = 0; i < view.childCount(); ++i) {
        const std::string words = view.child(i)->find("texto")->text();
        const std::string english = words.substr(words.find(" · ") + std::string(" · ").size());
        EXPECT_EQ(view.child(i)->find("ouvir_fim")->sound->clip.text, english) << words;
    }
}

// What an end view looks like: its objects' names, places, pictures, words and sounds.
std::string look(const engine::Node& n, const std::string& indent = "") {
    engine::Rect r = n.worldRect();
    std::string out = indent + n.name() + " " + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
                      std::to_string(int(r.w)) + "x" + std::to_string(int(r.h));
    if (n.image) out += " picture=" + n.image->picture;
    if (n.label)
        out += " text=" + n.text() + " size=" + std::to_string(int(n.label->fontSize)) + " bold=" + std::to_string(n.label->bold) +
               " color=" + std::to_string(n.label->color.r) + "," + std::to_string(n.label->color.g) + "," +
               std::to_string(n.label->color.b);
    if (n.sound) out += " says=" + n.sound->clip.text;
    if (n.button) out += " button";
    out += n.activeSelf() ? "\n" : " hidden\n";
    for (int i = 0; i < n.childCount(); ++i) out += look(*n.child(i), indent + "  ");
    return out;
}

TEST(EndView, EveryActivityThatEndsHasTheOneLook) {
    std::string first;
    int views = 0;
    for (const activity::ActivityRow& a : activity::activityTable()) {
        if (a.screen == "ar3") continue;  // free viewing: it ends on the way back, with no end view
        SCOPED_TRACE(a.screen);
        Scenario s;
        s.play("open " + a.screen + "\n");
        engine::Node& view = s.node(endViewOf(a.screen));
        const engine::Rect r = view.worldRect();
        EXPECT_EQ(int(r.w), int(engine::kCanvasWidth));
        EXPECT_EQ(int(r.h), int(engine::kCanvasHeight));
        EXPECT_EQ(view.color.a, 255) << "opaque over what the activity leaves on the screen";
        EXPECT_TRUE(view.catchesPointer) << "it takes the taps meant for what it covers";
        std::string children;
        for (int i = 0; i < view.childCount(); ++i) children += look(*view.child(i));
        if (first.empty()) first = children;
        EXPECT_EQ(children, first) << "the end view of " << a.screen << " differs from the first one's";
        ++views;
    }
    EXPECT_EQ(views, 30);
    for (const std::string& w : {kAllRight, kMost, kSome, kNone}) EXPECT_NE(first.find("text=" + w), std::string::npos) << w;
}

}  // namespace
