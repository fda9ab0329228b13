// A game opened through the runner with its real design, for the learner "ana01": what
// every game's scenario tests share.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "record/data_model.h"
#include "support/scenario.h"

class GameTest : public ::testing::Test {
protected:
    explicit GameTest(std::string screen) : screen_(std::move(screen)) {}

    void SetUp() override { openGame(); }
    // Opens the game (again) and notes the clock.
    void openGame() {
        int code = 0;
        std::string out = s.more("set matricula \"ana01\"\nopen " + screen_ + "\nscreen\n", &code);
        ASSERT_EQ(code, 0) << out;
        ASSERT_NE(out.find("screen " + screen_), std::string::npos) << out;
        openedAt = engine().time();
    }
    engine::Engine& engine() { return s.program().engine(); }
    engine::Node& node(const std::string& path) { return s.node(path); }
    engine::Node& phase(int k) { return *node("telas").child(k); }
    // The one phase screen showing: its index, -1 when none, -2 when several.
    int shownPhase() {
        int shown = -1;
        for (int i = 0; i < node("telas").childCount(); ++i)
            if (phase(i).activeSelf()) shown = shown == -1 ? i : -2;
        return shown;
    }
    std::string score() { return node("placar").text(); }
    const record::DataModel& learner() { return s.program().learner(); }

    testing_support::Scenario s;
    double openedAt = 0;

private:
    std::string screen_;
};
