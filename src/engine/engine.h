#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/analytics.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/designs.h"
#include "engine/file_worker.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/screen.h"
#include "engine/screen_table.h"
#include "engine/settings.h"
#include "engine/storage.h"

namespace engine {

class HttpClient;

// The platform layer the game runs on: the open screen, the frame loop and the
// services components use. One per program (tests make their own).
class Engine {
public:
    Engine(Settings settings, std::unique_ptr<Storage> storage, ScreenTable table, const ComponentRegistry& registry,
           Designs& designs);
    ~Engine();

    Log& log() { return log_; }
    Settings& settings() { return settings_; }
    Random& random() { return random_; }
    Storage& storage() { return *storage_; }
    // Learner-file writes and folder listings (on a worker once the window starts one).
    FileWorker& files() { return files_; }
    Sound& sound() { return sound_; }
    Analytics& analytics() { return *analytics_; }
    Input& input() { return input_; }
    HttpClient* http() { return http_.get(); }
    const ScreenTable& table() const { return table_; }
    Designs& designs() { return designs_; }
    const ComponentRegistry& registry() const { return registry_; }
    const std::string& version() const { return version_; }

    void setAnalytics(std::unique_ptr<Analytics> a) { analytics_ = std::move(a); }
    void setAudioBackend(std::unique_ptr<AudioBackend> b);
    void setHttp(std::unique_ptr<HttpClient> http);
    void setVersion(std::string v) { version_ = std::move(v); }
    // Each physics step runs the components' fixedUpdates, then reports the trigger
    // contacts (Component::onTrigger), then this extra step when set.
    void setPhysics(std::function<void(Screen&, float)> step) { physics_ = std::move(step); }

    // Screen switching: queued here, applied between frames.
    void open(const std::string& name);
    void open(int position);
    bool switchPending() const { return pending_.has_value(); }
    // Applies a queued switch now (the loop calls this at the end of every frame).
    void applyPendingOpen();
    Screen* screen() { return screen_.get(); }
    int position() const { return screen_ ? screen_->position() : -1; }
    // What the window shows: the open screen's objects, or, while no screen could open,
    // a notice with the line the log has about why (nullptr before the first open).
    Node* shownRoot();

    // One frame of `dt` seconds: clock, physics steps, input, per-frame steps, HTTP,
    // analytics and file results, routines and delayed calls, removal of destroyed objects, layout, then a queued
    // screen switch.
    void frame(double dt);
    double time() const { return double(now_) / 1e6; }
    Micros now() const { return now_; }
    float deltaTime() const { return dt_; }
    uint64_t frameCount() const { return frame_; }
    static constexpr float kFixedStep = 0.02f;

    // Runs `f` and logs (never propagates) what it throws; `what` names the call.
    void guarded(const std::string& what, const std::function<void()>& f);

private:
    Log log_;
    Settings settings_;
    Random random_;
    std::unique_ptr<Storage> storage_;
    FileWorker files_;
    std::unique_ptr<AudioBackend> audioBackend_;
    Sound sound_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<HttpClient> http_;
    Input input_;
    ScreenTable table_;
    const ComponentRegistry& registry_;
    Designs& designs_;
    std::string version_ = "0.0.0";
    std::function<void(Screen&, float)> physics_;

    // A screen that cannot open: the log line, and the notice when no screen is open.
    void refuseOpen(const std::string& why);

    std::unique_ptr<Screen> screen_;
    std::unique_ptr<Node> notice_;  // only while no screen is open
    std::optional<int> pending_;
    Micros now_ = 0;
    float dt_ = 0;
    uint64_t frame_ = 0;
    double fixedAccumulator_ = 0;
};

}  // namespace engine
