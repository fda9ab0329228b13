/*
 * Finds the largest tried size at which a text fits its box, and reports how the lines come out.
 * The text is split once into words; then each pass measures them in the font of the current size,
 * breaks them into lines and either accepts the result or tries a smaller size. Emoji are measured
 * in their own font and scaled to the line, so widths follow what is drawn.
 */
#include "engine/backend/text_fit.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/backend/sdl_canvas.h"

namespace engine {

namespace {

// Words separated by blanks; a new line in the text starts a line.
struct Word {
    std::string text;
    // Several new lines in a row count as one, so "a\n\nb" gives two lines and no blank one
    // between them. A new line before the first word sets it too.
    bool breakBefore = false;
};

std::vector<Word> wordsOf(const std::string& text) {
    std::vector<Word> words;
    Word w;
    bool nextBreaks = false;
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            if (!w.text.empty()) words.push_back(w);
            if (!w.text.empty() || c == '\n') w = Word{};
            if (c == '\n') nextBreaks = true;
            continue;
        }
        if (w.text.empty()) w.breakBefore = nextBreaks, nextBreaks = false;
        w.text += c;
    }
    if (!w.text.empty()) words.push_back(w);
    return words;
}

// Decodes the UTF-8 character at i, which must be inside s, and moves i past it: C3 A9 gives 0xE9.
// A character cut off at the end of s leaves i at the end, so the caller's loop stops.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = (unsigned char)s[i];
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra && i + size_t(k) < s.size(); ++k) cp = (cp << 6) | ((unsigned char)s[i + size_t(k)] & 0x3F);
    i = std::min(s.size(), i + size_t(extra) + 1);
    return cp;
}

// The zero-width joiner, the emoji variation selector, the keycap mark, skin tones and tag
// characters: they belong to the character before them, so wordWidth puts them in that character's
// font.
bool joinsEmoji(uint32_t cp) {
    return cp == 0x200D || cp == 0xFE0F || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0020 && cp <= 0xE007F);
}

// A word's width as the canvas draws it: characters the text font lacks and the emoji font
// has come from the emoji font, scaled to nine tenths of a line.
int wordWidth(Fonts& fonts, TTF_Font* font, const std::string& word, int lineH) {
    std::string plain, emoji;
    bool prevEmoji = false;
    for (size_t i = 0; i < word.size();) {
        size_t start = i;
        uint32_t cp = nextCodePoint(word, i);
        bool isEmoji = false;
        // Plain ASCII skips the lookup and stays in the text font, even where the emoji font has
        // digits.
        if (fonts.emoji && cp > 0x7F)
            isEmoji = joinsEmoji(cp) ? prevEmoji
                                     : !TTF_GlyphIsProvided32(fonts.regular, cp) && TTF_GlyphIsProvided32(fonts.emoji, cp);
        (isEmoji ? emoji : plain).append(word, start, i - start);
        prevEmoji = isEmoji;
    }
    int w = 0, h = 0, ew = 0;
    if (!plain.empty()) TTF_SizeUTF8(font, plain.c_str(), &w, &h);
    if (!emoji.empty()) {
        TTF_SizeUTF8(fonts.emoji, emoji.c_str(), &ew, &h);
        // With an emoji font 100 high and lines of 40, a measured width of 120 becomes 120 * 40 *
        // 0.9 / 100, rounded to 43.
        ew = int(std::lround(double(ew) * lineH * 0.9 / std::max(1, TTF_FontHeight(fonts.emoji))));
    }
    return w + ew;
}

}  // namespace

TextFit fitText(Fonts& fonts, const std::string& text, bool bold, bool singleLine, int maxW, int maxH, int px) {
    const std::vector<Word> words = wordsOf(text);
    int size = std::max(6, px);
    TextFit fit;
    for (;;) {
        TTF_Font* font = fonts.at(bold, size);
        const int lineH = TTF_FontLineSkip(font);
        int spaceW = 0, sh = 0;
        TTF_SizeUTF8(font, " ", &spaceW, &sh);
        fit = TextFit{};
        fit.size = size;
        // widths and lineWords grow together, one entry per line. Both start with an empty line,
        // so back() is valid and an empty text still counts one line.
        std::vector<int> widths(1, 0);
        fit.lineWords.assign(1, 0);
        bool tooWide = false;
        for (const Word& w : words) {
            int ww = wordWidth(fonts, font, w.text, lineH);
            bool empty = fit.lineWords.back() == 0;
            // A word wider than the box is never split: it stays alone on its line and sets
            // tooWide below. With singleLine there is no wrapping, but new lines in the text still
            // break.
            if (!empty && (w.breakBefore || (!singleLine && widths.back() + spaceW + ww > maxW))) {
                widths.push_back(0);
                fit.lineWords.push_back(0);
                fit.lastWrapped = !w.breakBefore;
                empty = true;
            } else if (empty && w.breakBefore) {
                fit.lastWrapped = false;
            }
            if (!empty) widths.back() += spaceW;
            widths.back() += ww;
            ++fit.lineWords.back();
            if (widths.back() > maxW) tooWide = true;
        }
        fit.widest = *std::max_element(widths.begin(), widths.end());
        fit.height = int(fit.lineWords.size()) * lineH;
        // One line always passes the height test, even in a box lower than the line.
        fit.fits = !tooWide && fit.height <= std::max(maxH, lineH);
        // With px 20 the sizes tried are 20, 18, 16, 14, 12 and 10. At the last one the layout is
        // returned with fits false if it is still too big.
        if (fit.fits || size <= std::max(6, px / 2)) break;
        size = std::max(6, int(size * 0.9));
    }
    return fit;
}

}  // namespace engine
