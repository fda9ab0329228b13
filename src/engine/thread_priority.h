#pragma once

namespace engine {

// Lowers the calling worker thread below the frame loop (ten steps nicer, about a tenth of
// a contended core), so that on a single core the frame is drawn first.
void lowerThisThread();

}  // namespace engine
