// The table format's grid: row banding on paper, weekend shading, the
// grid lines with their period-boundary labels, and on screen the four
// resize handles; the cursor cell's background.
//
// Lines run in colour 15 along the heading edges and 7 elsewhere. A column
// edge on which a period boundary falls (a month or tally boundary, a
// block switch of a staff type) carries up to hdr_lines labels above the
// heading, each with a hover region, and takes the bottom label's colour.
#include "views/grid_lines.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/highlight.h"
#include "views/kept_layout.h"
#include "views/hotspots.h"
#include "views/page_layout.h"
#include "views/print_extent.h"
#include "views/repaint.h"
#include "views/text_layout.h"
#include "views/toolbar.h"
#include "views/view_layout.h"

boundary_line_rec boundary_lines[PERIOD_BOUNDS_MAX];
int boundary_line_count;

void grid_handle_text(char *buf, int size, int which, int count) {
    int second = which == 2;
    snprintf(buf, (size_t)size, "Set %s of %s%s %d%c..%d", which <= 2 ? "width" : "height",
             which <= 2 ? "column" : "row", second || which == 4 ? "s" : "", second || which == 4 ? 2 : 1,
             second || which == 4 ? '.' : 0, count);
}

// The label, colour and hover text of one boundary kind on a column edge.
static void boundary_label(int kind, int every_page, char *label, int lsize, int *color, char *tip,
                           int tsize) {
    const skill_rec *type = (const skill_rec *)find_obj(OBJ_SKILL, kind < 0 ? -kind : kind);
    const char *type_name = type ? type->name : "";
    if (kind == -11) {
        snprintf(label, (size_t)lsize, "||");
        *color = 1;
        int span = cpg ? cpg->ndays : 0;
        if (call_page && span >= 28 && span <= 31)
            snprintf(tip, (size_t)tsize, "Month boundary");
        else if (call_page && span > 0)
            snprintf(tip, (size_t)tsize, "%d-day view-span boundary", span);
        else
            snprintf(tip, (size_t)tsize, "Tally boundary");
    } else if (kind < 0) {
        snprintf(label, (size_t)lsize, "v");
        *color = settings.color_by_type && !every_page && type ? type->color : 15;
        if (type)
            snprintf(tip, (size_t)tsize, "%s split-block switch", type_name);
        else
            snprintf(tip, (size_t)tsize, "Split-block switch");
    } else if (every_page) {
        snprintf(label, (size_t)lsize, "Switch");
        *color = 1;
        snprintf(tip, (size_t)tsize, "%s day", label);
    } else {
        snprintf(label, (size_t)lsize, "%s", type_name);
        *color = settings.color_by_type && type ? type->color : 1;
        snprintf(tip, (size_t)tsize, "%s switch day", label);
    }
}

// Whether every block page switches on the day.
static int every_page_switches(int day) {
    int pages = 0, switching = 0;
    for (obj_rec *o = page_list; o; o = o->next) {
        const page_rec *p = (const page_rec *)o;
        if (p->kind_field != PAGE_BLOCK) continue;
        pages++;
        for (int k = 1; k <= p->block_count && k < MAX_BLOCKS; k++)
            if (p->block_starts[k] == day) {
                switching++;
                break;
            }
    }
    return pages > 0 && pages == switching;
}

// The labels of the boundaries on the edge at x; returns the colour the
// edge's line takes (-1 when no boundary falls there).
static int draw_edge_labels(int x, int day, int first_edge) {
    int color = -1, drawn = 0;
    int limit = hdr_lines + 2 * printing;
    int every = every_page_switches(day);
    int y = hdr_h - px2 + 1;
    for (int i = 0; i < period_bound_count; i++) {
        if (period_bounds[i].day != day) continue;
        if (drawn >= limit) break;
        char label[80], tip[160];
        int c = 1;
        boundary_label(period_bounds[i].kind, every, label, sizeof label, &c, tip, sizeof tip);
        if (!drawn) color = c;
        drawn++;
        if (first_edge) continue;
        if (!acad_sched && drawn > 1) continue;
        font_select(line_px, 0);
        int w = text_width(label, (int)strlen(label));
        set_text_colors(c, -2);
        draw_text(label, x - w / 2, y, (int)strlen(label));
        rect_rec box = {x - w / 2, y - line_px, x - w / 2 + w, y};
        // Only where this pass repaints: the page repaint removed the
        // regions there, and a one-cell repaint keeps those elsewhere.
        add_hotspot_rect(main_hwnd, tip, 0, period_bounds[i].kind, &box, &clip_rect);
        y -= line_px;
    }
    return color;
}

