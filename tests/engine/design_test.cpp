/*
 * Checks how JSON designs become trees of objects, and how broken ones are refused. A test usually
 * adds templates and screens to a TestEngine, starts it, opens a screen and compares the built
 * tree, often written as a short string by outline, geometry or placed, with what is expected. The
 * tables of broken designs take the same path, but must leave the open screen in place and put one
 * line in the log. Component types are registered before start, since designs refer to them, their
 * operations and their fields by name. Later groups cover run-time copies, expressions and
 * templates a screen owns.
 */
#include <gtest/gtest.h>

#include "engine/backend/posix_storage.h"
#include "probe.h"
#include "support/test_engine.h"

using testing_support::TestEngine;

namespace {

// Names, label texts and sizes of a subtree: "card:b@40(x:X@20,y)".
std::string outline(const engine::Node& n) {
    std::string s = n.name();
    // The size is cut to a whole number. A label given as plain text has the default size, which
    // is why the label "i" comes out as i@36.
    if (n.label) s += ":" + n.label->text + "@" + std::to_string(int(n.label->fontSize));
    if (n.childCount() == 0) return s;
    s += "(";
    for (int i = 0; i < n.childCount(); ++i) s += (i ? "," : "") + outline(*n.child(i));
    return s + ")";
}

// Everything a compact form may set, to compare it with the long form.
std::string geometry(const engine::Node& n) {
    auto v = [](engine::Vec2 p) { return std::to_string(p.x) + "," + std::to_string(p.y) + " "; };
    std::string s = v(n.anchorMin) + v(n.anchorMax) + v(n.pivot) + v(n.position) + v(n.sizeDelta) +
                    engine::formatColor(n.color);
    // Parts an object lacks add nothing, so a form that failed to create its shape, layout or
    // binding gives a shorter string than one that did. The name is left out, because the two
    // objects compared have different ones.
    if (n.shape) s += " shape " + std::to_string(n.shape->radius) + engine::formatColor(n.shape->borderColor);
    if (n.layout) s += " layout " + std::to_string(int(n.layout->kind));
    if (const engine::Binding* b = n.binding(engine::Event::Tap)) s += " tap " + b->op;
    return s;
}

// The pointers own nothing: texts built at run time, such as the deep ones below, must outlive the
// tests that read them.
struct Case {
    const char* what;
    const char* design;
    const char* expected;  // a part of the error text
};

class BrokenDesign : public ::testing::TestWithParam<Case> {};

// {"name": "o", "children": [{"name": "o", "children": [... `levels` objects deep.
std::string nested(int levels) {
    // Two levels give {"name": "o", "children": [{"name": "o", "children": []}]}, so each level
    // adds one object but two levels of JSON, an object and a list.
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "o", "children": [)";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}
// A static inside a function is built on first use, so it is ready when the suite's values are
// made, and its c_str stays good until the program ends. With the wrapping, the 70 objects make
// 143 levels of JSON, and it is the count of objects that must refuse them.
const std::string& deepObjects() {
    static const std::string s = R"({"root": {"children": [)" + nested(70) + "]}}";
    return s;
}
// Deep enough to overflow the stack of anything that copies or walks it recursively.
const std::string& veryDeepObjects() {
    static const std::string s = R"({"root": {"children": [)" + nested(3000) + "]}}";
    return s;
}
// Here the depth is in a note, a key that describes no object: just one object lies under the
// root, but the JSON is 404 levels deep, so counting objects would not catch it.
const std::string& deepJson() {
    static const std::string s = R"({"note": "x", "root": {"children": [{"name": "x", "note": )" +
                                 std::string(400, '[') + std::string(400, ']') + "}]}}";
    return s;
}
// The same depth inside a template. It is refused when a screen uses it, with an error that names
// the template; the other cases add it too and must not be disturbed by it.
const std::string& deepTemplate() {
    static const std::string s = R"({"name": "deep", "note": )" + std::string(400, '[') + std::string(400, ']') + "}";
    return s;
}

TEST_P(BrokenDesign, IsRefusedWithOneClearError) {
    Trace trace;
    TestEngine t;
    defineProbe(t.registry, trace);
    t.addTemplate("badge", R"({"name": "badge", "label": "+10"})");
    t.addTemplate("key", R"({"args": {"letter": "A"}, "name": "key_$letter", "label": "$letter"})");
    // There are no args to give the placeholder a default, so using this without a value must
    // fail.
    t.addTemplate("bare", R"({"name": "bare_$letter"})");
    // Each expansion brings another use of loop; the limit on object depth is what ends it.
    t.addTemplate("loop", R"({"name": "loop", "children": [{"use": "loop"}]})");
    t.addTemplate("deep", deepTemplate().c_str());
    t.addScreen("first", R"({"components": ["Probe"]})");
    t.addScreen("second", GetParam().design);
    t.start();
    // The capture starts before the designs are read ahead, so the single line counted below also
    // shows that reading ahead logged nothing of its own.
    engine::LogCapture log(t.engine().log());
    // Designs read ahead in idle frames keep their errors for the build.
    while (t.engine().designs().prepareNext()) {
    }
    t.open("first");
    t.engine().open("second");
    t.engine().applyPendingOpen();
    EXPECT_EQ(t.engine().screen()->name(), "first") << "a broken design leaves the current screen open";
    // One line exactly: an error found ahead and met again at the build must not be told twice.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("second.json"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(GetParam().expected), std::string::npos) << log.lines()[0];
}

// Paths in the errors start at the screen's name. Siblings of one name cannot be told apart by it,
// so they are given by position from 0: second/p/#2 is the third child of p. The two nested
// repeats of 300 would make 90,000 inner objects, stopped by a limit on their number, since their
// depth is small. A bound and an unbound k clash, because one judged sibling is not enough to let
// the two share a name.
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
        Case{"bad colour", R"({"root": {"children": [{"name": "x", "color": "red"}]}})", "bad value for \"color\""},
        Case{"size beyond any screen", R"({"root": {"children": [{"name": "x", "size": [1e308, -1e308]}]}})",
             "second/x: bad value for \"size\""},
        Case{"box beyond any screen", R"({"root": {"children": [{"name": "x", "box": [0, 0, 1e9, 10]}]}})",
             "second/x: bad value for \"box\""},
        Case{"label size beyond any screen", R"({"root": {"children": [{"name": "x", "label": {"text": "a", "size": 1e308}}]}})",
             "second/x: label \"size\" must be a number above 0 and at most 100000"},
        Case{"negative label size", R"({"root": {"children": [{"name": "x", "label": {"text": "a", "size": -5}}]}})",
             "second/x: label \"size\" must be a number above 0"},
        Case{"label size 0", R"({"root": {"children": [{"name": "x", "label": {"text": "a", "size": 0}}]}})",
             "second/x: label \"size\""},
        Case{"negative field text size", R"({"root": {"children": [{"name": "x", "input": {"size": -5}}]}})",
             "second/x: bad value for \"input\""},
        Case{"character limit below 0", R"({"root": {"children": [{"name": "x", "input": {"limit": -1}}]}})",
             "second/x: bad value for \"input\""},
        Case{"list text size beyond any screen", R"({"root": {"children": [{"name": "x", "dropdown": {"size": 1e308}}]}})",
             "second/x: bad value for \"dropdown\""},
        Case{"corner radius beyond any screen", R"({"root": {"children": [{"name": "x", "shape": 1e308}]}})",
             "second/x: bad value for \"shape\""},
        Case{"negative border", R"({"root": {"children": [{"name": "x", "shape": {"border": -5}}]}})",
             "second/x: bad value for \"shape\""},
        Case{"negative padding", R"({"root": {"children": [{"name": "x", "layout": {"type": "row", "padding": -5}}]}})",
             "second/x: bad value for layout \"padding\""},
        Case{"column count beyond any screen", R"({"root": {"children": [{"name": "x", "layout": {"type": "grid", "columns": 4000000000}}]}})",
             "second/x: bad value for layout \"columns\""},
        Case{"collider radius beyond any screen", R"({"root": {"children": [{"name": "x", "collider": {"radius": 1e308}}]}})",
             "second/x: unknown or bad \"radius\" in \"collider\""},
        Case{"stretch anchor beyond any screen", R"({"root": {"children": [{"name": "x", "anchor": [0, 0, 1e308, 1]}]}})",
             "second/x: bad anchor"},
        Case{"two siblings of one name that nothing judges",
             R"({"root": {"children": [{"name": "p", "children": [{"name": "x"}, {"name": "y"}, {"name": "x", "label": "b"}]}]}})",
             "second/p/#0 and second/p/#2 are both named 'x'"},
        Case{"a bound object and an unbound one of one name",
             R"({"components": ["Probe"], "root": {"children": [{"name": "k", "on": "Tap"}, {"name": "k"}]}})",
             "second/#0 and second/#1 are both named 'k'"},
        Case{"two siblings of one name made by a repeat",
             R"({"root": {"children": [{"name": "row", "children": [{"repeat": 3, "each": {"name": "star"}}]}]}})",
             "second/row/#0 and second/row/#1 are both named 'star'"},
        Case{"two objects of a field's name",
             R"({"components": ["Probe"], "root": {"children": [{"name": "target"}, {"name": "p", "children": [{"name": "target"}]}]}})",
             "field target: two objects are named 'target'"},
        Case{"unknown template argument", R"({"root": {"children": [{"use": "key", "with": {"lettr": "B"}}]}})",
             "template 'key' has no argument 'lettr'"},
        Case{"placeholder without a value", R"({"root": {"children": [{"use": "bare"}]}})",
             "no value for placeholder '$letter'"},
        Case{"with without use", R"({"root": {"children": [{"name": "x", "with": {"a": 1}}]}})", "\"with\" without \"use\""},
        Case{"repeat without each", R"({"root": {"children": [{"repeat": "AB"}]}})", "a repeat needs an \"each\" object"},
        Case{"repeat over a flag", R"({"root": {"children": [{"repeat": true, "each": {"name": "x"}}]}})",
             "\"repeat\" is a text"},
        Case{"repeats that make too many objects",
             R"({"root": {"children": [{"repeat": 300, "as": "a", "each": {"name": "r", "children": [{"repeat": 300, "as": "b", "each": {"name": "s"}}]}}]}})",
             "too many objects"},
        Case{"objects nested too deep", deepObjects().c_str(), "objects nested too deep"},
        Case{"JSON nested too deep", deepJson().c_str(), "nested too deep"},
        Case{"objects nested 3,000 deep", veryDeepObjects().c_str(), "nested too deep"},
        Case{"template nested too deep", R"({"root": {"children": [{"use": "deep"}]}})", "template 'deep' is nested too deep"},
        Case{"template that uses itself", R"({"root": {"children": [{"use": "loop"}]}})", "objects nested too deep"},
        Case{"event bound to a missing operation", R"({"components": [{"type": "Probe", "events": {"Ganhou": "Nope"}}]})",
             "event Ganhou: operation 'Nope' is not an operation"},
        Case{"event argument of the wrong kind", R"({"components": [{"type": "Probe", "events": {"Ganhou": {"op": "Pick", "arg": "x"}}}]})",
             "event Ganhou: operation 'Pick' takes integer argument"}),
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
    // Loading succeeds with a broken screen file in the folder: its error waits until that screen
    // is asked for, so one bad design does not keep the others from loading.
    ASSERT_FALSE(lib.loadFolder(storage, t.dir.path()));
    const nlohmann::json* design = nullptr;
    std::string file;
    auto error = lib.screenDesign("broken", design, file);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("broken.json: not valid JSON"), std::string::npos) << *error;
}

