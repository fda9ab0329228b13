#pragma once
#include "render/draw_list.h"

namespace engine {

// Decides whether a frame needs drawing: only when its draw list (or the output size)
// differs from the one last drawn, or the shown picture was lost (the window was
// uncovered or resized). Input, motions, typed text and state changes all show in the
// draw list, so an idle screen stops drawing and presenting until one of them changes it.
class PictureGate {
public:
    // True when `list` at `width` x `height` must be drawn; it is then remembered as shown.
    bool needsDrawing(const DrawList& list, int width, int height);
    // The picture on show is gone: the next frame draws whatever it holds.
    void invalidate() { stale_ = true; }

private:
    DrawList shown_;
    int width_ = 0, height_ = 0;
    bool stale_ = true;
};

}  // namespace engine
