#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
};

// Canvas rectangle: x, y of the top-left corner, y grows downwards, in pixels.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

// An affine map of canvas points: x' = a x + c y + tx, y' = b x + d y + ty. The canvas's
// y grows downwards, so a positive angle turns clockwise on the screen.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine then(const Affine& o) const;  // this map, followed by o
    Affine inverse() const;              // identity for a map that cannot be undone
    bool identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    // A turn by `degrees` (clockwise on the screen) about `centre`.
    static Affine turnAbout(Vec2 centre, float degrees);
};

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Color p, Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }
    friend bool operator!=(Color p, Color q) { return !(p == q); }
};

// "#rrggbb" or "#rrggbbaa".
std::optional<Color> parseColor(const std::string& text);
std::string formatColor(Color c);

// The reference canvas every design is laid out on; the window scales it.
inline constexpr float kCanvasWidth = 1280;
inline constexpr float kCanvasHeight = 800;

}  // namespace engine
