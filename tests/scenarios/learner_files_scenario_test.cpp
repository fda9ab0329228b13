// The learner-files screen played through the real designs, on the desktop's exchange (a
// "transfer" folder in the data folder): reached from the settings, a row per learner
// with its export, imports accepted or refused with the reason, the back key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/scenario.h"

using testing_support::Scenario;

namespace {

namespace fs = std::filesystem;

bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

// Builds script text only; nothing is saved until the scenario plays it. Setting matricula gives
// the learner the id that names the file, and the tap on a planet is the visit that gets the file
// written. For "ana" and 1 the file is userMV02_ana.dat.
std::string saveLearner(const std::string& id, int planet) {
    return "set matricula \"" + id + "\"\nopen checkpoint_intro\nopen checkpoint_menu1\ntap planeta" +
           std::to_string(planet) + "\n";
}

// A missing file gives an empty string rather than an error, so callers check that the file exists
// or that the bytes are not empty before they compare.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The transfer folder may not exist yet, so it is created first. The stream is a temporary that
// closes at the end of its statement, so the bytes are written out before the next script command
// runs.
void write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST(LearnerFiles, SettingsLeadThereAndEachLearnersExportCopiesItsFile) {
    Scenario sc;
    std::string out = sc.play(saveLearner("ana", 1) + saveLearner("bia", 2) +
                              "open settings\ntap btnArquivos\nwait 0.5\nscreen\ntree linhas\n");
    // The space after the name ends it, so a screen whose name merely begins this way would not
    // match.
    ASSERT_TRUE(has(out, "screen learner_files ")) << out;
    EXPECT_TRUE(has(out, "nome label=\"ana\"")) << out;
    EXPECT_TRUE(has(out, "nome label=\"bia\"")) << out;
    // Rows count from zero: two learners fill linha0 and linha1, and linha2 would be a third.
    EXPECT_FALSE(has(out, "linha2")) << "two learners, two rows\n" << out;

    out = sc.more("tap linhas/linha0/btnExportar\ntap linhas/linha1/btnExportar\ntree mensagem\n");
    const fs::path data(sc.dataDir());
    for (const char* name : {"userMV02_ana.dat", "userMV02_bia.dat"}) {
        ASSERT_TRUE(fs::exists(data / "transfer" / name)) << name << "\n" << out;
        // The two files hold different ids and planets, so an export that mixed up the rows would
        // fail here.
        EXPECT_EQ(bytesOf(data / "transfer" / name), bytesOf(data / name)) << name;
    }
    EXPECT_TRUE(has(out, "Exportado · Exported: userMV02_")) << out;

    out = sc.more("back\nwait 0.5\nscreen\n");
    EXPECT_TRUE(has(out, "screen settings ")) << "the back key leads to the settings\n" << out;
}

TEST(LearnerFiles, AnImportSaysWhatCameInAndWhyEachRefusedFileWasRefused) {
    Scenario sc;
    sc.play(saveLearner("ana", 1));
    const fs::path data(sc.dataDir()), transfer = data / "transfer";
    const std::string learnerFile = bytesOf(data / "userMV02_ana.dat");
    ASSERT_FALSE(learnerFile.empty());
    // `says` is a part of the expected message, and `written` tells whether the file should end up
    // in the data folder. The good bytes under unusable names show that the name alone can refuse
    // a file. The big file is 2097153 bytes, one more than 2048 KB, which is why the message gives
    // 2048 KB as both size and limit.
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
        bool written;
    } cases[] = {
        {"userMV02_caio.dat", learnerFile, "Importado · Imported: caio", true},
        {"userMV02_ana.dat", learnerFile, "Importado · Imported: ana (substituiu o anterior · replaced the one here)", true},
        {"userMV02_rui.dat", "not a learner file at all", "userMV02_rui.dat — não é um arquivo de jogador · not a learner file", false},
        {"notas.dat", learnerFile, "notas.dat — a lista não mostra esse nome · the chooser cannot list this name", false},
        {"userMV02_.dat", learnerFile, "userMV02_.dat — a lista não mostra esse nome", false},
        {"userMV02_big.dat", std::string(2 * 1024 * 1024 + 1, 'x'), "userMV02_big.dat — grande demais · too large (2048 KB; até · up to 2048 KB)", false},
    };
    for (const Case& c : cases) write(transfer / c.name, c.bytes);

    // One tap takes in the whole folder, so a single message must carry the outcome of all six
    // files.
    std::string out = sc.more("open learner_files\nwait 0.5\ntap btnImportar\ntree mensagem\ntree linhas\n");
    for (const Case& c : cases) {
        EXPECT_TRUE(has(out, c.says)) << c.name << "\n" << out;
        EXPECT_EQ(fs::exists(data / c.name), c.written || std::string(c.name) == "userMV02_ana.dat") << c.name;
    }
    // These bytes were saved for ana, so the label caio checked next can only come from the file
    // name.
    EXPECT_EQ(bytesOf(data / "userMV02_caio.dat"), learnerFile);
    EXPECT_TRUE(has(out, "nome label=\"caio\"")) << "the imported learner gets a row\n" << out;

    // The chooser lists the imported learner.
    out = sc.more("open intro\nwait 2.1\ntree UserList\n");
    EXPECT_TRUE(has(out, "label=\"caio\"")) << out;
}

}  // namespace
