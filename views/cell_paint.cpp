// The painting of one body cell of the table format. See cell_paint.h.
//
// Contents:
//   1. What a cell holds (its code, its record, its split state)
//   2. Block cells: one service, a split pair or the runs of a multi-day column
//   3. Line cells: a person on a call or shift line, split shifts
//   4. The text: style, fitting, fading and output (screen, paper, export)
//   5. After the contents: strikes of unstaffed days, open cells, coverage
//   6. paint_cell
//
// The frame has laid the cell out (cur_cell_rect, text_x, text_y) and will
// paint the next one; nothing here selects a row, so painting never moves
// the current row.
#include "model/colors.h"
#include "views/cell_paint.h"
#include "model/rows.h"
#include "views/site_view.h"
#include "tally/block_cells.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/clinic_times.h"
#include "model/display_name.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/patterns.h"
#include "model/records.h"
#include "model/requests.h"
#include "model/row_list.h"
#include "model/row_preds.h"
#include "model/term.h"
#include "model/text.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "rules/avail.h"
#include "rules/conflicts.h"
#include "rules/coverage.h"
#include "rules/prereq.h"
#include "rules/staffing.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/avail_marks.h"
#include "views/block_runs.h"
#include "views/calendar_rows.h"
#include "views/cell_marks.h"
#include "views/cell_overlays.h"
#include "views/clinic_cells.h"
#include "views/count_row.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/geometry.h"
#include "views/gme_page.h"
#include "views/grid_lines.h"
#include "views/highlight.h"
#include "views/linked_names.h"
#include "views/hotspots.h"
#include "views/page_layout.h"
#include "views/request_marks.h"
#include "views/shift_dates.h"
#include "views/split_paint.h"
#include "views/staffing_marks.h"
#include "views/table_frame.h"
#include "views/tally_table.h"
#include "views/text_layout.h"
#include "views/xcover_marks.h"

enum { DAY_CODE_MASK = 0x0F, CROSS_COVER_BASE = 10000 };

// ============================================================================
// 1. What a cell holds
// ============================================================================

// The page column of a painted column.
static int page_col(int c) {
    return c - col_day_offset;
}

// The day index a column of the current page shows.
static int col_index(int c) {
    return column_day_index(page_col(c));
}

static int is_cursor_cell(int c, int r) {
    return page_col(c) == cursor_col && r == cursor_row;
}

// ============================================================================
// 4. The text
// ============================================================================

// Whether the row's per-day flags mark the day (bits 2-3: the flags of a
// locked day), which fades the cell's text.
static int row_day_marked(int index) {
    if (!row_rec || !row_rec->xpay || index < 1 || index > DAY_LAST_INDEX) return 0;
    return row_rec->xpay->v[index] & 0x0C;
}

// Draws (or exports) the cell text in colour, centred on text_x; a day the
// row's flags mark is faded by half (by 30 percent for colour 2).
static void put_text(int c, int r, const char *text, int color, int fit) {
    if (export_mode) {
        export_cell(page_col(c), r, text, color);
        return;
    }
    if (!repaint_on || !text[0]) return;
    int8_t fade = fade_percent;
    int target = fade_target;
    if (row_day_marked(block_page ? col_index(c) : c)) {
        fade_percent = color == 2 ? 30 : 50;
        fade_target = color_remap[0];
    }
    int n = str_len(text);
    int w = text_width(text, n);
    int room = cur_cell_rect.right - cur_cell_rect.left + 1;
    int size = col_font_px;
    // A text as wide as the cell gets a smaller font.
    while (fit && w + 2 >= room && size > 8) {
        font_select(--size, 0);
        w = text_width(text, n);
    }
    set_text_colors(color, -2);
    draw_text_at(text, text_x - w / 2, text_y);
    fade_percent = fade;
    fade_target = target;
    if (size != col_font_px) font_select(col_font_px, 0);
}

