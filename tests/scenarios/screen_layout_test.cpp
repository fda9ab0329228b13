// Every screen is readable by a child, on every screen as it opens, on each of its
// phase screens (a phase group shown one phase at a time, with the answer marks showing)
// and, for every activity played to its end, on its end view with each of its words, at
// 1280 x 800:
// - the +10 / -10 badges have their own place beside the scoreboard and cover no text,
//   picture or control;
// - no text is cut, shrunk below kSmallestText, left with a lone last word, run to the
//   edge of its button, or wrapped so that a line starts or ends with the "·" between
//   its Portuguese and its English (a "Portuguese · English" text keeps to one line);
// - nothing showing runs partly over something else unless one holds the other or the
//   design marks it ("overlaps": true);
// - things that look like controls (arrows, blank rings) are buttons, and no button is blank.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "activity/activity_table.h"
#include "engine/backend/screen_rects.h"
#include "engine/engine.h"
#include "game_plays.h"
#include "menu_plays.h"
#include "shell/screen_order.h"
#include "sorter_plays.h"
#include "support/phase_groups.h"
#include "support/visible_objects.h"
#include "support/scenario.h"
#include "typing_plays.h"

namespace {

using engine::DrawnObject;
using engine::Node;
using engine::Rect;

// The smallest text the screens draw that still reads well at a tablet's distance is
// 26 px (small captions); below 24 px a child no longer reads it.
constexpr int kSmallestText = 24;
// A button's text keeps this much room inside its border on each side.
constexpr float kButtonInset = 8;
// Overlaps thinner than this are rounding, not covering.
constexpr float kTouch = 2;

float overlapW(const Rect& a, const Rect& b) { return std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x); }
float overlapH(const Rect& a, const Rect& b) { return std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y); }
bool meets(const Rect& a, const Rect& b) { return overlapW(a, b) > kTouch && overlapH(a, b) > kTouch; }
bool holds(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x - kTouch && inner.y >= outer.y - kTouch && inner.x + inner.w <= outer.x + outer.w + kTouch &&
           inner.y + inner.h <= outer.y + outer.h + kTouch;
}
bool under(const Node* n, const Node* ancestor) {
    for (; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}
bool markedOverlap(const Node* n) {
    for (; n; n = n->parent())
        if (n->designedOverlap) return true;
    return false;
}
bool underNamed(const Node* n, const std::vector<std::string>& names) {
    for (; n; n = n->parent())
        if (std::find(names.begin(), names.end(), n->name()) != names.end()) return true;
    return false;
}
bool underScroll(const Node* n) {
    for (n = n ? n->parent() : nullptr; n; n = n->parent())
        if (n->scroll) return true;
    return false;
}
// Backdrops and whole-screen panels are what everything sits on.
bool backdrop(const DrawnObject& o) { return o.rect.w * o.rect.h >= 0.4f * engine::kCanvasWidth * engine::kCanvasHeight; }
bool content(const DrawnObject& o) { return !o.text.empty() || o.picture || o.button || o.field || o.list; }
std::string where(const Rect& r) {
    return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
           std::to_string(int(r.h));
}

const std::vector<std::string> kBadges = {"plus10", "minus10", "plus15", "plus5"};
const std::vector<std::string> kScoreboard = {"placar_inteiro", "scoreboard"};

void checkBadges(const Node& root, const std::vector<DrawnObject>& shown, std::vector<std::string>& out) {
    for (const std::string& name : kBadges) {
        const Node* badge = root.find(name);
        if (!badge) continue;
        Rect b = badge->worldRect();
        for (const DrawnObject& o : shown) {
            if (!content(o) || backdrop(o) || underNamed(o.node, kBadges) || underNamed(o.node, kScoreboard)) continue;
            if (underNamed(o.node, {"loading", "popup"})) continue;
            if (meets(b, o.ink)) out.push_back("badge " + name + " covers " + o.path + " at " + where(o.ink));
        }
    }
}

// The words of a text as the canvas wraps them: runs between blanks and new lines.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words(1);
    for (char c : text) {
        if (c != ' ' && c != '\n') words.back() += c;
        else if (!words.back().empty()) words.emplace_back();
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

// The "·" between a text's Portuguese and English belongs inside a line: a line that
// starts or ends with it reads as a stray mark.
bool dotEndsALine(const std::string& text, const std::vector<int>& lineWords) {
    static const std::string dot = "·";
    const std::vector<std::string> words = wordsOf(text);
    size_t at = 0;
    for (int count : lineWords) {
        if (count <= 0 || at + size_t(count) > words.size()) break;
        const std::string& first = words[at];
        const std::string& last = words[at + size_t(count) - 1];
        if (first.rfind(dot, 0) == 0 || (last.size() >= dot.size() && last.compare(last.size() - dot.size(), dot.size(), dot) == 0))
            return true;
        at += size_t(count);
    }
    return false;
}

void checkTexts(const std::vector<DrawnObject>& shown, std::vector<std::string>& out) {
    for (const DrawnObject& o : shown) {
        if (o.text.empty()) continue;
        const std::string what = o.path + " \"" + o.text + "\"";
        if (!o.fit.fits) out.push_back("text cut: " + what);
        if (o.fit.size < kSmallestText)
            out.push_back("text at " + std::to_string(o.fit.size) + " px: " + what);
        if (o.fit.lineWords.size() > 1 && o.fit.lineWords.back() == 1 && o.fit.lastWrapped && !o.field)
            out.push_back("lone last word: " + what);
        if (!o.field && dotEndsALine(o.text, o.fit.lineWords)) out.push_back("a line starts or ends with \"·\": " + what);
        // Wrapped, a "Portuguese · English" text splits a language over two lines: the
        // English goes on a line of its own instead.
        if (!o.field && o.text.find(" · ") != std::string::npos && o.fit.lineWords.size() > 1)
            out.push_back("both languages wrapped together: " + what);
        if (o.rect.x < -kTouch || o.rect.y < -kTouch || o.rect.x + o.rect.w > engine::kCanvasWidth + kTouch ||
            o.rect.y + o.rect.h > engine::kCanvasHeight + kTouch)
            out.push_back("text off the screen: " + what + " at " + where(o.rect));
        const Node* p = o.node->parent();
        const Node* button = o.button ? o.node : (p && p->button && holds(o.rect, p->worldRect())) ? p : nullptr;
        float border = button && button->shape ? button->shape->border : 0;
        if (button && !o.field && !o.list && o.fit.widest > o.rect.w - 2 * (kButtonInset + border))
            out.push_back("text touches its button's edge: " + what);
    }
}

bool bareText(const DrawnObject& o) { return !o.text.empty() && !o.shape && !o.button && !o.picture && !o.field && !o.list; }

// Two showing things may meet only when one holds the other; an object the design marks
// ("overlaps": true) may sit on panels, pictures and controls, but never on a text.
void checkOverlaps(const std::vector<DrawnObject>& shown, std::vector<std::string>& out) {
    for (size_t i = 0; i < shown.size(); ++i) {
        const DrawnObject& a = shown[i];
        if (backdrop(a) || underNamed(a.node, kBadges)) continue;
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const DrawnObject& b = shown[j];
            if (backdrop(b) || underNamed(b.node, kBadges)) continue;
            if (!content(a) && !content(b)) continue;
            if (under(a.node, b.node) || under(b.node, a.node)) continue;
            if ((markedOverlap(a.node) || markedOverlap(b.node)) && !bareText(a) && !bareText(b)) continue;
            if (underScroll(a.node) != underScroll(b.node) && (underScroll(a.node) || underScroll(b.node))) continue;
            if (!meets(a.ink, b.ink) || holds(a.ink, b.ink) || holds(b.ink, a.ink)) continue;
            out.push_back(a.path + " at " + where(a.ink) + " runs over " + b.path + " at " + where(b.ink));
        }
    }
}

bool holdsALabel(const Node& n) {
    if (n.label) return true;
    for (int i = 0; i < n.childCount(); ++i)
        if (holdsALabel(*n.child(i))) return true;
    return false;
}

bool controlGlyph(const std::string& picture) {
    static const std::vector<std::string> glyphs = {"🔽", "🔼", "⬇", "⬆", "▶", "◀", "➡", "⬅"};
    for (const std::string& g : glyphs)
        if (picture.find(g) != std::string::npos) return true;
    return false;
}

void checkLooks(const std::vector<DrawnObject>& shown, std::vector<std::string>& out) {
    for (const DrawnObject& o : shown) {
        const Node& n = *o.node;
        // A button with nothing on it (no word, no picture) reads as a key that does nothing;
        // one with a text the activity fills in when its phase starts (a word tile) is not blank.
        if (o.button && o.text.empty() && !o.picture && !holdsALabel(n)) {
            bool marked = std::any_of(shown.begin(), shown.end(), [&](const DrawnObject& c) {
                return c.node != &n && under(c.node, &n) && (!c.text.empty() || c.picture);
            });
            if (!marked) out.push_back("a blank button: " + o.path);
        }
        bool inButton = false;
        for (const Node* p = &n; p; p = p->parent()) inButton = inButton || p->button || p->dropdown;
        if (inButton || n.drag || n.cell || markedOverlap(&n)) continue;
        if (o.picture && controlGlyph(n.image->picture) && !underNamed(&n, {"guia", "setas"}))
            out.push_back("looks like a button, is none: " + o.path + " (" + n.image->picture + ")");
        // A blank ring or disc the size of a key, with nothing in it, reads as a key.
        if (o.shape && n.childCount() == 0 && o.text.empty() && !o.picture && n.shape->border > 0 &&
            n.shape->radius * 2 >= std::min(o.rect.w, o.rect.h) - 1 && o.rect.w >= 48 && o.rect.w <= 200 &&
            std::abs(o.rect.w - o.rect.h) < 4)
            out.push_back("looks like a button, is none: " + o.path + " (a blank ring)");
    }
}

std::vector<std::string> problemsOf(engine::Engine& e) {
    std::vector<DrawnObject> shown = testing_support::visibleOnly(engine::drawnObjects(e));
    std::vector<std::string> out;
    const Node* root = e.shownRoot();
    if (!root) return {"no screen shows"};
    checkBadges(*root, shown, out);
    checkTexts(shown, out);
    checkOverlaps(shown, out);
    checkLooks(shown, out);
    return out;
}

// Objects a screen shows only at times, shown for the check: the chooser's "more below" arrow.
const std::vector<std::pair<std::string, std::string>> kShownAtTimes = {{"select_users", "rolar"}};

using typing_plays::foodPicturesHeard;
using typing_plays::repeated;

// Screens played for a while, for what shows only in play (cards dealt, tiles laid, drops,
// the games' keyboards in their typing phases).
const std::vector<std::pair<std::string, std::string>> kPlayed = {
    {"ck2q2l2", "tap btnGirar\nwait 6\n"},
    {"ck2q4l1", "tap fase1/palavra1\ntap fase1/palavra2\nwait 1\n"},
    {"ck2q4l2", "tap p\ntap a\ntap s\nwait 1\n"},
    {"ck2q2l3", "tap F\ntap Z\ntap L\nwait 1\n"},
    {"ar1", "tap comecar\ndrag fonte_ball/ball drop1\nwait 1\n"},
    {"jogo2", "tap fase0/opcao1\ntap fase0/opcao2\nwait 3\n"},
    {"jogo1", "call BtnSegue\nwait 1\n"},
    {"jogo3", foodPicturesHeard() + "wait 1\n"},
    {"jogo4", "tap comecar\n" + repeated("call RespostaCerta\nwait 1.05\n", 8) + "wait 1\n"},
    {"jogo5", repeated("call ClickCerto\nwait 1.05\n", 9) + "wait 1\n"},
};

// Plays activity `a` from its opening to its end view; false for one without an end view
// (ar3 ends on the way back).
bool playToTheEnd(const activity::ActivityRow& a, testing_support::Scenario& s) {
    switch (a.menu) {
        case activity::Menu::Games:
            s.play("open " + a.screen + "\n");
            game_plays::allRight(a.entry)(s);
            break;
        case activity::Menu::AR:
            if (a.screen == "ar3") return false;
            s.play(a.screen == "ar1" ? sorter_plays::ar1() : sorter_plays::ar2());
            break;
        default:
            s.play("open " + a.screen + "\n");
            menu_plays::groupPlays(int(a.menu) - int(activity::Menu::Checkpoint1) + 1).at(size_t(a.entry - 1))(s);
    }
    s.more("wait 2.5\n");
    return true;
}

// The cases still open, one problem a line as the test words it ("#" starts a comment): a
// problem listed here is not reported, and one listed that no longer occurs fails the test,
// so the list only shrinks.
std::vector<std::string> openCases() {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "layout_open_cases.txt");
    std::vector<std::string> cases;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') cases.push_back(line);
    return cases;
}

