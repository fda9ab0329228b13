/*
 * Builds the runner commands that play each checkpoint activity to its end and lists the points
 * those plays should store. Most plays are fixed scripts put together in advance and sent in one
 * go; others look at the running scenario between steps, because what to tap depends on its state.
 * groupPlays picks the five plays of a group in planet order, and each expects its activity to be
 * open already. The points table depends on the answers chosen in the scripts, so the two must
 * change together.
 */
#include "menu_plays.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "checkpoints/roulette.h"
#include "engine/engine.h"

namespace menu_plays {

using testing_support::Scenario;

namespace {

// The lambda keeps its own copy of the text, since the play runs long after the builder's local
// string is gone.
Play script(std::string s) {
    return [s](Scenario& sc) { sc.more(s); };
}

// Repeats `step` for phases 0..n-1, "$k" standing for the phase.
std::string each(int n, const std::string& step) {
    std::string s;
    for (int k = 0; k < n; ++k) {
        std::string one = step;
        // Replaces until no "$k" is left, so a step may contain it several times: for k = 2,
        // "telas/#$k/#1" becomes "telas/#2/#1". A step without it is repeated unchanged.
        for (size_t p; (p = one.find("$k")) != std::string::npos;) one.replace(p, 2, std::to_string(k));
        s += one;
    }
    return s;
}

// Finds buttons by what a tap on them runs, in child order, so the plays need not know which ones
// are right. Children without a tap binding are skipped.
std::vector<std::string> boundTo(engine::Node& parent, const std::string& op) {
    std::vector<std::string> out;
    for (int i = 0; i < parent.childCount(); ++i)
        if (auto* b = parent.child(i)->binding(engine::Event::Tap); b && b->op == op) out.push_back(parent.child(i)->name());
    return out;
}

// Group 1: right answers only.
std::vector<Play> group1() {
    // One button name per phase; the loop bound 13 must match the number of entries.
    const char* key1[] = {"2", "1", "4", "3", "1", "4", "4", "2", "3", "2", "2", "1", "3"};
    std::string ck2q1l1;
    for (int k = 0; k < 13; ++k) ck2q1l1 += "tap grpTelas/#" + std::to_string(k) + "/" + key1[k] + "\nwait 1.6\n";
    std::string ck2q1l2;
    for (const char* k : {"olho", "orelha", "nariz", "lingua", "maos"}) ck2q1l2 += std::string("tap imagens2/") + k + "\nwait 2.6\n";
    const char* key3 = "BABABBA";
    std::string ck2q1l3;
    for (int k = 0; k < 7; ++k) ck2q1l3 += "tap grp1/#" + std::to_string(k) + "/" + key3[k] + "\nwait 1.6\n";
    // Each inner list holds button positions in the order they must be tapped to spell one word.
    // The wait comes once, after the last letter.
    const std::vector<std::vector<int>> spell = {{2, 4, 0, 5}, {3, 5, 1, 0}, {5, 1, 0, 2}, {6, 0, 1, 2, 5}};
    for (int w = 0; w < 4; ++w) {
        for (int b : spell[size_t(w)]) ck2q1l3 += "tap botoes2/#" + std::to_string(w) + "/#" + std::to_string(b) + "\n";
        ck2q1l3 += "wait 2.9\n";
    }
    std::string ck2q1l4;
    int k = 0;
    // One string per phase, one button name per character: "123" taps 1, 2 and 3, and verificar
    // then checks the whole order.
    for (std::string order : {"12", "1234", "123", "123", "12", "123"}) {
        for (char c : order) ck2q1l4 += "tap grp_frases/#" + std::to_string(k) + "/" + c + "\n";
        ck2q1l4 += "tap verificar\nwait 1.1\n";
        ++k;
    }
    const char* key5 = "232131";
    std::string ck2q1l5;
    for (int p = 0; p < 6; ++p) ck2q1l5 += "tap grpTelas/#" + std::to_string(p) + "/" + key5[p] + "\nwait 1.6\n";
    return {script(ck2q1l1), script(ck2q1l2), script(ck2q1l3), script(ck2q1l4), script(ck2q1l5)};
}

// Group 2: typed words, five spins, guessed letters, ten answers, eight one-try checks.
std::vector<Play> group2() {
    Play typeWords = [](Scenario& s) {
        for (std::string w : {"APPLE", "BREAD", "CEREAL", "CHEESE", "COFFEE", "MILK", "ORANGEJUICE", "PANCAKES"}) {
            std::string sc;
            for (char c : w) sc += std::string("tap teclado/") + c + "\n";
            s.more(sc + "tap btn1\nwait 2.8\n");
        }
    };
    Play spinFive = [](Scenario& s) {
        for (int k = 0; k < 5; ++k) {
            s.more("tap btnGirar\n");
            // The spin has no fixed length, so this polls every half second until the wheel is
            // hidden. The limit of 240 steps, 120 s, keeps a wheel that never stops from hanging
            // the test.
            for (int i = 0; i < 240 && s.node("roleta").activeSelf(); ++i) s.more("wait 0.5\n");
            // Read only after the wheel has gone, since it tells which picture's screen to answer.
            // A value outside 0 to 4 would be no valid child, hence the throw.
            int p = s.program().engine().screen()->get<checkpoints::Needle>("Needle")->cenaparaabrir;
            if (p < 0 || p >= 5) throw std::runtime_error("the wheel stopped on no picture");
            std::string sc;
            auto right = boundTo(*s.node("grpTelas").child(p), "ClickCerto");
            // Taps at most three right buttons, or fewer if the screen has fewer.
            for (size_t i = 0; i < 3 && i < right.size(); ++i) sc += "tap grpTelas/#" + std::to_string(p) + "/" + right[i] + "\n";
            s.more(sc + "wait 3.2\n");
        }
    };
    Play guessWords = [](Scenario& s) {
        for (std::string w : {"FLAVOURED", "POWDERED", "ICED", "CHOCOLATE", "FRUIT", "TEASPOON", "GLASS"}) {
            std::set<char> seen;
            std::string sc;
            // insert reports true only the first time, so each letter is tapped once: GLASS gives
            // G, L, A, S.
            for (char c : w)
                if (seen.insert(c).second) sc += std::string("tap teclado/") + c + "\nwait 2.05\n";
            s.more(sc + "wait 5.1\n");
        }
    };
    Play answerTen = [](Scenario& s) {
        // Looks up the button anew in each phase; at(0) throws if the phase has no right button,
        // instead of tapping a wrong path.
        for (int k = 0; k < 10; ++k)
            s.more("tap grpTelas/#" + std::to_string(k) + "/" + boundTo(*s.node("grpTelas").child(k), "ClickCerto").at(0) +
                   "\nwait 1.6\n");
    };
    return {typeWords, spinFive, guessWords, answerTen, script(each(8, "tap botao2\nwait 1.1\n"))};
}

// Group 3: btn01 everywhere in ck2q3l1, empty checks, answer "1" at once in ck2q3l4.
std::vector<Play> group3() {
    // The two activities that share slot M are the third and fourth here, so the fourth one's
    // points remain.
    return {script(each(5, "tap telas/#$k/#1\ntap telas/#$k/btn01\nwait 1.1\n")), script(each(7, "tap btnCheck\nwait 7.4\n")),
            script(each(9, "tap btnCheck\nwait 4.05\n")), script(each(6, "tap telas/#$k/respostas/1\nwait 2.55\n")),
            script(each(6, "tap btn_check\nwait 1.05\n"))};
}

// Group 4: every question checked empty then answered right; typed directions; right choices.
std::vector<Play> group4() {
    // Taps one button per phase by position; group is the part of the path between phase and
    // button, and wait is a complete command line.
    auto phaseButtons = [](const std::string& group, const std::vector<int>& right, const std::string& wait) {
        std::string s;
        for (size_t k = 0; k < right.size(); ++k)
            s += "tap telas/#" + std::to_string(k) + "/" + group + "/#" + std::to_string(right[k]) + "\n" + wait;
        return s;
    };
    std::string typed;
    for (const char* w : {"past", "ehind", "urnright", "oalong", "etween", "extto", "pposite", "urnleft"}) {
        for (const char* c = w; *c; ++c) typed += "tap teclado/" + std::string(1, *c) + "\n";
        typed += "tap btn_check\nwait 1.05\n";
    }
    std::string questions;
    const std::vector<int> options = {1, 0, 0, 2, 1, 0, 0, 2, 1};
    // The empty check comes first and needs its own wait, so that its reset is over before the
    // right option is tapped.
    for (size_t k = 0; k < options.size(); ++k)
        questions += "tap btn_check\nwait 1.05\ntap telas/#" + std::to_string(k) + "/#3/#" + std::to_string(options[k]) +
                     "\nwait 1.05\n";
    std::string places;
    // All seven taps use the same panel, telas/#0, because this activity changes the names in
    // place.
    for (int right : {1, 3, 2, 0, 2, 0, 3}) places += "tap telas/#0/#1/#" + std::to_string(right) + "\nwait 1.05\n";
    return {script(questions), script(typed), script(phaseButtons("#2", {1, 0, 2, 3, 2, 0, 1}, "wait 1.05\n")),
            script(phaseButtons("#1", {0, 2, 1, 0, 3}, "wait 1.55\n")), script(places)};
}

}  // namespace

// An unknown group gives an empty list, so check the size before indexing.
std::vector<Play> groupPlays(int group) {
    switch (group) {
        case 1: return group1();
        case 2: return group2();
        case 3: return group3();
        case 4: return group4();
        default: return {};
    }
}

// An unknown slot gives 0, which cannot be told apart from the real 0 of slot O. Slot M holds only
// the result of the activity finished last.
int expectedPoints(char slot) {
    static const std::map<char, int> points = {
        {'A', 130}, {'B', 50},   {'C', 110}, {'D', 60},  {'E', 60}, {'F', 80}, {'G', 150}, {'H', 480}, {'I', 100}, {'J', -80},
        {'K', -10}, {'L', -220}, {'M', 40},  {'N', -60}, {'O', 0},  {'P', 80}, {'Q', 70},  {'R', 50},  {'S', 70}};
    auto it = points.find(slot);
    return it == points.end() ? 0 : it->second;
}

}  // namespace menu_plays