// put_text for a line's person; one who came through a linked schedule is
// faded by 40 percent, with the other-schedule mark 5 pixels left of the
// text, which moves 3 pixels right to make room.
static void put_linked_text(int c, int r, const char *text, int color, int via_link) {
    if (!via_link || export_mode || !repaint_on) {
        put_text(c, r, text, color, 0);
        return;
    }
    int saved_x = text_x;
    int8_t saved_fade = fade_percent;
    text_x += 3;
    int left = text_x - text_width(text, str_len(text)) / 2;
    draw_other_sch_tip(left - 5, text_y - col_font_px / 3, main_hwnd, nullptr, nullptr, nullptr);
    fade_percent = 40;
    put_text(c, r, text, color, 0);
    fade_percent = saved_fade;
    text_x = saved_x;
}

// With the weekday filter (block pages of one-day columns): a service that
// does not run on the day's weekday, or on a holiday unless it works on
// holidays, shows nothing.
static int filtered_out(const service_rec *s, int index) {
    if (!sw_weekday_filter || !s) return 0;
    int jd = day_of_index(index);
    if ((s->weekdays & 127) != 127 && !(s->weekdays & (1 << weekday_plain(jd)))) return 1;
    return !s->sdoh && holiday_at_day(index);
}

// Sets the record's text style for the drawing of its text.
static void record_style(const obj_rec *rec) {
    text_style_set(rec ? rec->kind_bytes[KB_BIU] & 7 : 0);
}

// ============================================================================
// 2. Block cells
// ============================================================================

static const char *service_name(int id, char *buf, int size) {
    obj_rec *o = find_obj(OBJ_SERVICE, id);
    if (!o) {
        if (id > 0) {
            term_printf("!csnd:  %d  (%d %d)\n", id, cursor_col, cursor_row);
            snprintf(buf, size, "%d", id);
            return buf;
        }
        return "";
    }
    snprintf(buf, size, "%s",
             (settings.use_abbreviations && (swapped_axes || transposed_view)) ? shown_abbr(o) : o->name);
    return buf;
}

// A split block's pair drawn through draw_split_pair.
static void paint_split_pair(int c, int r, int first, int second, int arrow) {
    split_half1 = (service_rec *)find_obj(OBJ_SERVICE, first);
    split_half2 = (service_rec *)find_obj(OBJ_SERVICE, second);
    service_name(first, split_name1, sizeof split_name1);
    service_name(second, split_name2, sizeof split_name2);
    // The pair in the names the cell shows (name_pair_text gives the
    // abbreviations of other views).
    char text[2 * NAME_SIZE + 4];
    snprintf(text, sizeof text, "%s | %s", split_name1[0] ? split_name1 : "--",
             split_name2[0] ? split_name2 : "--");
    int color = settings.split_blocks_red ? 12 : 15;
    if (export_mode) {
        export_cell(page_col(c), r, text, color);
        return;
    }
    // A pair wider than the cell takes a smaller font.
    int size = col_font_px, room = cur_cell_rect.right - cur_cell_rect.left + 1;
    while (size > 8 && text_width(text, str_len(text)) + 2 >= room) font_select(--size, 0);
    point_rec pos = {text_x, text_y};
    const char *one = draw_split_pair(text, 0, &pos, color, arrow);
    if (one) {
        set_text_colors(color, -2);
        draw_text_at(one, pos.x, pos.y);
    }
    if (size != col_font_px) font_select(col_font_px, 0);
}

// The arrow side of a split block that continues a neighbouring block.
static int split_arrow(const staff_rec *p, int col) {
    if (!settings.split_block_arrows || export_mode == 1) return 0;
    if (col > 1 && p->block_split[col - 1] == 0 && p->block_svc[col - 1] == p->block_svc[col]) return 1;
    if (col + 1 < MAX_BLOCKS && p->block_split[col + 1] == 0 && p->block_svc[col + 1] == p->block_svc2[col])
        return 3;
    return 0;
}