// A problem as the open list names it: phase numbers written as N (fase3 -> faseN).
std::string general(const std::string& problem) {
    static const std::regex phase("(fase|pergunta|tela|questao)[0-9]+"), newline("\n");
    return std::regex_replace(std::regex_replace(problem, phase, "$1N"), newline, "\\n");
}

TEST(ScreenLayout, EveryScreenAndPhaseIsReadable) {
    int screens = 0;
    std::vector<std::string> all;
    for (const std::string& name : testing_support::screensWithDesigns()) {
        testing_support::Scenario scenario;
        scenario.play("open " + name + "\nwait 2\n");
        engine::Engine& e = scenario.program().engine();
        ASSERT_NE(e.screen(), nullptr) << name;
        for (const auto& [screen, object] : kShownAtTimes)
            if (screen == name)
                if (Node* n = e.screen()->root().find(object)) n->setActive(true);
        for (const std::string& p : problemsOf(e)) all.push_back(name + ": " + p);
        // The marks a phase shows on its cards after an answer (hidden at rest), all at once.
        std::vector<Node*> marks;
        e.screen()->root().forEach([&](Node& n) {
            if (!n.activeSelf() && n.name().find("marca") != std::string::npos) marks.push_back(&n);
        });
        for (Node* m : marks) m->setActive(true);
        for (std::vector<Node*>& group : testing_support::phaseGroups(e.screen()->root())) {
            std::vector<bool> was;
            for (Node* n : group) was.push_back(n->activeSelf());
            for (size_t k = 0; k < group.size(); ++k) {
                for (size_t i = 0; i < group.size(); ++i) group[i]->setActive(i == k);
                for (const std::string& p : problemsOf(e)) all.push_back(name + " " + group[k]->name() + ": " + p);
            }
            for (size_t i = 0; i < group.size(); ++i) group[i]->setActive(was[i]);
        }
        for (Node* m : marks) m->setActive(false);
        ++screens;
    }
    for (const auto& [name, script] : kPlayed) {
        testing_support::Scenario scenario;
        scenario.play("open " + name + "\nwait 2\n" + script);
        for (const std::string& p : problemsOf(scenario.program().engine())) all.push_back(name + " in play: " + p);
    }
    // Every activity at its end, its end view showing each of its words in turn.
    int ended = 0;
    for (const activity::ActivityRow& a : activity::activityTable()) {
        testing_support::Scenario scenario;
        if (!playToTheEnd(a, scenario)) continue;
        engine::Engine& e = scenario.program().engine();
        Node* view = e.screen()->root().find(a.screen == "ar2" ? "etapa2" : "fim");
        if (!view || !view->activeInHierarchy()) {
            all.push_back(a.screen + " at the end: no end view shows");
            continue;
        }
        ++ended;
        for (int k = 0; k < view->childCount(); ++k) {
            for (int i = 0; i < view->childCount(); ++i) view->child(i)->setActive(i == k);
            for (const std::string& p : problemsOf(e)) all.push_back(a.screen + " end " + view->child(k)->name() + ": " + p);
        }
    }
    // The same problem seen on several phases is listed once.
    for (std::string& p : all) p = general(p);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    const std::vector<std::string> open = openCases();
    std::string listed, mended;
    int problems = 0;
    for (const std::string& p : all)
        if (std::find(open.begin(), open.end(), p) == open.end()) listed += p + "\n", ++problems;
    for (const std::string& p : open)
        if (std::find(all.begin(), all.end(), p) == all.end()) mended += p + "\n";
    EXPECT_EQ(problems, 0) << "layout problems:\n" << listed;
    EXPECT_TRUE(mended.empty()) << "mended: take these lines out of layout_open_cases.txt:\n" << mended;
    EXPECT_GT(screens, 40);
    EXPECT_EQ(ended, 30) << "every activity but ar3 played to its end view";
}

}  // namespace
