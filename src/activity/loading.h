#pragma once
#include <string>

#include "engine/component.h"

namespace activity {

// Shows the screen's loading cover and opens `screen`. When the screen does not open
// (no design yet, or a broken one) the engine stays on this screen; the cover is then
// hidden on the next frame so that the screen does not stay blocked behind it.
void openBehindLoading(engine::Component& self, engine::Node* loading, const std::string& screen);

// For a screen opened by another call (a save that opens the next screen): hides
// `loading` on the next frame, which comes only while this screen is still open.
void hideLoadingIfStillHere(engine::Component& self, engine::Node* loading);

}  // namespace activity
