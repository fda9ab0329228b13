// The older bytes after a learner file's record stay at every save, however many there
// are, without the save or a load ever holding them in memory.
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "learner_files.h"
#include "record/learner_file.h"
#include "record_fixture.h"

namespace {

using record_test::RecordTest;

// Bytes that repeat nowhere within a copy buffer, so a piece copied twice or out of
// place shows.
std::vector<uint8_t> patterned(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t k = 0; k < size; ++k) bytes[k] = uint8_t((k * 7919 + k / 65521) % 251);
    return bytes;
}

void appendBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

long peakKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(RecordTest, ALargeTailStaysByteForByteAndNeitherSaveNorLoadHoldsItInMemory) {
    learner.matricula = "kid";
    ASSERT_TRUE(functions->Save(""));
    const std::string file = path("userMV02_kid.dat");
    const std::vector<uint8_t> tail = patterned(16u << 20);
    appendBytes(file, tail);

    learner.cp_pontosA = 55;
    ASSERT_TRUE(functions->Save(""));
    const std::vector<uint8_t> head = record::encodeLearnerFile(learner, engine->settings().get("library_name"));
    std::vector<uint8_t> expected = head;
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_TRUE(nrbf_test::readBytes(file) == expected) << "the new record, then the old tail unchanged";
    EXPECT_TRUE(log->contains("the learner file " + file + " keeps " + std::to_string(tail.size()) +
                              " bytes of older content after its record (copied unchanged at every save)"));

    // A child saves and loads again and tells how far its memory grew meanwhile; holding
    // the tail even once would take 16 MB. Saves and a load of another learner, whose file
    // has no tail, first make the buffers and pages any save takes the child's own.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        learner.matricula = "warm";
        const bool warmed = functions->Save("") && functions->Save("") && functions->Load();
        learner.matricula = "kid";
        const long before = peakKilobytes();
        learner.cp_pontosA = 66;
        const bool saved = functions->Save("");
        learner.cp_pontosA = 0;
        const bool loaded = warmed && functions->Load() && learner.cp_pontosA == 66;
        const long grown[3] = {peakKilobytes() - before, saved, loaded};
        ::_exit(::write(report[1], grown, sizeof grown) == sizeof grown ? 0 : 1);
    }
    ::close(report[1]);
    long grown[3] = {-1, 0, 0};
    const bool told = ::read(report[0], grown, sizeof grown) == sizeof grown;
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(told && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(grown[1]) << "saved";
    EXPECT_TRUE(grown[2]) << "loaded";
    EXPECT_LT(grown[0], 4 * 1024) << "kilobytes of memory taken by a save and a load";
    const std::vector<uint8_t> now = nrbf_test::readBytes(file);
    ASSERT_EQ(now.size(), expected.size());
    EXPECT_TRUE(std::equal(now.begin() + long(head.size()), now.end(), tail.begin()));
}

TEST_F(RecordTest, ARecordLongerThanTheFirstReadIsStillReadWhole) {
    learner.matricula = "kid";
    learner.PlayerCards_Array = std::string(300 * 1024, 'c');
    ASSERT_TRUE(functions->Save(""));
    const std::vector<uint8_t> longer = nrbf_test::readBytes(path("userMV02_kid.dat"));
    learner.PlayerCards_Array = "short";
    ASSERT_TRUE(functions->Save(""));
    EXPECT_FALSE(std::filesystem::exists(path("userMV02_kid.dat.unreadable"))) << "the long record was read as one";
    const std::vector<uint8_t> now = nrbf_test::readBytes(path("userMV02_kid.dat"));
    ASSERT_EQ(now.size(), longer.size());
    learner.PlayerCards_Array = "x";
    ASSERT_TRUE(functions->Load());
    EXPECT_EQ(learner.PlayerCards_Array, "short");

    learner.PlayerCards_Array = std::string(400 * 1024, 'd');
    ASSERT_TRUE(functions->Save(""));
    learner.PlayerCards_Array = "x";
    ASSERT_TRUE(functions->Load());
    EXPECT_EQ(learner.PlayerCards_Array->size(), 400u * 1024);
}

}  // namespace
