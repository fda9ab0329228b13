#pragma once
#include "render/draw_list.h"

namespace web {

// Hands a draw list to the page, which paints it on its canvas 2D context (front.js):
// the canvas fitted into the `width` x `height` output as in the window, letterbox
// around it, clips, rounded shapes, pictures (emoji or our image files) and text.
void drawOnCanvas(const engine::DrawList& list, int width, int height);

}  // namespace web
