// Counting the grid lines of a picture of a page, the way a reader of a
// printout or an image sees them: a line is a row (or column) of the
// picture holding a run of ink nearly as long as the longest run there is,
// which only the grid's lines make; neighbouring rows of such runs are one
// line.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

struct grid_lines_rec {
    int across; // horizontal lines
    int down;   // vertical lines
};

// The longest run of ink along one row (along_x) or column of the box.
inline int ink_run(const QImage &img, const QRect &box, int at, bool along_x) {
    int best = 0, run = 0;
    int from = along_x ? box.left() : box.top(), to = along_x ? box.right() : box.bottom();
    for (int i = from; i <= to; i++) {
        QColor c = along_x ? img.pixelColor(i, at) : img.pixelColor(at, i);
        if (c.lightness() < 225) {
            run++;
            if (run > best) best = run;
        } else {
            run = 0;
        }
    }
    return best;
}

// The lines along one axis: rows (or columns) whose run reaches 0.85 of the
// longest.
inline int count_axis(const QImage &img, const QRect &box, bool along_x) {
    int from = along_x ? box.top() : box.left(), to = along_x ? box.bottom() : box.right();
    int longest = 0;
    for (int i = from; i <= to; i++) {
        int r = ink_run(img, box, i, along_x);
        if (r > longest) longest = r;
    }
    if (longest < 20) return 0;
    int lines = 0;
    bool in = false;
    for (int i = from; i <= to; i++) {
        bool is = ink_run(img, box, i, along_x) * 100 >= longest * 85;
        if (is && !in) lines++;
        in = is;
    }
    return lines;
}

inline grid_lines_rec count_grid_lines(const QImage &img, QRect box = QRect()) {
    if (box.isNull()) box = img.rect();
    return {count_axis(img, box, true), count_axis(img, box, false)};
}
