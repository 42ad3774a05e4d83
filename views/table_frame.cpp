// The table-format renderer's frame (see table_frame.h).
//
// The frame fixes the order of painting: set-up, then row by row the row
// heading and each painted column, then the end of the pass. Row 0 holds
// the column headings, column 0 the row headings' names; what every other
// cell shows is paint_cell's. Pages of more than 100 call or shift rows
// paint only the rows whose top lies in the client area, so that a long
// page scrolls as fast as a short one. A one-cell repaint on a kept layout
// (views/kept_layout.h), where nothing is counted across cells, visits only
// the rows and columns that meet its clip, the first of each found by
// halving, and takes the rows, the row list and the fonts its layout's pass
// found.
//
// Sections: pass state; set-up; column headings; row headings; the pass.
#include "model/colors.h"
#include "rules/staffing_levels.h"
#include "views/table_frame.h"
#include "views/heading_flags.h"
#include "views/kept_layout.h"
#include "views/page_heading.h"
#include "views/tally_table.h"
#include "views/template_marks.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/display_name.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/row_list.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/term.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "schedfile/header.h"
#include "schedfile/save.h"
#include "shell/settings.h"
#include "views/block_runs.h"
#include "views/cell_paint.h"
#include "views/count_row.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/cell_marks.h"
#include "views/geometry.h"
#include "views/gme_page.h"
#include "views/highlight.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "views/request_marks.h"
#include "views/row_text.h"
#include "views/text_layout.h"
#include "views/total_row.h"
#include "views/view_layout.h"

// ---------------------------------------------------------------------------
// Pass state

uint8_t paint_nest;
int rows_cell_kind;
obj_rec *row_rec, *cell_rec;
[[maybe_unused]] static const int row_rec_watched = watch_record(&row_rec);
[[maybe_unused]] static const int cell_rec_watched = watch_record(&cell_rec);
rect_rec cur_cell_rect;
int text_x, text_y;
char cell_text_buf[1600];
uint8_t cell_color = 15;
uint8_t request_slot;
int day_staffed = -1;
int first_paint_col, last_paint_col, first_paint_row, last_paint_row;
const char *split_date_suffix;
const uint8_t *pass_type_colors;
int tally_divisor = 1;
int marker_w;
int col_font_px, weekday_font_px;
static int
    date_baseline_up; // a tall heading's date: its baseline this far above the row's bottom (0 centred)
int cell_size_class;
uint8_t one_row_export;
char dash_text[4] = "-";
uint8_t block_heading_style;
uint8_t swapped_in_pass;
uint8_t sw_color_by_type, sw_request_counts, sw_shift_times, sw_whos_on, sw_weekday_filter;

static int export_row_only = -1;          // the one row a days-down export pass paints
static obj_rec *pass_rows[ROW_LIMIT + 1]; // the records of rows 1 and up, collected by one row walk
static int pass_row_count;
static uint8_t rows_collected; // pass_rows hold the rows of the pass running now
static int rows_layout;        // the layout (layout_serial) pass_rows were collected in, 0 none

// Collects the records of the page's rows without selecting any.
int collect_page_rows(obj_rec **rows) {
    obj_rec **saved = row_collect;
    int saved_count = row_collect_count;
    obj_rec *row = cur_row;
    row_collect = rows;
    row_collect_count = 0;
    rows[0] = nullptr;
    int rows_before = page_row_count, cols = page_col_count, table = table_row_count;
    select_row(ROW_COUNT_ONLY);
    int n = row_collect_count;
    page_row_count = rows_before;
    page_col_count = cols;
    table_row_count = table;
    row_collect = saved;
    row_collect_count = saved_count;
    cur_row = row;
    return n;
}

// A pass on a kept layout finds the rows that layout's pass collected.
static void collect_rows() {
    if (!(layout_reused && layout_serial && rows_layout == layout_serial)) {
        pass_row_count = collect_page_rows(pass_rows);
        rows_layout = layout_serial;
    }
    rows_collected = 1;
}

