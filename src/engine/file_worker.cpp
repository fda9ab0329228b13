#include "engine/file_worker.h"

#include <chrono>

#include "engine/log.h"
#include "engine/storage.h"

namespace engine {

namespace {

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

FileWorker::FileWorker(Storage& storage, Log& log) : storage_(storage), log_(log) {}

FileWorker::~FileWorker() {
    // Whoever owns the worker delivers first (finish()); what is still queued is written
    // all the same, since a child's result must not be lost on the way out.
    std::unique_lock<std::mutex> lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
    lock.unlock();
    if (thread_.joinable()) thread_.join();
}

void FileWorker::startWorker() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads in this build: jobs keep running on the caller's turn.
#else
    if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
#endif
}

bool FileWorker::touches(const Job& job, const std::string& path) {
    if (job.path == path) return true;
    // A listing waits for the files of its folder, and a folder for its files.
    return job.listing ? folderOf(path) == job.path : folderOf(job.path) == path;
}

void FileWorker::run(Job& job) {
    if (job.listing) job.names = storage_.list(job.path, job.pattern);
    else job.ok = job.write(storage_, job.said);
}

void FileWorker::queue(std::unique_ptr<Job> job) {
    if (!thread_.joinable()) {
        run(*job);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_.push_back(std::move(job));
        }
        deliver();
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (!job->listing)
        for (auto it = queued_.rbegin(); it != queued_.rend(); ++it) {
            Job& older = **it;
            if (older.listing || older.path != job->path) continue;
            // Not started yet: one write of the newest content serves both.
            older.write = std::move(job->write);
            for (Written& w : job->written) older.written.push_back(std::move(w));
            return;
        }
    queued_.push_back(std::move(job));
    wake_.notify_all();
}

void FileWorker::write(const std::string& path, Write write, Written written) {
    auto job = std::make_unique<Job>();
    job->path = path;
    job->write = std::move(write);
    if (written) job->written.push_back(std::move(written));
    queue(std::move(job));
}

void FileWorker::list(const std::string& dir, const std::string& pattern, Listed listed) {
    auto job = std::make_unique<Job>();
    job->listing = true;
    job->path = dir;
    job->pattern = pattern;
    job->listed = std::move(listed);
    queue(std::move(job));
}

void FileWorker::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (queued_.empty()) return;  // stopping, and nothing is left to write
        std::unique_ptr<Job> job = std::move(queued_.front());
        queued_.pop_front();
        running_ = job.get();
        lock.unlock();
        run(*job);
        lock.lock();
        running_ = nullptr;
        finished_.push_back(std::move(job));
        ran_.notify_all();
    }
}

bool FileWorker::pendingFor(const std::string& path) const {
    if (running_ && touches(*running_, path)) return true;
    for (const auto& job : queued_)
        if (touches(*job, path)) return true;
    return false;
}

bool FileWorker::waitFor(const std::string& path, double mostSeconds) {
    bool done = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done = ran_.wait_for(lock, std::chrono::duration<double>(mostSeconds), [&] { return !pendingFor(path); });
    }
    if (done) deliver();
    return done;
}

void FileWorker::waitFor(const std::string& path) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ran_.wait(lock, [&] { return !pendingFor(path); });
    }
    deliver();
}

void FileWorker::finish() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ran_.wait(lock, [this] { return !running_ && queued_.empty(); });
    }
    deliver();
}

void FileWorker::deliver() {
    // One at a time: a result may ask for another job, or wait for one.
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (finished_.empty()) return;
            job = std::move(finished_.front());
            finished_.pop_front();
        }
        for (const std::string& line : job->said) log_.line(line);
        if (job->listing) {
            if (job->listed) job->listed(std::move(job->names));
            continue;
        }
        for (Written& w : job->written) w(job->ok);
    }
}

}  // namespace engine
