// Points and rectangles in character cells. A rectangle's right and bottom are exclusive.
#pragma once

#include <algorithm>

struct TPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
    TPoint operator+(const TPoint& o) const { return {x + o.x, y + o.y}; }
    TPoint operator-(const TPoint& o) const { return {x - o.x, y - o.y}; }
};

// Nothing forces a to lie before b. A rectangle can end up inverted, and then width() or height()
// is negative while empty() is true.
struct TRect {
    TPoint a;  // top-left, inclusive
    TPoint b;  // bottom-right, exclusive

    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    TRect(TPoint p1, TPoint p2) : a(p1), b(p2) {}

    friend bool operator==(const TRect&, const TRect&) = default;

    int width() const { return b.x - a.x; }
    int height() const { return b.y - a.y; }
    bool empty() const { return a.x >= b.x || a.y >= b.y; }
    bool contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }

    TRect& move(int dx, int dy) {
        a.x += dx, b.x += dx, a.y += dy, b.y += dy;
        return *this;
    }
    // Moves both sides outwards, so the width changes by 2 * dx: (2,2,6,6) grown by 1,1 becomes
    // (1,1,7,7). Negative values shrink it.
    TRect& grow(int dx, int dy) {
        a.x -= dx, b.x += dx, a.y -= dy, b.y += dy;
        return *this;
    }
    // Rectangles that don't meet give an inverted result: x ranges 0-4 and 6-9 become a.x = 6, b.x
    // = 4. Test empty() before using the sizes.
    TRect& intersect(const TRect& r) {
        a.x = std::max(a.x, r.a.x), a.y = std::max(a.y, r.a.y);
        b.x = std::min(b.x, r.b.x), b.y = std::min(b.y, r.b.y);
        return *this;
    }
    TRect& unite(const TRect& r) {
        a.x = std::min(a.x, r.a.x), a.y = std::min(a.y, r.a.y);
        b.x = std::max(b.x, r.b.x), b.y = std::max(b.y, r.b.y);
        return *this;
    }
};