// Adds a person's block cell to the highlight counts: a block of its own
// with its halves, a day, or the days of a multi-day column (counted once
// when one of them holds the highlighted code).
static void count_block_cell(const staff_rec *p, int c, int r, int value) {
    if (!hl_counts) return;
    int col = page_col(c);
    if (col_days == 0 && col >= 1 && col < MAX_BLOCKS && (p->block_svc[col] || p->block_split[col])) {
        count_hl_cell(col, col, r, p->block_svc, p->block_svc2, p->block_split);
        return;
    }
    int span[2];
    col_day_span(col, 0, span);
    int16_t shown = (int16_t)value;
    int code = hl_codes[0] ? hl_codes[0] : hl_pins[0];
    for (int i = span[0]; p->days && i <= span[1] && i >= 1 && i <= DAY_LAST_INDEX; i++)
        if (p->days->v[i] == code) shown = (int16_t)code;
    count_hl_cell(col, 0, r, &shown, nullptr, nullptr);
}

// ============================================================================
// The cursor-match highlight's fill
// ============================================================================

// The fill of a cell whose highlight kind (cell_highlight) is kind: the
// highlight colour for the code under the cursor or its pin, the previous
// highlight's colour (the background) while a highlight-only repaint takes
// it away; 0 none. The cursor cell on screen keeps the cursor's own fill.
static int match_fill(int c, int r, int kind) {
    if (!kind || !repaint_on || export_mode) return 0;
    if (is_cursor_cell(c, r) && !printing) return 0;
    int previous = kind == 2 || kind == 4;
    return previous ? hl_prev_color : hl_color;
}

// Shades the cell when it holds what the cursor cell holds.
static void shade_match(int c, int r, int kind) {
    int fill = match_fill(c, r, kind);
    if (fill) draw_cell_background(c, r, fill);
}

// The highlight kind of a block page's person cell: a block of its own
// (either half of a split block), else any day of the column's days.
static int block_cell_match(const staff_rec *p, int c) {
    if (!settings.hl_match && !hl_repaint) return 0;
    int col = page_col(c);
    if (col_days == 0 && col >= 1 && col < MAX_BLOCKS && (p->block_svc[col] || p->block_split[col])) {
        int kind = cell_highlight(p->block_svc, nullptr, nullptr, col);
        if (!kind && p->block_split[col] == 2) kind = cell_highlight(p->block_svc2, nullptr, nullptr, col);
        return kind;
    }
    if (!p->days) return 0;
    int span[2];
    col_day_span(col, 0, span);
    for (int i = span[0]; i <= span[1] && i >= 1 && i <= DAY_LAST_INDEX; i++) {
        int kind = cell_highlight(p->days->v, nullptr, nullptr, i);
        if (kind) return kind;
    }
    return 0;
}

// A person's cell of a block page.
static void paint_block_cell(int c, int r, int inside) {
    staff_rec *p = (staff_rec *)row_rec;
    int col = page_col(c);
    int value = 0, split = 0;
    if (col_days == 0 && col >= 1 && col < MAX_BLOCKS && (p->block_svc[col] || p->block_split[col])) {
        value = p->block_svc[col];
        split = p->block_split[col];
    } else {
        int i = col_index(c);
        value = p->days && i >= 1 && i <= DAY_LAST_INDEX ? p->days->v[i] : 0;
    }
    if (!value && !split) {
        // An empty block still shows the person's requests while they are
        // shown: vacations are entered before the rotations.
        if (inside && repaint_on && settings.show_requests)
            draw_block_requests(p, &cur_cell_rect, page_col(c));
        return;
    }
    count_block_cell(p, c, r, value);
    if (!inside) return;
    shade_match(c, r, block_cell_match(p, c));
    rect_rec *rc = &cur_cell_rect;
    service_rec *svc = value > 0 ? (service_rec *)find_obj(OBJ_SERVICE, value) : nullptr;
    if (svc) svc->legend |= 1; // shown on this page
    if (repaint_on && settings.show_requests) draw_block_requests(p, rc, col);
    if (repaint_on && settings.xcov_markers && svc) xcover_cell_text(p, svc, col_index(c), rc, 0, 0);
    if (repaint_on && svc && svc->pq[0][0]) {
        char why[200];
        if (check_prereq(svc, p, c2jd(col), why, sizeof why)) {
            rect_rec box = {rc->left, rc->top, rc->left + 8, rc->top + 8};
            add_hotspot_rect(main_hwnd, why, 0, 0, &box);
        }
    }
    int second = split == 2 && col < MAX_BLOCKS ? p->block_svc2[col] : 0;
    int locked = draw_lock_badges(rc, svc, is_cursor_cell(c, r),
                                  second ? (service_rec *)find_obj(OBJ_SERVICE, second) : nullptr);
    if (split == 2) {
        paint_split_pair(c, r, value, second, split_arrow(p, col));
        return;
    }
    char name[NAME_SIZE + 16];
    const char *text = service_name(value, name, sizeof name);
    if (split == 1 || (col_days != 1 && col_days != 0)) {
        int pair[2] = {0, 0};
        char first_other[NAME_SIZE];
        point_rec pos = {text_x, text_y};
        int kind = block_cell_runs(p, export_mode || !repaint_on ? nullptr : rc, col, &pos, pair, first_other,
                                   sizeof first_other, nullptr);
        if (kind == 2) {
            paint_split_pair(c, r, pair[0], pair[1], 0);
            return;
        }
        text_y = pos.y;
        if (!text[0] && first_other[0]) text = first_other;
    }
    if (filtered_out(svc, col_index(c))) text = "";
    record_style(svc);
    put_text(c, r, text, locked ? 7 : 15, 1);
    text_style_set(0);
}

