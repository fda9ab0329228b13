#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/text_fit.h"
#include "engine/geometry.h"

namespace engine {

class Engine;
class Node;
class Runner;

// A showing object of the open screen as the window draws it at 1280 x 800: where it is,
// what it shows, and for a text the size and lines it comes out at.
struct DrawnObject {
    const Node* node = nullptr;
    std::string path;
    Rect rect;
    // What shows of it: the rectangle, or for a bare text (no panel, picture or control)
    // the lines it draws, placed as the label aligns them (centred vertically).
    Rect ink;
    std::optional<Rect> clip;  // the scroll list it is seen through
    bool button = false, picture = false, shape = false, field = false, list = false;
    std::string text;          // a label's text, a field's text or hint, a list's choice
    float setSize = 0;         // the text's own size (scale included)
    TextFit fit;               // how it comes out (only with a text)
};

// Every showing object of the open screen in drawing order; empty without a text font.
std::vector<DrawnObject> drawnObjects(Engine& engine);

// Adds the runner command `rects`: one line per showing object of the open screen.
void addRectsCommand(Runner& runner, Engine& engine);

}  // namespace engine
