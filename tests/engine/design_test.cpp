#include <gtest/gtest.h>

#include "engine/backend/posix_storage.h"
#include "probe.h"
#include "support/test_engine.h"

using testing_support::TestEngine;

namespace {

struct Case {
    const char* what;
    const char* design;
    const char* expected;  // a part of the error text
};

class BrokenDesign : public ::testing::TestWithParam<Case> {};

TEST_P(BrokenDesign, IsRefusedWithOneClearError) {
    Trace trace;
    TestEngine t;
    defineProbe(t.registry, trace);
    t.addTemplate("badge", R"({"name": "badge", "label": "+10"})");
    t.addScreen("first", R"({"components": ["Probe"]})");
    t.addScreen("second", GetParam().design);
    t.start();
    engine::LogCapture log(t.engine().log());
    t.open("first");
    t.engine().open("second");
    t.engine().applyPendingOpen();
    EXPECT_EQ(t.engine().screen()->name(), "first") << "a broken design leaves the current screen open";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("second.json"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(GetParam().expected), std::string::npos) << log.lines()[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDesign,
    ::testing::Values(
        Case{"missing object for a field", R"({"components": [{"type": "Probe", "fields": {"target": "nothere"}}]})",
             "field target: no object named 'nothere'"},
        Case{"missing operation",
             R"({"components": ["Probe"], "root": {"children": [{"name": "panel", "children": [{"name": "b", "on": {"tap": "Nope"}}]}]}})",
             "second/panel/b: tap operation 'Nope'"},
        Case{"missing template", R"({"root": {"children": [{"name": "x", "children": [{"use": "nothing", "name": "y"}]}]}})",
             "second/x/y: no template named 'nothing'"},
        Case{"unknown component", R"({"components": ["Ghost"]})", "no component type named 'Ghost'"},
        Case{"unknown key", R"({"root": {"children": [{"name": "x", "colour": "#fff"}]}})", "second/x: unknown key \"colour\""},
        Case{"argument of the wrong kind", R"({"components": ["Probe"], "root": {"children": [{"name": "b", "on": {"tap": {"op": "Pick", "arg": "two"}}}]}})",
             "takes integer argument"},
        Case{"bad colour", R"({"root": {"children": [{"name": "x", "color": "red"}]}})", "bad value for \"color\""}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& c : n)
            if (!isalnum((unsigned char)c)) c = '_';
        return n;
    });

TEST(DesignFile, NotJsonNamesTheFile) {
    TestEngine t;
    testing_support::writeText(t.dir.file("broken.json"), "{ \"root\": ");
    engine::PosixStorage storage(t.dir.path());
    engine::DesignLibrary lib;
    ASSERT_FALSE(lib.loadFolder(storage, t.dir.path()));
    const nlohmann::json* design = nullptr;
    std::string file;
    auto error = lib.screenDesign("broken", design, file);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("broken.json: not valid JSON"), std::string::npos) << *error;
}

TEST(DesignFile, FieldsBindByNameTemplatesExpandAndBindingsCarryArguments) {
    Trace trace;
    TestEngine t;
    defineProbe(t.registry, trace);
    t.addTemplate("badge", R"({"name": "badge", "label": {"text": "+10", "size": 48}, "children": [{"name": "glow"}]})");
    t.addScreen("first", R"({"components": ["Probe"], "root": {"children": [
        {"name": "target", "children": [{"use": "badge", "name": "plus10", "active": false, "children": [{"name": "extra"}]}]},
        {"name": "b3", "button": true, "on": {"tap": {"op": "Pick", "arg": 3}}}]}})");
    t.start();
    auto& s = t.open("first");
    Probe* p = s.get<Probe>("Probe");
    ASSERT_NE(p->target, nullptr);
    EXPECT_EQ(p->target->name(), "target");
    engine::Node* badge = s.root().find("plus10");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(badge->label->text, "+10");
    ASSERT_EQ(badge->childCount(), 2);
    EXPECT_EQ(badge->child(0)->name(), "glow");
    EXPECT_EQ(badge->child(1)->name(), "extra");
    const engine::Binding* b = s.root().find("b3")->binding(engine::Event::Tap);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::get<int>(b->arg), 3);
}

}  // namespace