TEST(DesignFile, NestedTooDeepIsRefusedWhenReadNamingTheFile) {
    TestEngine t;
    // The brackets balance, so this is valid JSON and depth is the one thing wrong with it. Code
    // that recursed once per level could run out of stack on 100,000 of them, so the refusal has
    // to come without descending all the way.
    testing_support::writeText(t.dir.file("deep.json"), std::string(100000, '[') + std::string(100000, ']'));
    engine::PosixStorage storage(t.dir.path());
    engine::DesignLibrary lib;
    ASSERT_FALSE(lib.loadFolder(storage, t.dir.path()));
    const nlohmann::json* design = nullptr;
    std::string file;
    auto error = lib.screenDesign("deep", design, file);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("deep.json: nested too deep"), std::string::npos) << *error;
}

TEST(DesignFile, FieldsBindByNameTemplatesExpandAndBindingsCarryArguments) {
    Trace trace;
    TestEngine t;
    defineProbe(t.registry, trace);
    // The use below overrides the name and the active flag and keeps the label. Its extra child
    // matches no template child by name, so it is added after glow rather than replacing it.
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
    // std::get throws if the argument is held as another type, so this also checks that 3 stayed
    // an integer.
    EXPECT_EQ(std::get<int>(b->arg), 3);
}

TEST(DesignFile, AScreenOpenedAgainIsBuiltFreshFromItsKeptExpansionUntilATemplateChanges) {
    TestEngine t;
    t.addTemplate("badge", R"({"name": "badge", "label": "+10"})");
    t.addScreen("first", R"({"root": {"children": [{"use": "badge"}]}})");
    t.addScreen("second", R"({})");
    t.start();
    // Expanded ahead on a worker, as idle frames do.
    while (t.engine().designs().prepareNext()) {
    }
    EXPECT_EQ(t.open("first").root().find("badge")->label->text, "+10");
    // Changes the built tree. If the tree shared its labels with the stored expansion, the next
    // build would start from this text.
    t.open("first").root().find("badge")->label->text = "changed while playing";
    t.open("second");
    EXPECT_EQ(t.open("first").root().find("badge")->label->text, "+10");
    // A template added again under the same name replaces the old one, and expansions made from it
    // must be dropped, or first would keep +10.
    t.addTemplate("badge", R"({"name": "badge", "label": "+20"})");
    t.open("second");
    EXPECT_EQ(t.open("first").root().find("badge")->label->text, "+20");
}

