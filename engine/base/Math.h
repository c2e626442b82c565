#pragma once
#include <cmath>

namespace eng {

// Canvas pixels: origin at the top-left corner of the canvas, x to the right,
// y downwards.
struct Vec2 {
    float x = 0, y = 0;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
};

// A position as three floats, for game fields that keep one (z is carried, never used).
struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

// Colour channels from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Widths of a rect's four borders (a sliced picture's corners, a text's
// padding), in pixels.
struct Edges {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
    bool operator==(const Edges&) const = default;
};

// Rotate `v` by `degrees` (clockwise on screen, since y points down).
inline Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    const float rad = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace eng
