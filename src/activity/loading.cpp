#include "activity/loading.h"

#include "engine/engine.h"

namespace activity {

void openBehindLoading(engine::Component& self, engine::Node* loading, const std::string& screen) {
    if (loading) loading->setActive(true);
    self.engine().open(screen);
    hideLoadingIfStillHere(self, loading);
}

void hideLoadingIfStillHere(engine::Component& self, engine::Node* loading) {
    if (!loading) return;
    // A switch is applied at the end of the frame that asked for it and ends this
    // screen's delayed calls, so this one runs only when the screen did not change.
    self.screen().scheduler().after(0, [loading] { loading->setActive(false); });
}

}  // namespace activity