// Shared with the arithmetic suite further down, where expected is compared with placed instead of
// outline.
struct Expansion {
    const char* what;
    const char* object;    // one child of the screen's root
    const char* expected;  // its outline
};

class DesignExpansion : public ::testing::TestWithParam<Expansion> {};

TEST_P(DesignExpansion, BuildsTheObjectsItDescribes) {
    Trace trace;
    TestEngine t;
    defineProbe(t.registry, trace);
    t.addTemplate("card", R"({"name": "card", "label": {"text": "a", "size": 40}, "children": [
        {"name": "x", "label": {"text": "x", "size": 20}, "children": [{"name": "inner", "label": "i"}]},
        {"use": "tile"}]})");
    t.addTemplate("tile", R"({"name": "y"})");
    // A placeholder that is the whole text takes the value with its type: size becomes the number
    // 54, not a text, which a label would refuse as its size.
    t.addTemplate("key", R"({"args": {"letter": "A", "size": 54}, "name": "key_$letter",
        "label": {"text": "$letter", "size": "$size"}})");
    t.addTemplate("wide_key", R"({"args": {"x": "W"}, "use": "key", "with": {"letter": "$x", "size": 30}})");
    t.addTemplate("keys", R"({"name": "keys", "children": [{"repeat": "ABC", "as": "l", "each": {"use": "key", "with": {"letter": "$l"}}}]})");
    t.addScreen("first", std::string(R"({"root": {"children": [)") + GetParam().object + "]}}");
    t.start();
    auto& s = t.open("first");
    ASSERT_EQ(s.root().childCount(), 1);
    EXPECT_EQ(outline(*s.root().child(0)), GetParam().expected);
}