// ============================================================================
// 3. Line cells
// ============================================================================

// A split shift cell, its names coloured by staff type from the pass's
// colours (the split painter reads them from the rules' table); 0 when the
// day is not split.
static int split_cell_with_pass_colors(const rect_rec *rc, staff_rec *p, service_rec *line, int index,
                                       int col, int r) {
    if (pass_type_colors) mem_copy(pass_type_colors, type_color_table, TYPE_COLOR_IDS);
    return draw_split_cell(rc, text_y, p, nullptr, line, index, col, r, nullptr);
}

// A person's cell on a call or shift line, and what follows the contents.
int (*linked_on_mark)(const staff_rec *person, int index, int x, int y);
void (*row_extid_mark)(const obj_rec *rec, const rect_rec *r);

// Where the cell's person is on in the linked schedules that day: a mark
// at the cell's left, its tip the lines and sections.
static void draw_linked_on(const staff_rec *p, int index, const rect_rec *rc) {
    if (linked_on_mark && !printing) linked_on_mark(p, index, rc->left + 1, (rc->top + rc->bottom) / 2 + 4);
}

static void paint_line_cell(int c, int r, int inside) {
    service_rec *line = (service_rec *)row_rec;
    int index = c; // on call and shift pages a painted column is its day index
    if (index < 1 || index > DAY_LAST_INDEX) return;
    int jd = day_of_index(index);
    int value = line->days ? line->days->v[index] : 0;
    rect_rec *rc = &cur_cell_rect;
    if (value && line->days && hl_counts)
        count_hl_cell(page_col(c), index, r, line->days->v, nullptr, nullptr);
    if (!inside) return;
    if (value > 0 && line->days && (settings.hl_match || hl_repaint) && !is_count_row(line) &&
        match_fill(c, r, 1))
        draw_service_cell_overlays(c, r, rc, CK_PERSON,
                                   cell_highlight(line->days->v, nullptr, nullptr, index));
    else if (!is_count_row(line))
        draw_service_cell_overlays(c, r, rc, CK_PERSON, 0);
    if (is_count_row(line)) {
        // A count row's cells hold the day's level, not a person.
        char num[16] = "";
        if (value > 0 && shift_staffed_on_day(line, jd)) snprintf(num, sizeof num, "%d", value);
        put_text(c, r, num, 15, 0);
        day_staffed = -1;
        return;
    }
    // A condensed service's row: the names of all its lines.
    staff_rec *single = nullptr;
    int mark_id = settings.hl_match || hl_repaint ? hl_codes[0] : 0;
    int shown = value, filled = value != 0;
    if (paint_linked_cell(line, r, index, text_y, rc, page_col(c), r, mark_id, 0, 0, &single))
        shown = 0, filled = 1;
    else if (single)
        shown = single->id;
    // A slot of an away service: its person is away on it, which the marks
    // of who may not work a line would only repeat.
    int away_slot = linked_away_id != 0;
    int via_link = shown_via_link(line, index, single);
    if (shown > 0) {
        staff_rec *p = (staff_rec *)find_obj(OBJ_STAFF, shown);
        if (!p) {
            term_printf("!csnd:  %d  (%d %d)\n", shown, cursor_col, cursor_row);
            char num[16];
            snprintf(num, sizeof num, "%d", shown);
            put_text(c, r, num, 15, 0);
        } else if (!split_cell_with_pass_colors(rc, p, line, index, page_col(c), r)) {
            const char *text = obj_display_name(p);
            int color = 15;
            if (repaint_on && !printing) {
                // The request covering the day: its mark around the name.
                if (int slot = request_at_day(p, jd)) {
                    int w = text_width(text, str_len(text)) / 2 + 3;
                    rect_rec around = {text_x - w, rc->top + 2, text_x + w, rc->bottom - 2};
                    if (around.left < rc->left + 1) around.left = rc->left + 1;
                    if (around.right > rc->right - 1) around.right = rc->right - 1;
                    draw_request_mark(p, slot, &around, color);
                }
                char why[400];
                if (conflict_text(p, line, index, why, sizeof why) > 0) {
                    rect_rec in = {rc->left + 1, rc->top + 1, rc->right - 1, rc->bottom - 1};
                    draw_rect_outline_r(&in, 12);
                    add_hotspot_rect(main_hwnd, why, 0, 0, &in);
                }
            }
            if (acad_sched && call_page) draw_rotation_label(p, index, rc, line);
            put_linked_text(c, r, text, color, via_link);
            if (repaint_on && !export_mode && !away_slot)
                draw_line_name_marks(p, line, rc, jd, rc->right - 1);
            if (repaint_on && !export_mode) draw_linked_on(p, index, rc);
            if (repaint_on && !export_mode)
                mark_staff_misfit(p, line, rc->left, rc->top, rc->right, rc->bottom, main_hwnd, 0, jd);
        }
    }
    if (export_mode || !repaint_on) return;
    // With request counts: the people of the line with a request that day
    // get the special-request mark at the cell's left, their names its tip.
    if (sw_request_counts && !printing) {
        static uint8_t counts[DAY_LAST_INDEX + 1];
        int people[SERVICE_REQUESTS_LISTED + 1], days[SERVICE_REQUESTS_LISTED + 1];
        if (count_service_requests(line, counts, people, days, index, 1))
            draw_special_req_tip(rc, jd, people, days, hl_codes[0], rc->left + 2 * (mark_px + 1) + 1);
    }
    draw_row_day_overlays(index, r, rc, 0, 0);
    // ---- 5. After the contents ----
    if (!acad_sched && draw_shift_date_note(line, jd, rc, is_cursor_cell(c, r), filled)) return;
    if (day_staffed < 0) {
        // A day the line's pattern leaves unstaffed is struck like a day
        // the line is not staffed.
        find_holiday_pattern(line);
        day_staffed = pattern_unstaffed_on(holiday_pattern, jd) ? 0 : shift_staffed_on_day(line, jd);
    }
    if (day_staffed) {
        coverage_text(line, index, rc);
        if (settings.show_staffing_problems && call_page) {
            staff_rec *listed[SHORTFALL_LISTED + 1] = {};
            staffing_shortfall(page_col(c), r, line, listed, nullptr);
            if (staff_shortfall)
                draw_staffing_marks((rc->top + rc->bottom) / 2, rc->right - 3, -staff_shortfall, 0.5, rc, 0,
                                    main_hwnd, line, 0, listed);
        }
    } else if (cell_link_mark_hook && cell_link_mark_hook(line, jd, rc)) {
        // Staffed from another group's schedule that day: the link's mark.
    } else if (!week_cols) {
        // A day the line is not staffed: a grey strike across the cell.
        int s6 = scaled_px[6];
        int x1 = rc->left + s6, x2 = rc->right - s6;
        int y1 = rc->bottom - s6, y2 = rc->top + s6;
        int h = font_cell_h;
        if (y1 - y2 > h) {
            int mid = (rc->top + rc->bottom) / 2;
            y1 = mid + h / 2;
            y2 = mid - h / 2;
        }
        draw_line(x1, y1, x2, y2, 7);
    }
    day_staffed = -1;
}

