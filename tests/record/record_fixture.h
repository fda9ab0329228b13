#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/design.h"
#include "engine/backend/posix_storage.h"
#include "engine/engine.h"
#include "record/data_model.h"
#include "record/functions_class.h"
#include "support/temp_dir.h"

namespace record_test {

// Device storage whose replace step can be made to fail, as when the device loses
// power after the new content was written beside the old file.
class FlakyStorage : public engine::PosixStorage {
public:
    using PosixStorage::PosixStorage;
    bool failReplace = false;
    std::vector<bool> durableAsked;  // the `durable` of every replace, in order
    bool replace(const std::string& path, const std::vector<uint8_t>& content, bool durable,
                 std::string& error) override {
        if (interrupted(path, content, durable, error)) return false;
        return PosixStorage::replace(path, content, durable, error);
    }
    bool replaceKeepingTail(const std::string& path, const std::vector<uint8_t>& head, bool durable,
                            uint64_t& keptTail, std::string& error) override {
        if (interrupted(path, head, durable, error)) return false;
        return PosixStorage::replaceKeepingTail(path, head, durable, keptTail, error);
    }

private:
    bool interrupted(const std::string& path, const std::vector<uint8_t>& content, bool durable, std::string& error) {
        durableAsked.push_back(durable);
        if (!failReplace) return false;
        // The new content lands beside the file; the step that replaces it never runs.
        std::string ignored;
        PosixStorage::replace(path + ".new", content, durable, ignored);
        error = "simulated power loss before the replace";
        return true;
    }
};

// A screen carrying FunctionsClass (with the message popup) over a temporary data folder.
class RecordTest : public ::testing::Test {
protected:
    void SetUp() override;
    void reopen();  // a new screen, so a new FunctionsClass
    void frames(int n, double dt) {
        for (int k = 0; k < n; ++k) engine->frame(dt);
    }
    std::string path(const std::string& fileName) const { return dir.path() + "/" + fileName; }
    // GetUsers, then the learners it listed, sorted.
    std::vector<std::string> listedUsers();

    testing_support::TempDir dir;
    record::DataModel learner;
    engine::ComponentRegistry registry;
    engine::DesignLibrary designs;
    FlakyStorage* storage = nullptr;
    std::unique_ptr<engine::Engine> engine;
    record::FunctionsClass* functions = nullptr;
    std::unique_ptr<engine::LogCapture> log;
};

}  // namespace record_test