obj_rec *const *pass_page_rows(int *count) {
    if (!paint_nest || !rows_collected) return nullptr;
    *count = pass_row_count;
    return pass_rows;
}

const char *row_caption(const obj_rec *r) {
    if (!r) return "";
    return calendar_view ? r->name : shown_abbr(r);
}

// ---------------------------------------------------------------------------
// Set-up

// Exchanges the page's column and row counts and scroll offsets for a
// days-down pass (and back).
static void swap_axes() {
    swap_int(&page_col_count, &page_row_count);
    swap_int(&cpg->scrlx, &cpg->scrly);
    swapped_axes = swapped_axes == 2 ? 1 : 2;
}

// The services marked never to show as blue text (set-up step 6).
static void never_blue_services() {
    never_blue_count = 0;
    if (block_page && col_days != 1) collect_never_blue();
}

// Block headings fall back to block numbers when the shown block pages do
// not share their columns (set-up step 7). Returns the style to restore.
static uint8_t check_shared_columns() {
    uint8_t saved = block_heading_style;
    if (!block_page || person_view || !sch_hdr.fbkn) return saved;
    for (obj_rec *o = page_list; o; o = o->next) {
        const page_rec *p = (const page_rec *)o;
        if (p == cpg || p->kind_field != PAGE_BLOCK) continue;
        if (p->block_count != cpg->block_count) {
            block_heading_style = 2;
            break;
        }
        int other = 0;
        for (int k = 1; k <= p->block_count && k < MAX_BLOCKS; k++)
            if (p->block_starts[k] != cpg->block_starts[k]) other++;
        if (other >= 4) {
            block_heading_style = 2;
            break;
        }
    }
    return saved;
}

// The scale of displayed tallies (set-up step 8).
static int tally_scale() {
    return tally_display_divisor();
}

// The pass's switches (set-up step 11).
static void decide_switches() {
    int color_rows = svc_rows || transposed_view;
    sw_color_by_type = color_rows && settings.color_by_type && shown_block_pages >= 2;
    sw_request_counts = svc_rows && !week_cols && settings.show_requests;
    sw_shift_times = (call_page || shift_page) && !(acad_sched && call_page) && settings.shift_times_shown &&
                     !class_view && !person_table_view;
    sw_whos_on = (call_page || shift_page) && !person_view && !class_view;
    sw_weekday_filter = block_page && acad_sched && col_days == 1 && !class_view && !transposed_view;
    snprintf(dash_text, sizeof dash_text, "-");
}

// Shrinks the grid font until "12/22" fits a column (set-up step 14).
static void fit_column_font() {
    col_font_px = font_px;
    weekday_font_px = small_px;
    if (!svc_rows || swapped_axes) return;
    int room = kind_col_width() - scaled_px[4];
    while (col_font_px > 8) {
        font_select(col_font_px, 0);
        if (text_width("12/22", 5) <= room) break;
        col_font_px--;
    }
    font_select(col_font_px, 0);
    int head = row_y_tab[1] - row_y_tab[0];
    date_baseline_up = 0;
    if (head > 1.5 * col_font_px && (int)(0.8 * head) > weekday_font_px) {
        // A tall heading row gives the weekday a larger font, but the date
        // stands on the row's last line and the weekday keeps to the room
        // above it, so that neither runs over the other.
        int up = font_descent + 2;
        int room = head - up - font_ascent - 1;
        int size = (int)(0.8 * head);
        font_select(size, 0);
        while (size > weekday_font_px && font_cell_h > room) font_select(--size, 0);
        weekday_font_px = size;
        date_baseline_up = up;
        font_select(col_font_px, 0);
    }
}

