// The learner-files screen with the file worker and a disk whose learner-file flushes are
// held: an export and an import wait for the disk on the worker, the frames go on, and
// the screen says what came of each once it is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/program.h"
#include "engine/http.h"
#include "engine/node.h"
#include "record/data_model.h"
#include "record/learner_file.h"
#include "shell/learner_files_screen.h"
#include "support/gated_storage.h"
#include "support/program_on_storage.h"
#include "support/temp_dir.h"

namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LearnerFilesOnTheWorker, AnExportAndAnImportWaitForTheDiskOffTheFrameAndThenSaySo) {
    testing_support::TempDir dir;
    record::DataModel ana;
    ana.matricula = "ana";
    const std::vector<uint8_t> learnerFile = record::encodeLearnerFile(ana, engine::Settings().get("library_name"));
    std::ofstream(dir.file("userMV02_ana.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(learnerFile.data()), std::streamsize(learnerFile.size()));
    auto owned = std::make_unique<testing_support::GatedStorage>(dir.path());
    testing_support::GatedStorage* storage = owned.get();
    storage->mostHeld = std::chrono::seconds(10);
    auto program = testing_support::programOnStorage(dir.path(), std::move(owned));
    ASSERT_TRUE(program);
    engine::Engine& e = program->engine();
    e.log().setSink(nullptr);
    e.open("learner_files");
    e.applyPendingOpen();
    e.frame(1.0 / 60);
    auto* screen = e.screen()->get<shell::LearnerFiles>("LearnerFiles");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->mensagem, nullptr);
    // Holds the next flush while the frames go on, then lets the disk finish.
    auto heldThenWritten = [&](const std::function<void()>& act) {
        storage->shut();
        act();
        storage->waitUntilHeld();
        const std::string before = screen->mensagem->text();
        for (int frame = 0; frame < 30; ++frame) e.frame(1.0 / 60);
        EXPECT_EQ(screen->mensagem->text(), before) << "said before the file was written";
        storage->open();
        e.files().finish();
        e.frame(1.0 / 60);
        EXPECT_FALSE(storage->gaveUp()) << "a frame waited for the held flush";
    };

    heldThenWritten([&] { screen->Exportar(0); });
    EXPECT_EQ(screen->mensagem->text(), "Exportado · Exported: userMV02_ana.dat");
    EXPECT_EQ(bytesOf(dir.file("transfer/userMV02_ana.dat")), bytesOf(dir.file("userMV02_ana.dat")));

    std::filesystem::copy_file(dir.file("userMV02_ana.dat"), dir.file("transfer/userMV02_caio.dat"));
    std::filesystem::remove(dir.file("transfer/userMV02_ana.dat"));
    heldThenWritten([&] {
        screen->Importar();
        e.frame(1.0 / 60);  // the chosen file is taken
    });
    EXPECT_EQ(screen->mensagem->text(), "Importado · Imported: caio");
    EXPECT_EQ(bytesOf(dir.file("userMV02_caio.dat")), bytesOf(dir.file("userMV02_ana.dat")));
    ASSERT_GE(screen->linhas->childCount(), 2);
    EXPECT_TRUE(screen->linhas->child(1)->activeSelf()) << "the rows are listed again with the imported learner";
}

}  // namespace
