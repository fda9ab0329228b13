#pragma once
#include <string>
#include <vector>

namespace engine {

struct Fonts;

// How a text comes out in its box, measured the way the canvas lays it out: words wrapped
// to the width, the size lowered by tenths until the lines fit (down to half the set size).
struct TextFit {
    int size = 0;                 // the pixel size it is drawn at
    std::vector<int> lineWords;   // words on each line
    bool lastWrapped = false;     // the last line was started by wrapping, not by a new line in the text
    int widest = 0, height = 0;   // of the laid-out lines, in pixels
    bool fits = true;             // false: cut, even at the smallest size
};

TextFit fitText(Fonts& fonts, const std::string& text, bool bold, bool singleLine, int maxW, int maxH, int px);

}  // namespace engine