// Every second row's band on paper (step 2).
static void shade_rows(int right, int bottom) {
    if (!printing || !print_row_shade_on) return;
    static const int band_colors[4] = {0, 59, 39, 38};
    int setting = print_row_shade_on < 4 ? print_row_shade_on : 1;
    obj_rec *prev = nullptr;
    int group = 0;
    for (int r = 1; r <= page_row_count; r++) {
        int top = row_y(r), bot = row_y(r + 1);
        if (top >= bottom) break;
        int color = -1;
        if (swapped_axes) {
            int jd = c2jd(r);
            int w = weekday_plain(jd);
            if (holiday_at_day(day_index(jd)))
                color = 25;
            else if (w == 0 || w == 6)
                color = 37;
        } else if (transposed_view) {
            obj_rec *rec = cell_obj(0, r);
            if (rec != prev) group++;
            prev = rec;
            if (group % 2 == 0) color = 24;
        } else if (r % 2 == 0) {
            color = band_colors[setting];
        }
        if (color >= 0) fill_rect(grid_x0, top, right, bot, color);
    }
}

// Saturday and Sunday columns (step 3).
static void shade_weekends(int right, int bottom) {
    if (swapped_axes || col_days != 1 || block_page) return;
    int first = cpg->scrlx + 1;
    for (int c = first; c <= page_col_count; c++) {
        int x = column_x(c);
        if (x > right) break;
        int w = weekday_plain(c2jd(c));
        if (w != 0 && w != 6) continue;
        int x2 = column_x(c + 1);
        int color = printing ? 39 : 58;
        if (band_top >= 0) {
            fill_rect(x, row_y_tab[0], x2, band_top - 1, color);
            fill_rect(x, band_bottom + 1, x2, bottom, color);
        } else {
            fill_rect(x, row_y_tab[0], x2, bottom, color);
        }
    }
}

// Whether a solid line's box lies wholly outside the clip on a kept
// layout (a one-cell repaint), so that drawing it could change nothing:
// draw_line would drop it, and its hover region, if any, was not removed.
static int off_kept_clip(int x1, int y1, int x2, int y2) {
    if (!layout_reused || dash_pattern) return 0;
    int m = pen_width + 2;
    return x2 + m < clip_rect.left || x1 - m > clip_rect.right || y2 + m < clip_rect.top ||
           y1 - m > clip_rect.bottom;
}

// The four resize handles with their hover texts (step 9).
static void draw_handles(int right, int bottom) {
    int saved = rel_coords;
    rel_coords = 0;
    char tip[80];
    static const int colors[3] = {15, 25, 15};
    for (int k = 1; k <= 2; k++) {
        int x = column_x(k);
        if (off_kept_clip(x - 1, row_y_tab[0], x + 1, bottom)) continue;
        for (int i = 0; i < 3; i++) draw_line(x - 1 + i, row_y_tab[0], x - 1 + i, bottom, colors[i]);
        grid_handle_text(tip, sizeof tip, k, page_col_count);
        rect_rec box = {x - 1, row_y_tab[0], x + 1, bottom};
        add_hotspot_rect(main_hwnd, tip, k | 0x10, 0, &box);
    }
    for (int k = 1; k <= 2; k++) {
        int y = k == 1 ? row_y_tab[1] : row_y_tab[1] + kind_row_height();
        if (off_kept_clip(col_x_tab[0], y - 1, right, y + 1)) continue;
        for (int i = 0; i < 3; i++) draw_line(col_x_tab[0], y - 1 + i, right, y - 1 + i, colors[i]);
        grid_handle_text(tip, sizeof tip, k + 2, page_row_count);
        rect_rec box = {col_x_tab[0], y - 1, right, y + 1};
        add_hotspot_rect(main_hwnd, tip, (k + 2) | 0x10, 0, &box);
    }
    rel_coords = saved;
}

