// Design files as the program reads them from a folder: keys given twice, the index of
// template files, and what the window shows when no screen can open.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/backend/posix_storage.h"
#include "render/draw_list.h"
#include "support/test_engine.h"

using testing_support::TestEngine;

namespace {

// One broken file and the error it must give. The file's path also decides which step finds it:
// loadFolder for files under templates, screenDesign for second.json.
struct FileCase {
    const char* what;
    const char* file;      // under the designs folder
    const char* text;
    const char* expected;  // a part of the error text
};

class RefusedDesignFile : public ::testing::TestWithParam<FileCase> {};

// A screen design's error comes when the screen is read, a template file's at load.
TEST_P(RefusedDesignFile, NamesTheFileAndWhatIsWrong) {
    // The engine is not started here; it just lends its temporary folder.
    TestEngine t;
    std::filesystem::create_directories(t.dir.file("templates"));
    testing_support::writeText(t.dir.file(GetParam().file), GetParam().text);
    engine::PosixStorage storage(t.dir.path());
    engine::DesignLibrary lib;
    auto error = lib.loadFolder(storage, t.dir.path());
    // An error from loadFolder is kept as it is. Without one the fault is in second.json, whose
    // error waits until the screen is asked for, so asking for it must bring the error out.
    if (!error) {
        const nlohmann::json* design = nullptr;
        std::string file;
        error = lib.screenDesign("second", design, file);
    }
    ASSERT_TRUE(error);
    // The full path and a colon must stand in the error; naming the key alone is not enough.
    EXPECT_NE(error->find(t.dir.file(GetParam().file) + ": "), std::string::npos) << *error;
    EXPECT_NE(error->find(GetParam().expected), std::string::npos) << *error;
}

// Places are written as JSON Pointers, where a slash inside a key becomes ~1 and a tilde ~0: the
// key a/b~c is shown as a~1b~0c, and the 1 after k is the second element of the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDesignFile,
    ::testing::Values(
        FileCase{"a key twice at the top", "second.json", R"({"root": {}, "note": "x", "root": {"children": []}})",
                 "the key \"root\" in the object at the top is given twice"},
        FileCase{"a key twice deep inside", "second.json",
                 R"({"root": {"children": [{"name": "a"}, {"name": "b", "label": {"text": "x", "size": 40, "size": 50}}]}})",
                 "the key \"size\" in the object at /root/children/1/label is given twice"},
        FileCase{"a key twice under a key with a slash and a tilde", "second.json",
                 R"({"note": {"a/b~c": {"k": [1, {"v": 1, "v": 2}]}}})",
                 "the key \"v\" in the object at /note/a~1b~0c/k/1 is given twice"},
        FileCase{"a template given twice in a template file", "templates/extra.json",
                 R"({"templates": {"star": {"name": "star"}, "moon": {"name": "moon"}, "star": {"name": "sun"}}})",
                 "the key \"star\" in the object at /templates is given twice"},
        FileCase{"an index of template files that is not a list", "templates/index.json", R"({"files": "common.json"})",
                 "expected an object with a list of \"files\""},
        FileCase{"an index of template files with a key twice", "templates/index.json",
                 R"({"files": ["a.json"], "files": ["b.json"]})", "the key \"files\" in the object at the top"}),
    [](const auto& info) {
        // GoogleTest wants names of letters, digits and underscores, unique within the
        // instantiation, so two descriptions must not differ in punctuation alone.
        std::string n = info.param.what;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (char& c : n)
            if (!isalnum((unsigned char)c)) c = '_';
        return n;
    });

// A designs folder whose index lists common.json, which is not there.
struct MissingTemplateFile : ::testing::Test {
    TestEngine t;
    // Kept for the fixture's lifetime, as a screen's file is read when the screen is asked for,
    // after loadFolder has returned.
    std::unique_ptr<engine::PosixStorage> storage;
    void SetUp() override {
        std::filesystem::create_directories(t.dir.file("templates"));
        testing_support::writeText(t.dir.file("templates/index.json"),
                                   R"({"note": "x", "files": ["common.json", "extra.json"]})");
        testing_support::writeText(t.dir.file("templates/extra.json"),
                                   R"({"templates": {"star": {"name": "star"}}})");
        testing_support::writeText(t.dir.file("first.json"), R"({"root": {"children": [{"use": "background"}]}})");
        testing_support::writeText(t.dir.file("second.json"), R"({"root": {"children": [{"use": "star"}]}})");
        storage = std::make_unique<engine::PosixStorage>(t.dir.path());
        // A listed file that is missing is no load error: loading goes on to extra.json, whose
        // star the second screen needs.
        ASSERT_FALSE(t.designs.loadFolder(*storage, t.dir.path()));
        t.start();
    }
    // The texts the window would draw.
    std::vector<std::string> shownTexts() {
        std::vector<std::string> texts;
        // Null until there is a screen or a failure notice to show; the list of texts is then
        // empty.
        engine::Node* shown = t.engine().shownRoot();
        if (!shown) return texts;
        engine::DrawList list;
        engine::buildDrawList(*shown, &t.engine().input(), t.engine().time(), list);
        for (const engine::DrawItem& item : list.items)
            if (!item.text.empty()) texts.push_back(item.text);
        return texts;
    }
};

TEST_F(MissingTemplateFile, TheFirstScreenThatNeedsItNamesItInTheLogAndOnTheWindow) {
    EXPECT_EQ(t.designs.missingTemplateFiles(), std::vector<std::string>{t.dir.file("templates/common.json")});
    engine::LogCapture log(t.engine().log());
    EXPECT_EQ(t.engine().shownRoot(), nullptr) << "nothing to show before the first open";
    t.engine().open("first");
    // open leaves the change pending; it is tried here, and its failure is what gets logged.
    t.engine().applyPendingOpen();
    EXPECT_EQ(t.engine().screen(), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0];
    // The object gives no name of its own and the template that could give one is missing, so its
    // path ends in a question mark.
    EXPECT_NE(line.find("first.json: first/?: no template named 'background' (" + t.dir.file("templates/common.json") +
                        " is missing)"),
              std::string::npos)
        << line;
    EXPECT_EQ(shownTexts(), std::vector<std::string>{line}) << "the window shows the line rather than nothing";

    t.open("second");  // its template is there
    EXPECT_EQ(t.engine().shownRoot(), &t.engine().screen()->root()) << "the notice goes with the first screen that opens";
    // The same failure as before, but now there is a screen to fall back on.
    t.engine().open("first");
    t.engine().applyPendingOpen();
    EXPECT_EQ(t.engine().screen()->name(), "second") << "an open screen stays, and shows, when the next cannot open";
    EXPECT_EQ(t.engine().shownRoot(), &t.engine().screen()->root());
}

TEST_F(MissingTemplateFile, AFirstScreenWithoutADesignIsShownToo) {
    engine::LogCapture log(t.engine().log());
    // No third.json was written, so this fails at finding the design rather than at a template,
    // and must still reach the window.
    t.engine().open("third");
    t.engine().applyPendingOpen();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("screen 'third' has no design"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(shownTexts(), std::vector<std::string>{log.lines()[0]});
}

}  // namespace
