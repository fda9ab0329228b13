/*
 * Shares one mixer between its callers and a worker thread, with mutex_ held around each mixer
 * call. prepare() and openDevice() wake the worker, which pumps queued clips once the device is
 * open.
 */
#include "engine/backend/clip_worker.h"

#include <SDL.h>

#include "engine/background.h"
#include "engine/backend/sdl_audio.h"

namespace engine {

ClipWorker::ClipWorker(std::unique_ptr<MixerAudio> mixer) : mixer_(std::move(mixer)) {
    thread_ = std::thread([this] { work(); });
}

ClipWorker::~ClipWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ClipWorker::play(const SoundSource& source, const Clip& clip) {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_->play(source, clip);
}

void ClipWorker::stop(const SoundSource& source) {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_->stop(source);
}

void ClipWorker::prepare(const Clip& clip) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        mixer_->prepare(clip);
    }
    wake_.notify_all();
}

bool ClipWorker::openDevice() {
    bool open = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open = mixer_->openDevice();
    }
    wake_.notify_all();  // clips queued before the device opened can be made now
    return open;
}

void ClipWorker::work() {
    lowerThisThread();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (mixer_->deviceOpen() && mixer_->hasQueued()); });
        if (stopping_) break;
        // One clip at a time, so that a play waits for one clip at most.
        mixer_->pump(0);
        // Opens a gap between clips in which a waiting play() or stop() can take the mutex;
        // otherwise the worker would hold it until the queue was empty.
        lock.unlock();
        std::this_thread::yield();
        lock.lock();
    }
    lock.unlock();
    // SDL frees its thread-local data by itself only for threads it created, and this one is a
    // std::thread.
    SDL_TLSCleanup();
}

}  // namespace engine