// The separator and marker widths and the column fonts (set-up steps 12
// and 14); a pass on a kept layout takes what that layout's pass measured.
static void measure_pass_fonts() {
    static int measured_in; // the layout (layout_serial) they were measured in, 0 none
    static int kept[6];
    if (layout_reused && layout_serial && measured_in == layout_serial) {
        split_sep_w = kept[0];
        marker_w = kept[1];
        col_font_px = kept[2];
        weekday_font_px = kept[3];
        date_baseline_up = kept[4];
        if (kept[5]) font_select(col_font_px, 0);
        return;
    }
    split_sep_w = text_width(" | ", 3);
    marker_w = text_width("X", 1);
    fit_column_font();
    const int now[6] = {split_sep_w,     marker_w,         col_font_px,
                        weekday_font_px, date_baseline_up, svc_rows && !swapped_axes};
    memcpy(kept, now, sizeof kept);
    measured_in = layout_serial;
}

// The painted columns and rows (set-up step 16).
static void painted_ranges() {
    first_paint_col = cpg->scrlx + 1 + col_day_offset;
    last_paint_col = page_col_count + col_day_offset;
    if (last_paint_col > DAY_LAST_INDEX + 1) last_paint_col = DAY_LAST_INDEX + 1;
    first_paint_row = 0;
    last_paint_row = page_row_count;
    int long_page = (call_page || shift_page || (clinic_page && !settings.hl_match)) && page_row_count > 100;
    if (long_page && !export_mode) {
        first_paint_row = cpg->scrly + 1;
        int r = first_paint_row;
        rel_coords++;
        while (r <= page_row_count && row_y(r) <= client_rect.bottom) r++;
        rel_coords--;
        last_paint_row = r > page_row_count ? page_row_count : r;
    }
}

// ---------------------------------------------------------------------------
// Column headings

static const char *const month_names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Whether every column of the page is a whole calendar month.
static int columns_are_whole_months() {
    for (int c = 1; c <= page_col_count; c++) {
        int jd = c2jd(c), len = block_length(c);
        if (day_of_month(jd) != 1 || day_of_month(jd + len) != 1) return 0;
    }
    return page_col_count > 0;
}

// Appends a line to a heading text.
static void add_line(char *buf, int size, int *lines, const char *text) {
    int n = (int)strlen(buf);
    if (n >= size - 1) return;
    snprintf(buf + n, (size_t)(size - n), "%s%s", *lines ? "\r" : "", text);
    (*lines)++;
}

int block_heading_text(int c, char *buf, int size) {
    buf[0] = 0;
    if (!cpg) return 0;
    int style = cpg->heading_style ? cpg->heading_style : block_heading_style;
    if ((style & 4) && !columns_are_whole_months()) style &= ~4;
    if (!(style & 15)) style |= 1;
    int skipped = 0, total_len = 0, number = 0;
    for (int k = 1; k <= c; k++) {
        int len = block_length(k);
        total_len += len;
        number = k + cpg->block_offset - skipped;
        if (number >= 7 && len < 4) {
            if (k == c) {
                snprintf(buf, (size_t)size, "-");
                return 0;
            }
            skipped++;
        }
    }
    int lines = 0;
    char part[80];
    if (style & 2) {
        if (style & 16)
            snprintf(part, sizeof part, "%d %c", (number + 1) / 2, number % 2 ? 'A' : 'B');
        else if (style & 32)
            snprintf(part, sizeof part, "%d%s%c", (number + 3) / 4, person_view ? "" : " ",
                     'A' + (number - 1) % 4);
        else
            snprintf(part, sizeof part, "%d", number);
        add_line(buf, size, &lines, part);
    }
    int jd = c2jd(c), len = block_length(c);
    if (style & 4) add_line(buf, size, &lines, month_names[(month_of_day(jd) + 11) % 12]);
    if (style & 1) {
        int average = c > 0 ? total_len / c : len;
        int wide = transposed_view ? 14 : 7;
        const char *t = (style & 2) && average <= wide ? date_range_text(jd, 1, nullptr)
                                                       : date_range_text(jd, len, nullptr);
        snprintf(part, sizeof part, "%s", t);
        if ((lines >= 1 && !printing && !export_mode) || person_view) {
            int w = 0;
            for (int i = 0; part[i]; i++)
                if (part[i] != ' ') part[w++] = part[i];
            part[w] = 0;
        }
        add_line(buf, size, &lines, part);
    }
    if (style & 8) {
        int span[2];
        col_day_span(c, 2, span);
        snprintf(part, sizeof part, "(%s)", date_range_text(day_of_index(span[0]), 1, nullptr));
        add_line(buf, size, &lines, part);
    }
    return lines;
}

