// ck2q4l2 (component ch2q4l2: directions on the lower-case keyboard) played through the
// runner with the real design.
#include <gtest/gtest.h>

#include <set>

#include "activity/activity_table.h"
#include "checkpoints/ck2q4l2.h"
#include "engine/engine.h"
#include "group4_support.h"

using namespace group4;
using testing_support::lastSound;
using testing_support::Scenario;

namespace {

// The letters typed in each phase, without spaces and without the printed first letter: "urnright"
// completes "turn right". Phase 0 prints no letter, so "past" is typed whole.
const std::vector<std::string> kTyped = {"past", "ehind", "urnright", "oalong", "etween", "extto", "pposite", "urnleft"};

// Letters must match the key names, lower case in this design. An empty string adds no taps.
std::string type(const std::string& letters) {
    std::string s;
    for (char c : letters) s += "tap teclado/" + std::string(1, c) + "\n";
    return s;
}

// Phases in `wrong` get a single "x", which matches none of the answers. The sound list is not
// requested here, so a test that needs it adds "sounds" itself.
std::string visit(const std::set<int>& wrong = {}) {
    std::string s = "open ck2q4l2\n";
    for (int k = 0; k < 8; ++k) s += type(wrong.count(k) ? "x" : kTyped[size_t(k)]) + "tap btn_check\nwait 1.05\n";
    return s + "state\n";
}

struct Ck2q4l2Test : ::testing::Test {
    Scenario scenario;
    engine::Node& node(const std::string& path) { return scenario.node(path); }
    // The component's name differs from the screen's: the script opens "ck2q4l2", but the lookup
    // needs "ch2q4l2". The pointer is not checked, so the screen must be open.
    checkpoints::ch2q4l2& activity() {
        return *scenario.program().engine().screen()->get<checkpoints::ch2q4l2>("ch2q4l2");
    }
    // The letter slots of a phase: child 1 is the word, and its child 1 the row of slots.
    engine::Node& slots(int phase) { return node("grpTelas/#" + std::to_string(phase) + "/#1/#1"); }
};

TEST_F(Ck2q4l2Test, AllRightStores80InSlotPAndHidesTheKeyboard) {
    std::string out = scenario.play(visit() + "sounds\n");
    auto state = lastState(out);
    // Eight right words at 10 points each.
    EXPECT_EQ(state["cp_pontosP"], 80);
    EXPECT_EQ(state["cp_pontosP"], activity::findActivity("ck2q4l2")->best) << "the best possible points of the activity table";
    EXPECT_EQ(state["cp_feitas"], 1);
    EXPECT_EQ(countLines(out, "log: GAME OVER WIN!"), 1);
    EXPECT_EQ(countLines(out, "log: CERTO!"), 8);
    EXPECT_EQ(lastSound(out), "sound vitoria");
    for (const char* hidden : {"teclado", "fundo_teclado", "btn_audio", "btn_check", "frase", "grpTelas/#7"})
        EXPECT_FALSE(node(hidden).activeSelf()) << hidden;
    EXPECT_EQ(node("placar_inteiro").worldPosition().x, 640.f);
}

TEST_F(Ck2q4l2Test, WrongEmptyOrOverlongAnswersCostTenAndMoveOn) {
    struct Case {
        std::string typed;  // in phase 0
        int score;
    };
    // Phase 0 has four slots, so "pasta" is cut to "past" and counts as right, "pas" is too short,
    // and "tsap" shows that the order of the letters matters, not just which ones were typed.
    for (const Case& c : std::vector<Case>{{"", -10}, {"pas", -10}, {"pasta", 10}, {"past", 10}, {"tsap", -10}}) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        Scenario fresh;
        fresh.play("open ck2q4l2\n" + type(c.typed) + "tap btn_check\nwait 1.05\n");
        EXPECT_EQ(fresh.node("placar").text(), std::to_string(c.score)) << "a fifth letter does not fit the four slots";
        EXPECT_TRUE(fresh.node("grpTelas/#1").activeSelf());
    }
    Scenario all;
    EXPECT_EQ(lastState(all.play(visit({0, 1, 2, 3, 4, 5, 6, 7})))["cp_pontosP"], -80);
    // Six right and two wrong phases: 6 x 10 - 2 x 10 = 40.
    EXPECT_EQ(lastState(scenario.play(visit({2, 5})))["cp_pontosP"], 40);
}

TEST_F(Ck2q4l2Test, UpperCaseKeysTypeLowerCaseLetters) {
    scenario.play("open ck2q4l2\n");
    // Renames the four keys to capitals. This works because "past" has no repeated letter; a
    // second lookup of the same letter would look for a name that is already gone.
    for (char c : std::string("past")) node("teclado/" + std::string(1, c)).setName(std::string(1, char(std::toupper(c))));
    std::string out = scenario.more(type("PAST") + "tap btn_check\n");
    EXPECT_EQ(countLines(out, "log: -->P"), 1) << "the key's name is logged unchanged";
    // The letter is lowered between the key and the answer: the key log keeps "P", while the
    // answer, the slot and the comparison use "past".
    EXPECT_EQ(countLines(out, "log: RESPOSTA=>past"), 1);
    EXPECT_EQ(slots(0).child(0)->text(), "p");
    EXPECT_EQ(countLines(out, "log: CERTO!"), 1);
}

