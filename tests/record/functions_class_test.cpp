// FunctionsClass: saving, loading and listing learner files; the stopwatch; the popup.
#include <fstream>

#include <gtest/gtest.h>

#include "learner_files.h"
#include "record/learner.h"
#include "record/learner_file.h"
#include "record_fixture.h"

namespace {

using record_test::RecordTest;

std::vector<uint8_t> bytesOf(const std::string& path) { return nrbf_test::readBytes(path); }

// Writes the file without going through Save(), so a test can place contents that Save() would not
// make. An empty file is enough for the listing tests, which look only at the ids taken from file
// names.
void touch(const std::string& path, const std::vector<uint8_t>& bytes = {}) { nrbf_test::writeBytes(path, bytes); }

TEST_F(RecordTest, SaveWritesTheFileLogsAndOpensTheNamedScreenAfterwards) {
    learner.email = "ana";
    learner.PlayerCards_Array = "cards";
    ASSERT_TRUE(functions->Save("menu"));
    const std::string file = path("userMV02_ana.dat");
    EXPECT_EQ(functions->meu_id, "ana");
    // The list is compared whole, so a message that is added, dropped or moved fails the test. The
    // matricula is empty here, and the file is named after the email.
    EXPECT_EQ(log->lines(), (std::vector<std::string>{"<tessel>TENHO EMAIL: ana", "<tessel>TENHO MATRICULA: ",
                                                      "VAMOS SALVAR OS DADOS!! >" + file, "<tessel>SAVE DATa...",
                                                      "cards", "<tessel>====================================="}));
    EXPECT_EQ(engine->screen()->name(), "activity") << "the switch waits for the end of the frame";
    frames(1, 0.1);
    EXPECT_EQ(engine->screen()->name(), "menu");
    record::DataModel back;
    ASSERT_EQ(record::decodeLearnerFile(bytesOf(file), back), std::nullopt);
    EXPECT_EQ(back.email, "ana");
}

// An empty id leaves the bare prefix as the file name. The file is still written, but the listing
// rejects it and the first slot stays empty.
TEST_F(RecordTest, EmptyIdWritesThePrefixFileWhichTheListingSkips) {
    ASSERT_TRUE(functions->Save(""));
    EXPECT_TRUE(storage->exists(path("userMV02_.dat")));
    functions->GetUsers();
    EXPECT_EQ(learner.users[0], std::nullopt);
    EXPECT_TRUE(log->contains("<tessel> Arquivo INVALIDO!!!"));
}

TEST_F(RecordTest, ShorterSaveKeepsTheOldTailAndStillLoadsTheNewRecord) {
    learner.email = "ana";
    learner.PlayerCards_Array = std::string(500, 'c');  // longer texts make a longer stream
    learner.my_photo = std::string(800, 'p');
    ASSERT_TRUE(functions->Save(""));
    const auto longer = bytesOf(path("userMV02_ana.dat"));
    learner.my_photo = "";
    learner.PlayerCards_Array = "";
    learner.cp_pontosB = 77;
    ASSERT_TRUE(functions->Save(""));
    const auto now = bytesOf(path("userMV02_ana.dat"));
    const auto fresh = record::encodeLearnerFile(learner, engine->settings().get("library_name"));
    // A shorter save does not shrink the file. The new stream fills the first fresh.size() bytes,
    // and from there on the bytes are those of the longer save.
    ASSERT_EQ(now.size(), longer.size());
    EXPECT_TRUE(std::equal(fresh.begin(), fresh.end(), now.begin())) << "new stream from the first byte";
    EXPECT_TRUE(std::equal(now.begin() + long(fresh.size()), now.end(), longer.begin() + long(fresh.size())));
    // The values in memory are changed so that only the file can bring back 77 and the empty
    // photo.
    learner.cp_pontosB = 0;
    learner.my_photo = "x";
    ASSERT_TRUE(functions->Load());
    EXPECT_EQ(learner.cp_pontosB, 77);
    EXPECT_EQ(learner.my_photo, "");
}

TEST_F(RecordTest, LoadCopiesEveryStoredFieldAndMarksTheLearnerLoggedIn) {
    const auto golden = nrbf_test::fixturePath("b_learner", ".dat");
    const auto state = nrbf_test::loadState("b_learner");
    // Load() finds the file by the current identity, so the golden record's own matricula and
    // email are set first and the copy is named from them. A null matricula becomes "" while a
    // null email stays absent.
    learner.matricula = state["matricula"].is_null() ? "" : state["matricula"].get<std::string>();
    learner.email = state["email"].is_null() ? record::Text() : state["email"].get<std::string>();
    touch(path("userMV02_" + record::fileNamePart(record::learnerId(learner)) + ".dat"), bytesOf(golden));
    ASSERT_TRUE(functions->Load());
    EXPECT_TRUE(learner.logado);
    EXPECT_EQ(learner.games_pontosA, state["games_pontosA"].get<int>());
    EXPECT_EQ(learner.cp_pontosU, state["cp_pontosU"].get<int>());
    EXPECT_TRUE(log->contains("<tessel>PEGUEI OS DADOS: " + learner.matricula.value_or("")));
}

TEST_F(RecordTest, LoadOfAMissingOrUnreadableFileChangesNothing) {
    learner.email = "ana";
    learner.cp_pontosA = 5;
    EXPECT_TRUE(functions->Load()) << "no file: nothing to load, not a failure";
    EXPECT_FALSE(learner.logado);
    EXPECT_TRUE(log->contains("<tessel>LOAD no FILE: " + path("userMV02_ana.dat")));

    // Three bytes are too few for a record. Unlike a missing file this makes Load() return false,
    // but in both cases the learner must stay as it was.
    touch(path("userMV02_ana.dat"), {0x00, 0x01, 0x00});
    EXPECT_FALSE(functions->Load());
    EXPECT_FALSE(learner.logado);
    EXPECT_EQ(learner.cp_pontosA, 5);
    EXPECT_EQ(learner.email, "ana");
}

TEST_F(RecordTest, GetUsersListsOnlyPrefixedDatFilesAndDecodesTheirIds) {
    for (const char* name : {"userMV02_x.dat", "other.dat", "userMV02_y.txt", "userMV02_.dat", "userMV02_a%2Fb.dat",
                             "userMV02_z.dat.new"})
        touch(path(name));
    // Two of the six names pass; the others lack the prefix or the .dat ending, or have no id. The
    // %2F in a file name comes back as a slash.
    EXPECT_EQ(listedUsers(), (std::vector<std::string>{"a/b", "x"}));
    EXPECT_EQ(functions->i, 2);
    EXPECT_TRUE(log->contains("<tessel>ENTREI NO GET USERS..."));
}

TEST_F(RecordTest, GetUsersStopsAtOneHundredEntries) {
    for (int k = 0; k < 105; ++k) touch(path("userMV02_learner" + std::to_string(k) + ".dat"));
    functions->GetUsers();
    for (const auto& u : learner.users) EXPECT_TRUE(u.has_value());
    EXPECT_EQ(functions->i, 100);
}

TEST_F(RecordTest, TypedNamesNeverWriteOutsideTheDataFolderAndListBack) {
    for (const std::string id : {"../../x", "a/b", "/tmp/evil", "..", "a\\b"}) {
        learner.matricula = "";
        learner.email = id;
        ASSERT_TRUE(functions->Save("")) << id;
    }
    const std::vector<std::string> files = storage->list(dir.path(), "*.dat");
    // Five files for five ids show that no two ids ended up under the same name.
    EXPECT_EQ(files.size(), 5u);
    for (const auto& f : files) EXPECT_EQ(f.rfind("userMV02_", 0), 0u) << f;
    std::ifstream outside(dir.path() + "/../../x.dat");
    EXPECT_FALSE(outside.good());
    reopen();
    EXPECT_EQ(listedUsers(), (std::vector<std::string>{"..", "../../x", "/tmp/evil", "a/b", "a\\b"}));
}

TEST_F(RecordTest, FailedReplaceKeepsTheOldFileOpensNothingAndLogs) {
    learner.email = "ana";
    learner.cp_pontosA = 10;
    ASSERT_TRUE(functions->Save(""));
    storage->failReplace = true;
    learner.cp_pontosA = 20;
    // The menu must stay closed even after a frame has run, which is when a successful save would
    // have switched the screen.
    EXPECT_FALSE(functions->Save("menu"));
    frames(1, 0.1);
    EXPECT_EQ(engine->screen()->name(), "activity");
    EXPECT_EQ(learner.cp_pontosA, 20) << "the learner state keeps its values";
    EXPECT_TRUE(log->contains("the learner file " + path("userMV02_ana.dat") +
                              " was not written: simulated power loss before the replace"));
    storage->failReplace = false;
    reopen();
    // Set to 0 so that the 10 seen after Load() can come only from the first save.
    learner.cp_pontosA = 0;
    ASSERT_TRUE(functions->Load()) << "the file left behind still loads";
    EXPECT_EQ(learner.cp_pontosA, 10);
}

TEST_F(RecordTest, AcertoMatriculaEmailFillsOnlyEmptyIdentityFields) {
    learner.matricula = "";
    learner.email = "ana";
    functions->AcertoMatriculaEmail();
    EXPECT_EQ(learner.matricula, "NULL");
    EXPECT_EQ(learner.email, "ana");
    learner.email.reset();
    // The matricula is "NULL" from the first call and no longer empty, so this call fills only the
    // email. That is why the log has two lines and not three.
    functions->AcertoMatriculaEmail();
    EXPECT_EQ(learner.email, "NULL");
    EXPECT_EQ(log->lines(), (std::vector<std::string>{"Editei a matricula: NULL", "Editei o email: NULL"}));
}

TEST_F(RecordTest, StopwatchRoundsHalvesToEvenAndToggles) {
    const std::pair<double, int> cases[] = {{0.4, 0}, {2.5, 2}, {3.5, 4}, {2.75, 3}};
    // Halves go to the even neighbour, so 2.5 reads 2 and 3.5 reads 4, while 2.75 goes to the
    // nearer 3.
    for (const auto& [seconds, whole] : cases) {
        reopen();
        functions->ChangeTimer();
        EXPECT_EQ(functions->MeuTimer, 0) << "the start frame still shows the last reading";
        // Frames of exact binary lengths, so the sum is exact.
        const double dt = seconds == 0.4 ? 0.1 : 0.25;
        // 0.4 is no multiple of 0.25, so it runs as four frames of 0.1; it is far enough from a
        // half that a tiny error in the sum does not matter. The other cases take 10, 14 and 11
        // frames of 0.25.
        frames(int(seconds / dt + 0.5), dt);
        EXPECT_EQ(functions->MeuTimer, whole) << seconds << " s";
        functions->ChangeTimer();
        // Four more frames would take 0.4 to 0.8, which reads 1, and would add a full second in
        // the other cases, so a stopwatch that kept running would show here.
        frames(4, dt);
        EXPECT_EQ(functions->MeuTimer, whole) << "stopping keeps the reading";
    }
    EXPECT_TRUE(log->contains("Timer: 4"));
}

TEST_F(RecordTest, ShowMsgShowsThePopupWithTheLatestTextAndClosePopupHidesIt) {
    ASSERT_NE(functions->popupErro, nullptr);
    EXPECT_FALSE(functions->popupErro->activeSelf());
    functions->ShowMsg("Login Failed!");
    functions->ShowMsg("Erro de acesso ao sistema!");
    EXPECT_TRUE(functions->popupErro->activeSelf());
    // The text is found by position, as the first child of the popup's fourth child, so reordering
    // the popup's nodes breaks this line. The second message replaces the first while the popup is
    // open.
    EXPECT_EQ(functions->popupErro->child(3)->child(0)->text(), "Erro de acesso ao sistema!");
    functions->ClosePopup();
    EXPECT_FALSE(functions->popupErro->activeSelf());
}

}  // namespace