// Breaks the heading lines that are wider than the cell after their date
// range's dash, so that a range such as "1-7-25 - 28-7-25" stands on two
// lines rather than running into the next heading. Returns the lines.
static int fit_heading_lines(char *text, int size, int lines) {
    // A gap each side, two pixels on the screen and four scaled ones on
    // paper: a printed text can come out a little wider than it measured,
    // and two headings that just fit would run together.
    int room = cur_cell_rect.right - cur_cell_rect.left - (printing ? 8 * scaled_px[1] : 4);
    char out[240];
    int o = 0, n = lines;
    const char *p = text;
    while (*p && o < (int)sizeof out - 2) {
        const char *e = strchr(p, '\r');
        int len = e ? (int)(e - p) : (int)strlen(p);
        const char *dash = nullptr;
        for (int i = 0; i + 2 < len; i++)
            if (p[i] == ' ' && p[i + 1] == '-' && p[i + 2] == ' ') dash = p + i;
        int cut = dash && text_width(p, len) > room ? (int)(dash - p) + 2 : -1;
        for (int i = 0; i < len && o < (int)sizeof out - 2; i++) {
            if (i == cut) {
                out[o++] = '\r';
                n++;
                continue; // the blank after the dash
            }
            out[o++] = p[i];
        }
        if (!e) break;
        out[o++] = '\r';
        p = e + 1;
    }
    out[o] = 0;
    snprintf(text, (size_t)size, "%s", out);
    return n;
}

// Draws lines of a heading text centred in the cell, moved up half a line
// for each line after the first.
static void draw_heading_lines(const char *text, int lines, int color) {
    int x = (cur_cell_rect.left + cur_cell_rect.right) / 2;
    int step = line_px;
    int y = text_y - (lines > 1 ? (lines - 1) * step / 2 : 0);
    set_text_colors(color, -2);
    const char *p = text;
    while (*p) {
        const char *e = strchr(p, '\r');
        int n = e ? (int)(e - p) : (int)strlen(p);
        int w = text_width(p, n);
        draw_text(p, x - w / 2, y, n);
        y += step;
        if (!e) break;
        p = e + 1;
    }
}

// The heading of column c (row 0).
static void paint_column_heading(int c) {
    int export_col = c - col_day_offset;
    c = export_col;
    if (class_view) {
        paint_tally_heading(c, &cur_cell_rect, text_x, text_y);
        return;
    }
    if (cpg && cpg->kind_field == PAGE_GME) {
        gme_page_fields(cpg);
        font_select(col_font_px, 0);
        paint_gme_heading(c);
        return;
    }
    if (block_page && col_days != 1) {
        char text[200];
        int lines = block_heading_text(c, text, sizeof text);
        if (export_mode) {
            for (char *q = text; *q; q++)
                if (*q == '\r') *q = ' ';
            export_cell(export_col, 0, text, 15);
            return;
        }
        font_select(line_px, 0);
        lines = fit_heading_lines(text, sizeof text, lines ? lines : 1);
        draw_heading_lines(text, lines, 15);
        return;
    }
    int jd = c2jd(c);
    int len = col_days > 1 ? col_days : 1;
    const char *date = date_range_text(jd, !acad_sched && col_days > 1 ? 1 : len, nullptr);
    char text[64];
    snprintf(text, sizeof text, "%s", date);
    if (export_mode) {
        export_cell(export_col, 0, text, 15);
        return;
    }
    int color = 15;
    if (col_days == 1) {
        if (holiday_at_day(day_index(jd))) color = 7;
        // The day's holiday or special day: its mark and its hover text.
        draw_holiday_mark(jd, &cur_cell_rect);
        font_select(weekday_font_px, 0);
        set_text_colors(1, -2);
        const char *wd = weekday_name(jd);
        int wx = cur_cell_rect.left + px2;
        int wy = swapped_axes ? text_y : cur_cell_rect.top + font_ascent + 1;
        draw_text(wd, wx, wy, (int)strlen(wd));
        if (date_baseline_up && !swapped_axes) text_y = cur_cell_rect.bottom - date_baseline_up;
        if (swapped_axes) {
            // Days down the weekday shares the date's line: the date keeps
            // clear of it.
            int after = wx + text_width(wd, (int)strlen(wd)) + px2;
            font_select(col_font_px, 0);
            int n = (int)strlen(text), w = text_width(text, n);
            int x = (cur_cell_rect.left + cur_cell_rect.right - w) / 2;
            set_text_colors(color, -2);
            draw_text(text, x > after ? x : after, text_y, n);
            return;
        }
    }
    font_select(col_font_px, 0);
    draw_heading_lines(text, 1, color);
}