TEST_F(Ck2q4l2Test, EraseClearsTheWholeWordAndTypingStartsAgain) {
    scenario.play("open ck2q4l2\n" + type("pz") + "tap apagaletra\n");
    // One erase hides the four slots together, including the two that were never filled.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(slots(0).child(i)->activeSelf()) << i;
    // Had "pz" stayed in the answer, the four new letters would not have fitted and the check
    // would have cost 10.
    scenario.more(type("past") + "tap btn_check\n");
    EXPECT_EQ(node("placar").text(), "10");
}

TEST_F(Ck2q4l2Test, TapsAfterTheCheckAreJudgedAgainstTheSamePhaseAndSkipNothing) {
    // The checks come at 0 s and 0.5 s, and the script stops at 1.1 s, when the first one's wait
    // is over. Both find "past", so the score is 20 and the phase has moved on once.
    scenario.play("open ck2q4l2\n" + type("past") + "tap btn_check\nwait 0.5\ntap btn_check\nwait 0.6\n");
    EXPECT_EQ(node("placar").text(), "20") << "the second check is judged on the same word";
    EXPECT_EQ(activity().fase, 1);
    // At 2.1 s the wait of the second check, from 0.5 s on, would be over too, and the phase must
    // still be 1.
    scenario.more("wait 1\n");
    EXPECT_EQ(activity().fase, 1);
    EXPECT_TRUE(node("grpTelas/#1").activeSelf());
}

TEST_F(Ck2q4l2Test, MenuButtonDuringPlayStoresNothingAndASecondFinishCountsOnce) {
    // The menu is tapped straight after the check, while the change to phase 1 is still pending,
    // so leaving at that moment must store nothing either.
    std::string out = scenario.play("open ck2q4l2\n" + type("past") + "tap btn_check\ntap btnMenu\nwait 0.5\nstate\nscreen\n");
    EXPECT_EQ(lastState(out)["cp_pontosP"], 0);
    EXPECT_EQ(saves(out), 0);
    EXPECT_EQ(lastScreen(out), "screen checkpoint_menu4 20");
    auto first = lastState(scenario.more(visit()));
    // With phase 0 wrong the total is 7 x 10 - 10 = 60, which replaces the 80 of the first visit,
    // while the time grows.
    auto second = lastState(scenario.more(visit({0})));
    EXPECT_EQ(second["cp_feitas"], 1);
    EXPECT_EQ(second["cp_pontosP"], 60);
    EXPECT_GT(second["cp_tempoP"].get<int>(), first["cp_tempoP"].get<int>());
}

// One slot per expected letter; the printed first letter and the slots spell the
// recording's direction words, a space being a gap between slots, not a slot or key.
TEST_F(Ck2q4l2Test, EachPhaseShowsItsFirstLetterAndOneSlotPerLetter) {
    scenario.play("open ck2q4l2\n");
    checkpoints::ch2q4l2& a = activity();
    ASSERT_EQ(a.audio.size(), 8u);
    ASSERT_EQ(node("teclado").childCount(), 26);
    EXPECT_EQ(node("teclado").find(" "), nullptr);
    const std::vector<std::string> words = {"past", "behind", "turn right", "go along", "between", "next to", "opposite", "turn left"};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("phase " + std::to_string(k));
        engine::Node& word = *node("grpTelas").child(k)->child(1);
        ASSERT_EQ(word.child(1)->childCount(), int(a.Respostas[size_t(k)].size()));
        // Phase 0 has no "inicio" node, since its whole word is typed, so a missing node counts as
        // an empty first letter.
        std::string printed = word.child(0)->find("inicio") ? word.child(0)->find("inicio")->text() : "";
        EXPECT_EQ(printed.size(), k == 0 ? 0u : 1u);
        std::string shown = printed;
        // Right edge of the previous slot; -1 means there is none yet, so no space is put before
        // the first slot.
        float lastRight = -1;
        for (int i = 0; i < word.child(1)->childCount(); ++i) {
            engine::Rect r = word.child(1)->child(i)->worldRect();
            // A gap of more than 20 units between two slots reads as a space. In phase 2 the
            // printed "t", the slots "urn", a gap and the slots "right" give "turn right".
            if (lastRight >= 0 && r.x - lastRight > 20) shown += " ";
            shown += a.Respostas[size_t(k)][size_t(i)];
            lastRight = r.x + r.w;
        }
        EXPECT_EQ(shown, words[size_t(k)]);
        std::string said = a.audio[size_t(k)]->clip.text;
        for (char& c : said) c = char(std::tolower(static_cast<unsigned char>(c)));
        // The recording is lowered first and may be a longer sentence, so the direction words just
        // have to occur in it.
        EXPECT_NE(said.find(words[size_t(k)]), std::string::npos) << said;
    }
}

}  // namespace
