#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "engine/backend/posix_storage.h"

namespace testing_support {

// Device storage whose flush of a learner file's new content waits at a gate while the
// gate is shut: a disk as slow as the test wants, without sleeping. `onHeld` runs (on the
// thread that flushes) each time a flush starts waiting.
class GatedStorage : public engine::PosixStorage {
public:
    using PosixStorage::PosixStorage;

    void shut() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
    }
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits until a flush is held at the shut gate.
    void waitUntilHeld() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return held_ > 0; });
    }
    std::function<void()> onHeld;

protected:
    bool syncToDisk(int fd, const std::string& path) override {
        if (path.find("userMV02_") != std::string::npos) {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!open_) {
                ++held_;
                changed_.notify_all();
                if (onHeld) onHeld();
                changed_.wait(lock, [this] { return open_; });
                --held_;
            }
        }
        return PosixStorage::syncToDisk(fd, path);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int held_ = 0;
};

}  // namespace testing_support
