#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/coro.h"

namespace engine {

class Scheduler;

// A resumable routine: a member coroutine of a component that waits with
// `co_await seconds(1.5)` or `co_await nextFrame()`. It starts when handed to
// Component::startRoutine (running until its first wait) and belongs to its screen's
// scheduler, which destroys it, unfinished or not, when the screen ends.
class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        const void* owner = nullptr;  // the component that started it
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();  // never started
    }
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Waits are kept in whole microseconds so that virtual time adds up exactly.
using Micros = int64_t;
inline Micros toMicros(double seconds) { return Micros(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5)); }

// Routines and delayed calls of one screen. A wait registered during frame F resumes
// no earlier than frame F+1, at the first frame whose clock reached its due time.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();  // destroys every pending routine; none resumes

    // `owner` (a component) lets endOwner drop what it started.
    void start(Routine routine, const void* owner = nullptr);
    void after(double seconds, std::function<void()> call);  // a delayed call
    void cancelCalls(const std::string& tag);                // cancels delayed calls with this tag
    void afterTagged(double seconds, std::string tag, std::function<void()> call, const void* owner = nullptr);
    // Destroys the pending routines and drops the delayed calls of one owner (a
    // component that ends before its screen); none of them runs.
    void endOwner(const void* owner);

    // Runs what is due at `now` in frame `frame`, in due order, then registration order.
    void tick(Micros now, uint64_t frame);

    // Used by the awaiters.
    void sleep(coro::coroutine_handle<> h, double seconds, const void* owner = nullptr);
    void nextFrame(coro::coroutine_handle<> h, const void* owner = nullptr);

    size_t pending() const { return entries_.size(); }
    Micros now() const { return now_; }
    void setClock(Micros now, uint64_t frame) {
        now_ = now;
        frame_ = frame;
    }
    // Called when a routine throws: the routine ends and the error is logged.
    std::function<void(const std::string&)> onError;

private:
    struct Entry {
        Micros due;
        uint64_t notBeforeFrame;
        uint64_t seq;
        coro::coroutine_handle<> routine;  // either a routine to resume...
        std::function<void()> call;        // ...or a delayed call
        std::string tag;
        const void* owner = nullptr;
    };
    void add(Entry e);

    std::vector<Entry> entries_;
    std::vector<Entry> running_;  // the due entries of the tick in progress
    uint64_t seq_ = 0;
    Micros now_ = 0;
    uint64_t frame_ = 0;
};

struct SecondsAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().scheduler->sleep(h, seconds, h.promise().owner); }
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().scheduler->nextFrame(h, h.promise().owner); }
    void await_resume() const noexcept {}
};

inline SecondsAwaiter seconds(double s) { return SecondsAwaiter{s}; }
inline NextFrameAwaiter nextFrame() { return NextFrameAwaiter{}; }

}  // namespace engine