// ============================================================================
// 6. paint_cell
// ============================================================================

// A clinic layer's cell: the person's half-days on the day.
static void paint_clinic_layer_cell(int c, int r, int inside) {
    staff_rec *p = (staff_rec *)row_rec;
    int index = c; // as on the call and shift pages, a painted column is its day index
    if (index < 1 || index > DAY_LAST_INDEX) return;
    int n = clinic_half_days();
    clinic_half_rec halves[CLINIC_HALVES_MAX] = {};
    const day_array_rec *arrays[3] = {p->clinic_am, p->clinic_pm, p->clinic_eve};
    int any = 0;
    for (int h = 0; h < n; h++) {
        int v = arrays[h] ? arrays[h]->v[index] : 0;
        halves[h].custom_start = halves[h].custom_end = -1;
        int id = v & 0xFFF;
        if (!id) continue;
        halves[h].clinic = (service_rec *)find_obj(OBJ_CLINIC, id);
        // The cancellation rules decide whether the half-day stands; an
        // entry kept against them shows as reinstated.
        if (halves[h].clinic) {
            halves[h].staffed = (uint8_t)clinic_half_staffed(p, h, index, &halves[h].flags);
            halves[h].reinstated = halves[h].staffed && (v & 0x2000);
            int start, end;
            if (session_times_on_day(halves[h].clinic, p, index, h, &start, &end)) {
                halves[h].custom_start = (int16_t)start;
                halves[h].custom_end = (int16_t)end;
            }
        }
        any = 1;
    }
    if (!any) return;
    int shown = clinic_opts.shown_half < n ? clinic_opts.shown_half : 0;
    if (hl_counts && arrays[shown] && halves[shown].staffed)
        count_hl_cell(page_col(c), index, r, arrays[shown]->v, nullptr, nullptr);
    if (export_mode) {
        char text[400];
        clinic_cell_export_text(halves, n, export_mode == 2 && acad_sched ? "&nbsp;\r" : "\r", text,
                                sizeof text);
        export_cell(page_col(c), r, text, 15);
        return;
    }
    if (!inside) return;
    // The half-days that hold the highlighted clinic (cancelled ones do not
    // count): the shown half-day in the highlight colour, the others and
    // the previous highlight (while a repaint takes it away) in the
    // previous highlight's colour.
    memset(clinic_hl_fill, 0, sizeof clinic_hl_fill);
    if (settings.hl_match || hl_repaint)
        for (int h = 0; h < n; h++) {
            int id = halves[h].clinic ? halves[h].clinic->id : 0;
            if (!id || !halves[h].staffed) continue;
            int current = id == (hl_codes[0] & 0xFFF) || id == (hl_pins[0] & 0xFFF);
            int previous = hl_repaint && id == (hl_codes[1] & 0xFFF);
            int kind = 0;
            if (current && h == shown)
                kind = 1;
            else if (current || previous)
                kind = 2;
            clinic_hl_fill[h] = (uint8_t)match_fill(c, r, kind);
        }
    point_rec pos = {text_x, text_y};
    draw_clinic_cells(halves, n, &cur_cell_rect, pos, is_cursor_cell(c, r), p, page_col(c), r, index);
    memset(clinic_hl_fill, 0, sizeof clinic_hl_fill);
    int staffed = 0;
    for (int h = 0; h < n; h++) staffed |= halves[h].clinic && halves[h].staffed ? 1 << h : 0;
    draw_clinic_day_marks(&cur_cell_rect, staffed, &pos, 0, 0, index, r);
}

