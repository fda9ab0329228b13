/*
 * Builds, for each game, an ordered list of closures that send runner script for one answer at a
 * time. Answers known beforehand become fixed text; where the design decides which option is
 * right, the closure searches the live screen at the moment it runs. allRightSteps picks the list
 * by game number, playSteps runs a range of it and joins the output, and allRight binds a whole
 * list into one Play. Steps depend on the phase left by the ones before, so they have to run in
 * order from the game's first frame.
 */
#include "game_plays.h"

#include <cctype>
#include <map>

#include "engine/engine.h"

namespace game_plays {

using testing_support::Scenario;

namespace {

// For answers that need no look at the screen. The text is captured by value, so the step stays
// valid after the builder returns.
Play script(std::string text) {
    return [text](Scenario& s) { return s.more(text); };
}

// Accepts either case, since the key nodes are named by capitals: "ab" gives taps on teclado/A and
// teclado/B. The cast is needed because toupper is undefined for negative char values.
std::string keys(const std::string& letters) {
    std::string out;
    for (char c : letters) out += std::string("tap teclado/") + char(std::toupper(static_cast<unsigned char>(c))) + "\n";
    return out;
}

// k is a child index. The steps also tap "fase" + k, so the order of the children has to agree
// with the numbers in their names.
engine::Node& phase(Scenario& s, int k) { return *s.node("telas").child(k); }

// The children of `parent` named with a leading 'c' (the right cards and options).
std::vector<std::string> rightByName(engine::Node& parent) {
    // Names keep the child order. jogo4 and jogo5 take .at(0), which throws when no child
    // qualifies.
    std::vector<std::string> out;
    for (int i = 0; i < parent.childCount(); ++i)
        if (parent.child(i)->name()[0] == 'c') out.push_back(parent.child(i)->name());
    return out;
}

// The first child of `parent` whose tap runs `op`.
std::string boundTo(engine::Node& parent, const std::string& op) {
    // Children without a tap binding are skipped, so labels may stand among the options.
    for (int i = 0; i < parent.childCount(); ++i)
        if (const engine::Binding* b = parent.child(i)->binding(engine::Event::Tap); b && b->op == op)
            return parent.child(i)->name();
    return "?";
}

// Describing words: both right pictures then continue; the missing letters typed.
std::vector<Play> jogo1() {
    const std::vector<std::string> typed = {"ongurplerown", "onglackreen",   "ongluelue",    "ongrownray",
                                            "allhubbymall", "allhinig",      "horthubbylack", "allhinrange"};
    std::vector<Play> steps;
    // Each pass adds a picking step at index k and a typing step at k + 1, so step index and phase
    // number agree: 16 steps for phases 0 to 15.
    for (int k = 0; k < 16; k += 2) {
        steps.push_back([k](Scenario& s) {
            const std::string p = "fase" + std::to_string(k);
            std::string out;
            for (const std::string& c : rightByName(*phase(s, k).child(1))) out += s.more("tap " + p + "/" + c + "\n");
            return out + s.more("wait 1.05\ntap " + p + "/continuar\n");
        });
        // No check tap: the last letter fills the last slot, and that alone has the word judged.
        steps.push_back(script(keys(typed[size_t(k / 2)]) + "wait 1.05\n"));
    }
    return steps;
}

// Choices and word orders: the right option, the tiles in their own order.
std::vector<Play> jogo2() {
    // Tile counts of the odd phases 1 to 11, read at (k - 1) / 2: phase 7 takes entry 3, three
    // tiles.
    const int tiles[] = {2, 3, 3, 3, 2, 4};
    std::vector<Play> steps;
    for (int k = 0; k <= 11; ++k) {
        const std::string p = "fase" + std::to_string(k);
        if (k % 2 == 0) {
            // The option is searched under child 0 but tapped under "pergunta", so both have to be
            // the same node.
            steps.push_back([k, p](Scenario& s) {
                return s.more("tap " + p + "/pergunta/" + boundTo(*phase(s, k).child(0), "CliqueCerto") + "\nwait 1.05\n");
            });
        } else {
            std::string text;
            for (int t = 1; t <= tiles[(k - 1) / 2]; ++t) text += "tap " + p + "/Panel/" + std::to_string(t) + "\n";
            steps.push_back(script(text + "tap " + p + "/verificar\nwait 1.05\n"));
        }
    }
    return steps;
}

// Food words: eight pictures by their sound, on to typing, eight words typed.
std::vector<Play> jogo3() {
    // Each string serves twice, as the picture's node name and as the letters typed. Completing a
    // spelling, such as CHEES to CHEESE, would break both uses.
    const std::vector<std::string> words = {"CHEES", "COFFE", "ORANGJUIC", "BREA", "CEREA", "MIL", "PANCAKE", "APPL"};
    std::vector<Play> steps;
    for (const std::string& w : words)
        steps.push_back([w](Scenario& s) {
            std::string out = s.more("tap fase1/ouvir\n");  // the sound first, then its picture
            return out + s.more("tap fase1/" + w + "\nwait 1.05\n");
        });
    steps.push_back(script("tap seguir\n"));
    for (const std::string& w : words) steps.push_back(script(keys(w) + "tap verificar\nwait 1.05\n"));
    return steps;
}

// Rising numbers: the start, eight right numbers, eight number words typed.
std::vector<Play> jogo4() {
    // Only the letters to type, not the full words: EVENTYIVE is seventy-five without its S and F.
    const std::vector<std::string> typed = {"EVENTYIVE", "ORTYIX", "IFTYIVE", "INETY", "IGHTYNE", "IXTYOUR", "NEUNDRED", "IFTYHREE"};
    // The start tap is step 0, which lets steps 1 to 8 line up with phases 1 to 8.
    std::vector<Play> steps = {script("tap comecar\n")};
    for (int k = 1; k <= 8; ++k)
        steps.push_back([k](Scenario& s) {
            return s.more("tap fase" + std::to_string(k) + "/respostas/" + rightByName(*phase(s, k).child(0)).at(0) +
                          "\nwait 1.05\n");
        });
    for (const std::string& w : typed) steps.push_back(script(keys(w) + "tap verificar\nwait 1.05\n"));
    return steps;
}

// Pet words: nine right choices, eight words typed.
std::vector<Play> jogo5() {
    std::vector<Play> steps;
    // The answer phases start at index 2, so step i plays phase i + 2.
    for (int k = 2; k <= 10; ++k)
        steps.push_back([k](Scenario& s) {
            return s.more("tap fase" + std::to_string(k) + "/" + rightByName(*phase(s, k).find("respostas")).at(0) +
                          "\nwait 1.05\n");
        });
    for (const char* w : {"DOG", "RABBIT", "FISH", "HAMSTER", "TORTOISE", "CAT", "IGUANA", "FROG"})
        steps.push_back(script(keys(w) + "tap verificar\nwait 1.05\n"));
    return steps;
}

// Two pictures a phase: the right button of each, the phase changing after the second.
std::vector<Play> jogo6() {
    std::vector<Play> steps;
    for (int k = 1; k <= 6; ++k)
        for (int p = 1; p <= 2; ++p)
            steps.push_back([k, p](Scenario& s) {
                const std::string op = "RespostaCerta" + std::to_string(p);
                engine::Node& picture = *phase(s, k).child(p - 1);
                std::string button = "?";
                // The name doesn't tell which button is right; the bound operation does. It
                // differs by picture, RespostaCerta1 or RespostaCerta2, and both buttons need a
                // tap binding because it is dereferenced unchecked.
                for (const char* b : {"sim", "nao"})
                    if (picture.find(b)->binding(engine::Event::Tap)->op == op) button = b;
                return s.more("tap fase" + std::to_string(k) + "/figura" + std::to_string(p) + "/" + button + "\n" +
                              (p == 2 ? "wait 1.05\n" : ""));
            });
    return steps;
}

// Listen and drag: four items on their targets, then four sentences put in order.
std::vector<Play> jogo7() {
    std::vector<Play> steps;
    // Item k belongs on target k. The fourth step waits two seconds more before the sentences
    // begin.
    for (int k = 1; k <= 4; ++k)
        steps.push_back(script("tap btnSom\ndrag fase1/itens/" + std::to_string(k) + " fase1/alvos/" + std::to_string(k) +
                               "\nframes 1\nwait 1.05\n" + (k == 4 ? "wait 2\n" : "")));
    // Tiles per sentence, read at k - 2: k = 5 plays frase4 with five tiles.
    const int words[] = {4, 4, 5, 5};
    for (int k = 2; k <= 5; ++k) {
        const std::string sentence = "frase" + std::to_string(k - 1);
        std::string text;
        for (int t = 1; t <= words[k - 2]; ++t) text += "tap " + sentence + "/area_resposta/" + std::to_string(t) + "\n";
        steps.push_back(script(text + "tap " + sentence + "/verificar\nwait 3.05\n"));
    }
    return steps;
}

// Pairs and answer slots: the three pairs, then each right item on its own slot.
std::vector<Play> jogo8() {
    // An item and its slot share one name, so one argument gives both ends of the drag.
    auto drop = [](int k, const std::string& item) {
        const std::string p = "fase" + std::to_string(k);
        return "drag " + p + "/itens/" + item + " " + p + "/espacos/" + item + "\nframes 1\n";
    };
    std::vector<Play> steps;
    std::string pairs;
    // Taps count in twos: 1 with 6, 2 with 3, 4 with 5.
    for (char c : std::string("162345")) pairs += std::string("tap fase1/") + c + "\n";
    steps.push_back(script(pairs + "wait 1.05\n"));
    for (int k = 2; k <= 3; ++k) steps.push_back(script(drop(k, "a1") + drop(k, "b1") + "wait 1.05\n"));
    for (int k = 4; k <= 5; ++k) steps.push_back(script(drop(k, "a1") + "wait 1.05\n"));
    return steps;
}

}  // namespace

// Needs no scenario, so the list can be built before the game is open. An unknown number gives an
// empty list, which plays as nothing.
std::vector<Play> allRightSteps(int game) {
    switch (game) {
        case 1: return jogo1();
        case 2: return jogo2();
        case 3: return jogo3();
        case 4: return jogo4();
        case 5: return jogo5();
        case 6: return jogo6();
        case 7: return jogo7();
        case 8: return jogo8();
        default: return {};
    }
}

// Both ends are bounded by the list's size, so the default `to` means "to the end" and a `from`
// past the end returns an empty string.
std::string playSteps(const std::vector<Play>& steps, Scenario& s, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to && i < steps.size(); ++i) out += steps[i](s);
    return out;
}

Play allRight(int game) {
    return [steps = allRightSteps(game)](Scenario& s) { return playSteps(steps, s); };
}

int allRightPoints(int game) {
    // For jogo1, eight rounds of two right pictures and one word at ten points each: 8 x 30 = 240.
    static const std::map<int, int> points = {{1, 240}, {2, 120}, {3, 160}, {4, 160},
                                              {5, 170}, {6, 120}, {7, 80},  {8, 90}};
    auto it = points.find(game);
    return it == points.end() ? 0 : it->second;
}

}  // namespace game_plays
