// The layout metrics of the current page (see page_layout.h).
//
// Every float-to-integer step here truncates toward zero, as all of the
// layout does: the same page must lay out to the same pixels on every pass,
// or a one-cell repaint would not meet the cell the full paint drew.
#include "views/page_layout.h"

#include "model/records.h"
#include "model/view_flags.h"
#include "shell/settings.h"
#include "views/calendar.h"
#include "views/draw.h"
#include "views/glyphs.h"
#include "views/page_heading.h"
#include "views/print_layout.h"
#include "views/print_sheets.h"

uint8_t scaled_px[30];
uint8_t mark_px = 2, mark_px1 = 2, mark_span = 6, mark_gap = 2, px2 = 2;
int px3 = 3;
uint8_t px6 = 6;
uint8_t hdr_lines = 2;
int hdr_h;
int grid_x0 = 10;
int col_x_tab[3], row_y_tab[3];
int16_t hdr_h_fixed, x0_fixed;
int vis_cols, vis_rows;
uint8_t week_cols;
float draw_scale = 1;
int rel_coords;
int col_day_offset;
uint8_t print_row_shade_on;
int font_px = 16, line_px = 13, mid_px = 14, small_px = 10;

void set_font_metrics(int system_text_h) {
    font_px = (int)(system_text_h * 0.8);
    if (font_px < 14) font_px = 14;
    line_px = (int)(font_px * 0.8 + 0.5);
    mid_px = (line_px + font_px) >> 1;
    small_px = (int)(line_px * 0.8);
    if (small_px < 8) small_px = 8;
}

int layout_kind() {
    return view_kind < VIEW_SLOTS ? view_kind : 0;
}

// A size of the view kind's slot, or the fallback when the page leaves it 0.
static int kind_size(const int32_t *field, int fallback) {
    if (!cpg) return fallback;
    int v = field[layout_kind()];
    return v > 0 ? v : fallback;
}

int kind_col_width() {
    return kind_size(cpg ? cpg->col_width : nullptr, 80);
}
int kind_name_width() {
    return kind_size(cpg ? cpg->name_width : nullptr, 80);
}
int kind_row_height() {
    return kind_size(cpg ? cpg->row_height : nullptr, 24);
}
int kind_head_height() {
    return kind_size(cpg ? cpg->head_height : nullptr, 40);
}

int column_extra(int c) {
    if (c <= 1 || !cpg || !transposed_view || cpg->kind_field != PAGE_BLOCK || !settings.show_clinic_days)
        return 0;
    return 5 * scaled_px[5];
}

void compute_scaled_sizes() {
    for (int i = 0; i < 30; i++) scaled_px[i] = (uint8_t)(int)(i * draw_scale);
    int mark = font_px > 16 ? 3 : 2;
    if (printing) mark = (int)(draw_scale * 0.8 * mark);
    mark_px = (uint8_t)mark;
    mark_px1 = (uint8_t)(mark - 1 == 1 ? 2 : mark - 1);
    int q = (int)((pen_width / 4) * draw_scale);
    mark_span = (uint8_t)(2 * mark + (printing ? (int)(draw_scale * 1.1) : 2) + q);
    mark_gap = (uint8_t)((printing ? (int)(draw_scale * 0.7) : 2) + q);
    px2 = (uint8_t)(int)(draw_scale * 2);
    px3 = (int)(px2 * 1.5);
    px6 = (uint8_t)(3 * px2);
    set_glyph_metrics();
}

// The paper branch: how many rows fit one sheet, and the centring of the
// grid on the sheet. Runs only while printing.
// The height of the grid and the legend on paper, from the table values
// just set.
static int paper_height() {
    // A calendar the painter has not measured yet counts its week rows.
    int r = calendar_view && print_job.cal_last_row ? print_job.cal_last_row : page_row_count + 1;
    int y = r == 0 ? row_y_tab[0] : r == 1 ? row_y_tab[1] : r * kind_row_height() + row_y_tab[2];
    return y + print_job.legend_h - row_y_tab[0];
}

