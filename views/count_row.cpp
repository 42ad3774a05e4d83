// The count row and the count column (see count_row.h).
//
// One idea: the counts are collected by the painted pass itself, cell by
// cell, so the row always agrees with what the page shows; the row is then
// drawn from the arrays in one walk over the visible columns. A staffing
// level rule replaces the counts with its levels per day, drawn as a stack
// of one box per time slot.
#include "views/count_row.h"

#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/cross_cover.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "rules/staffing.h"
#include "rules/staffing_levels.h"
#include "shell/settings.h"
#include "views/clinic_cells.h"
#include "views/count_boxes.h"
#include "views/drag_state.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/highlight.h"
#include "views/hotspots.h"
#include "views/markup.h"
#include "views/page_heading.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "views/table_frame.h"
#include "views/text_layout.h"

hl_count_arrays_rec *hl_counts;
static hl_count_arrays_rec pass_arrays;

void attach_hl_counts(hl_count_arrays_rec *arrays, int n_start) {
    hl_counts = arrays;
    if (!arrays) return;
    memset(arrays->col_n, n_start, HL_COUNT_LEN);
    memset(arrays->row_n, n_start, HL_COUNT_LEN);
    memset(arrays->col_a, 0, HL_COUNT_LEN);
    memset(arrays->col_b, 0, HL_COUNT_LEN);
    memset(arrays->row_a, 0, HL_COUNT_LEN);
    memset(arrays->row_b, 0, HL_COUNT_LEN);
}

hl_count_arrays_rec *pass_hl_counts() {
    return &pass_arrays;
}

// ============================================================================
// Counting one cell
// ============================================================================

// Adds one to a count entry; 255 (nothing counted yet) becomes 1, and an
// entry never wraps past 254.
static void bump(uint8_t *a, int i) {
    if (a[i] == COUNT_NONE)
        a[i] = 1;
    else if (a[i] < 254)
        a[i]++;
}

// How many times one value counts for the code: once for the code or a
// code pooled with it, and a cross-cover group once for each of its
// members that is the code.
static int matches(int value, int code) {
    if (!code || !value) return 0;
    if (value == code) return 1;
    // Codes highlighted with the code (a pooled list) count as the code.
    for (const int16_t *e = hl_equivalents[0]; e && *e; e++)
        if (*e == value) return 1;
    if (value > 10000) {
        int16_t members[64];
        int n = expand_group(value, members, 0, 63);
        int k = 0;
        for (int i = 0; i < n && i < 63; i++) k += members[i] == code;
        return k;
    }
    return 0;
}

int shift_hours_counted() {
    return shift_page && acad_sched && cpg && cpg->tallies_hours;
}

// Adds quarter hours to a column's hours, kept in its three arrays as tens
// of hours, hours and quarters.
static void add_shift_quarters(hl_count_arrays_rec *h, int col, int quarters) {
    int n = h->col_n[col] == COUNT_NONE ? 0 : h->col_n[col];
    int total = n * 40 + h->col_a[col] * 4 + h->col_b[col] + (quarters > 0 ? quarters : 0);
    if (total > 254 * 40 + 39) total = 254 * 40 + 39;
    h->col_n[col] = (uint8_t)(total / 40);
    h->col_a[col] = (uint8_t)(total % 40 / 4);
    h->col_b[col] = (uint8_t)(total % 4);
}

