// The learner chooser on its real design: the list's content height, the learner
// buttons and their labels, and what choosing a learner does.
#include <fstream>

#include "account_support.h"
#include "record/data_model.h"

using account_test::at;
using account_test::screenName;
using testing_support::Scenario;

namespace {

// Opens the chooser with `entries` as the list of learners.
void openChooser(Scenario& s, const std::vector<std::string>& entries) {
    s.play("");
    auto& users = s.program().learner().users;
    for (size_t k = 0; k < entries.size(); ++k) users[k] = entries[k];
    s.more("open select_users\n");
    ASSERT_EQ(screenName(s), "select_users");
}

TEST(Chooser, ContentHeightAndButtonsFollowTheNumberOfLearners) {
    const struct {
        int learners;
        float height;
    } cases[] = {{0, 1224}, {5, 1224}, {6, 3272}, {12, 5320}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.learners);
        Scenario s;
        std::vector<std::string> entries;
        for (int k = 0; k < c.learners; ++k) entries.push_back("learner" + std::to_string(k));
        openChooser(s, entries);
        engine::Node* list = at(s, "UserList");
        EXPECT_FLOAT_EQ(list->child(0)->size().y, c.height);
        EXPECT_FLOAT_EQ(list->scroll->offset, 0);
        engine::Node* btns = at(s, "btns");
        ASSERT_EQ(btns->childCount(), c.learners);
        for (int k = 0; k < c.learners; ++k) {
            engine::Node* b = btns->child(k);
            EXPECT_EQ(b->name(), "user" + std::to_string(k));
            EXPECT_EQ(b->child(0)->text(), "learner" + std::to_string(k));
            EXPECT_EQ(b->scale, (engine::Vec2{1, 1}));
        }
        // Every button lies inside the content area, so scrolling reaches all of them.
        if (c.learners > 0) {
            engine::Rect last = btns->child(c.learners - 1)->worldRect(), content = list->child(0)->worldRect();
            EXPECT_LE(last.y + last.h, content.y + content.h);
        }
    }
}

TEST(Chooser, LabelsAreCutWhenLongAndLoseTheShortPartnerSuffix) {
    const struct {
        std::string entry, label;
    } cases[] = {
        {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwxy"},       // 25: whole
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxy..."},   // 26: cut
        {"ana@arvel.com.br", "ana"},                                       // short partner e-mail
        {"mariaeduarda@arvel.com.br", "mariaeduarda"},                     // 25 with the suffix
        {"mariaeduardas@arvel.com.br", "mariaeduardas@arvel.com.b..."},    // long: cut, not stripped
        {"bia@escola.com", "bia@escola.com"},
        {"Júlia", "Júlia"},
    };
    Scenario s;
    std::vector<std::string> entries;
    for (const auto& c : cases) entries.push_back(c.entry);
    openChooser(s, entries);
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(at(s, "btns")->child(int(k))->child(0)->text(), cases[k].label) << cases[k].entry;
}

TEST(Chooser, ChoosingSetsEmailOrMatriculaByTheAtSign) {
    const struct {
        std::string entry;
        record::Text email, matricula;
    } cases[] = {
        {"ana@arvel.com.br", std::string("ana@arvel.com.br"), std::string("")},
        {"joao", std::nullopt, std::string("joao")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Scenario s;
        openChooser(s, {c.entry});
        std::string out = s.more("tap user0\n");
        auto& learner = s.program().learner();
        EXPECT_EQ(learner.email, c.email);
        EXPECT_EQ(learner.matricula, c.matricula);
        EXPECT_TRUE(account_test::hasLine(out, "log: cliquei no user >" + c.entry)) << out;
        EXPECT_EQ(screenName(s), "menu");
    }
}

TEST(Chooser, TheListScrollsToTheLastLearner) {
    Scenario s;
    std::vector<std::string> entries;
    for (int k = 0; k < 12; ++k) entries.push_back("learner" + std::to_string(k));
    openChooser(s, entries);
    s.more("tap user11\n");
    EXPECT_EQ(screenName(s), "select_users") << "the last learner starts out of sight";
    s.more("drag UserList titulo\ndrag UserList titulo\ndrag UserList titulo\ntap user11\n");
    EXPECT_EQ(screenName(s), "menu");
    EXPECT_EQ(s.program().learner().matricula, std::string("learner11"));
}

TEST(Chooser, AnUnreadableLearnerFileKeepsTheChooserOpen) {
    Scenario s;
    openChooser(s, {"broken"});
    std::ofstream(s.dataDir() + "/userMV02_broken.dat") << "not a learner file";
    std::string out = s.more("tap user0\nframes 2\n");
    EXPECT_EQ(screenName(s), "select_users");
    EXPECT_FALSE(at(s, "loading")->activeSelf());
    EXPECT_FALSE(s.program().learner().logado);
}

TEST(Chooser, TheMenuButtonKeepsAnEmptyLearner) {
    Scenario s;
    openChooser(s, {"ana@arvel.com.br"});
    s.more("tap btnMenu\n");
    EXPECT_EQ(screenName(s), "menu");
    EXPECT_EQ(s.program().learner().email, std::nullopt);
    EXPECT_EQ(s.program().learner().matricula, std::string(""));
}

}  // namespace
