// Points and rectangles of the window and drawing layers.
//
// A rectangle holds left and top and excludes right and bottom, so its
// width is right - left; an empty rectangle has right <= left or
// bottom <= top. Coordinates are pixels, in a window's client area unless a
// routine says "screen".
#pragma once

struct point_rec {
    int x, y;
};

struct rect_rec {
    int left, top, right, bottom;
};

inline int rect_width(const rect_rec &r) {
    return r.right - r.left;
}
inline int rect_height(const rect_rec &r) {
    return r.bottom - r.top;
}
inline bool rect_empty(const rect_rec &r) {
    return r.right <= r.left || r.bottom <= r.top;
}
inline bool rect_holds(const rect_rec &r, point_rec p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
