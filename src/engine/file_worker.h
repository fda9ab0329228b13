#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Log;
class Storage;

// Writes and folder listings of the data folder, away from the frame loop once a worker is
// started: a slow flash disk took up to a second for a flushed save, and the screen stood
// still all that time. Without a worker (tests, the headless runner, a browser build
// without threads) each job runs at once, on the caller's turn, as if there were none.
//
// What stays as it was without the worker:
// - jobs run one at a time, in the order they were asked for, and their results reach the
//   frame loop in that order (deliver(), once a frame), with the lines a job wants logged;
// - reading, removing or listing a file waits for the jobs queued for it (waitFor);
// - leaving the program finishes every queued job first (finish(), and the destructor).
// The one change: two writes of the same file, the older not yet started, become one
// write of the newer content; both asked-for results are delivered.
class FileWorker {
public:
    // Runs on the worker with the storage; true when the file was written. Lines for the
    // log go to `said` (the log itself belongs to the frame loop).
    using Write = std::function<bool(Storage& storage, std::vector<std::string>& said)>;
    using Written = std::function<void(bool written)>;
    using Listed = std::function<void(std::vector<std::string> names)>;

    FileWorker(Storage& storage, Log& log);
    ~FileWorker();
    FileWorker(const FileWorker&) = delete;
    FileWorker& operator=(const FileWorker&) = delete;

    // From now on jobs run on a worker thread (where the build has threads).
    void startWorker();
    bool hasWorker() const { return thread_.joinable(); }

    // Writes the file at `path`; `written` runs on the frame loop with the outcome.
    void write(const std::string& path, Write write, Written written);
    // Lists the files of `dir` that match `pattern` (Storage::list), after every job
    // asked for before; `listed` runs on the frame loop with the names.
    void list(const std::string& dir, const std::string& pattern, Listed listed);
    // Waits until no job for `path` is queued or running (for a folder: none for it or a
    // file in it), then delivers what has finished.
    void waitFor(const std::string& path);
    // The same, waiting at most `mostSeconds`: false, delivering nothing, when a job for
    // `path` is still queued or running then (a caller keeps drawing frames meanwhile).
    bool waitFor(const std::string& path, double mostSeconds);
    // Waits for every job, then delivers.
    void finish();
    // Logs the lines of finished jobs and runs their results, in the order asked for.
    void deliver();

private:
    struct Job {
        bool listing = false;
        std::string path, pattern;  // the file written, or the folder listed
        Write write;
        std::vector<Written> written;
        Listed listed;
        bool ok = false;
        std::vector<std::string> said, names;
    };
    static bool touches(const Job& job, const std::string& path);
    bool pendingFor(const std::string& path) const;  // with the lock held
    void run(Job& job);
    void queue(std::unique_ptr<Job> job);
    void work();

    Storage& storage_;
    Log& log_;
    std::mutex mutex_;
    std::condition_variable wake_, ran_;
    std::deque<std::unique_ptr<Job>> queued_;
    Job* running_ = nullptr;
    std::deque<std::unique_ptr<Job>> finished_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
