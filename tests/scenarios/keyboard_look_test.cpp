// Every typing activity shows one keyboard look: each screen is played to the phase that
// shows its keys, and what is drawn there at 1280 x 800 is compared across all of them:
// - every letter key has the same size, fill, border and letter size and colour;
// - the keys lie on panels of one colour and shape; the full keyboards stand in one place
//   at one size (ck2q3l2's word trays are sized to their words);
// - an erase button shows exactly on the screens whose activity has one, in one place and
//   one look.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/screen_rects.h"
#include "engine/engine.h"
#include "support/scenario.h"
#include "typing_plays.h"

namespace {

using engine::DrawnObject;
using engine::Node;

struct TypingScreen {
    std::string screen;
    std::string toKeyboard;  // runner commands from the opened screen to its keyboard
    bool erase;              // the activity has an erase button
    bool fullKeyboard;       // a whole keyboard panel (not a tray of a word's letters)
};

using typing_plays::foodPicturesHeard;
using typing_plays::repeated;

const std::vector<TypingScreen>& typingScreens() {
    static const std::vector<TypingScreen> screens = {
        {"ck2q2l1", "", true, true},
        {"ck2q2l3", "", false, true},
        {"ck2q3l2", "", false, false},
        {"ck2q3l5", "", true, true},
        {"ck2q4l2", "", true, true},
        {"jogo1", "call BtnSegue\n", true, true},
        {"jogo3", foodPicturesHeard(), false, true},
        {"jogo4", "tap comecar\n" + repeated("call RespostaCerta\nwait 1.05\n", 8), false, true},
        {"jogo5", repeated("call ClickCerto\nwait 1.05\n", 9), false, true},
    };
    return screens;
}

std::string colour(engine::Color c) { return engine::formatColor(c); }

// What makes a key, a panel or an erase button look the way it does, in words, so that two
// looks compare as texts and a difference reads in the failure.
std::string looks(const DrawnObject& o) {
    std::string out = std::to_string(int(o.rect.w)) + "x" + std::to_string(int(o.rect.h)) + " fill " +
                      colour(o.node->color);
    if (const engine::Shape* s = o.node->shape.get())
        out += " radius " + std::to_string(int(s->radius)) + " border " + std::to_string(int(s->border)) + " " +
               colour(s->borderColor);
    return out;
}

std::string letterLooks(const DrawnObject& text) {
    return "letter " + std::to_string(int(text.fit.size)) + " px " + colour(text.node->label->color) +
           (text.node->label->bold ? " bold" : "");
}

bool isLetterKey(const DrawnObject& o) {
    const std::string& n = o.node->name();
    return o.button && n.size() == 1 && std::isalpha(static_cast<unsigned char>(n[0]));
}

bool boundTo(const Node& n, const std::string& op) {
    const engine::Binding* b = n.binding(engine::Event::Tap);
    return b && b->op == op;
}

// The keyboard as one screen draws it once its keys show.
struct KeyboardSeen {
    std::vector<std::string> keys;    // the looks of the letter keys, each look once
    std::vector<std::string> panels;  // the look of each panel the keys lie on
    std::vector<std::string> places;  // where each panel stands
    std::vector<std::string> erase;   // "looks at x,y" of each showing erase button
};

KeyboardSeen seen(engine::Engine& e) {
    const std::vector<DrawnObject> drawn = engine::drawnObjects(e);
    KeyboardSeen out;
    std::vector<const Node*> panels;
    for (const DrawnObject& key : drawn) {
        if (isLetterKey(key)) {
            auto text = std::find_if(drawn.begin(), drawn.end(), [&](const DrawnObject& t) {
                return t.node->parent() == key.node && t.text == key.node->name();
            });
            out.keys.push_back(looks(key) + (text == drawn.end() ? " without its letter" : ", " + letterLooks(*text)));
            // The panel: the nearest drawn panel holding the key.
            const Node* p = key.node->parent();
            while (p && !p->shape) p = p->parent();
            if (p && std::find(panels.begin(), panels.end(), p) == panels.end()) panels.push_back(p);
        }
        if (key.button && boundTo(*key.node, "apagaletra"))
            out.erase.push_back(looks(key) + " at " + std::to_string(int(key.rect.x)) + "," +
                                std::to_string(int(key.rect.y)));
    }
    std::sort(out.keys.begin(), out.keys.end());
    out.keys.erase(std::unique(out.keys.begin(), out.keys.end()), out.keys.end());
    for (const Node* p : panels) {
        auto it = std::find_if(drawn.begin(), drawn.end(), [&](const DrawnObject& o) { return o.node == p; });
        if (it == drawn.end()) continue;
        std::string look = looks(*it);
        out.panels.push_back(look.substr(look.find(" fill ")));
        out.places.push_back(look + " at " + std::to_string(int(it->rect.x)) + "," + std::to_string(int(it->rect.y)));
    }
    return out;
}

TEST(KeyboardLook, EveryTypingActivityShowsTheSameKeysPanelAndEraseButton) {
    std::optional<std::string> key, panel, place, erase;
    for (const TypingScreen& t : typingScreens()) {
        SCOPED_TRACE(t.screen);
        testing_support::Scenario scenario;
        scenario.play("open " + t.screen + "\nwait 1.5\n" + t.toKeyboard + "wait 1.5\n");
        const KeyboardSeen k = seen(scenario.program().engine());
        ASSERT_FALSE(k.keys.empty()) << "no letter keys show";
        for (const std::string& look : k.keys) {
            if (!key) key = look;
            EXPECT_EQ(look, *key) << "a key unlike the others";
        }
        ASSERT_FALSE(k.panels.empty()) << "the keys lie on no panel";
        for (const std::string& look : k.panels) {
            if (!panel) panel = look;
            EXPECT_EQ(look, *panel) << "a panel unlike the others";
        }
        if (t.fullKeyboard) {
            ASSERT_EQ(k.places.size(), 1u) << "the keys of a keyboard lie on one panel";
            if (!place) place = k.places[0];
            EXPECT_EQ(k.places[0], *place) << "the keyboard stands elsewhere or at another size";
        }
        if (!t.erase) {
            EXPECT_TRUE(k.erase.empty()) << "an erase button shows where the activity has none";
            continue;
        }
        ASSERT_EQ(k.erase.size(), 1u) << "one erase button shows";
        if (!erase) erase = k.erase[0];
        EXPECT_EQ(k.erase[0], *erase) << "an erase button unlike the others";
    }
}

// ck2q2l1 locks its keys once the word is as long as the answer; the erase button sits on the
// panel beside teclado, not among its keys, so it stays usable and clears the field.
TEST(KeyboardLook, AFullWordLocksTheKeysButNotTheEraseButton) {
    testing_support::Scenario scenario;
    scenario.play("open ck2q2l1\nwait 1.5\ntap teclado/A\ntap teclado/P\ntap teclado/P\ntap teclado/L\ntap teclado/E\n");
    const Node& field = scenario.node("fase1/campos/campo1");
    ASSERT_TRUE(field.label);
    EXPECT_EQ(field.label->text, "APPLE");
    EXPECT_FALSE(scenario.node("teclado/A").button->interactable);
    EXPECT_TRUE(scenario.node("apagaletra").button->interactable);
    scenario.more("tap apagaletra\n");
    EXPECT_EQ(field.label->text, "");
    EXPECT_TRUE(scenario.node("teclado/A").button->interactable);
}

}  // namespace
