#pragma once
#include <string>

#include "engine/component.h"
#include "engine/screen_table.h"

namespace shell {

// The device back key, on every screen: opens a screen chosen by the build position of
// this screen.
class SceneControl : public engine::Component {
public:
    void opened() override;
    void update(float dt) override;
    // The screen the back key leads to from `sceneIndex`: a name, or "" for none.
    static std::string backTarget(int sceneIndex, const engine::ScreenTable& table);

private:
    int sceneIndex = 0;
};

}  // namespace shell
