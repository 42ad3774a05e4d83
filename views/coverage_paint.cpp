// Painting coverage: the dot or bar of a coverage row's cell and the dots
// of a day heading. See coverage.h.
//
// In table view a cell's dot sits at its top right and a bar runs along
// its bottom; in calendar view, where a row is one text line of the day's
// box, the dot sits at the line's left and the bar fills the line.
#include <cstdio>

#include "model/view_flags.h"
#include "rules/coverage.h"
#include "shell/messages.h"
#include "views/draw.h"
#include "views/hotspots.h"

enum {
    BAR_FRAME = 7,
    HEADING_DOT = 6, // the diameter of a day heading's dot
    MAX_RUNS = 192,  // a span covers at most two days of quarter hours
    MAX_DOTS = 64,
};

// A filled dot of a cell.
static void draw_cell_dot(const rect_rec *r, int color) {
    int h = r->bottom - r->top + 1;
    int radius = h / 6 < 2 ? 2 : h / 6;
    int cx = calendar_view ? r->left + radius + 2 : r->right - radius - 2;
    int cy = calendar_view ? (r->top + r->bottom) / 2 : r->top + radius + 2;
    fill_circle(cx, cy, radius, color);
}

// The bar of a partly covered day: a run's share of the bar is its share
// of the row's span.
static void draw_cell_bar(const rect_rec *r, const coverage_run_rec *runs, int n) {
    if (n <= 0) return;
    int h = r->bottom - r->top + 1;
    rect_rec bar = {r->left + 1, r->top + 1, r->right - 1, r->bottom - 1};
    if (!calendar_view) bar.top = r->bottom - (h / 4 < 3 ? 3 : h / 4);
    int span = runs[n - 1].end - runs[0].start, width = bar.right - bar.left + 1;
    if (span <= 0 || width <= 0) return;
    for (int k = 0; k < n; k++) {
        rect_rec run = bar;
        run.left = bar.left + (runs[k].start - runs[0].start) * width / span;
        run.right = bar.left + (runs[k].end - runs[0].start) * width / span - 1;
        if (run.right < run.left) continue;
        fill_rect_r(&run, runs[k].color);
        if (!printing) add_hotspot_rect(main_hwnd, runs[k].tip, 0, 0, &run);
    }
    draw_rect_outline_r(&bar, BAR_FRAME);
}

int coverage_text(service_rec *row, int index, const rect_rec *r) {
    if (!r) return store_coverage_state(row, index);
    int state = coverage_state_of(row, index);
    if (state == CV_COVERED || state == CV_UNCOVERED) {
        draw_cell_dot(r, coverage_state_color(state));
    } else if (state == CV_PARTLY) {
        coverage_run_rec runs[MAX_RUNS];
        draw_cell_bar(r, runs, coverage_bar(row, index, runs, MAX_RUNS));
    }
    return state;
}

int draw_coverage_dots(int index, int x, int y, int right) {
    coverage_dot_rec dots[MAX_DOTS];
    int n = coverage_dots(index, dots, MAX_DOTS), drawn = 0;
    int left = x - 2 * HEADING_DOT * n, radius = HEADING_DOT / 2;
    for (int k = 0; k < n; k++) {
        int cx = left + 2 * HEADING_DOT * k + radius;
        if (cx + radius > right) break;
        fill_circle(cx, y, radius, dots[k].color);
        rect_rec box = {cx - radius, y - radius, cx + radius, y + radius};
        if (!printing) add_hotspot_rect(main_hwnd, dots[k].tip, 0, dots[k].row->id, &box);
        drawn++;
    }
    return drawn;
}
