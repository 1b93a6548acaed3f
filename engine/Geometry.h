/*
 * Plain value types for points, sizes, rectangles, colours and 2D affine transforms, with the
 * arithmetic on them. A rectangle stores an origin and a size and works out its edges on demand.
 * Transforms are chained with then(), undone with inverse(), and applied to points directly or to
 * rectangles by way of their corners. Where float types can be compared, equality is exact, with
 * no tolerance.
 */
#pragma once
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// Sizes are expected to be non-negative: with a negative width getMaxX() falls below getMinX() and
// containsPoint() matches nothing.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    // Edges count as inside, so a touch on the border of a button hits it.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rectangles that merely touch count as intersecting, though intersection() gives them a zero
    // size: (0,0,10,10) and (10,0,5,5) pass here, yet their intersection is (10,0,0,0).
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect intersection(const Rect& r) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE, BLACK;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults are the identity, which is why identity() can return an empty initializer.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static AffineTransform identity() { return {}; }
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The transform that applies `this` first, then `parent`.
    AffineTransform then(const AffineTransform& parent) const;
    AffineTransform inverse() const;
    Rect applyToRect(const Rect& r) const;
};

inline Rect Rect::intersection(const Rect& r) const {
    float x0 = std::fmax(getMinX(), r.getMinX()), y0 = std::fmax(getMinY(), r.getMinY());
    float x1 = std::fmin(getMaxX(), r.getMaxX()), y1 = std::fmin(getMaxY(), r.getMaxY());
    // No overlap, or only a shared edge, gives zero size and never a negative one.
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Order matters. Scaling by 2 and then moving by 10 takes x = 3 to 16; moving first and then
// scaling doubles the move as well, through p.a * tx, and gives 26.
inline AffineTransform AffineTransform::then(const AffineTransform& p) const {
    return {p.a * a + p.c * b,  p.b * a + p.d * b,  p.a * c + p.c * d,
            p.b * c + p.d * d,  p.a * tx + p.c * ty + p.tx, p.b * tx + p.d * ty + p.ty};
}

inline AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane cannot be undone. The all-zero result avoids a division
    // by zero and sends every finite point to the origin, so it is not a real inverse.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float id = 1.0f / det;
    // For a scale of 2 with a move of 10, det is 4, the new scale 0.5 and the new move -5, so 16
    // goes back to 3.
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

// Gives the upright box around the transformed corners, which is larger than the shape itself when
// the turn is not a quarter. All four corners are compared because a turn or mirror changes which
// one is lowest: a quarter turn takes (0,0,4,2) to (-2,0,2,4).
inline Rect AffineTransform::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::fmin(x0, q.x); x1 = std::fmax(x1, q.x);
        y0 = std::fmin(y0, q.y); y1 = std::fmax(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace engine
