/*
 * Provides a component that turns calls from the engine into short strings in a trace owned by the
 * test. Handlers for taps, drags and drops log what they were given, while other operations start
 * waits, delayed calls or a screen switch whose effects show up later. Registration ties the class
 * to names, which designs, scripts and tests then use to reach it.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/engine.h"

// A component that writes what happens to it into a shared trace, for loop and input tests.
struct Trace {
    std::vector<std::string> events;
    int alive = 0;  // objects held by suspended routines
};

// Counts itself while it exists. As a local of a routine it lives in the coroutine's frame, so the
// count drops both when the routine finishes and when it is destroyed while suspended. Keep it
// uncopied: a copy would lower the count without having raised it.
struct Held {
    Trace* t;
    explicit Held(Trace* trace) : t(trace) { ++t->alive; }
    ~Held() { --t->alive; }
};

class Probe : public engine::Component {
public:
    explicit Probe(Trace& t) : t_(t) {}
    void opened() override { t_.events.push_back("opened"); }
    void update(float) override {
        if (traceFrames) t_.events.push_back("update");
    }
    void fixedUpdate(float) override {
        if (traceFrames) t_.events.push_back("fixed");
    }
    // Without a tapped node the entry reads "tap:?", so a call made outside a tap still leaves a
    // trace.
    void Tap() { t_.events.push_back("tap:" + (tapped() ? tapped()->name() : std::string("?"))); }
    void Pick(int i) { t_.events.push_back("pick:" + std::to_string(i)); }
    void Say(std::string s) { t_.events.push_back("say:" + s); }
    void Flag(bool b) { t_.events.push_back(std::string("flag:") + (b ? "true" : "false")); }
    void Later() { t_.events.push_back("later"); }
    void WaitOne() { startRoutine(Wait("one", 1.0)); }
    void WaitTwoAtOnce() {
        startRoutine(Wait("a", 0.5));
        startRoutine(Wait("b", 0.5));
    }
    void CallLater() { invoke("Later", 2.0); }
    void OpenAndContinue() {
        engine().open("second");
        t_.events.push_back("after open");
    }
    void Drop() { t_.events.push_back("drop:" + (engine().input().dragged() ? engine().input().dragged()->name() : "")); }
    // A drop handler that takes the item away, as a sorter does with a right item.
    void DropAndDestroy() {
        engine::Node* item = engine().input().dragged();
        // Logged before destroy, while the item's name can still be read.
        t_.events.push_back("destroy:" + (item ? item->name() : std::string()));
        destroy(item);
    }
    void BeginDrag() { t_.events.push_back("begin"); }
    void EndDrag() { t_.events.push_back("end"); }
    // The tag is taken by value so that it is stored in the coroutine's frame; a reference to the
    // caller's temporary would dangle after the first suspension.
    engine::Routine Wait(std::string tag, double s) {
        Held h(&t_);
        t_.events.push_back("start:" + tag);
        co_await engine::seconds(s);
        // Adding 0.5 before the cut to int rounds to the nearest millisecond, so 0.9999999 s
        // prints as 1000 and not 999.
        t_.events.push_back("resumed:" + tag + "@" + std::to_string(int(engine().time() * 1000 + 0.5)));
    }
    engine::Node* target = nullptr;
    // Off by default, because entries from each frame would spoil the exact comparisons in most
    // tests.
    bool traceFrames = false;

private:
    Trace& t_;
};

// The factory captures the trace by reference, so it must outlive the registry's use of it and the
// probes made. Op names are matched as strings in designs and scripts, so renaming one means
// changing those too.
inline void defineProbe(engine::ComponentRegistry& r, Trace& t) {
    r.define<Probe>("Probe", [&t] { return std::make_unique<Probe>(t); })
        .op("Tap", &Probe::Tap)
        .op("Pick", &Probe::Pick)
        .op("Say", &Probe::Say)
        .op("Flag", &Probe::Flag)
        .op("Later", &Probe::Later)
        .op("WaitOne", &Probe::WaitOne)
        .op("WaitTwoAtOnce", &Probe::WaitTwoAtOnce)
        .op("CallLater", &Probe::CallLater)
        .op("OpenAndContinue", &Probe::OpenAndContinue)
        .op("Drop", &Probe::Drop)
        .op("DropAndDestroy", &Probe::DropAndDestroy)
        .op("BeginDrag", &Probe::BeginDrag)
        .op("EndDrag", &Probe::EndDrag)
        .object("target", &Probe::target, false);
}