// In the first case the label merges key by key: the text becomes b and the size stays 40. Child x
// is found by name and patched, keeping size 20 and its inner; z matches nothing and goes last. In
// the case with rows, the first gives t as card and takes v from the defaults, so r0 is A at
// card's size 40; the second takes key and gives Z at 54. index counts from 0 and number from 1,
// and a text is split by character, not by byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignExpansion,
    ::testing::Values(
        Expansion{"given keys merge deeply and children patch by name",
                  R"({"use": "card", "label": {"text": "b"}, "children": [{"name": "x", "label": {"text": "X"}}, {"name": "z"}]})",
                  "card:b@40(x:X@20(inner:i@36),y,z)"},
        Expansion{"a patch reaches grandchildren and template children found through their own template",
                  R"({"use": "card", "children": [{"name": "x", "children": [{"name": "inner", "label": {"text": "I"}}]}, {"name": "y", "label": "Y"}]})",
                  "card:a@40(x:x@20(inner:I@36),y:Y@36)"},
        Expansion{"template arguments with defaults", R"({"use": "key", "with": {"letter": "Q"}})", "key_Q:Q@54"},
        Expansion{"a whole-text argument keeps its type", R"({"use": "key", "with": {"size": 30}})", "key_A:A@30"},
        Expansion{"a template passes its arguments on", R"({"use": "wide_key", "with": {"x": "M"}})", "key_M:M@30"},
        Expansion{"repeat over the characters of a text", R"({"use": "keys"})", "keys(key_A:A@54,key_B:B@54,key_C:C@54)"},
        Expansion{"repeated children patch by name too",
                  R"({"use": "keys", "children": [{"name": "key_B", "label": {"size": 10}}, {"name": "erase"}]})",
                  "keys(key_A:A@54,key_B:B@10,key_C:C@54,erase)"},
        Expansion{"repeat over rows of values, with index and number",
                  R"({"name": "row", "children": [{"repeat": [{"n": "23"}, {"n": "32"}], "each": {"name": "n$n", "label": "$index/${number}"}}]})",
                  "row(n23:0/1@36,n32:1/2@36)"},
        Expansion{"repeat over a list and a count",
                  R"({"name": "row", "children": [{"repeat": ["x", "y"], "each": {"name": "$item"}}, {"repeat": 2, "each": {"name": "slot$item"}}]})",
                  "row(x,y,slot0,slot1)"},
        Expansion{"repeat over pictures, one per character", R"({"name": "row", "children": [{"repeat": "👂🔤", "each": {"name": "$item"}}]})",
                  "row(👂,🔤)"},
        Expansion{"rows take the repeat's defaults and may choose the template",
                  R"({"name": "row", "children": [{"repeat": [{"t": "card"}, {"v": "Z"}], "defaults": {"t": "key", "v": "A"}, "each": {"use": "$t", "name": "r$index", "label": {"text": "$v"}}}]})",
                  "row(r0:A@40(x:x@20(inner:i@36),y),r1:Z@54)"},
        Expansion{"a double dollar is a dollar", R"({"name": "price", "label": "$$5"})", "price:$5@36"}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& c : n)
            if (!isalnum((unsigned char)c)) c = '_';
        return n;
    });

