// The five planets of checkpoint_menu2 open the five group-2 activities; playing each
// to its end stores its slot, F to J, and its menu button returns to the planets.
#include <gtest/gtest.h>

#include <set>

#include "checkpoints/roulette.h"
#include "engine/engine.h"
#include "support/scenario.h"

using testing_support::lastState;
using testing_support::Scenario;

namespace {

std::string screenName(Scenario& s) { return s.program().engine().screen()->name(); }

std::vector<std::string> boundTo(engine::Node& parent, const std::string& op) {
    std::vector<std::string> out;
    for (int i = 0; i < parent.childCount(); ++i)
        if (auto* b = parent.child(i)->binding(engine::Event::Tap); b && b->op == op) out.push_back(parent.child(i)->name());
    return out;
}

void typeWords(Scenario& s) {
    for (std::string w : {"APPLE", "BREAD", "CEREAL", "CHEESE", "COFFEE", "MILK", "ORANGEJUICE", "PANCAKES"}) {
        std::string script;
        for (char c : w) script += std::string("tap teclado/") + c + "\n";
        s.more(script + "tap btn1\nwait 2.8\n");
    }
}

void spinFive(Scenario& s) {
    for (int k = 0; k < 5; ++k) {
        s.more("tap btnGirar\n");
        for (int i = 0; i < 240 && s.node("roleta").activeSelf(); ++i) s.more("wait 0.5\n");
        int p = s.program().engine().screen()->get<checkpoints::Needle>("Needle")->cenaparaabrir;
        ASSERT_TRUE(p >= 0 && p < 5);
        std::string script;
        auto right = boundTo(*s.node("grpTelas").child(p), "ClickCerto");
        for (size_t i = 0; i < 3 && i < right.size(); ++i) script += "tap grpTelas/#" + std::to_string(p) + "/" + right[i] + "\n";
        s.more(script + "wait 3.2\n");
    }
}

void guessWords(Scenario& s) {
    for (std::string w : {"FLAVOURED", "POWDERED", "ICED", "CHOCOLATE", "FRUIT", "TEASPOON", "GLASS"}) {
        std::set<char> seen;
        std::string script;
        for (char c : w)
            if (seen.insert(c).second) script += std::string("tap teclado/") + c + "\nwait 2.05\n";
        s.more(script + "wait 5.1\n");
    }
}

void answerTen(Scenario& s) {
    for (int k = 0; k < 10; ++k)
        s.more("tap grpTelas/#" + std::to_string(k) + "/" + boundTo(*s.node("grpTelas").child(k), "ClickCerto").at(0) + "\nwait 1.6\n");
}

void checkEight(Scenario& s) {
    for (int k = 0; k < 8; ++k) s.more("tap botao2\nwait 1.1\n");
}

TEST(CheckpointMenu2, PlayingTheFivePlanetsStoresSlotsFToJ) {
    Scenario s;
    s.play("set matricula \"7777\"\nopen checkpoint_menu2\n");
    const std::vector<void (*)(Scenario&)> plays = {typeWords, spinFive, guessWords, answerTen, checkEight};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE("planet " + std::to_string(k));
        s.more("tap planeta" + std::to_string(k) + "\nwait 2.9\n");
        EXPECT_EQ(screenName(s), "checkpoint_menu2") << "the ship takes three seconds";
        s.more("wait 0.2\n");
        ASSERT_EQ(screenName(s), "ck2q2l" + std::to_string(k));
        plays[size_t(k - 1)](s);
        s.more("wait 2.5\ntap btnMenu\nwait 1\n");
        ASSERT_EQ(screenName(s), "checkpoint_menu2");
    }
    auto state = lastState(s.more("state\n"));
    EXPECT_EQ(state["cp_feitas"], 5);
    EXPECT_EQ(state["cp_pontosF"], 80);
    EXPECT_EQ(state["cp_pontosG"], 150);
    EXPECT_EQ(state["cp_pontosH"], 480);
    EXPECT_EQ(state["cp_pontosI"], 100);
    EXPECT_EQ(state["cp_pontosJ"], -80);
    for (const char* slot : {"F", "G", "H", "I", "J"}) EXPECT_GT(state[std::string("cp_tempo") + slot].get<int>(), 0) << slot;
    EXPECT_EQ(state["cp_pontosE"], 0);
    EXPECT_EQ(state["cp_pontosK"], 0);
}

TEST(CheckpointMenu2, TheBackKeyOfEachActivityLeadsToTheCheckpointIntro) {
    for (int k = 1; k <= 5; ++k) {
        Scenario s;
        s.play("open ck2q2l" + std::to_string(k) + "\nwait 0.5\nback\nwait 0.1\n");
        EXPECT_EQ(screenName(s), "checkpoint_intro") << k;
    }
}

}  // namespace
