// Small value types of the 2D engine: points, sizes, rectangles, colours and affine
// transforms, all in design units unless stated otherwise.
#pragma once

#include <cmath>
#include <cstdint>

namespace qv {

// A point or an offset, passed by value. The compound operators change it in place; the others
// return a new one.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares exactly, without tolerance, so results that differ only by float rounding are
    // unequal.
    constexpr bool operator==(const Vec2&) const = default;
    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

// Stored as the corner with the smallest x and y plus a size. Rect(10, 20, 30, 40) spans x 10 to
// 40 and y 20 to 60, with its middle at (25, 40). The tests below expect a size that is not
// negative: with a negative width the maximum lies below the minimum and no point is contained.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;
    [[nodiscard]] constexpr float getMinX() const { return origin.x; }
    [[nodiscard]] constexpr float getMaxX() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float getMidX() const { return origin.x + size.width / 2; }
    [[nodiscard]] constexpr float getMinY() const { return origin.y; }
    [[nodiscard]] constexpr float getMaxY() const { return origin.y + size.height; }
    [[nodiscard]] constexpr float getMidY() const { return origin.y + size.height / 2; }
    // Edges included, as a touch on a border belongs to the rectangle.
    [[nodiscard]] constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    [[nodiscard]] constexpr bool intersectsRect(const Rect& r) const {
        // Two rectangles miss each other only if one ends strictly before the other begins, so
        // touching counts: x ranges 0 to 10 and 10 to 20 intersect.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // Smallest rectangle holding both.
    [[nodiscard]] Rect unionWith(const Rect& r) const;
};

// Without a constructor it stays an aggregate that takes braces, as in {255, 0, 0}; the default is
// white.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    // Only declared here, because the type is still incomplete inside its own body; the values are
    // in Types.cpp.
    static const Color3B WHITE, BLACK;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Not explicit, so a Color3B can be given where a Color4B is expected and becomes opaque.
    constexpr Color4B(Color3B c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity, so a default-made transform leaves points where they are.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static const AffineTransform IDENTITY;
    [[nodiscard]] constexpr Vec2 apply(Vec2 p) const {
        // With a=0, b=1, c=-1, d=0 and tx=5, the point (1, 0) turns a quarter to (0, 1) and then
        // moves to (5, 1).
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // this first, then t: result(p) = t(this(p)).
    [[nodiscard]] AffineTransform concat(const AffineTransform& t) const;
    // Returns the identity when there is no inverse, so a caller that must tell the cases apart
    // has to check the determinant itself.
    [[nodiscard]] AffineTransform invert() const;
    [[nodiscard]] Rect applyRect(const Rect& r) const;  // bounding box of the transformed rect
};

constexpr float degreesToRadians(float deg) {
    // 180 degrees give pi; the sign is kept and angles beyond a full turn are not wrapped.
    return deg * 3.14159265358979323846f / 180.0f;
}

}  // namespace qv