int count_hl_cell(int col, int index, int row, const int16_t *values, const int16_t *second,
                  const uint8_t *split) {
    hl_count_arrays_rec *h = hl_counts;
    if (!h || col < 1 || col >= HL_COUNT_LEN || !values) return 0;
    int r = row >= 0 && row < HL_COUNT_LEN ? row : 0;
    if (shift_page) {
        // Shift pages count the people on shift, whatever they are; with a
        // highlighted list of lines the other rows count only when listed.
        if (!values[index]) return 0;
        const obj_rec *line = r > 0 ? row_rec : nullptr;
        if (hl_equivalents[0] && line && r != cursor_row) {
            int listed = 0;
            for (int k = 0; k < 50 && hl_equivalents[0][k] && !listed; k++)
                listed = hl_equivalents[0][k] == line->id;
            if (!listed) return 0;
        }
        if (shift_hours_counted() && line && find_obj(OBJ_LINE, line->id) == line) {
            add_shift_quarters(h, col, (int)(shift_hours((service_rec *)line, index) * 4 + 0.5));
        } else {
            bump(h->col_n, col);
        }
        if (r) bump(h->row_n, r);
        return 1;
    }
    int code = hl_codes[0] ? hl_codes[0] : hl_pins[0];
    if (!code) {
        h->col_n[col] = COUNT_NONE;
        return 0;
    }
    int value = values[index];
    if (clinic_layer) value &= ~(1 << 13);
    int halves = split && split[index] == 2 && second;
    if (halves) {
        // A split block counts its halves apart; the row shows the smaller.
        int counted = 0;
        for (int k = matches(value, code); k > 0; k--, counted++) {
            h->col_a[col] = (uint8_t)(h->col_a[col] < 254 ? h->col_a[col] + 1 : 254);
            if (r) h->row_a[r] = (uint8_t)(h->row_a[r] < 254 ? h->row_a[r] + 1 : 254);
        }
        for (int k = matches(second[index], code); k > 0; k--, counted++) {
            h->col_b[col] = (uint8_t)(h->col_b[col] < 254 ? h->col_b[col] + 1 : 254);
            if (r) h->row_b[r] = (uint8_t)(h->row_b[r] < 254 ? h->row_b[r] + 1 : 254);
        }
        if (counted && h->col_n[col] == COUNT_NONE) h->col_n[col] = 0;
        return counted > 0;
    }
    int k = matches(value, code);
    for (int i = 0; i < k; i++) {
        bump(h->col_n, col);
        // A clinic layer counts its rows over every day of the page.
        if (r && !clinic_layer) bump(h->row_n, r);
    }
    return k > 0;
}

int count_clinic_row(const staff_rec *person, int row) {
    hl_count_arrays_rec *h = hl_counts;
    int code = hl_codes[0] ? hl_codes[0] : hl_pins[0];
    if (!h || !person || !code || row < 1 || row >= HL_COUNT_LEN) return 0;
    int half = clinic_opts.shown_half;
    const day_array_rec *a = half == 0   ? person->clinic_am
                             : half == 1 ? person->clinic_pm
                                         : person->clinic_eve;
    int n = 0;
    for (int c = 1; a && c <= page_col_count; c++) {
        int i = column_day_index(c);
        if (i < 1 || i > DAY_LAST_INDEX) continue;
        int v = a->v[i];
        if (v & 0x1000) continue; // a cancelled clinic is not staffed
        n += matches(v & 0xFFF, code);
    }
    h->row_n[row] = (uint8_t)(n > 254 ? 254 : n);
    return n;
}

// ============================================================================
// The row
// ============================================================================

// The record whose requirement the row compares with: the cursor row's
// line on shift pages, else the highlighted clinic or service.
static service_rec *counted_record() {
    if (shift_page) {
        obj_rec *selected = cur_row;
        unsigned char sub = cur_row_is_sub;
        int subrow = cur_subrow;
        select_row(cursor_row);
        obj_rec *line = cur_row;
        cur_row = selected;
        cur_row_is_sub = sub;
        cur_subrow = subrow;
        return (service_rec *)line;
    }
    int code = hl_codes[0] ? hl_codes[0] : hl_pins[0];
    if (code <= 0) return nullptr;
    return (service_rec *)find_obj(clinic_layer ? OBJ_CLINIC : OBJ_SERVICE, code);
}

// The requirement of the record in column c: per block on block pages, per
// half-day of the weekday on clinic layers (afternoons 5 on).
static int column_requirement(const service_rec *rec, int c) {
    if (!rec || !cpg) return 0;
    if (clinic_layer || clinic_page) {
        int wd = weekday_plain(c2jd(c)) + (clinic_opts.shown_half ? 5 : 0);
        return staff_req_count(rec, cpg->staff_type, 0, wd);
    }
    return staff_req_count(rec, cpg->staff_type, 0, block_page ? c : 0);
}

// The ten scaled sizes the boxes are laid out with.
static void scaled_sizes(int px[10]) {
    for (int i = 0; i < 10; i++) px[i] = scaled_px[i];
}

// Whether the routine has anything to draw on this page now.
static int counts_wanted() {
    if (!cpg || person_view || swapped_axes || calendar_view) return 0;
    if (arrow_held || drag_mode) return 0;
    if (count_mode) return 1;
    if (svc_rows && !(block_page || clinic_layer || shift_page)) return 0;
    return hl_counts != nullptr;
}

