// The calendar format's frame: the week grid of day boxes, their date
// labels and marks, the weekday header and the resize handles; the probes
// that answer geometry by painting again with drawing off; the repaints of
// single lines and bands; the cursor's steps and clamp; the export in week
// bands. See calendar.h.
//
// The grid is laid out from scratch on every pass (cal_lay_out): a day's
// weekday column is its weekday, a week row ends after the last column or,
// with "Separate months", after a month's last day. The frame and the row
// painter (views/calendar_rows.cpp) read the same box table, so a probe
// finds exactly what a paint would draw.
//
// Sections: layout state; the grid; the frame; the paint entry; probes;
// repaints; the cursor; the export.
#include "views/calendar.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_list.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "rules/avail.h"
#include "rules/coverage.h"
#include "rules/side_box.h"
#include "model/shell_hooks.h"
#include "shell/messages.h"
#include "schedfile/header.h"
#include "shell/settings.h"
#include "views/calendar_rows.h"
#include "views/cell_marks.h"
#include "views/cell_paint.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/geometry.h"
#include "views/hotspots.h"
#include "views/page_heading.h"
#include "views/page_layout.h"
#include "views/print_layout.h"
#include "views/redraw.h"
#include "views/repaint.h"
#include "views/request_marks.h"
#include "views/text_layout.h"
#include "views/toolbar.h"
#include "views/view_layout.h"

// ===========================================================================
// Layout state
// ===========================================================================

int cal_box_w = 80, cal_box_h = 90;
int cal_x0, cal_y0;
int cal_last_col = 6;
int cal_line_d, cal_line_l = 16, cal_line_f, cal_rows_fit, cal_lines;
uint8_t cal_margin;
int cal_week_rows_drawn;
int cal_month_bands;
int cal_first_day_col;
int cal_cursor_wcol = -1, cal_cursor_wrow = -1;
int cal_handle_x[2] = {-1, -1};
int cal_sheet_last_day, cal_sheet_rows;

int cal_probe;
int cal_probe_x, cal_probe_y;
int cal_probe_jd;
rect_rec *cal_probe_rect;
uint8_t cal_probe_done;
int cal_hit_jd;
int cal_lowest_bottom;
int cal_half_hit;
int cal_hilite_person;
int cal_second_hl;
int cal_cursor_code = -1;

cal_box_rec cal_boxes[CAL_BOXES];
int cal_box_count;

int cal_hit_line;
int cal_export_row;
uint8_t cal_export_band;

static int probe_depth;        // nesting of probes: only the outermost saves and restores
static uint8_t lay_out_all;    // lay out past the client bottom (the lowest box of cal_max_row)
static int total_week_rows;    // week rows of the whole page, as the last lay-out counted
static point_rec cursor_point; // centre of the cursor line's name, from the last paint
static uint8_t cursor_point_set;

static const char *const month_full[12] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
static const char *const month_short[12] = {"Jan",  "Feb", "Mar",  "Apr", "May", "June",
                                            "July", "Aug", "Sept", "Oct", "Nov", "Dec"};