static void fit_paper(int kind) {
    // A calendar not divided yet is as tall as the week rows of its days.
    if (calendar_view && cpg && !print_pages)
        print_job.cal_last_row = cal_row_starts(cpg->jd, cpg->ndays, nullptr, 0);
    int m = paper_height();
    int printable = print_job.page_bottom - print_job.top_offset - print_job.margin;
    int rows_are_people = !svc_rows || person_view || calendar_view;
    int fit_applies = calendar_view && print_job.page_fit;
    if (!fit_applies && m > printable && (rows_are_people || svc_rows) && print_output != 2) {
        if (calendar_view) {
            print_job.cal_fit_h = printable;
        } else {
            int n = page_row_count;
            if (m - printable >= print_job.margin / 10) {
                while (n > 0 &&
                       (n + 1) * kind_row_height() + row_y_tab[2] + print_job.legend_h - row_y_tab[0] >
                           printable)
                    n--;
            }
            if (n < page_row_count && n > 10 && page_row_count - n < n - 5) n--;
            if (!print_job.multi_sheet) set_print_rows(n);
        }
    }
    // The first layout of a print run divides the page into sheets; every
    // layout of a sheet then shows only the rows that start on it.
    if (!print_pages && print_output != 2) {
        if (calendar_view) {
            plan_print_sheets(0);
        } else {
            int fit = print_job.rows_per_sheet;
            plan_print_sheets((fit > 0 && fit < page_row_count ? fit : page_row_count) + 1);
        }
        print_job.multi_sheet = print_pages > 1;
        heading_sheets = print_pages;
    }
    heading_sheet = print_pass;
    if (hide_other_sheet_rows() | apply_calendar_sheet()) m = paper_height();
    // Centring: on a sheet with room left, the grid moves to its middle.
    // The sheets of a divided page are placed as full ones, so that each
    // begins at the height of the first and a short last sheet does not
    // sink to the middle of its paper.
    int placed = print_pages > 1 && m < printable ? printable : m;
    if (placed < print_job.page_h) {
        int top = (int)(draw_scale * 48);
        if (calendar_view && print_job.multi_sheet) top /= 2;
        hdr_h_fixed = (int16_t)(top + (print_job.page_h - placed) / 2);
    }
    int right = col_x_tab[1] + (page_col_count + print_job.extra_cols) * (kind_col_width() + column_extra(2));
    int width = right - grid_x0;
    if (width < print_job.page_w) {
        int x0 = (print_job.page_w - width) / 2;
        if (calendar_view && cpg) x0 -= cpg->cell_w[kind];
        x0_fixed = (int16_t)x0;
    }
    if (!hdr_h_fixed && !x0_fixed) return;
    uint8_t was = printing;
    printing = 0;
    compute_grid_margins();
    hdr_h_fixed = x0_fixed = 0;
    printing = was;
}

int compute_grid_margins() {
    int kind = layout_kind();
    hdr_lines = (uint8_t)(svc_rows || person_view ? 3 : 2);
    if (hdr_h_fixed) {
        hdr_h = hdr_h_fixed;
    } else {
        hdr_h = (int)(line_px * hdr_lines * (printing ? 9.6 : 1.0));
        if (!printing) {
            if (settings.show_toolbar) hdr_h += (int)((line_px + 1) * 1.5 + 10);
            if (settings.show_page_title) hdr_h += 2 * line_px;
        }
    }
    row_y_tab[0] = hdr_h;
    grid_x0 = x0_fixed ? x0_fixed : (int)(draw_scale * 10);
    col_x_tab[0] = col_x_tab[2] = grid_x0;
    if (!cpg) return kind;
    if (calendar_view) {
        row_y_tab[1] = hdr_h + kind_row_height();
        col_x_tab[1] = grid_x0 + kind_col_width();
        if (font_px > 20) row_y_tab[0] = hdr_h + 20;
        row_y_tab[2] = row_y_tab[1] - kind_row_height();
        col_x_tab[2] = col_x_tab[1] - kind_col_width();
    } else {
        row_y_tab[1] = hdr_h + kind_head_height();
        col_x_tab[1] = grid_x0 + kind_name_width();
        row_y_tab[2] = row_y_tab[1] - kind_row_height();
        col_x_tab[2] = col_x_tab[1] - kind_col_width() - column_extra(2);
    }
    if (printing && !hdr_h_fixed && !x0_fixed) fit_paper(kind);
    return kind;
}