// ---------------------------------------------------------------------------
// Row headings

// The width of the clock mark drawn before a row heading's name in a cell
// of the rectangle's height.
static int clock_mark_width(const rect_rec *r) {
    int h = r->bottom - r->top + 1;
    int radius = (int)(h * (printing ? 0.3 : 0.4));
    return 2 * (radius < 2 ? 2 : radius) + 2;
}

// The times a row heading shows right-aligned with the shift-times switch:
// the line's hours on the cursor's day (the page's first day while the
// cursor is off the body). Returns the length.
static int heading_times(const obj_rec *row, char *out, int size) {
    int col = cursor_col >= 1 && cursor_col <= page_col_count ? cursor_col : 1;
    return row_display_text(row, out, size, column_day_index(col));
}

// The name of row r's record in column 0: its name, in the line's colour
// on service pages, centred, in a smaller font when it does not fit; with
// the shift-times switch the name starts at the left and the line's times
// stand at the right, after the clock mark of a line whose name and hours
// disagree; block tables may list the full name beside the abbreviation.
static void paint_row_heading(int r) {
    if (!row_rec) return;
    if (transposed_view && cur_subrow > 0) return; // a service is named on its first row
    // A line's name is checked against its hours (once per name) before it
    // is drawn: the clock mark below says when they disagree.
    if (sw_shift_times && shift_hours_check && call_lines_view && find_obj(OBJ_LINE, row_rec->id) == row_rec)
        sync_shift_name_hours((service_rec *)row_rec);
    const char *name = row_rec->name;
    int color = 15;
    if (svc_rows && !clinic_layer && !person_table_view && row_rec->kind_field >= 0 && call_lines_view &&
        !site_coverage_view)
        color = shift_color((const service_rec *)row_rec);
    char times[64] = "";
    if (sw_shift_times && !site_coverage_view) heading_times(row_rec, times, sizeof times);
    const char *full = nullptr;
    if (block_page && acad_sched && settings.abbrev_with_name && !transposed_view && !svc_rows)
        full = obj_display_name(row_rec);
    if (full && !strcmp(full, name)) full = nullptr;
    if (export_mode) {
        // The HTML form shows a record's own "<", ">", "&" and '"' as text.
        char esc_name[6 * NAME_SIZE], esc_full[6 * NAME_SIZE];
        if (export_mode == 2) {
            name = html_escape(name, esc_name, sizeof esc_name);
            if (full) full = html_escape(full, esc_full, sizeof esc_full);
        }
        char text[12 * NAME_SIZE + 80];
        if (times[0] && export_mode == 2 && swapped_axes)
            snprintf(text, sizeof text, "%s<br>%s", name, times);
        else if (times[0])
            snprintf(text, sizeof text, "%s %s", name, times);
        else if (full && export_mode == 2)
            snprintf(text, sizeof text, "%s <b><i>%s</i></b>", name, full);
        else
            snprintf(text, sizeof text, "%s", name);
        export_cell(0, r, text, color);
        return;
    }
    // The text at the right (times or full name) is in the small font, and
    // the name keeps to the room it leaves.
    const char *right = times[0] ? times : full;
    int rn = right ? (int)strlen(right) : 0, rw = 0;
    if (right) {
        font_select(small_px, 0);
        rw = text_width(right, rn) + scaled_px[3] + scaled_px[5];
    }
    int size = col_font_px;
    font_select(size, 0);
    int n = (int)strlen(name);
    int w = text_width(name, n);
    int room = cur_cell_rect.right - cur_cell_rect.left - rw;
    while (w + 2 >= room && size > 8) {
        font_select(--size, 0);
        w = text_width(name, n);
    }
    int x = (cur_cell_rect.left + cur_cell_rect.right - w) / 2;
    if (full) x = cur_cell_rect.left + scaled_px[5];
    if (sw_shift_times) {
        x = cur_cell_rect.left + scaled_px[5];
        if (shift_hours_check && call_lines_view &&
            draw_hours_mismatch_mark((const service_rec *)row_rec, &cur_cell_rect, x))
            x += clock_mark_width(&cur_cell_rect);
    }
    if (row_extid_mark) row_extid_mark(row_rec, &cur_cell_rect);
    set_text_colors(color, -2);
    draw_text(name, x, text_y, n);
    if (svc_rows && call_lines_view) draw_template_marks((const service_rec *)row_rec, &cur_cell_rect);
    draw_heading_flags(row_rec, &cur_cell_rect);
    if (right) {
        font_select(small_px, 0);
        set_text_colors(color, -2);
        draw_text(right, cur_cell_rect.right - scaled_px[3] - text_width(right, rn), text_y, rn);
    }
    font_select(col_font_px, 0);
}