// Each form is a run of keys without braces; the test wraps it in an object and adds a name.
struct Compact {
    const char* shortForm;
    const char* longForm;
};

class CompactForm : public ::testing::TestWithParam<Compact> {};

TEST_P(CompactForm, BuildsWhatTheLongFormBuilds) {
    Trace trace;
    TestEngine t;
    defineProbe(t.registry, trace);
    auto object = [](const char* name, const char* keys) { return "{\"name\": \"" + std::string(name) + "\", " + keys + "}"; };
    t.addScreen("first", R"({"components": ["Probe"], "root": {"children": [)" + object("short", GetParam().shortForm) +
                             "," + object("long", GetParam().longForm) + "]}}");
    t.start();
    auto& s = t.open("first");
    EXPECT_EQ(geometry(*s.root().child(0)), geometry(*s.root().child(1)));
}

// A box is x, y, width and height, so it stands for pos and size together. A three-digit colour
// doubles each digit: #f80 is #ff8800. A bare number as shape is its radius, and a bare name under
// "on" is bound to the tap.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompactForm,
    ::testing::Values(Compact{R"("box": [10, 20, 300, 40])", R"("pos": [10, 20], "size": [300, 40])"},
                      Compact{R"("color": "#f80")", R"("color": "#ff8800")"},
                      Compact{R"("shape": 24)", R"("shape": {"radius": 24})"},
                      Compact{R"("shape": {"radius": 2, "borderColor": "#abc"})", R"("shape": {"radius": 2, "borderColor": "#aabbcc"})"},
                      Compact{R"("anchor": "top-left", "pivot": "center")", R"("anchor": [0, 0], "pivot": [0.5, 0.5])"},
                      Compact{R"("layout": "column")", R"("layout": {"type": "column"})"},
                      Compact{R"("on": "Tap")", R"("on": {"tap": "Tap"})"}));

// Activities judge some controls by their names (the two "L" keys of a word with two Ls),
// so those may share a name with their siblings.
TEST(DesignFile, SiblingsJudgedByTheirNameMayShareIt) {
    Trace trace;
    TestEngine t;
    defineProbe(t.registry, trace);
    // Each group is exempt for a different reason: a binding, drag or drop_cell. Both siblings
    // that share a name carry it, and the short and long ways of writing it count alike. The order
    // of children must survive too, as a name alone no longer picks out one of them.
    t.addScreen("first", R"({"components": ["Probe"], "root": {"children": [
        {"name": "keys", "children": [{"name": "L", "on": "Tap"}, {"name": "I"}, {"name": "L", "button": true, "on": "Tap"}]},
        {"name": "items", "children": [{"name": "cow", "drag": true}, {"name": "cow", "drag": {"kind": "cow"}}]},
        {"name": "cells", "children": [{"name": "slot", "drop_cell": true}, {"name": "slot", "drop_cell": {"kind": "drop"}}]}]}})");
    t.start();
    auto& s = t.open("first");
    EXPECT_EQ(outline(s.root()), "first(keys(L,I,L),items(cow,cow),cells(slot,slot))");
}

TEST(DesignLayout, AChildCanIgnoreItsParentsLayout) {
    TestEngine t;
    t.addScreen("first", R"({"root": {"children": [{"name": "row", "anchor": "top-left", "size": [600, 100], "layout": "row",
        "children": [{"name": "a", "size": [100, 100]}, {"name": "free", "anchor": "top-left", "pos": [5, 6], "size": [50, 50], "ignoreLayout": true},
                     {"name": "c", "size": [100, 100]}]}]}})");
    t.start();
    auto& s = t.open("first");
    engine::applyLayouts(s.root());
    engine::Node* row = s.root().find("row");
    // a is 100 wide and the gap is 16, so c starts 116 further on. Had free taken a slot, its 50
    // and a second gap would make it 182.
    EXPECT_FLOAT_EQ(row->child(2)->worldRect().x - row->child(0)->worldRect().x, 116) << "c follows a, spaced 16";
    engine::Rect free = row->child(1)->worldRect();
    EXPECT_FLOAT_EQ(free.x, 5);
    EXPECT_FLOAT_EQ(free.y, 6);
}