// The by-service view: the row's service and its sub-row k show the k-th
// person on the service in the column (a block, or a day).
static void paint_transposed_cell(int c, int r, int inside) {
    const service_rec *svc = (const service_rec *)row_rec;
    int column = block_view ? page_col(c) : col_index(c);
    int id = nth_staff_on_day(svc, column, cur_subrow);
    const obj_rec *p = id ? find_obj(OBJ_STAFF, id) : nullptr;
    if (!p || !(inside || export_mode)) return;
    put_text(c, r, settings.use_abbreviations ? shown_abbr(p) : p->name, 15, 1);
    // "Clinic days": the person's weekly clinics beside the name, on a
    // rotation that allows clinics.
    if (block_page && settings.show_clinic_days && svc->avcl && inside) {
        const staff_rec *people[STAFF_LIST_MAX];
        int n = 0;
        for (int id; n < STAFF_LIST_MAX && (id = nth_staff_on_day(svc, column, n)) != 0; n++)
            people[n] = (const staff_rec *)find_obj(OBJ_STAFF, id);
        int first = c2jd(column), days = block_view ? block_length(column) : 1;
        draw_clinic_days_grid((const staff_rec *)p, people, n, first, days, &cur_cell_rect);
    }
}

// The person view as a table: a person's row shows the person's
// availability and request of each day; a day the person is not on staff
// at all is a grey "Not on staff" box first.
static void paint_person_table_cell(int c, int r, int inside) {
    staff_rec *p = (staff_rec *)row_rec;
    int index = col_index(c);
    if (index < 1 || index > DAY_LAST_INDEX || !(inside || export_mode)) return;
    if (find_obj(OBJ_STAFF, row_rec->id) != row_rec) return; // a total row, or no person
    int jd = day_of_index(index);
    if (!export_mode && repaint_on && !staff_active_share(p, jd)) {
        draw_not_on_staff(&cur_cell_rect);
        draw_rect_outline_r(&cur_cell_rect, 15);
    }
    paint_avail_day_cell(p, jd, &cur_cell_rect, page_col(c), is_cursor_cell(c, r));
}