// ---------------------------------------------------------------------------
// The pass

// Whether an arrow key held down with its repeat waiting should stop the
// rest of the row (1) or of the page (2). Only while an arrow is held, and
// only the repeats already queued: pumping the desktop's events here would
// run timers and sockets in the middle of a paint, once per cell. Paper is
// drawn whole, without looking at the keys.
static int arrow_stop() {
    if (!arrow_held || tutorial_playing || export_mode || printing) return 0;
    msg_rec m;
    if (!peek_message(&m, nullptr, MSG_KEYDOWN, MSG_KEYDOWN, PEEK_NOREMOVE | PEEK_NOYIELD)) return 0;
    if (m.wparam == VKEY_UP && cpg->scrly > 0) return 1;
    if (m.wparam == VKEY_DOWN && cpg->scrly + vis_rows < page_row_count) return 1;
    if (m.wparam == VKEY_LEFT && cpg->scrlx > 0) return 2;
    if (m.wparam == VKEY_RIGHT && cpg->scrlx + vis_cols < page_col_count) return 2;
    return 0;
}

// Where row r lies on the screen (rows scrolled away lie nowhere).
static int row_top(int r) {
    rect_rec rc;
    rel_coords++;
    int shown = cell_rect(0, r, &rc);
    rel_coords--;
    return shown ? rc.top : -1;
}

static int row_meets_clip(int r) {
    rect_rec rc;
    rel_coords++;
    int shown = cell_rect(0, r, &rc);
    rel_coords--;
    // Across the whole clip: the row meets it where any of its cells could.
    rc.left = clip_rect.left;
    rc.right = clip_rect.right;
    return shown && rect_intersects(&rc, &clip_rect);
}