int draw_grid_lines() {
    if (!cpg) return 0;
    uint8_t saved_pen = pen_width;
    compute_grid_margins();
    int right = column_x(page_col_count + 1), bottom = row_y(page_row_count + 1);
    if (print_output != 2) {
        if (right > clip_rect.right) right = client_rect.right;
        if (bottom > clip_rect.bottom) bottom = client_rect.bottom;
    }
    shade_rows(right, bottom);
    shade_weekends(right, bottom);
    // Horizontal lines and the left border.
    int y = row_y_tab[1];
    draw_line(grid_x0, y, right, y, 15);
    for (int r = cpg->scrly + 2; r <= page_row_count + 1; r++) {
        y = row_y(r);
        if (y > bottom || (y > clip_rect.bottom && off_kept_clip(grid_x0, y, right, y))) break;
        if (!off_kept_clip(grid_x0, y, right, y)) draw_line(grid_x0, y, right, y, 7);
    }
    draw_line(grid_x0, row_y_tab[1], grid_x0, bottom, 7);
    // Vertical lines with their boundary labels.
    boundary_line_count = 0;
    int first = 1;
    for (int c = cpg->scrlx + 1; c <= page_col_count + 1; c++) {
        int x = first ? col_x_tab[1] : column_x(c);
        if (x > right) break;
        // Without boundaries an edge is only its line.
        if (!period_bound_count && off_kept_clip(x, hdr_h, x, bottom)) {
            if (x > clip_rect.right) break;
            first = 0;
            continue;
        }
        int day = c <= page_col_count ? c2jd(c) : (cpg->jd + cpg->ndays);
        int color = period_bound_count ? draw_edge_labels(x, day, first) : -1;
        if (color < 0) color = first ? 15 : 7;
        if (color != 15 && color != 7) {
            if (printing && !settings.print_color) pen_width = (uint8_t)(saved_pen * 2);
            if (boundary_line_count < PERIOD_BOUNDS_MAX) boundary_lines[boundary_line_count++] = {c, color};
        }
        draw_line(x, hdr_h, x, bottom, color);
        pen_width = saved_pen;
        first = 0;
    }
    draw_line(col_x_tab[1], hdr_h, right, hdr_h, 7);
    // Weekend headings of service pages get a blue rule along their top.
    if (!printing && !swapped_axes && svc_rows && col_days == 1 &&
        !off_kept_clip(col_x_tab[1], row_y_tab[0], right, row_y_tab[0])) {
        for (int c = cpg->scrlx + 1; c <= page_col_count; c++) {
            int x = column_x(c);
            if (x > right) break;
            int w = weekday_plain(c2jd(c));
            if (w == 0 || w == 6) draw_line(x, row_y_tab[0], column_x(c + 1), row_y_tab[0], 1);
        }
    }
    if (printing) {
        rect_rec a, b;
        cell_rect(0, 0, &a);
        cell_rect(page_col_count, page_row_count, &b);
        track_drawn_extent(a.left, a.top);
        track_drawn_extent(b.right, b.bottom);
        return 0;
    }
    draw_handles(right, bottom);
    rel_coords = 1;
    draw_quarter_arrows();
    return 0;
}

void draw_cell_background(int c, int r, int color) {
    rect_rec rc;
    if (!cell_rect(c, r, &rc)) return;
    rect_inflate(&rc, -(int)pen_width);
    if (printing && !settings.print_color && color >= 0 && color < 90 && color_remap[color] == 22) color = 24;
    if (c == 1 && r == 0) rc.bottom -= 1, rc.top += 1;
    if (c == 0 && r == 1) rc.right -= 1, rc.left += 1;
    if (c == 2 && r == 0) rc.left += 1;
    if (c == 0 && r == 2) rc.top += 1;
    if (color == 14 && clinic_layer && c > 0 && r > 0) {
        int h = (rc.bottom - rc.top) / 3;
        rc.top += clinic_half * h;
        rc.bottom = rc.top + h;
    }
    if (person_view && color == 14) {
        draw_rect_outline_r(&rc, color);
        return;
    }
    fill_rect_r(&rc, color);
    if (block_page && settings.hl_match && color == 14) draw_rect_outline_r(&rc, 12);
}