// Counts taps into its object's "texto"; "Win" raises the event "Ganhou".
class Counter : public engine::Component {
public:
    explicit Counter(Trace& t) : t_(t) {}
    void opened() override { t_.events.push_back("opened " + node()->path()); }
    void Bump() {
        ++count;
        if (texto) texto->setText(std::to_string(count));
    }
    // Keeps raise's answer, so a test can tell an event that ran something from one nothing was
    // bound to.
    void Win() { raised = raise("Ganhou"); }
    int count = 0;
    bool raised = false;
    engine::Node* texto = nullptr;

private:
    Trace& t_;
};

struct CopyFixture : ::testing::Test {
    // Stands before t so that it is destroyed after it: the counters made through t's registry
    // hold a reference to it.
    Trace trace;
    TestEngine t;
    engine::Screen* s = nullptr;
    void SetUp() override {
        defineProbe(t.registry, trace);
        // The type is registered before the screens that name it are opened. The factory reaches
        // trace through this each time a counter is made, run-time copies included, so the fixture
        // must stay where it is.
        t.registry.define<Counter>("Counter", [this] { return std::make_unique<Counter>(trace); })
            .op("Bump", &Counter::Bump)
            .op("Win", &Counter::Win)
            .object("texto", &Counter::texto, false)
            .value("start", [](Counter& c, const nlohmann::json& j) -> std::optional<std::string> {
                // The setter returns an error text, or nullopt when the value was taken; on an
                // error count is left as it was.
                if (!j.is_number_integer()) return "a whole number";
                c.count = j.get<int>();
                return std::nullopt;
            });
        // The tests reach the children by position: 0 is the button bound to Bump, 1 is texto.
        t.addTemplate("counter", R"({"name": "ctr", "components": [{"type": "Counter", "values": {"start": 5}}],
            "children": [{"name": "btn", "button": true, "on": "Bump"}, {"name": "texto", "label": ""}]})");
        // area holds the counter to copy; herald binds a list of two operations to Ganhou and
        // quiet binds none, so that both answers of raise can be seen.
        t.addScreen("first", R"({"components": ["Probe"], "root": {"children": [{"name": "area", "children": [{"use": "counter"}]},
            {"name": "herald", "components": [{"type": "Counter", "events": {"Ganhou": [{"op": "Say", "arg": "won"}, "Tap"]}}]},
            {"name": "quiet", "components": ["Counter"]}]}})");
        t.start();
        s = &t.open("first");
    }
    Counter* counterOf(engine::Node& n) { return dynamic_cast<Counter*>(n.components.at(0)); }
    // Runs the binding directly, without going through pointer input. The button must have a tap
    // binding, since the pointer is not checked before it is followed.
    void tap(engine::Node& button) { s->run(*button.binding(engine::Event::Tap)); }
};

TEST_F(CopyFixture, RunTimeCopiesGetTheirOwnComponents) {
    engine::Node& area = *s->root().find("area");
    engine::Node& original = *area.child(0);
    // Opening the screen has already put its own counters in the trace; just the copies should be
    // left in it.
    trace.events.clear();
    engine::Node* fromTemplate = engine::instantiateTemplate(*s, "counter", area);
    engine::Node* copy = engine::copyObject(*s, original, area);
    ASSERT_NE(fromTemplate, nullptr);
    ASSERT_NE(copy, nullptr);
    // Both paths are the same, because the copies keep the name ctr beside the original. The rule
    // against siblings of one name is applied to designs, not to copies added at run time.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"opened first/area/ctr", "opened first/area/ctr"}));
    for (engine::Node* n : {fromTemplate, copy}) {
        ASSERT_EQ(n->components.size(), 1u);
        Counter* c = counterOf(*n);
        EXPECT_NE(c, counterOf(original));
        EXPECT_EQ(c->count, 5) << "given its values";
        // Three objects named texto now lie under area; a copy must get its own, not the
        // original's.
        EXPECT_EQ(c->texto, n->child(1)) << "its fields name objects of the copy first";
        // A binding copied together with its old target would make the copy's button drive the
        // original.
        EXPECT_EQ(n->child(0)->binding(engine::Event::Tap)->target, c) << "its controls are served by it";
    }
    tap(*copy->child(0));
    EXPECT_EQ(copy->child(1)->text(), "6");
    EXPECT_EQ(counterOf(original)->count, 5) << "the original is untouched";
}

TEST_F(CopyFixture, ComponentEventsRunTheOperationsTheDesignBinds) {
    Counter* herald = counterOf(*s->root().find("herald"));
    Counter* quiet = counterOf(*s->root().find("quiet"));
    trace.events.clear();
    herald->Win();
    quiet->Win();
    EXPECT_TRUE(herald->raised);
    EXPECT_FALSE(quiet->raised) << "an event nothing is bound to";
    EXPECT_EQ(trace.events, (std::vector<std::string>{"say:won", "tap:?"}));
}

