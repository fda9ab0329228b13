#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "engine/backend/posix_storage.h"

namespace testing_support {

// Device storage whose flush of a learner file's new content waits at a gate while the
// gate is shut: a disk as slow as the test wants, without sleeping. `onHeld` runs (on the
// thread that flushes) each time a flush starts waiting. With `mostHeld` set, a flush
// waits no longer than that and gaveUp() says so: a test whose frame would wait for the
// flush then fails instead of hanging.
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
    // Waits until a flush is held at the shut gate (or one gave up waiting).
    void waitUntilHeld() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return held_ > 0 || gaveUp_; });
    }
    std::function<void()> onHeld;
    std::optional<std::chrono::milliseconds> mostHeld;
    bool gaveUp() {
        std::lock_guard<std::mutex> lock(mutex_);
        return gaveUp_;
    }

protected:
    bool syncToDisk(int fd, const std::string& path) override {
        if (path.find("userMV02_") != std::string::npos) {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!open_) {
                ++held_;
                changed_.notify_all();
                if (onHeld) onHeld();
                if (!mostHeld) changed_.wait(lock, [this] { return open_; });
                else if (!changed_.wait_for(lock, *mostHeld, [this] { return open_; })) gaveUp_ = true;
                --held_;
            }
        }
        return PosixStorage::syncToDisk(fd, path);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true, gaveUp_ = false;
    int held_ = 0;
};

}  // namespace testing_support
