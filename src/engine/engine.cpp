#include "engine/engine.h"

#include <exception>

#include "engine/animation.h"
#include "engine/http.h"
#include "engine/physics.h"

namespace engine {

Engine::Engine(Settings settings, std::unique_ptr<Storage> storage, ScreenTable table,
               const ComponentRegistry& registry, Designs& designs)
    : settings_(std::move(settings)),
      storage_(std::move(storage)),
      files_(*storage_, log_),
      audioBackend_(std::make_unique<SilentAudio>()),
      sound_(*audioBackend_),
      analytics_(std::make_unique<LocalAnalytics>(*storage_, log_)),
      table_(std::move(table)),
      registry_(registry),
      designs_(designs) {}

Engine::~Engine() {
    // Queued saves are written, and their lines logged, before anything else goes.
    guarded("finishing file work", [this] { files_.finish(); });
    // The screen's routines and components go before the services they use.
    screen_.reset();
}

void Engine::setAudioBackend(std::unique_ptr<AudioBackend> b) {
    audioBackend_ = std::move(b);
    sound_.setBackend(*audioBackend_);
}

void Engine::setHttp(std::unique_ptr<HttpClient> http) { http_ = std::move(http); }

void Engine::open(const std::string& name) {
    int pos = table_.position(name);
    if (pos < 0) {
        log_.line("screen '" + name + "' is not in the screen table; nothing opens");
        return;
    }
    pending_ = pos;
}

void Engine::open(int position) {
    if (!table_.name(position)) {
        log_.line("no screen at build position " + std::to_string(position) + "; nothing opens");
        return;
    }
    pending_ = position;
}

void Engine::guarded(const std::string& what, const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log_.line(what + " failed: " + e.what());
    } catch (...) {
        log_.line(what + " failed with an unknown error");
    }
}

void Engine::applyPendingOpen() {
    // An opening screen may open another at once; bound the chain.
    for (int hops = 0; pending_ && hops < 8; ++hops) {
        int pos = *pending_;
        pending_.reset();
        const std::string& name = *table_.name(pos);
        if (!designs_.hasScreen(name)) {
            refuseOpen("screen '" + name + "' has no design: " + designs_.fileOf(name) + " is missing; staying on '" +
                       (screen_ ? screen_->name() : std::string("(none)")) + "'");
            continue;
        }
        std::string error;
        std::unique_ptr<Screen> next;
        try {
            next = designs_.build(*this, name, pos, error);
        } catch (const std::exception& e) {
            // A design that the checks above let through must still not end the program.
            error = e.what();
        }
        if (!next) {
            refuseOpen("cannot open screen '" + name + "': " + error);
            continue;
        }
        notice_.reset();
        screen_.reset();  // the old screen, its components and its waits end here
        input_.screenChanged();
        screen_ = std::move(next);
        screen_->scheduler().setClock(now_, frame_);
        // By index: a component may copy objects (and so add components) as it goes.
        // Those copies open their components themselves.
        const size_t designed = screen_->components().size();
        for (size_t i = 0; i < designed; ++i) {
            Component* comp = screen_->components()[i].get();
            guarded(comp->typeName() + " screen opened", [comp] { comp->opened(); });
        }
        applyLayouts(screen_->root());
    }
}

void Engine::refuseOpen(const std::string& why) {
    log_.line(why);
    if (screen_) return;  // the open screen stays, and shows
    // Nothing open (the first screen): the window says why rather than stay blank.
    notice_ = std::make_unique<Node>("notice");
    notice_->anchorMin = {0, 0};
    notice_->anchorMax = {1, 1};
    notice_->sizeDelta = {0, 0};
    notice_->color = {36, 51, 95, 255};
    notice_->shape = std::make_unique<Shape>();
    auto text = std::make_unique<Node>("why");
    text->anchorMin = {0, 0};
    text->anchorMax = {1, 1};
    text->sizeDelta = {-160, -160};
    text->label = std::make_unique<Label>();
    text->label->text = why;
    text->label->fontSize = 40;
    text->label->color = {255, 255, 255, 255};
    notice_->addChild(std::move(text));
}

Node* Engine::shownRoot() {
    if (screen_) return &screen_->root();
    return notice_.get();
}

namespace {
// The components to step, taken before stepping: a step may add objects or components.
std::vector<Component*> stepping(Screen& s) {
    std::vector<Component*> out;
    out.reserve(s.components().size());
    for (auto& c : s.components()) out.push_back(c.get());
    return out;
}
// A component on an object being removed takes no more steps.
bool isEnding(const Component* c) { return c->node() && c->node()->beingDestroyed(); }
}  // namespace

void Engine::frame(double dt) {
    if (!(dt >= 0)) dt = 0;  // a clock going back, or not a number at all, stands still
    Micros step = toMicros(dt);
    now_ += step;
    dt_ = float(double(step) / 1e6);
    ++frame_;
    if (Screen* s = screen_.get()) {
        s->scheduler().setClock(now_, frame_);
        // Fixed-length physics steps; a long stall runs at most a few of them.
        fixedAccumulator_ += dt_;
        int steps = 0;
        while (fixedAccumulator_ >= kFixedStep && steps < 8) {
            fixedAccumulator_ -= kFixedStep;
            ++steps;
            for (Component* comp : stepping(*s)) {
                if (isEnding(comp)) continue;
                guarded(comp->typeName() + " physics step", [comp] { comp->fixedUpdate(kFixedStep); });
            }
            guarded("trigger contacts", [&] { reportTriggerContacts(*s); });
            if (physics_) guarded("physics step", [&] { physics_(*s, kFixedStep); });
        }
        if (steps == 8) fixedAccumulator_ = 0;
        input_.route(*s);
        for (Component* comp : stepping(*s)) {
            if (isEnding(comp)) continue;
            float d = dt_;
            guarded(comp->typeName() + " frame step", [comp, d] { comp->update(d); });
        }
        if (http_) guarded("http poll", [&] { http_->poll(); });
        guarded("analytics poll", [&] { analytics_->poll(); });
        guarded("file results", [&] { files_.deliver(); });
        s->scheduler().tick(now_, frame_);
        s->removeDestroyed();
        applyLayouts(s->root());
        input_.holdDragged();
        designs_.motions().step(s->root(), time(), settings_.get("reduce_motion") == "true");
    }
    input_.endFrame();
    applyPendingOpen();
}

}  // namespace engine
