/*
 * Composes, inverts and builds affine maps, and converts colours to and from hex text. Points act
 * as column vectors, so composing multiplies the later map's matrix on the left. Text made from a
 * colour parses back to the same colour.
 */
#include "engine/geometry.h"

#include <cmath>
#include <cstdio>

namespace engine {

Affine Affine::then(const Affine& o) const {
    Affine r;
    r.a = o.a * a + o.c * b;
    r.b = o.b * a + o.d * b;
    r.c = o.a * c + o.c * d;
    r.d = o.b * c + o.d * d;
    r.tx = o.a * tx + o.c * ty + o.tx;
    r.ty = o.b * tx + o.d * ty + o.ty;
    return r;
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return {};
    Affine r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The translation is undone through the inverted linear part, so r.a to r.d must be set first.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine Affine::turnAbout(Vec2 centre, float degrees) {
    if (degrees == 0) return {};
    // Exact quarter turns keep axis-aligned rectangles exact.
    double rad = double(degrees) * 3.14159265358979323846 / 180.0;
    float cs = float(std::cos(rad)), sn = float(std::sin(rad));
    if (std::fmod(double(degrees), 90.0) == 0) {
        // The cosine of 90 degrees comes out tiny but not zero; rounding gives exactly 0, 1 or -1.
        cs = float(std::lround(std::cos(rad)));
        sn = float(std::lround(std::sin(rad)));
    }
    Affine m;
    m.a = cs;
    m.b = sn;
    m.c = -sn;
    m.d = cs;
    // This translation keeps the centre fixed: a 90 degree turn about (10, 0) gives tx = 10 and ty
    // = -10, so (10, 0) maps to itself.
    m.tx = centre.x - (cs * centre.x - sn * centre.y);
    m.ty = centre.y - (sn * centre.x + cs * centre.y);
    return m;
}

std::optional<Color> parseColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Reads two digits from i, or gives -1 for a bad one: "fF" is 15 * 16 + 15 = 255.
    auto hex = [&](size_t i) -> int {
        int v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char c = text[k];
            v *= 16;
            if (c >= '0' && c <= '9') v += c - '0';
            else if (c >= 'a' && c <= 'f') v += c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') v += c - 'A' + 10;
            else return -1;
        }
        return v;
    };
    int r = hex(1), g = hex(3), b = hex(5), a = text.size() == 9 ? hex(7) : 255;
    if (r < 0 || g < 0 || b < 0 || a < 0) return std::nullopt;
    return Color{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
}

std::string formatColor(Color c) {
    char buf[16];
    if (c.a == 255) std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    else std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return buf;
}

}  // namespace engine