// The first of columns lo..hi of row r whose cell reaches the clip's left
// edge, or hi (columns run left to right; the ones scrolled away lie
// nowhere). Page coordinates are on.
static int first_col_at_clip(int lo, int hi, int r) {
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        rect_rec rc;
        cell_rect(mid, r, &rc);
        if (rc.right < clip_rect.left)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The first of rows lo..hi whose row reaches the clip's top edge, or hi.
static int first_row_at_clip(int lo, int hi) {
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        rect_rec rc;
        rel_coords++;
        cell_rect(0, mid, &rc);
        rel_coords--;
        if (rc.bottom < clip_rect.top)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Paints one row: its heading, then each painted column. Returns 2 when
// the rest of the page is to wait for the next repaint.
static int paint_row(int r) {
    // The row's record from the pass's row array: selecting the row would
    // give a record without a day row one, and the page would change by
    // being painted.
    row_rec = r > 0 && r <= pass_row_count ? pass_rows[r - 1] : nullptr;
    if (row_rec) cur_row = row_rec;
    // An away service's slot row shows who is away on its days.
    if (r > 0 && row_rec) refresh_slot_row(row_rec, r);
    if (row_rec && transposed_view) {
        // A service's rows of the by-service view: which of its people.
        cur_subrow = 0;
        for (int i = r - 2; i >= 0 && pass_rows[i] == row_rec; i--) cur_subrow++;
    }
    if (r > 0 && total_row_linked && r == page_row_count) row_rec = total_row;
    if (r > 0 && row_rec && clinic_layer && hl_counts) count_clinic_row((const staff_rec *)row_rec, r);
    // A "Count::" row shows the levels of its daily staffing level rule.
    if (r > 0 && row_rec && is_count_row(row_rec)) fill_level_row((service_rec *)row_rec, 0, 0);
    rel_coords++;
    if (r > 0) {
        cell_rect(0, r, &cur_cell_rect);
        point_rec p;
        cell_text_point(&cur_cell_rect, &p);
        text_x = p.x;
        text_y = p.y;
        if ((rect_intersects(&cur_cell_rect, &clip_rect) || export_mode) && export_row_only <= 0)
            paint_row_heading(r);
    }
    int first = layout_reused ? first_col_at_clip(first_paint_col, last_paint_col, r) : first_paint_col;
    for (int c = first; c <= last_paint_col; c++) {
        // A days-down export row is one day: the pass's column of that day.
        if (export_row_only >= 0 && c != export_row_only + col_day_offset) continue;
        cell_rect(c, r, &cur_cell_rect);
        // On a kept layout nothing is counted across cells: a cell outside
        // the clip has nothing to give.
        if (layout_reused && !rect_intersects(&cur_cell_rect, &clip_rect)) {
            if (cur_cell_rect.left > clip_rect.right) break;
            continue;
        }
        point_rec p;
        cell_text_point(&cur_cell_rect, &p);
        text_x = p.x;
        text_y = p.y;
        cell_color = 15;
        cell_text_buf[0] = 0;
        int inside = export_mode || rect_intersects(&cur_cell_rect, &clip_rect);
        // A highlight-only repaint paints again only the cells whose
        // highlight changed.
        if (inside && hl_repaint && r > 0) inside = cell_highlight_changed(row_rec, c);
        if (inside && hl_repaint && r > 0) cells_repainted++;
        if (r == 0) {
            if (inside && c >= 1) paint_column_heading(c);
            // The clinic column right of the last column heads its own.
            if (inside && c - col_day_offset == page_col_count && !svc_rows && clinic_display_mode()) {
                rect_rec rc;
                cell_rect(page_col_count + 1, 0, &rc);
                draw_clinic_cell(0, nullptr, &rc);
            }
        } else {
            paint_cell(c, r, inside);
        }
        // Only a cell that was painted waits for the keys: looking costs a
        // turn of the event loop.
        int stop = inside ? arrow_stop() : 0;
        if (stop) {
            rel_coords--;
            return stop;
        }
        if (!export_mode && cur_cell_rect.left > clip_rect.right && cur_cell_rect.left > page_area.right)
            break;
    }
    rel_coords--;
    return 0;
}

int render_page(const uint8_t *type_colors) {
    gme_page_fields(cpg);
    if (!cpg) return 0;
    if (person_view && !person_table_view) return -1;
    if (!paint_nest++) rows_cell_kind = row_heading_kind();
    rows_collected = 0;
    // The row selected before the pass stays selected after it: the
    // editing code works on it, whatever rows were painted.
    obj_rec *selected = cur_row;
    unsigned char selected_sub = cur_row_is_sub;
    int selected_subrow = cur_subrow;
    pass_type_colors = type_colors;
    // Days-down pages: the export writes one row at a time; painting
    // exchanges columns and rows for the pass.
    if (swapped_axes && export_mode && !one_row_export) {
        one_row_export = 1;
        for (int r = 0; r <= page_row_count; r++) {
            export_row_only = r;
            render_page(type_colors);
        }
        export_row_only = -1;
        one_row_export = 0;
        paint_nest = 0;
        return 0;
    }
    swapped_in_pass = 0;
    if (swapped_axes == 1) {
        swap_axes();
        swapped_in_pass = 1;
    }
    if (person_view) {
        offsched_pending = 0;
        for (obj_rec *o = service_list; o; o = o->next) o->mark = 0;
        cell_size_class = 1;
    }
    never_blue_services();
    uint8_t saved_style = check_shared_columns();
    tally_divisor = tally_scale();
    if (class_view) prepare_tally_table();
    col_day_offset = 0;
    if (!block_page && !class_view) {
        col_day_offset = cpg->jd - sched_first_jd;
        if (col_day_offset < 0) {
            term_printf("min_day > cpg->jd! ! !\n");
            col_day_offset = 0;
        }
    }
    set_text_scale(0.9f);
    text_style_set(0);
    set_text_scale(0);
    // A kept layout holds the row list its pass built. Block and clinic
    // pages of a block schedule list the call rows (then, with shift rows
    // shown, the shift rows) for the clinic marks; the call and shift pages
    // keep the lines their layout listed. A call and shift schedule's pass
    // lists its rows unless its layout has just listed the same.
    if (!acad_sched && !layout_reused) {
        int type = call_page ? PAGE_CALL : PAGE_SHIFT;
        if (!layout_listed_rows(type)) build_row_list(page_rows, type);
    } else if (!layout_reused && (clinic_page || (block_page && settings.show_clinic_days))) {
        row_list_cache = nullptr;
        row_list_cached(page_rows);
        forget_layout_row_lists();
    }
    decide_switches();
    measure_pass_fonts();
    painted_ranges();
    collect_rows();
    // The row loop.
    int stop = paint_row(0);
    int first = first_paint_row < 1 ? 1 : first_paint_row;
    if (layout_reused && first < last_paint_row) first = first_row_at_clip(first, last_paint_row);
    for (int r = first; r <= last_paint_row && stop != 2; r++) {
        if (layout_reused && !row_meets_clip(r)) {
            if (row_top(r) > clip_rect.bottom) break;
            continue;
        }
        stop = paint_row(r);
    }
    // The end of the pass.
    if (swapped_in_pass) swap_axes();
    swapped_in_pass = 0;
    if (paint_nest == 1 && !export_mode && (hl_counts || count_mode)) draw_highlight_counts();
    if (paint_nest == 1) attach_hl_counts(nullptr, 0);
    if (paint_nest == 1 && !export_mode) draw_page_heading(column_x(1));
    block_heading_style = saved_style;
    col_day_offset = 0;
    set_text_scale(0);
    row_rec = cell_rec = nullptr;
    cur_row = selected;
    cur_row_is_sub = selected_sub;
    cur_subrow = selected_subrow;
    paint_nest = 0;
    rows_collected = 0;
    return 0;
}

// ============================================================================
// Level rows
// ============================================================================

int fill_level_row(service_rec *line, int index, int value) {
    if (!line) return 0;
    (void)index;
    line->level_value = (int16_t)value;
    if (!draw_dc || !cpg || !line->slru || !line->days) return 0;
    int filled = 0;
    for (int c = 1; c <= page_col_count; c++) {
        int i = column_day_index(c);
        if (i < 1 || i > DAY_LAST_INDEX) continue;
        int n = staffing_level_count(c2jd(c), line->slru);
        line->days->v[i] = (int16_t)(n > 0x0fff ? 0x0fff : n < 0 ? 0 : n);
        filled++;
    }
    return filled;
}
