#include "games/game_components.h"

#include "engine/engine.h"

namespace games {

namespace {

// A button that plays the clip of its own object when tapped (hint and prompt buttons).
class GameClipButton : public engine::Component {
public:
    void opened() override {
        if (node()->sound && node()->sound->field.empty()) node()->sound->field = node()->name();
    }
    void PlayClip() {
        if (!node()->sound) {
            log("GameClipButton on " + node()->path() + " has no sound to play");
            return;
        }
        engine().sound().play(node()->sound.get());
    }
};

}  // namespace

void registerGameComponents(engine::ComponentRegistry& registry) {
    registry.define<GameClipButton>("GameClipButton", [] { return std::make_unique<GameClipButton>(); })
        .op("PlayClip", &GameClipButton::PlayClip);
}

}  // namespace games
