/*
 * Keeps suspended routines and delayed calls as entries in one list and runs the due ones from
 * tick. A started routine runs to its first co_await, whose awaiter registers the handle again
 * through sleep or nextFrame. Entries of the tick in progress sit in running_, where endOwner and
 * cancelCalls empty a slot instead of erasing it, so the loop's indices hold.
 */
#include "engine/routine.h"

#include <algorithm>
#include <utility>

namespace engine {

// The bare throw rethrows the exception in flight so its type can be told. final_suspend never
// suspends, so the frame frees itself afterwards.
void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (scheduler && scheduler->onError) scheduler->onError("routine ended by an error: " + what);
}

Scheduler::~Scheduler() {
    // Take the list first: destroying a frame runs destructors of its locals,
    // which must not find a half-emptied list.
    std::vector<Entry> doomed;
    doomed.swap(entries_);
    for (auto& e : running_) doomed.push_back(std::move(e));
    running_.clear();
    for (auto& e : doomed)
        if (e.routine) e.routine.destroy();
}

void Scheduler::start(Routine routine, const void* owner) {
    // Ownership leaves the Routine first: a frame that finishes inside resume frees itself, and
    // the Routine's destructor must not destroy it again.
    Routine::Handle h = routine.release();
    if (!h) return;
    h.promise().scheduler = this;
    h.promise().owner = owner;
    h.resume();  // runs to its first wait (or to its end)
}

void Scheduler::add(Entry e) {
    e.seq = seq_++;
    entries_.push_back(std::move(e));
}

void Scheduler::after(double s, std::function<void()> call) { afterTagged(s, {}, std::move(call)); }

void Scheduler::afterTagged(double s, std::string tag, std::function<void()> call, const void* owner) {
    // With now_ at 1,000,000 in frame 60, a delay of 0.5 s gives due 1,500,000 and earliest frame
    // 61.
    add(Entry{now_ + toMicros(s), frame_ + 1, 0, nullptr, std::move(call), std::move(tag), owner});
}

void Scheduler::endOwner(const void* owner) {
    if (!owner) return;
    std::vector<Entry> doomed, rest;
    for (auto& e : entries_) (e.owner == owner ? doomed : rest).push_back(std::move(e));
    entries_.swap(rest);
    for (auto& e : running_) {
        if (e.owner != owner) continue;
        e.call = nullptr;
        // A routine being resumed has an empty slot already, so it is not destroyed while it runs.
        if (e.routine) doomed.push_back(Entry{0, 0, 0, std::exchange(e.routine, nullptr), nullptr, {}, owner});
    }
    for (auto& e : doomed)
        if (e.routine) e.routine.destroy();
}

void Scheduler::cancelCalls(const std::string& tag) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return !e.routine && e.tag == tag; }),
                   entries_.end());
    for (auto& e : running_)
        if (!e.routine && e.tag == tag) e.call = nullptr;
}

void Scheduler::sleep(coro::coroutine_handle<> h, double s, const void* owner) {
    add(Entry{now_ + toMicros(s), frame_ + 1, 0, h, nullptr, {}, owner});
}

void Scheduler::nextFrame(coro::coroutine_handle<> h, const void* owner) {
    add(Entry{now_, frame_ + 1, 0, h, nullptr, {}, owner});
}

void Scheduler::tick(Micros now, uint64_t frame) {
    setClock(now, frame);
    // Pick what is due now; anything registered while these run waits for a later frame.
    std::vector<Entry>& due = running_;
    due.clear();
    std::vector<Entry> rest;
    for (auto& e : entries_) {
        if (e.due <= now && e.notBeforeFrame <= frame) due.push_back(std::move(e));
        else rest.push_back(std::move(e));
    }
    entries_.swap(rest);
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (size_t i = 0; i < due.size(); ++i) {
        if (due[i].routine) {
            auto h = due[i].routine;
            // Emptied before resuming, since the frame may be gone afterwards and a leftover
            // handle would be destroyed twice.
            due[i].routine = nullptr;
            h.resume();
        } else if (due[i].call) {
            auto call = std::move(due[i].call);
            due[i].call = nullptr;
            call();
        }
    }
    due.clear();
}

}  // namespace engine
