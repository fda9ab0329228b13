// The five planets of checkpoint group 1 played in a row from the journey, each to its
// end with right answers only and back to the group menu with the menu button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/scenario.h"

using testing_support::lastState;
using testing_support::linesStartingWith;
using testing_support::Scenario;

namespace {

// Each function returns the script text that answers one planet's questions correctly, with waits
// between the steps. The journey test joins the five texts into one long script, entering each
// planet from the group menu and leaving it with the menu button, and plays it in a single
// program. Results therefore pile up in one learner, and the final state is compared with the
// points, times, planet flags and finish count expected of all five.
std::string ck2q1l1() {
    const char* key[] = {"2", "1", "4", "3", "1", "4", "4", "2", "3", "2", "2", "1", "3"};
    std::string s;
    for (int k = 0; k < 13; ++k) s += "tap grpTelas/#" + std::to_string(k) + "/" + key[k] + "\nwait 1.6\n";
    return s;
}

std::string ck2q1l2() {
    std::string s;
    for (const char* k : {"olho", "orelha", "nariz", "lingua", "maos"}) s += std::string("tap imagens2/") + k + "\nwait 2.6\n";
    return s;
}

std::string ck2q1l3() {
    // The letter at position k names the object to tap in question k.
    const char* key = "BABABBA";
    std::string s;
    for (int k = 0; k < 7; ++k) s += "tap grp1/#" + std::to_string(k) + "/" + key[k] + "\nwait 1.6\n";
    // Each inner list gives the letter buttons in the order they are tapped for one word; the
    // fourth word takes five taps, the others four.
    const std::vector<std::vector<int>> spell = {{0, 1, 2, 3}, {0, 2, 3, 4}, {1, 3, 4, 0}, {1, 3, 5, 0, 6}};
    for (int w = 0; w < 4; ++w) {
        for (int b : spell[size_t(w)]) s += "tap botoes2/#" + std::to_string(w) + "/#" + std::to_string(b) + "\n";
        s += "wait 2.9\n";
    }
    return s;
}

std::string ck2q1l4() {
    std::string s;
    int k = 0;
    // Each text is the tap order for one sentence, one character per piece; the answer is judged
    // when verificar is tapped, so that comes after the last piece.
    for (std::string order : {"12", "1234", "123", "123", "12", "123"}) {
        for (char c : order) s += "tap grp_frases/#" + std::to_string(k) + "/" + c + "\n";
        s += "tap verificar\nwait 1.1\n";
        ++k;
    }
    return s;
}

std::string ck2q1l5() {
    const char* key = "232131";
    std::string s;
    for (int k = 0; k < 6; ++k) s += "tap grpTelas/#" + std::to_string(k) + "/" + key[k] + "\nwait 1.6\n";
    return s;
}

TEST(CheckpointGroup1Journey, TheFivePlanetsInARowStoreSlotsAToEAndFiveFinishes) {
    Scenario sc;
    std::string script = "set matricula \"ju\"\nopen checkpoint_intro\nopen checkpoint_menu1\n";
    const std::vector<std::string> plays = {ck2q1l1(), ck2q1l2(), ck2q1l3(), ck2q1l4(), ck2q1l5()};
    // Each round prints the screen twice, once inside the planet and once back at the menu, which
    // makes ten lines.
    for (int p = 0; p < 5; ++p)
        script += "tap planeta" + std::to_string(p + 1) + "\nwait 3.1\nscreen\n" + plays[size_t(p)] +
                  "tap btnMenu\nwait 1\nscreen\n";
    std::string out = sc.play(script + "state\n");

    auto screens = linesStartingWith(out, "screen ");
    ASSERT_EQ(screens.size(), 10u) << out;
    for (int p = 0; p < 5; ++p) {
        // Even lines are the planets and odd lines the menu. Searching backwards from position 0
        // means "starts with", and the closing space makes the name match in full.
        EXPECT_EQ(screens[size_t(2 * p)].rfind("screen ck2q1l" + std::to_string(p + 1) + " ", 0), 0u) << screens[size_t(2 * p)];
        EXPECT_EQ(screens[size_t(2 * p + 1)].rfind("screen checkpoint_menu1 ", 0), 0u) << screens[size_t(2 * p + 1)];
    }
    nlohmann::json s = lastState(out);
    EXPECT_EQ(s["cp_feitas"], 5);
    // Each right answer is worth 10: 13 answers give 130, 5 give 50, 7 + 4 words give 110, and the
    // two sets of 6 give 60.
    const std::map<std::string, int> points = {{"A", 130}, {"B", 50}, {"C", 110}, {"D", 60}, {"E", 60}};
    for (const auto& [slot, expected] : points) {
        EXPECT_EQ(s["cp_pontos" + slot], expected) << slot;
        // The seconds depend on the waits in the script, so they are just required to be above
        // zero.
        EXPECT_GT(s["cp_tempo" + slot].get<int>(), 0) << slot;
    }
    // Slot F belongs to none of these five planets and must stay untouched.
    EXPECT_EQ(s["cp_pontosF"], 0);
    EXPECT_EQ(s["cp_tempoF"], 0);
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(s["m1_p" + std::to_string(p)], true) << p;
    EXPECT_EQ(s["planetas_visitados"], 5);
}

}  // namespace
