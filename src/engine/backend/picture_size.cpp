/*
 * Works out a picture's aspect ratio from its first 4096 bytes without decoding it. The PNG check
 * runs first, as its fixed signature settles the matter; other data is searched as text for an SVG
 * root element. Every helper reports "unknown" as 0 or an empty view, which flows through to the
 * caller.
 */
#include "engine/backend/picture_size.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace engine {

namespace {

// The value of attribute `name` inside an element's text, or an empty view.
std::string_view attribute(std::string_view element, std::string_view name) {
    for (size_t at = element.find(name); at != std::string_view::npos; at = element.find(name, at + 1)) {
        // A whole attribute name: not the end of another one (stroke-width).
        if (at > 0 && !std::isspace((unsigned char)element[at - 1])) continue;
        size_t i = at + name.size();
        while (i < element.size() && std::isspace((unsigned char)element[i])) ++i;
        // Requiring "=" after the name skips longer names that merely begin with it.
        if (i >= element.size() || element[i] != '=') continue;
        ++i;
        while (i < element.size() && std::isspace((unsigned char)element[i])) ++i;
        if (i >= element.size() || (element[i] != '"' && element[i] != '\'')) continue;
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        size_t end = element.find(element[i], i + 1);
        if (end == std::string_view::npos) return {};
        return element.substr(i + 1, end - i - 1);
    }
    return {};
}

// A length in user units: a number with no unit or "px"; anything else (%, em) is unknown.
double length(std::string_view text) {
    // strtod needs a terminated string, which a view doesn't promise. "120px" gives 120; "50%",
    // "0" and an empty text give 0.
    std::string s(text);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || !(v > 0) || !std::isfinite(v)) return 0;
    std::string_view unit(end);
    while (!unit.empty() && std::isspace((unsigned char)unit.back())) unit.remove_suffix(1);
    return unit.empty() || unit == "px" ? v : 0;
}

float svgAspect(std::string_view head) {
    size_t open = head.find("<svg");
    if (open == std::string_view::npos) return 0;
    size_t close = head.find('>', open);
    if (close == std::string_view::npos) return 0;
    std::string_view element = head.substr(open, close - open);
    double w = length(attribute(element, "width")), h = length(attribute(element, "height"));
    if (w > 0 && h > 0) return float(w / h);
    // Used when either side is missing or relative, as in width="100%". The last two of the four
    // numbers are the size: "0 0 24 12" gives 2.
    std::string box(attribute(element, "viewBox"));
    double x, y, bw, bh;
    if (std::sscanf(box.c_str(), "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &x, &y, &bw, &bh) == 4 && bw > 0 && bh > 0 &&
        std::isfinite(bw) && std::isfinite(bh))
        return float(bw / bh);
    return 0;
}

float pngAspect(std::string_view head) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    // Through byte 23 lie the signature (8), the chunk's length (4) and type (4), then width and
    // height (4 each), hence the offsets 16 and 20.
    if (head.size() < 24 || head.substr(0, 8) != std::string_view(signature, 8) || head.substr(12, 4) != "IHDR")
        return 0;
    auto be32 = [&](size_t at) {
        // PNG stores numbers with the high byte first: 0, 0, 1, 44 reads as 300.
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) v = (v << 8) | (unsigned char)head[at + k];
        return v;
    };
    uint32_t w = be32(16), h = be32(20);
    return w > 0 && h > 0 ? float(double(w) / double(h)) : 0;
}

}  // namespace

float pictureAspectFromHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::string head(4096, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    // A file shorter than the buffer is normal; only the bytes actually read are examined.
    head.resize(size_t(in.gcount()));
    if (float a = pngAspect(head); a > 0) return a;
    return svgAspect(head);
}

}  // namespace engine
