// 2-D value types in 32-bit floats: points, sizes, rectangles and affine
// transforms. World space has its origin at the bottom-left and y up.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Serves both as a position and as an offset. The operators work on each coordinate separately,
// and a default one is the origin.
struct Point {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Point() = default;
    constexpr Point(float x_, float y_) : x(x_), y(y_) {}

    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    // `s` must not be zero if the result is to be finite: float division gives infinities or NaN
    // there.
    constexpr Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(const Point& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(const Point& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison with no tolerance, so two results that differ only by rounding are unequal,
    // and a NaN coordinate makes a point unequal even to itself.
    constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Point& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Point& o) const { return (*this - o).length(); }
    // The dot product of a vector with itself is its squared length, which compares distances
    // without the square root in length().
    constexpr float dot(const Point& o) const { return x * o.x + y * o.y; }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const {
        return width == o.width && height == o.height;
    }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};

// `origin` is the minimum corner and the far edges are computed from it, so the code relies on
// sizes that are not negative. With a negative width getMaxX() falls below getMinX() and
// containsPoint() is false for every point.
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Point& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2.0f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2.0f; }

    // Points on the edges count as inside.
    constexpr bool containsPoint(const Point& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rectangles whose edges only touch intersect.
    constexpr bool intersectsRect(const Rect& r) const {
        // Looks for a gap on either axis and negates the answer. Spans 0..10 and 10..15 leave no
        // gap, since 10 < 10 is false, so they intersect although the shared part has zero width.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The part both cover; of no size (at the nearer corner) when they do
    // not overlap.
    Rect intersection(const Rect& r) const {
        // The overlap runs from the larger minimum to the smaller maximum: 0..10 and 6..20 give
        // 6..10, width 4. For 0..10 and 15..20 the difference is 10 - 15 = -5, which the clamp
        // below turns into 0. Each axis is clamped on its own, so one side can be zero while the
        // other is not.
        float minX = std::max(getMinX(), r.getMinX());
        float minY = std::max(getMinY(), r.getMinY());
        float maxX = std::min(getMaxX(), r.getMaxX());
        float maxY = std::min(getMaxY(), r.getMaxY());
        return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    // The defaults form the identity. (a, b) is where the unit x vector lands and (c, d) where the
    // unit y vector lands. The brace lists in this struct fill the fields by position, so their
    // order must stay.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) {
        return {1.0f, 0.0f, 0.0f, 1.0f, x, y};
    }

    constexpr Point apply(const Point& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    Rect apply(const Rect& r) const;

    // (this * other)(p) == this(other(p)): `other` is applied first.
    constexpr AffineTransform concat(const AffineTransform& o) const {
        // The offset of `o` passes through this transform's linear part before tx and ty are
        // added, so order matters: a scale by 2 concatenated with a translation by 3 moves by 6,
        // the reverse by 3.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverse() const;
    constexpr bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

// Gives the axis-aligned box around the mapped rectangle. All four corners are needed because a
// rotation or mirroring can make any of them the extreme one: a quarter turn (a=0, b=1, c=-1, d=0)
// takes (0, 0, 2, 1) to (-1, 0, 1, 2). At oblique angles the box is larger than the shape, so
// applying the inverse does not restore the original.
inline Rect AffineTransform::apply(const Rect& r) const {
    Point p1 = apply(Point(r.getMinX(), r.getMinY()));
    Point p2 = apply(Point(r.getMaxX(), r.getMinY()));
    Point p3 = apply(Point(r.getMinX(), r.getMaxY()));
    Point p4 = apply(Point(r.getMaxX(), r.getMaxY()));
    float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

inline AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A zero determinant means the plane collapses to a line or point, as with a scale of 0, and
    // nothing can undo that. The identity returned then looks like any other result, so a caller
    // that must know has to test for it beforehand.
    if (det == 0.0f)
        return identity();
    float inv = 1.0f / det;
    // The last two terms are the old offset sent through the inverted linear part and negated. For
    // a=2, d=4, tx=6, ty=8 the determinant is 8, giving scales 0.5 and 0.25 and offset (-3, -2);
    // (1, 1) maps to (8, 12) and back.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

struct Color3B {
    unsigned char r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    static constexpr Color3B white() { return {255, 255, 255}; }
};

struct Color4B {
    // A brace list that stops after three values leaves alpha at 255, fully opaque.
    unsigned char r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

}  // namespace engine
