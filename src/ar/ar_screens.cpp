// The three augmented-reality screens: their introduction panels, the way back to the
// AR menu, and the seconds of a visit to "ar3". The sorters inside "ar1" and "ar2" are
// drag_and_drop_game.* and animal_script.*.
#include <cmath>
#include <numbers>

#include "activity/loading.h"
#include "ar/animal_script.h"
#include "ar/animals_game.h"
#include "ar/ar_components.h"
#include "ar/drag_and_drop_game.h"
#include "engine/engine.h"
#include "record/functions_class.h"
#include "record/learner.h"

namespace ar {

namespace {

void showNode(engine::Node* n, bool visible) {
    if (n) n->setActive(visible);
}

// What the three screen components share: the introduction panel and the back button.
class ArScreen : public engine::Component {
public:
    ArScreen(record::DataModel& learner, const activity::ActivityInfo& info) : learner_(learner), info_(info) {}

    void showGRP() { showNode(intro_group, false); }
    void back_menu() { activity::openBehindLoading(*this, loading, info_.menu); }

    engine::Node* loading = nullptr;
    engine::Node* intro_group = nullptr;
    engine::Node* GRP_group = nullptr;

    template <class C>
    static engine::ComponentDef<C>& defineScreen(engine::ComponentDef<C>& def) {
        return def.object("loading", &C::loading)
            .object("intro_group", &C::intro_group)
            .object("GRP_group", &C::GRP_group)
            .op("showGRP", &C::showGRP)
            .op("back_menu", &C::back_menu);
    }

protected:
    record::DataModel& learner_;
    activity::ActivityInfo info_;
};

class ar1_script : public ArScreen {
public:
    using ArScreen::ArScreen;
    void opened() override { showNode(GRP_group, false); }
};

class ar2_script : public ArScreen {
public:
    using ArScreen::ArScreen;
    void showGRP() {
        ArScreen::showGRP();
        showNode(AR_camera, true);
    }
    // The sorter of this screen answers the farm and wild buttons; these do nothing.
    void click_farm() {}
    void click_wild() {}

    engine::Node* AR_camera = nullptr;
    engine::Node* animal_hold = nullptr;
    engine::Node* etapa2 = nullptr;
    int32_t id = 0;
};

class ar3_script : public ArScreen {
public:
    using ArScreen::ArScreen;

    void opened() override { Functions->ChangeTimer(); }

    // Stores the visit's seconds once, then the AR menu opens.
    void back_menu() {
        showNode(loading, true);
        if (GameSaved) return;
        log("GAME OVER WIN!");
        GameSaved = true;
        SaveDados();
    }

    void SaveDados() {
        record::finishActivity(learner_, *Functions, info_.family, info_.slot, 0, info_.menu, [this] {
            // The seconds stay in the learner state for the next save; the learner is not
            // left on a screen whose back button no longer answers.
            log("ar3: the learner file was not written; opening " + info_.menu + " with the seconds kept in memory");
            engine().open(info_.menu);
        });
    }

    bool GameSaved = false;
    record::FunctionsClass* Functions = nullptr;
};

// Lets an element fall down the screen over and over: it falls at `speed` along its own
// downward direction and restarts at its designed height, at a random horizontal
// position, once it has fallen to `minYPos`. Heights here count upwards from the anchor
// (the canvas's y grows downwards), so -1900 lies 1900 px below it.
class Mover : public engine::Component {
public:
    void opened() override {
        rectTransform = node();
        startYPos = -rectTransform->position.y;
        still_ = engine().settings().get("reduce_motion") == "true";
        Restart();
    }

    void update(float dt) override {
        if (still_) return;
        float turn = rectTransform->rotation * std::numbers::pi_v<float> / 180.0f;
        // The element's own "down" on the canvas: (0, 1) turned clockwise by its rotation.
        engine::Vec2 down{-std::sin(turn), std::cos(turn)};
        engine::Vec2 at = rectTransform->worldPosition();
        rectTransform->setWorldPosition(at + down * (speed * dt));
        if (-rectTransform->position.y <= minYPos) Restart();
    }

    void Restart() {
        rectTransform->position.x = engine().random().range(xPos.x, xPos.y);
        rectTransform->position.y = -startYPos;
    }

    float speed = 0;
    engine::Vec2 xPos;
    float minYPos = -1900;
    engine::Node* rectTransform = nullptr;
    float startYPos = 0;

private:
    bool still_ = false;
};

}  // namespace

template <class C>
engine::ComponentDef<C> defineArScreen(engine::ComponentRegistry& registry, record::DataModel& learner,
                                       const activity::ActivityInfo& info) {
    auto def = registry.define<C>(info.component, [&learner, info] { return std::make_unique<C>(learner, info); });
    ArScreen::defineScreen(def);
    return def;
}

void registerAr1(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineArScreen<ar1_script>(registry, learner, info);
    defineDragAndDrop(registry, learner, info);
}

void registerAr2(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineArScreen<ar2_script>(registry, learner, info)
        .op("click_farm", &ar2_script::click_farm)
        .op("click_wild", &ar2_script::click_wild)
        .object("AR_camera", &ar2_script::AR_camera)
        .object("animal_hold", &ar2_script::animal_hold, false)
        .object("etapa2", &ar2_script::etapa2, false);
    defineAnimalScript(registry, learner, info);
}

void registerAr3(engine::ComponentRegistry& registry, record::DataModel& learner, const activity::ActivityInfo& info) {
    defineArScreen<ar3_script>(registry, learner, info).ref("Functions", "FunctionsClass", &ar3_script::Functions);
}

void registerArComponents(engine::ComponentRegistry& registry) {
    defineAnimalsGame(registry);
    registry.define<Mover>("Mover", [] { return std::make_unique<Mover>(); })
        .value("speed", &Mover::speed)
        .value("minYPos", &Mover::minYPos)
        .value("xPos", &Mover::xPos);
}

}  // namespace ar