TEST_F(CopyFixture, ACopyThatCannotBeWiredIsLoggedAndLeavesNothingBehind) {
    // Adding the template raises no error; its fault, a field that names an object found nowhere,
    // comes out when a copy is made.
    t.addTemplate("broken", R"({"name": "b", "components": [{"type": "Counter", "fields": {"texto": "nowhere"}}]})");
    engine::LogCapture log(t.engine().log());
    // Counted before the attempt, because a component left on the screen's list would belong to an
    // object that is not in the tree.
    const size_t components = s->components().size();
    engine::Node& area = *s->root().find("area");
    EXPECT_EQ(engine::instantiateTemplate(*s, "broken", area), nullptr);
    EXPECT_EQ(area.childCount(), 1);
    EXPECT_EQ(s->components().size(), components);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("field texto: no object named 'nowhere'"), std::string::npos) << log.lines()[0];
}


// Expressions, $count and nested repeats, seen through names, texts, places and flags:
// "name:text@x" per object, "-" for a hidden one.
std::string placed(const engine::Node& n) {
    std::string s = n.name();
    if (n.label) s += ":" + n.label->text;
    // A place of 0 is left out, so the middle one of three centred letters has no @ part. Of the
    // position just x is shown, cut to a whole number.
    if (n.position.x != 0) s += "@" + std::to_string(int(n.position.x));
    if (!n.activeSelf()) s += "-";
    if (n.childCount() == 0) return s;
    s += "(";
    for (int i = 0; i < n.childCount(); ++i) s += (i ? "," : "") + placed(*n.child(i));
    return s + ")";
}

class DesignArithmetic : public ::testing::TestWithParam<Expansion> {};

TEST_P(DesignArithmetic, WorksOutWhatTheRowsAndArgumentsGive) {
    TestEngine t;
    // step is filled in when the template is used, index and count when the repeat runs. For CAT
    // count is 3: index 0 gives the name s1 and the place (0 - 1) * 96 = -96, index 2 gives s21
    // and 96. With two letters the centre falls between them, which puts them at -48 and 48.
    t.addTemplate("slots", R"({"args": {"word": "AB", "step": 10}, "name": "slots", "children": [
        {"repeat": "$word", "as": "c", "each": {"name": "s${index*step+1}", "label": "$c", "pos": ["${(index-(count-1)/2)*96}", 0]}}]})");
    t.addTemplate("numbered", R"({"name": "numbered", "children": [{"repeat": 2, "each": {"name": "${index + 9}", "label": "n"}}]})");
    t.addScreen("first", std::string(R"({"root": {"children": [)") + GetParam().object + "]}}");
    t.start();
    auto& s = t.open("first");
    ASSERT_EQ(s.root().childCount(), 1);
    EXPECT_EQ(placed(*s.root().child(0)), GetParam().expected);
}

// A choice works out just the branch it takes: for index 0 the result is -1 and 12/0 is not
// reached. % and * bind tighter than +, so 7 % 4 + 2 * (1 + 1) is 3 + 4 = 7. A double dollar
// leaves ${1+1} as text. In the nested repeat, index and count are the inner ones, and the outer
// row comes in through its own name: row 1 and index 0 give c10.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignArithmetic,
    ::testing::Values(
        Expansion{"letters centred on their count, named by the template's step",
                  R"({"use": "slots", "with": {"word": "CAT"}})", "slots(s1:C@-96,s11:A,s21:T@96)"},
        Expansion{"an argument fills an expression before the repeat does",
                  R"({"use": "slots", "with": {"step": 2}})", "slots(s1:A@-48,s3:B@48)"},
        Expansion{"names an expression made patch like written ones",
                  R"({"use": "slots", "children": [{"name": "s11", "label": "b"}]})", "slots(s1:A@-48,s11:b@48)"},
        Expansion{"comparisons give true or false",
                  R"({"name": "glasses", "children": [{"repeat": 3, "each": {"name": "g$index", "active": "${index == 0}"}}]})",
                  "glasses(g0,g1-,g2-)"},
        Expansion{"a choice, and a division by zero in the branch not taken",
                  R"({"name": "r", "children": [{"repeat": 2, "each": {"name": "x$index", "label": "${index > 0 ? 12/index : -1}"}}]})",
                  "r(x0:-1,x1:12)"},
        Expansion{"a name that comes out as a number is its text, and patches find it",
                  R"({"use": "numbered", "children": [{"name": "10", "label": "two"}]})", "numbered(9:n,10:two)"},
        Expansion{"inside a longer text, and the rows' count",
                  R"({"name": "r", "children": [{"repeat": "ab", "each": {"name": "$item", "label": "${number*5}% of $count"}}]})",
                  "r(a:5% of 2,b:10% of 2)"},
        Expansion{"an expression without names, and an escaped one",
                  R"({"name": "r", "label": "${7 % 4 + 2 * (1 + 1)}", "children": [{"name": "e", "label": "$${1+1}"}]})",
                  "r:7(e:${1+1})"},
        Expansion{"a nested repeat's index is its own; the outer row reaches it by value",
                  R"({"name": "grid", "children": [{"repeat": [{"row": 0}, {"row": 1}], "each": {"name": "row$row", "children": [
                      {"repeat": 2, "each": {"name": "c${row*10+index}", "label": "$count"}}]}}]})",
                  "grid(row0(c0:2,c1:2),row1(c10:2,c11:2))"}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& c : n)
            if (!isalnum((unsigned char)c)) c = '_';
        return n;
    });