static const char *const day_short[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Whether weeks of this pass begin on Monday.
static int monday_weeks() {
    return settings.monday_first || (clinic_page && settings.clinic_no_weekends);
}

static int five_day_clinic() {
    return clinic_page && settings.clinic_no_weekends;
}

// The day of a page column (1 the page's first day) and back.
static int col_jd(int col) {
    return cpg ? cpg->jd + col - 1 : 0;
}
static int jd_col(int jd) {
    return cpg ? jd - cpg->jd + 1 : 0;
}

// ===========================================================================
// The grid
// ===========================================================================

int cal_month_changes(int first_jd, int ndays) {
    if (!settings.cal_month_breaks || ndays < 1) return 0;
    date_rec a, b;
    day_to_date(first_jd, &a);
    day_to_date(first_jd + ndays - 1, &b);
    // Months counted round the year: a long page that ends in the month it
    // began (or the next) has gone round once more.
    int n = (b.month - a.month + 12) % 12;
    if (ndays > 200 && n < 2) n += 12;
    return n;
}

int cal_week_rows() {
    if (!cpg) return 0;
    int w = weekday_plain(cpg->jd);
    if (monday_weeks()) w = (w + 6) % 7;
    if (five_day_clinic() && w == 6) w = 0;
    int rows = 1;
    for (int d = 1; d < cpg->ndays; d++)
        if ((w + d) % 7 == 0) rows++;
    return rows;
}

int cal_row_starts(int first_jd, int ndays, int *starts, int max) {
    int rows = 0, prev = -1;
    for (int d = 0; d < ndays; d++) {
        int jd = first_jd + d;
        int col = weekday(jd);
        if (d == 0 || col <= prev || (settings.cal_month_breaks && day_of_month(jd) == 1)) {
            if (rows < max && starts) starts[rows] = jd;
            rows++;
        }
        prev = col;
    }
    return rows;
}

int cache_row_height() {
    cal_box_h = kind_row_height();
    return cal_box_h;
}

void no_op() {}

// Lays out the boxes of the days from the first shown week row down to the
// client bottom (or every day with lay_out_all): column, week row, place.
static void cal_lay_out() {
    cal_box_count = 0;
    total_week_rows = 0;
    if (!cpg) return;
    int skip = cpg->scrly > 0 ? cpg->scrly : 0;
    int sx = cpg->scrlx > 0 ? cpg->scrlx : 0;
    int wrow = 1, prev = -1;
    int bottom = client_rect.bottom;
    int stop = 0;
    cal_first_day_col = -1;
    for (int d = 0; d < cpg->ndays; d++) {
        int jd = cpg->jd + d;
        int col = weekday(jd);
        if (d > 0 && (col <= prev || (settings.cal_month_breaks && day_of_month(jd) == 1))) wrow++;
        prev = col;
        total_week_rows = wrow;
        if (stop || wrow <= skip) continue;
        if (cal_export_band && wrow > skip + 1) break;
        int y = cal_y0 + (wrow - skip - 1) * cal_box_h;
        if (y > bottom && !lay_out_all && print_output != 2) {
            stop = 1;
            continue;
        }
        if (col > cal_last_col || cal_box_count >= CAL_BOXES) continue;
        cal_box_rec *b = &cal_boxes[cal_box_count++];
        b->jd = jd;
        b->col = col;
        b->wrow = wrow;
        b->drawn = col >= sx;
        b->x = cal_x0 + (col - sx) * cal_box_w;
        if (b->x < cal_x0) b->x = cal_x0;
        b->y = y;
        if (cal_first_day_col < 0) cal_first_day_col = col;
    }
}

// The box of a day among those laid out, or null.
static cal_box_rec *box_of(int jd) {
    for (int i = 0; i < cal_box_count; i++)
        if (cal_boxes[i].jd == jd) return &cal_boxes[i];
    return nullptr;
}

void build_person_view_lines() {
    if (!cpg) return;
    // The rows are counted as the table would count them; the calendar's
    // week rows then take the page's row count again.
    select_row(ROW_COUNT_ONLY);
    cal_lines = page_row_count;
    if (person_view && !away_picker_mode) cal_lines = 1;
    int h = cache_row_height();
    int f = font_px;
    int d = f - (int)draw_scale;
    if (f >= h) d -= (f - h + 2) / 2;
    cal_line_d = d;
    cal_line_l = f;
    int first = 2 * f < h ? 2 * f : d;
    if (acad_sched && block_page && cal_lines == 1) first = 2 * f < h ? h / 2 + f / 4 : d;
    if (first > h - 1) first = h - 1;
    cal_line_f = first;
    cal_rows_fit = 0;
    if (first < h)
        for (int j = 1; j <= cal_lines; j++)
            if (first + (j - 1) * cal_line_l < h) cal_rows_fit = j;
    cal_margin = !settings.cal_labels_in_cells && !person_view;
    count_page_rows();
}

void split_cell_rect(const rect_rec *src, rect_rec *dst, int n) {
    int parts = clinic_half_days() == 3 ? 3 : 2;
    int h = (src->bottom - src->top) / parts;
    *dst = *src;
    dst->top = src->top + n * h;
    dst->bottom = src->bottom - (parts - n - 1) * h;
    if (n == 2) dst->top++;
}

// ===========================================================================
// The frame
// ===========================================================================

// The label of a day box: date texts by the day's place, a holiday's name.
static void date_label(const cal_box_rec *b, int first_in_col, char *out, int size, int *grey) {
    date_rec dt = {1, 1, 0};
    day_to_date(b->jd, &dt);
    int year = day_year(b->jd);
    const char *const *names = person_view ? month_short : month_full;
    const char *month = names[(dt.month + 11) % 12];
    *grey = 0;
    int index = day_index(b->jd);
    int slot = index > 0 ? holiday_at_day(index) : 0;
    const char *holiday = slot > 0 && holiday_tab.note[slot - 1] ? holiday_tab.note[slot - 1] : nullptr;
    if (holiday && holiday_tab.kind[slot - 1] == HK_NO_TALLY) *grey = 1;
    int long_form = dt.day == 1 || holiday || (b->col == 0 && (dt.day <= 7 || first_in_col));
    if (holiday) {
        snprintf(out, (size_t)size, "%d %s", dt.day, holiday);
    } else if (long_form) {
        snprintf(out, (size_t)size, "%d %s %d", dt.day, month, year);
        if (export_mode || text_width(out, (int)strlen(out)) > cal_box_w)
            snprintf(out, (size_t)size, "%d %s", dt.day, month);
    } else if (export_mode == 2) {
        if (person_view)
            snprintf(out, (size_t)size, "<i>%d %s</i>", dt.day, month);
        else
            snprintf(out, (size_t)size, "<i>%d <font style='font-size:80%%'>%.2s</font></i>", dt.day,
                     day_short[weekday_plain(b->jd)]);
    } else {
        snprintf(out, (size_t)size, "%d", dt.day);
    }
}

// The ". . ." marker of a box whose rows do not all fit, with its tip.
static void overflow_marker(const cal_box_rec *b) {
    const char *dots = ". . .";
    int w = text_width(dots, 5);
    int right = b->x + cal_box_w - 8;
    int left = right - w;
    int bottom = b->y + cal_box_h - 2, top = b->y + cal_box_h - 7 - font_px / 2;
    fill_rect(left, top, right, bottom, 24);
    set_text_colors(15, -2);
    draw_text(dots, left, bottom - 1, 5);
    int next = b->jd + 7 - b->col;
    date_rec nd;
    day_to_date(next, &nd);
    char day_text[24];
    snprintf(day_text, sizeof day_text, "%d %s", nd.day, month_short[(nd.month + 11) % 12]);
    char tip[200];
    snprintf(
        tip, sizeof tip,
        "Only %d of %d rows are visible.\rUse the horizontal handle above or\rleft of  ' %s '  to make rows "
        "taller.",
        cal_rows_fit, cal_lines, day_text);
    add_hotspot(main_hwnd, tip, 0, 0, left, top, right, bottom, &clip_rect);
}

// Whether the day is one of the page's split days.
static int is_split_day(int jd) {
    for (int i = 0; i < MAX_BLOCKS && cpg->split_days[i]; i++)
        if (cpg->split_days[i] == jd - cpg->jd + 1) return 1;
    return 0;
}

// A resize handle: three one-pixel lines, the middle in 25, with its hover
// region (kinds 1, 2 and 4 with the click bit: the drag code takes them).
static void resize_handle(int x1, int y1, int x2, int y2, const char *tip, int kind) {
    int vertical = x2 - x1 < y2 - y1;
    if (vertical) {
        int x = (x1 + x2) / 2;
        draw_line(x - 1, y1, x - 1, y2, 15);
        draw_line(x, y1, x, y2, 25);
        draw_line(x + 1, y1, x + 1, y2, 15);
    } else {
        int y = (y1 + y2) / 2;
        draw_line(x1, y - 1, x2, y - 1, 15);
        draw_line(x1, y, x2, y, 25);
        draw_line(x1, y + 1, x2, y + 1, 15);
    }
    add_hotspot(main_hwnd, tip, kind, 0, x1, y1, x2, y2, &clip_rect);
}

// Weekday names above the grid and the three resize handles.
static void frame_extras() {
    if (settings.cal_weekday_header && !cal_probe) {
        set_text_colors(15, -2);
        for (int c = cpg->scrlx; c <= cal_last_col; c++) {
            int wd = monday_weeks() ? (c + 1) % 7 : c;
            int x = cal_x0 + (c - cpg->scrlx) * cal_box_w + 2;
            draw_text(day_short[wd], x, cal_y0 - font_px / 4, 3);
        }
    }
    cal_handle_x[0] = cal_handle_x[1] = -1;
    if (cal_probe || printing) return;
    int top = cal_y0;
    int first_col0 = cal_first_day_col == 0;
    if (cal_margin) {
        int reach = first_col0 ? cal_box_h : 16;
        resize_handle(cal_x0 - 1, top, cal_x0 + 1, top + reach, "Resize margin", 0x10001);
        cal_handle_x[0] = cal_x0;
    }
    int reach = cal_first_day_col >= 0 && cal_first_day_col <= 1 ? cal_box_h : 16;
    int cx = cal_x0 + cal_box_w;
    resize_handle(cx - 1, top, cx + 1, top + reach, "Resize columns", 0x10002);
    cal_handle_x[1] = cx;
    int width = cal_margin ? (first_col0 ? cal_box_h : 16) : cal_box_w;
    int y = cal_y0 + cal_box_h;
    int limit = client_rect.bottom - 4;
    if (y > limit) y = limit;
    int left = cal_margin ? cal_x0 - width : cal_x0;
    resize_handle(left, y - 1, left + width, y + 1, "Resize rows", 0x10004);
}

// The line whose available staff a call page's day boxes list: the
// cursor row's, on a call page of a call schedule outside the person view;
// null when no box lists any.
static service_rec *avail_staff_line() {
    if (acad_sched || !call_page || person_view || printing || export_mode || cal_probe) return nullptr;
    if (cursor_row < 1 || cursor_row > cal_lines) return nullptr;
    obj_rec *saved = cur_row;
    select_row(cursor_row);
    service_rec *line = side_box_shift(0);
    cur_row = saved;
    return line;
}

// The staff available for the line that day, in the room the rows that
// fit leave at the bottom of the day box.
static void box_avail_staff(const cal_box_rec *b, service_rec *line) {
    if (!line) return;
    int rows = cal_rows_fit < cal_lines ? cal_rows_fit : cal_lines;
    int top = rows > 0 ? b->y + cal_line_f + (rows - 1) * cal_line_l + 3 : b->y + cal_line_d + 3;
    rect_rec cell{b->x + 1, top, b->x + cal_box_w - 1, b->y + cal_box_h - 1};
    if (cell.bottom - cell.top < line_height()) return;
    draw_avail_staff(line, b->jd, &cell);
}

// The page's note of the day, right of the date label.
static void box_page_note(const cal_box_rec *b, const char *label) {
    if (!cell_notes_hook || !cpg->notes) return;
    int index = day_index(b->jd);
    if (index < 1 || index > DAY_LAST_INDEX) return;
    int x = b->x + scaled_px[2] + text_width(label, (int)strlen(label)) + 3;
    rect_rec r{x, b->y + 2, x + 11, b->y + 13};
    cell_notes_hook(cpg, index, &r);
}

int paint_cal_frame(void *data) {
    (void)data; // the available-staff boxes find their line themselves
    if (!cpg) return 0;
    cal_lay_out();
    cal_week_rows_drawn = 0;
    cal_sheet_last_day = 0;
    int last_col0_row = -1;
    int drawn_boxes = 0;
    int printable = print_job.cal_fit_h ? print_job.cal_fit_h : 0;
    service_rec *avail_line = avail_staff_line();
    for (int i = 0; i < cal_box_count; i++) {
        const cal_box_rec *b = &cal_boxes[i];
        if (!b->drawn) continue;
        int x = b->x, y = b->y;
        int rows_here = b->wrow - (cpg->scrly > 0 ? cpg->scrly : 0);
        if (rows_here > cal_week_rows_drawn) cal_week_rows_drawn = rows_here;
        if (cal_probe == CAL_PROBE_DAY) {
            if (cal_probe_jd) {
                if (b->jd == cal_probe_jd) {
                    if (cal_probe_rect) *cal_probe_rect = {x, y, x + cal_box_w, y + cal_box_h};
                    cal_probe_done = 1;
                    return cal_week_rows_drawn;
                }
                continue;
            }
            if (y + cal_box_h > cal_lowest_bottom) cal_lowest_bottom = y + cal_box_h;
            if (cal_probe_x > x && cal_probe_x < x + cal_box_w && cal_probe_y > y &&
                cal_probe_y < y + cal_box_h) {
                cal_hit_jd = b->jd;
                cal_probe_done = 1;
                return cal_week_rows_drawn;
            }
            continue;
        }
        drawn_boxes++;
        // A week row fits the sheet when its boxes end above the printable
        // bottom; the last day of such a row closes the sheet.
        if (printing && printable && y + cal_box_h <= print_job.top_offset + printable) {
            cal_sheet_last_day = b->jd;
            cal_sheet_rows = rows_here;
        }
        char label[120];
        int grey = 0;
        int first_in_col = b->col == 0 && last_col0_row < 0;
        if (b->col == 0) last_col0_row = b->wrow;
        date_label(b, first_in_col, label, sizeof label, &grey);
        if (export_mode) {
            // The heading column of the band's first row: an empty cell of its class.
            if (export_mode == 2 && drawn_boxes == 1 && cal_margin && !settings.cal_labels_in_cells &&
                !person_view)
                export_cell(0, cal_export_row, " ", sch_hdr.dark ? 47 : 35);
            export_cell(b->col + (cal_margin ? 1 : 0), cal_export_row, label, grey ? 7 : 15);
            continue;
        }
        // The person view's person: the record the views fixed for select_row.
        staff_rec *pv = person_view ? (staff_rec *)fixed_row_obj : nullptr;
        if (pv && find_obj(OBJ_STAFF, pv->id) != pv) pv = nullptr;
        if (pv) {
            if (!staff_active_share(pv, b->jd)) {
                fill_rect(x, y, x + cal_box_w, y + cal_box_h, 7);
                add_hotspot(main_hwnd, "Not on staff", 0, 0, x, y, x + cal_box_w, y + cal_box_h, &clip_rect);
            }
            if (pv->hire && b->jd == pv->hire) snprintf(label, sizeof label, "Hire date");
            if (pv->quit && b->jd == pv->quit) snprintf(label, sizeof label, "Last day");
        }
        if (!pv || staff_active_share(pv, b->jd))
            fill_rect(x + 1, y + 1, x + cal_box_w - 1, y + cal_box_h - 1, 0);
        draw_rect_outline(x, y, x + cal_box_w, y + cal_box_h, 15);
        if (!printing && cal_rows_fit < cal_lines) overflow_marker(b);
        if (drawn_boxes >= 4 && is_split_day(b->jd)) {
            draw_line(x, y, x, y + cal_box_h, 1);
            int below = cal_box_h < 17 ? 2 : cal_box_h < 33 ? 8 : 16;
            add_hotspot(main_hwnd, "Switch day", 0, 0, x - 1, y + below, x + 1, y + cal_box_h, &clip_rect);
        }
        if (special_day_at(day_index(b->jd))) {
            // A special day colours the band its date stands in.
            rect_rec band{x + 1, y + 1, x + cal_box_w - 1, y + cal_line_d + 4};
            draw_holiday_mark(b->jd, &band);
        }
        set_text_colors(grey ? 7 : 15, -2);
        draw_text(label, x + scaled_px[2], y + cal_line_d, (int)strlen(label));
        if (!person_view) {
            int index = day_index(b->jd);
            if (index > 0) draw_coverage_dots(index, x + cal_box_w - 4, y + 4, x + cal_box_w);
        }
        box_page_note(b, label);
        box_avail_staff(b, avail_line);
    }
    // Month boundaries: a line along the top of each month's first week.
    if (settings.cal_month_breaks && !cal_probe && !export_mode)
        for (int i = 1; i < cal_box_count; i++) {
            const cal_box_rec *b = &cal_boxes[i];
            if (day_of_month(b->jd) != 1 || !b->drawn) continue;
            int right = cal_x0 + (cal_last_col + 1 - cpg->scrlx) * cal_box_w;
            draw_line(b->x, b->y, right, b->y, 15);
            draw_line(cal_x0, b->y - 1, b->x, b->y - 1, 15);
        }
    frame_extras();
    // The sheet layout sizes the paper by the week rows this pass reached.
    if (printing && !cal_probe && !probe_depth) print_job.cal_last_row = cal_week_rows_drawn;
    return cal_week_rows_drawn;
}

// ===========================================================================
// The paint entry
// ===========================================================================

// The id the cursor cell shows, -1 for none.
static int cursor_cell_id() {
    if (cursor_col < 1 || cursor_row < 1 || cursor_row > cal_lines) return -1;
    obj_rec *saved = cur_row;
    day_array_rec *days = select_row(cursor_row);
    int index = day_index(col_jd(cursor_col));
    int id = days && index > 0 ? days->v[index] : 0;
    cur_row = saved;
    return id > 0 ? id : -1;
}

int paint_calendar(const uint8_t *key_buffer) {
    if (!cpg) return 0;
    int saved_col = cursor_col;
    int saved_jd = cpg->jd, saved_ndays = cpg->ndays;
    uint8_t saved_monday = settings.monday_first;
    font_select(font_px, 0);
    build_person_view_lines();
    cal_box_w = kind_col_width();
    cal_box_h = kind_row_height();
    cal_x0 = column_x(0) + (cal_margin ? kind_name_width() : 0);
    cal_y0 = row_y_tab[0];
    // 1. The cursor code: what the highlight follows.
    if (!cal_probe) {
        cal_cursor_code = settings.hl_match ? cursor_cell_id() : -1;
        cal_second_hl = 0;
        if (cal_cursor_code > 0 && svc_rows) {
            staff_rec *p = (staff_rec *)find_obj(OBJ_STAFF, cal_cursor_code);
            if (p) cal_second_hl = p->spouse;
        }
    }
    // 2. Five-day clinic weeks start on a Monday.
    cal_last_col = 6;
    if (five_day_clinic()) {
        settings.monday_first = 1;
        cal_last_col = 4;
        int w = weekday_plain(cpg->jd);
        int skip = w == 6 ? 2 : w == 0 ? 1 : 0;
        if (skip && cpg->ndays > skip) {
            cpg->jd += skip;
            cpg->ndays -= skip;
            cursor_col -= skip;
        }
    }
    // 3. Month bands add week rows to the layout's row count.
    cal_month_bands = cal_month_changes(cpg->jd, cpg->ndays);
    calendar_heading_rows = cal_month_bands;
    // 4. The frame, then the rows.
    cal_cursor_wcol = cal_cursor_wrow = -1;
    paint_cal_frame(nullptr);
    if (!cal_probe_done && (cal_probe != CAL_PROBE_DAY)) paint_cal_rows(key_buffer);
    // The title band over the grid (with the date stamp and sheet number on paper).
    if (!cal_probe && !probe_depth && !export_mode) {
        draw_page_heading(cal_x0);
        // The period arrows in the corner, as the table format has them
        // (not on paper: they leave out printing themselves).
        draw_quarter_arrows();
    }
    // 5. Everything as it was.
    cpg->jd = saved_jd;
    cpg->ndays = saved_ndays;
    settings.monday_first = saved_monday;
    cursor_col = saved_col;
    return 0;
}

void cal_set_cursor_point(int x, int y) {
    cursor_point = {x, y};
    cursor_point_set = 1;
}

// ===========================================================================
// Probes
// ===========================================================================

// The state a probe changes, kept by the outermost probe.
struct probe_save_rec {
    uint8_t repaint_on, hotspot_suspend;
    int cursor_col, cursor_row, scrlx, scrly;
    obj_rec *cur_row;
    int probe;
};

static void probe_begin(probe_save_rec *s) {
    s->repaint_on = repaint_on;
    s->hotspot_suspend = hotspot_suspend;
    s->cursor_col = cursor_col;
    s->cursor_row = cursor_row;
    s->scrlx = cpg ? cpg->scrlx : 0;
    s->scrly = cpg ? cpg->scrly : 0;
    s->cur_row = cur_row;
    s->probe = cal_probe;
    probe_depth++;
    repaint_on = 0;
    hotspot_suspend = 1;
    cal_probe_done = 0;
}

static void probe_end(const probe_save_rec *s) {
    probe_depth--;
    repaint_on = s->repaint_on;
    hotspot_suspend = s->hotspot_suspend;
    cursor_col = s->cursor_col;
    cursor_row = s->cursor_row;
    if (cpg) {
        cpg->scrlx = s->scrlx;
        cpg->scrly = s->scrly;
    }
    cur_row = s->cur_row;
    cal_probe = s->probe;
    cal_probe_rect = nullptr;
    cal_probe_jd = 0;
    cal_probe_done = 0;
    count_page_rows();
}

int cal_hit_day(int x, int y, int move) {
    hit_col = -1;
    if (!cpg) return 0;
    probe_save_rec s;
    probe_begin(&s);
    cal_hit_jd = 0;
    cal_probe_x = x;
    cal_probe_y = y;
    cal_probe_jd = 0;
    cal_probe = CAL_PROBE_DAY;
    paint_calendar(nullptr);
    int jd = cal_hit_jd;
    probe_end(&s);
    if (!jd) return 0;
    hit_col = jd_col(jd);
    if (move) cursor_col = hit_col;
    return 1;
}

int cal_hit_test(int x, int y, int move) {
    hit_col = hit_row = -1;
    if (!cpg) return 0;
    probe_save_rec s;
    probe_begin(&s);
    cal_probe_x = x;
    cal_probe_y = y;
    cal_probe = CAL_PROBE_LINE;
    cal_hit_jd = 0;
    cal_hit_line = 0;
    cal_half_hit = 0;
    paint_calendar(nullptr);
    int jd = cal_hit_jd, row = cal_hit_line;
    probe_end(&s);
    if (!jd || row < 0) return 0;
    hit_col = jd_col(jd);
    hit_row = row;
    if (move) {
        cursor_col = hit_col;
        cursor_row = hit_row;
    }
    return 1;
}

int cal_cell_rect(int column, int row, rect_rec *rect) {
    if (!rect) return 0;
    *rect = {-1, -1, -1, -1};
    if (!cpg) return 0;
    if (column < 1) column = 1;
    probe_save_rec s;
    probe_begin(&s);
    cursor_col = column;
    cursor_row = row;
    cal_probe_rect = rect;
    cal_probe = CAL_PROBE_NONE;
    int jd = col_jd(column);
    // A day scrolled away above: laid out from the top, then the top of
    // the grid is its place.
    cal_lay_out_probe_first();
    if (cal_box_count && jd < cal_boxes[0].jd && cpg->scrly > 0) {
        int sy = cpg->scrly;
        cpg->scrly = 0;
        paint_calendar(nullptr);
        cpg->scrly = sy;
        if (rect->top >= 0) rect->top = rect->bottom = cal_y0;
    } else {
        paint_calendar(nullptr);
    }
    probe_end(&s);
    return rect->left >= 0;
}

int cal_day_rect(int jd, rect_rec *rect) {
    if (rect) *rect = {-1, -1, -1, -1};
    if (!cpg || jd < cpg->jd || jd >= cpg->jd + cpg->ndays) return 0;
    rect_rec r = {-1, -1, -1, -1};
    probe_save_rec s;
    probe_begin(&s);
    cal_probe = CAL_PROBE_DAY;
    cal_probe_jd = jd;
    cal_probe_rect = &r;
    paint_calendar(nullptr);
    int found = cal_probe_done;
    probe_end(&s);
    if (rect) *rect = r;
    return found && r.left >= 0;
}

int cal_columns_layout(int *x0, int *cols) {
    int margin = !settings.cal_labels_in_cells && !person_view;
    if (x0) *x0 = column_x(0) + (margin ? kind_name_width() : 0);
    if (cols) *cols = five_day_clinic() ? 5 : 7;
    return kind_col_width();
}

int cal_max_row() {
    if (!cpg) return 0;
    int hc = hit_col, hr = hit_row;
    probe_save_rec s;
    probe_begin(&s);
    cpg->scrlx = cpg->scrly = 0;
    cal_lowest_bottom = 0;
    cal_hit_jd = 0;
    cal_probe = CAL_PROBE_DAY;
    cal_probe_jd = 0;
    cal_probe_x = client_rect.left;
    cal_probe_y = client_rect.bottom;
    lay_out_all = 1;
    paint_calendar(nullptr);
    lay_out_all = 0;
    int lowest = cal_lowest_bottom;
    probe_end(&s);
    hit_col = hc;
    hit_row = hr;
    return lowest;
}

int cal_cursor_center(point_rec *p) {
    if (!cursor_point_set) return 0;
    if (p) *p = cursor_point;
    return 1;
}

int cal_sheet_fit(int h, int *last_day) {
    if (!cpg) return 0;
    probe_save_rec s;
    probe_begin(&s);
    uint8_t was = printing;
    int fit = print_job.cal_fit_h, top = print_job.top_offset;
    printing = 1;
    print_job.cal_fit_h = h;
    print_job.top_offset = row_y_tab[0];
    cal_probe = CAL_PROBE_NONE;
    cal_probe_done = 1; // the frame alone: no line is asked
    cpg->scrly = 0;
    cal_sheet_rows = 0;
    paint_calendar(nullptr);
    printing = was;
    print_job.cal_fit_h = fit;
    print_job.top_offset = top;
    int rows = cal_sheet_rows, day = cal_sheet_last_day;
    probe_end(&s);
    if (last_day) *last_day = day;
    return rows;
}

// Lays the grid out for a probe without painting (the first box shown).
void cal_lay_out_probe_first() {
    cal_x0 = column_x(0) + (cal_margin ? kind_name_width() : 0);
    cal_y0 = row_y_tab[0];
    cal_box_w = kind_col_width();
    cal_box_h = kind_row_height();
    cal_lay_out();
}

// ===========================================================================
// Repaints
// ===========================================================================

static void repaint_rect(const rect_rec *r) {
    if (!repaint_on || !cpg) return;
    redraw_requests++;
    draw_begin(nullptr);
    set_clip_r(r);
    repaint_page();
    draw_end();
}

void redraw_cal_header() {
    rect_rec band = {client_rect.left, cal_y0, cal_x0, cal_y0 + cal_box_h};
    repaint_rect(&band);
    rect_rec rest = {client_rect.left, cal_y0 + cal_box_h, cal_x0, client_rect.bottom};
    repaint_rect(&rest);
}

void redraw_cal_day_headers(int n) {
    if (!cpg) return;
    for (int c = cursor_col; c <= cursor_col + n && c <= cpg->ndays; c++) {
        rect_rec r;
        if (!cal_cell_rect(c, 0, &r)) continue;
        repaint_rect(&r);
    }
}

void redraw_cal_cells(int col1, int row1, int col2, int row2) {
    if (!cpg || !repaint_on) return;
    if (col1 > col2) {
        int t = col1;
        col1 = col2;
        col2 = t;
    }
    rect_rec u = {-1, -1, -1, -1};
    if (col2 - col1 >= 8) {
        rect_rec a, b;
        cal_cell_rect(col1, row1, &a);
        cal_cell_rect(col2, row2, &b);
        int top = a.top >= 0 ? a.top : cal_y0;
        int bottom = b.bottom >= 0 ? b.bottom : client_rect.bottom;
        u = {cal_x0, top, cal_x0 + 7 * cal_box_w, bottom + 1};
        repaint_rect(&u);
        return;
    }
    for (int c = col1; c <= col2; c++) {
        for (int k = 0; k < 2; k++) {
            rect_rec r;
            if (!cal_cell_rect(c, k ? row2 : row1, &r)) continue;
            if (r.top > client_rect.bottom) break;
            if (u.left < 0)
                u = r;
            else
                rect_union(&u, &u, &r);
        }
    }
    if (u.left < 0) return;
    u.bottom++;
    repaint_rect(&u);
}

void redraw_cal_cursor_move(int old_col, int old_row) {
    if (!cpg || !repaint_on) return;
    if ((old_col == 0 || cursor_col == 0) && !settings.cal_labels_in_cells) {
        rect_rec band = {0, cal_y0, client_rect.right, client_rect.bottom};
        repaint_rect(&band);
        return;
    }
    // The day boxes list the staff available for the cursor's line.
    if (old_row != cursor_row && avail_staff_line()) {
        redraw_client();
        return;
    }
    rect_rec a, b;
    int ha = cal_cell_rect(old_col, old_row, &a);
    int hb = cal_cell_rect(cursor_col, cursor_row, &b);
    if (ha) repaint_rect(&a);
    if (hb) repaint_rect(&b);
}

void hilite_cal_person(int person_id) {
    if (!calendar_view || !settings.hl_match || clinic_layer) return;
    cal_hilite_person = person_id;
    rect_rec all = client_rect;
    repaint_rect(&all);
}

void hilite_cal_id(int id) {
    cal_hilite_person = id;
    rect_rec all = client_rect;
    repaint_rect(&all);
}

// ===========================================================================
// The cursor
// ===========================================================================

// Visible weekday columns and week rows of the page area.
static int visible_cal_cols() {
    int n = cal_box_w > 0 ? (page_area.right - cal_x0) / cal_box_w : 0;
    return n < 1 ? 1 : n;
}
static int visible_cal_rows() {
    int n = cal_box_h > 0 ? (page_area.bottom - cal_y0) / cal_box_h : 0;
    return n < 1 ? 1 : n;
}

int cal_clamp_cursor(int flags) {
    if (!cpg) return 0;
    int oc = cursor_col, orow = cursor_row, sx = cpg->scrlx, sy = cpg->scrly;
    if (cursor_col > cpg->ndays) cursor_col = cpg->ndays;
    if (cursor_col < 0) cursor_col = 0;
    if (cursor_row > cal_lines) cursor_row = cal_lines;
    if (cursor_row < 0) cursor_row = 0;
    if (person_view && !acad_sched) {
        if (cursor_col < 1) cursor_col = 1;
        if (cursor_row < 1) cursor_row = 1;
    }
    if (cursor_col == 0 || !(flags & 2)) return oc != cursor_col || orow != cursor_row;
    // The cursor's week-grid place, from the whole page laid out.
    int jd = col_jd(cursor_col);
    int skip = cpg->scrly;
    cpg->scrly = 0;
    lay_out_all = 1;
    cal_lay_out_probe_first();
    lay_out_all = 0;
    cpg->scrly = skip;
    cal_box_rec *b = box_of(jd);
    if (!b) return oc != cursor_col || orow != cursor_row;
    int vc = visible_cal_cols(), vr = visible_cal_rows();
    if (cpg->scrlx > b->col) cpg->scrlx = b->col;
    if (cpg->scrlx < b->col - vc + 1) cpg->scrlx = b->col - vc + 1;
    if (cpg->scrly > b->wrow - 1) cpg->scrly = b->wrow - 1;
    if (cpg->scrly < b->wrow - vr) cpg->scrly = b->wrow - vr;
    if (cpg->scrlx < 0) cpg->scrlx = 0;
    if (cpg->scrly < 0) cpg->scrly = 0;
    cal_lay_out_probe_first();
    return oc != cursor_col || orow != cursor_row || sx != cpg->scrlx || sy != cpg->scrly;
}

int cal_step_cursor(int dcol, int drow, int flags) {
    if (!cpg) return 0;
    int oc = cursor_col, orow = cursor_row, sx = cpg->scrlx, sy = cpg->scrly;
    if (flags & 1) {
        cursor_col += dcol;
        cursor_row += drow;
        if (cursor_col > 0 && cpg->ndays > 0) {
            uint8_t saved_monday = settings.monday_first;
            if (five_day_clinic()) settings.monday_first = 1;
            int last = five_day_clinic() ? 4 : 6;
            int steps = 0;
            while (weekday(col_jd(cursor_col)) > last) {
                int forward = dcol > 0 && cursor_col < cpg->ndays;
                cursor_col += forward ? 1 : -1;
                if (++steps > 400 || cursor_col < 1) {
                    cursor_col = oc;
                    break;
                }
            }
            settings.monday_first = saved_monday;
        }
        cal_clamp_cursor(2);
    }
    if (flags & 2) {
        cpg->scrlx += dcol;
        cpg->scrly += drow;
        int mx = cal_last_col + 1 - visible_cal_cols(),
            my = cal_week_rows() + cal_month_bands - visible_cal_rows();
        if (cpg->scrlx > mx) cpg->scrlx = mx;
        if (cpg->scrly > my) cpg->scrly = my;
        if (cpg->scrlx < 0) cpg->scrlx = 0;
        if (cpg->scrly < 0) cpg->scrly = 0;
    }
    arrow_held = 0;
    for (int vk = VKEY_LEFT; vk <= VKEY_DOWN; vk++)
        if (key_state(vk) & 0x8000) arrow_held = 1;
    int scrolled = sx != cpg->scrlx || sy != cpg->scrly;
    int moved = oc != cursor_col || orow != cursor_row;
    if (scrolled) {
        redraw_client();
    } else if (moved) {
        redraw_cal_cursor_move(oc, orow);
        if (settings.hl_match && cursor_cell_id() != cal_cursor_code) redraw_all_cells();
    }
    if (moved) refresh_all_views();
    return moved;
}

// ===========================================================================
// The export
// ===========================================================================

int export_calendar() {
    if (!cpg) return 0;
    int sx = cpg->scrlx, sy = cpg->scrly;
    uint8_t labels = settings.cal_labels_in_cells;
    cpg->scrlx = cpg->scrly = 0;
    uint8_t saved_on = repaint_on;
    repaint_on = 0;
    // The web options may leave out the lines not active in the page's
    // days: the rows are listed again with that filter, and again without
    // it afterwards.
    update_row_window_filter();
    row_list_cache = nullptr;
    if (block_page || (clinic_page && transposed_view))
        row_list_cached(page_rows);
    else if (!person_view)
        build_row_list(page_rows, (int)cpg->kind_field);
    // The table's layout listed its rows for a page; these replace them.
    forget_layout_row_lists();
    if (row_window_filter) select_row(ROW_COUNT_ONLY);
    int weeks = cal_week_rows() + cal_month_changes(cpg->jd, cpg->ndays);
    cal_export_row = 0;
    for (int w = 0; w < weeks; w++) {
        cpg->scrly = w;
        cal_export_band = 1;
        paint_calendar(type_colors);
        cal_export_band = 0;
        cal_export_row += (cal_rows_fit < cal_lines ? cal_rows_fit : cal_lines) + 1;
    }
    repaint_on = saved_on;
    cpg->scrlx = sx;
    cpg->scrly = sy;
    settings.cal_labels_in_cells = labels;
    if (row_window_filter) {
        row_window_filter = 0;
        row_list_cache = nullptr;
        select_row(ROW_COUNT_ONLY);
    }
    return 1;
}