// The count row's boxes, one per visible column.
static void draw_column_counts(int baseline, const int *px) {
    hl_count_arrays_rec *h = hl_counts;
    if (block_page && cell_kind_at(cursor_col, cursor_row) == CK_DATE) return;
    service_rec *rec = counted_record();
    int first = cpg->scrlx + 1;
    int last = cpg->scrlx + (vis_cols > 0 ? vis_cols : page_col_count);
    if (last > page_col_count) last = page_col_count;
    if (last >= HL_COUNT_LEN) last = HL_COUNT_LEN - 1;
    count_ctx.in_column = 0;
    count_ctx.level_mode = level_rule_id && count_mode;
    count_ctx.hours = !count_ctx.level_mode && shift_hours_counted();
    for (int j = first; j <= last; j++) {
        int req = column_requirement(rec, j);
        int n = COUNT_NONE, a = 0, b = 0;
        if (count_ctx.level_mode) {
            n = staffing_level_count(c2jd(j), level_rule_id);
            if (n > 254) n = 254;
            if (n < 0) n = 0;
            if (h) h->col_n[j] = (uint8_t)n;
        } else if (h && count_ctx.hours) {
            // Hours: tens and units, the quarters as whole hours and minutes.
            n = h->col_n[j] == COUNT_NONE ? COUNT_NONE : h->col_n[j] * 10 + h->col_a[j] + h->col_b[j] / 4;
            b = h->col_b[j] % 4 * 15;
        } else if (h) {
            n = h->col_n[j];
            a = h->col_a[j];
            b = h->col_b[j];
        } else if (count_mode) {
            n = 0;
        }
        draw_count_box(column_x(j) + 1, baseline, n, a, b, req, px);
    }
    count_ctx.level_mode = 0;
    count_ctx.hours = 0;
}

// The count column at the left edge: one box per visible row.
static void draw_row_counts(const int *px) {
    hl_count_arrays_rec *h = hl_counts;
    if (!h) return;
    int first = cpg->scrly + 1;
    int last = cpg->scrly + (vis_rows > 0 ? vis_rows : page_row_count);
    if (last > page_row_count) last = page_row_count;
    if (last >= HL_COUNT_LEN) last = HL_COUNT_LEN - 1;
    count_ctx.in_column = 1;
    int side = font_cell_h + px[2];
    int x = printing ? grid_x0 - side - px[1] - px[2] : 0;
    for (int r = first; r <= last; r++) {
        rect_rec rc;
        if (!cell_rect(0, r, &rc)) continue;
        count_ctx.is_cursor_row = cursor_col == 0 && r == cursor_row;
        int baseline = rc.bottom - (rc.bottom - rc.top - side) / 2;
        draw_count_box(x, baseline, h->row_n[r], h->row_a[r], h->row_b[r], 0, px);
    }
    count_ctx.in_column = 0;
    count_ctx.is_cursor_row = 0;
}

int draw_highlight_counts() {
    if (!counts_wanted()) return 0;
    uint8_t saved_markup = markup_on;
    markup_on = 0;
    int saved_font = font_size;
    text_style_set(0);
    set_text_scale(0);
    font_select(small_px, 0);
    int px[10];
    scaled_sizes(px);
    // The counts are kept by page column: the painter's day offset is not
    // taken off the columns here.
    int saved_offset = col_day_offset;
    col_day_offset = 0;
    rel_coords++;
    count_ctx.hilite = settings.hl_match;
    // A count of 0 means nothing where the cells hold people (a person on
    // no line of a call page); on block pages 0 is the warning itself.
    count_ctx.person_rows = svc_rows && (call_page || shift_page);
    count_ctx.cell_kind = cell_kind_at(cursor_col, cursor_row);
    count_ctx.cursor_ok = cursor_col >= 1 && cursor_row >= 1;
    count_ctx.row_head_x = grid_x0;
    int head_top = row_y_tab[0];
    int baseline = head_top - px[1];
    int top = head_top - px[6] - font_cell_h;
    int slots = level_rule_id && count_mode ? level_slot_count : 0;
    if (slots > 0) top -= (slots < 4 ? slots : 4) * (font_cell_h + px[2] - 1);
    if (clip_rect.bottom >= top) {
        if (!printing) remove_hotspots_kind(HOT_COUNT_TIP);
        draw_column_counts(baseline, px);
        if (block_page || clinic_layer) draw_row_counts(px);
        // A stack of time slots covers the title band: the title again.
        if (slots > 0) draw_page_heading(0);
    }
    rel_coords--;
    col_day_offset = saved_offset;
    set_text_colors(15, -2);
    font_select(saved_font, 0);
    markup_on = saved_markup;
    return 0;
}

int clear_count_row() {
    static hl_count_arrays_rec scratch;
    hl_count_arrays_rec *held = hl_counts;
    uint8_t on = settings.hl_match;
    settings.hl_match = 0;
    attach_hl_counts(&scratch, 0);
    draw_highlight_counts();
    hl_counts = held;
    settings.hl_match = on;
    return 0;
}