// More cases for the same test, under their own prefix. A repeat of 1 has index 0, so 4/index
// divides by zero and is refused, with no choice to guard it. item holds a letter and cannot be
// multiplied. A missing value is reported with the whole expression, so that it can be found in a
// longer text. A design's own template may not take a shared one's name, as badge would then mean
// two things.
INSTANTIATE_TEST_SUITE_P(
    LanguageAdditions, BrokenDesign,
    ::testing::Values(
        Case{"an expression over a text", R"({"root": {"children": [{"repeat": "AB", "each": {"name": "x${item*2}"}}]}})",
             "'item' is used in an expression but is not a number"},
        Case{"an unfinished expression", R"({"root": {"children": [{"name": "x", "label": "${1+}"}]}})",
             "second/x: in '${1+}': the expression ends too soon"},
        Case{"a division by zero", R"({"root": {"children": [{"repeat": 1, "each": {"name": "x", "pos": ["${4/index}", 0]}}]}})",
             "not a finite number"},
        Case{"an expression nothing fills", R"({"root": {"children": [{"name": "x", "label": "${index+1}"}]}})",
             "second/x: no value for placeholder '$index' in '${index+1}'"},
        Case{"a design's template named like a shared one",
             R"({"templates": {"badge": {"name": "mine"}}, "root": {"children": [{"use": "badge"}]}})",
             "second.json: template 'badge' has the name of a shared template"},
        Case{"templates that are not an object", R"({"templates": ["x"]})", "\"templates\" is an object of named templates"},
        Case{"another design's own template", R"({"root": {"children": [{"use": "firsts_own"}]}})",
             "no template named 'firsts_own'"}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& c : n)
            if (!isalnum((unsigned char)c)) c = '_';
        return n;
    });

TEST(DesignOwnTemplates, AreFoundFirstUseSharedOnesAndServeRunTimeCopies) {
    TestEngine t;
    t.addTemplate("badge", R"({"name": "badge", "label": "+10"})");
    // card uses the shared badge and also caption, which is defined after it in the same design,
    // so a template may be used before its definition. The word travels from the repeat's item to
    // card and on to caption.
    t.addScreen("first", R"({"templates": {
            "card": {"args": {"word": "?"}, "name": "card_$word", "children": [{"use": "badge"}, {"use": "caption", "with": {"text": "$word"}}]},
            "caption": {"args": {"text": ""}, "name": "caption", "label": "$text"}},
        "root": {"children": [{"name": "row", "children": [{"repeat": ["cat", "dog"], "each": {"use": "card", "with": {"word": "$item"}}}]}]}})");
    t.addScreen("second", R"({"root": {"children": [{"use": "badge"}]}})");
    t.start();
    // Expanded ahead on a worker too, as idle frames do.
    while (t.engine().designs().prepareNext()) {
    }
    auto& s = t.open("first");
    engine::Node& row = *s.root().find("row");
    EXPECT_EQ(outline(row), "row(card_cat(badge:+10@36,caption:cat@36),card_dog(badge:+10@36,caption:dog@36))");
    // No arguments are given here, so word falls back to its default and gives card_? with ? as
    // the caption.
    engine::Node* copy = engine::instantiateTemplate(s, "card", row);
    ASSERT_NE(copy, nullptr) << "a run-time copy finds the screen's own templates";
    EXPECT_EQ(outline(*copy), "card_?(badge:+10@36,caption:?@36)");
    t.open("second");
    engine::LogCapture log(t.engine().log());
    // The open screen is asked for anew, because s refers to the one that second has replaced.
    EXPECT_EQ(engine::instantiateTemplate(*t.engine().screen(), "card", t.engine().screen()->root()), nullptr)
        << "another screen does not see them";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("no template named 'card'"), std::string::npos) << log.lines()[0];
}

}  // namespace