int (*cell_notes_hook)(const obj_rec *record, int index, const rect_rec *r);
int (*cell_link_mark_hook)(const obj_rec *line, int jd, const rect_rec *r);

int paint_cell(int c, int r, int inside) {
    if (!row_rec || !cpg) return 0;
    if (class_view) {
        if (inside || export_mode)
            paint_tally_cell((staff_rec *)row_rec, page_col(c), r, &cur_cell_rect, text_x, text_y,
                             is_cursor_cell(c, r));
        return 0;
    }
    font_select(col_font_px, 0);
    if (site_coverage_view) {
        // A site's day: who works at it.
        char text[400];
        if (inside || export_mode) {
            site_day_staff_text((const site_rec *)row_rec, c, text, sizeof text);
            put_text(c, r, text, 15, 1);
        }
        return 0;
    }
    if (transposed_view)
        paint_transposed_cell(c, r, inside);
    else if (clinic_layer)
        paint_clinic_layer_cell(c, r, inside);
    else if (person_view && person_table_view)
        paint_person_table_cell(c, r, inside);
    else if (block_page && !svc_rows)
        paint_block_cell(c, r, inside);
    else if (svc_rows && (call_page || shift_page) && !transposed_view)
        paint_line_cell(c, r, inside);
    else if (cpg->kind_field == PAGE_GME)
        paint_gme_cell(page_col(c), r, inside);
    // A day column's notes (block columns span many days: not there).
    if (inside && cell_notes_hook && !block_page && !export_mode && col_days == 1)
        cell_notes_hook(row_rec, col_index(c), &cur_cell_rect);
    // The last column of a page with the clinic column holds it.
    if (clinic_display_mode() && page_col(c) == page_col_count && !svc_rows && (inside || export_mode)) {
        rect_rec rc;
        cell_rect(page_col(c) + 1, r, &rc);
        staff_rec *p = (staff_rec *)row_rec;
        // The column's text is worked out once per person until a clinic changes.
        if (r > 0 && p->clinic_cache_count < 0 && !export_mode) measure_clinic_text(r, p);
        draw_clinic_cell(r, p, &rc);
    }
    return 0;
}
