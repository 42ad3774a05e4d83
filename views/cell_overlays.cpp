// The marks laid over cells after their text. See cell_overlays.h.
//
// These run for every painted cell of a call or shift page, so each one
// first tests the cheap conditions (drawing on, the option, a person in
// the cell) before it looks at any array or rule.
#include "views/cell_overlays.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/change_hooks.h"
#include "model/text.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "rules/avail.h"
#include "rules/coverage.h"
#include "rules/day_after.h"
#include "rules/level_rule.h"
#include "rules/staffing.h"
#include "rules/staffing_levels.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/cell_marks.h"
#include "views/calendar_rows.h"
#include "views/clinic_cells.h"
#include "views/clinic_label.h"
#include "views/count_boxes.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/grid_lines.h"
#include "views/highlight.h"
#include "views/hotspots.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "views/table_frame.h"

// Registers a hover on the main window (none on paper or while probing).
static void hover(const char *text, int x1, int y1, int x2, int y2) {
    if (printing || !text || !*text) return;
    add_hotspot(main_hwnd, text, 0, 0, x1, y1, x2, y2);
}

static int drawing() {
    // Measuring switches repaint_on off, so routines that test this first neither draw nor
    // register hovers during a measurement.
    return repaint_on && !export_mode;
}

// ============================================================================
// Half-day glyphs
// ============================================================================

int draw_halfday_marker(int x, int y, int color, rect_rec *out, int kind, const rect_rec *bound) {
    // Draws an arrow or bracket in a box that grows with draw_scale but is at least 5 pixels high.
    // With a bound, the box is shifted to fit, not shrunk.
    int size = (int)(5 * draw_scale);
    if (size < 5) size = 5;
    // Rounds to an odd width so the stem has a true middle: size 5 gives 5, size 6 gives 7.
    int w = size / 2 * 2 + 1;
    if (bound) {
        if (x + w > bound->right) x = bound->right - w;
        // The left and top limits are applied last, so in a bound smaller than the glyph the left
        // and top edges win.
        if (x < bound->left) x = bound->left;
        if (y + size > bound->bottom) y = bound->bottom - size;
        if (y < bound->top) y = bound->top;
    }
    int mid = x + w / 2;
    if (kind == HALFDAY_BRACKET) {
        // Three strokes joined by a bar at their right.
        for (int i = 0; i < 3; i++)
            draw_line(x, y + i * (size - 1) / 2, x + w, y + i * (size - 1) / 2, color);
        draw_line(x + w - 1, y, x + w - 1, y + size, color);
    } else {
        draw_line(mid, y, mid, y + size, color);
        // The tip is at the top row for an up arrow and at the bottom row for a down arrow; dir
        // then makes the head widen toward the stem's other end.
        int head = kind == HALFDAY_UP ? y : y + size - 1;
        int dir = kind == HALFDAY_UP ? 1 : -1;
        for (int i = 1; i <= w / 2; i++)
            draw_line(mid - i, head + i * dir, mid + i + 1, head + i * dir, color);
    }
    // Reports the box after any shift, so a hover built from it matches what was drawn.
    if (out) *out = rect_rec{x, y, x + w, y + size};
    return 0;
}

int draw_up_marker(int x, int y, int color, rect_rec *out) {
    return draw_halfday_marker(x, y, color, out, HALFDAY_UP, nullptr);
}

int draw_down_marker(int x, int y, int color, rect_rec *out) {
    return draw_halfday_marker(x, y, color, out, HALFDAY_DOWN, nullptr);
}

// ============================================================================
// Clinic marks of a person on call and shift pages
// ============================================================================

// The person's clinic entry of a half-day (0 AM, 1 PM, 2 evening) on a day
// index that stands after the rules, 0 none.
static int clinic_standing(staff_rec *p, int half, int index) {
    // Callers ask for one and two days ahead, so an index past the last day has to answer 0
    // instead of reading the array.
    if (index < 1 || index > DAY_LAST_INDEX) return 0;
    const day_array_rec *a = half == 0 ? p->clinic_am : half == 1 ? p->clinic_pm : p->clinic_eve;
    if (!a || !(a->v[index] & 0xFFF)) return 0;
    uint16_t flags = 0;
    // An entry in the array is not enough: the half must still count as staffed. The call needs
    // the flags argument, but its value is not used here.
    return clinic_half_staffed(p, half, index, &flags) ? a->v[index] & 0xFFF : 0;
}

static const char *half_name(int half) {
    return half == 0 ? "AM" : half == 1 ? "PM" : "Evening";
}

// Builds the marks leftward from x, one pass per half-day: an arrow for tomorrow's clinic, then
// today's label, and a chevron pair for the day after tomorrow if neither stands. The returned
// bits cover today alone: bit 0 AM, bit 1 PM, bit 2 evening.
int draw_clinic_marks(staff_rec *p, int index, int x, int top, int bottom, win_rec *window, int item) {
    (void)item;
    if (!p || !drawing()) return 0;
    int halves = clinic_half_days();
    int bits = 0, s2 = scaled_px[2] ? scaled_px[2] : 2, s3 = scaled_px[3] ? scaled_px[3] : 3;
    char tip[160];
    for (int h = 0; h < halves; h++) {
        // AM marks go along the top edge; PM and evening marks share the line along the bottom.
        int y = h == 0 ? top + 1 : bottom - s3 - 1;
        int drawn = 0, right = x;
        // The next day's clinic: the post-call (on shift pages next-day) arrow.
        if (h < 2 && clinic_standing(p, h, index + 1)) {
            int jd = day_of_index(index + 1);
            draw_line(right - s3 * 2, y + 1, right - 1, y + 1, 1);
            draw_line(right - s3, y - 1, right - 1, y + 1, 1);
            draw_line(right - s3, y + 3, right - 1, y + 1, 1);
            snprintf(tip, sizeof tip, "%s %s %s clinic", weekday_name(jd), half_name(h),
                     shift_page ? "next-day" : "Post-call");
            hover(tip, right - s3 * 2, y - 2, right, y + 4);
            // Moves the edge past the arrow so that today's label lands beside it: with s3 at 3
            // the shift is 8 pixels.
            right -= s3 * 2 + 2;
            drawn = 1;
        }
        int id = clinic_standing(p, h, index);
        if (id) {
            bits |= 1 << h;
            if (h < 2) {
                draw_clinic_label(window ? window : main_hwnd, 0, right, y, h + 1, index, 1, p);
            } else {
                rect_rec g;
                // The evening clinic has no label of its own here, so it gets a down arrow, and
                // the box returned in g becomes the area of its hover.
                draw_down_marker(right - 6, y - 3, 1, &g);
                const service_rec *c = (const service_rec *)find_obj(OBJ_CLINIC, id);
                // If the clinic's record is not found, the hover leaves out the "at" part and
                // keeps the rest.
                snprintf(tip, sizeof tip, "%s evening clinic%s%s", weekday_name(day_of_index(index)),
                         c ? " at " : "", c ? c->name : "");
                hover(tip, g.left, g.top, g.right, g.bottom);
            }
            drawn = 1;
        }
        // Two days ahead: a chevron per day ahead when nothing else stands.
        if (!drawn && h < 2 && clinic_standing(p, h, index + 2)) {
            // The chevrons step left by twice s2: with s2 at 2 their tips are 2 and 6 pixels left
            // of the edge.
            for (int k = 0; k < 2; k++) {
                int cx = right - 2 - k * s2 * 2;
                draw_line(cx - s2, y - s2 + 1, cx, y + 1, 7);
                draw_line(cx - s2, y + s2 + 1, cx, y + 1, 7);
            }
            snprintf(tip, sizeof tip, "%s %s clinic", weekday_name(day_of_index(index + 2)), half_name(h));
            hover(tip, right - 4 * s2 - 2, y - s2, right, y + s2 + 2);
        }
    }
    return bits;
}

// ============================================================================
// Half-day markers of clinic cells
// ============================================================================

int draw_clinic_day_marks(const rect_rec *r, int flags, point_rec *point, int flag, int flags2, int index,
                          int row) {
    (void)point;
    (void)flag;
    (void)flags2;
    (void)index;
    (void)row;
    if (!r || !drawing() || calendar_view) return 0;
    int drawn = 0;
    // Bits 3 and 4 ask for the cell's rules; bits 0 to 2 below stand for AM, PM and evening.
    if (flags & 0x18) {
        draw_cell_rules(r, 0);
        drawn = 1;
    }
    int mid = (r->top + r->bottom) / 2;
    int size = (int)(5 * draw_scale);
    static const char *const names[3] = {"AM", "PM", "Evening"};
    for (int h = 0; h < 3; h++) {
        if (!(flags & (1 << h))) continue;
        rect_rec g;
        // PM and evening markers start at the same height below the middle, so the evening one
        // moves left by a marker's width to stand beside the PM one.
        int x = r->right - size - 2 - (h == 2 ? size + 1 : 0);
        if (h == 0)
            draw_up_marker(x, mid - size - 1, 15, &g);
        else if (h == 1)
            draw_down_marker(x, mid + 1, 15, &g);
        else
            draw_halfday_marker(x, mid + 1, 15, &g, HALFDAY_DOWN, r);
        char tip[40];
        snprintf(tip, sizeof tip, "%s clinic", names[h]);
        hover(tip, g.left, g.top, g.right, g.bottom);
        drawn = 1;
    }
    // This says whether something was drawn; it is not a count of markers.
    return drawn;
}

// ============================================================================
// Availability and the row's day overlays
// ============================================================================

// The person being placed: the highlighted person while the highlight
// shows available days.
static staff_rec *person_placed() {
    // Both highlight settings and a positive first code are needed. A code that belongs to no
    // staff member also gives null.
    if (!settings.hl_match || !settings.hl_avail || hl_codes[0] <= 0) return nullptr;
    return (staff_rec *)find_obj(OBJ_STAFF, hl_codes[0]);
}

// Shows where the highlighted person could still be placed. The row must be a line, which the
// lookup by id with a pointer comparison confirms before the cast. The result is 0 whether or not
// a marker was drawn.
int draw_avail_marker(const obj_rec *row, int index, const rect_rec *r) {
    staff_rec *p = person_placed();
    if (!p || !row || !r || !drawing() || find_obj(OBJ_LINE, row->id) != row) return 0;
    service_rec *line = (service_rec *)row;
    int jd = day_of_index(index);
    if (!can_work_shift(p, line, jd) || !shift_staffed_on_day(line, jd)) return 0;
    // The person may work the line and the line is staffed that day, but an availability state of
    // 2 or a conflict found by the day-after check still withholds the marker.
    if (staff_avail(p, index, line) == 2 || check_day_after(p->id, line, index) != 0) return 0;
    // In the calendar view the marker stands at the left at mid-height; elsewhere it is centred
    // near the bottom edge.
    int cx = calendar_view ? r->left + 3 : (r->left + r->right) / 2;
    int y = calendar_view ? (r->top + r->bottom) / 2 - 2 : r->bottom - 6;
    fill_rect(cx - 2, y, cx + 2, y + 5, 11);
    char tip[300], date[40];
    date_md(jd, date, '-');
    snprintf(tip, sizeof tip, "%s is available for\r%s on %s.", p->name, line->name, date);
    hover(tip, cx - 2, y, cx + 2, y + 5);
    return 0;
}

int draw_row_day_overlays(int index, int row, const rect_rec *r, int pattern_color, int flags) {
    (void)pattern_color;
    (void)flags;
    if (!r || index < 1 || index > 1164 || !drawing()) return 0;
    if (cpg && row <= cpg->scrly) return 0;
    rect_rec in = {r->left + 1, r->top + 1, r->right, r->bottom};
    const obj_rec *line = row_rec;
    // row_rec may be something other than a line. l is then null, and the steps that need a line's
    // days or custom hours are skipped.
    const service_rec *l = line && find_obj(OBJ_LINE, line->id) == line ? (const service_rec *)line : nullptr;
    int value = l && l->days ? l->days->v[index] : 0;
    // Only positive day values are looked up as staff ids; zero and negative values leave the cell
    // without person marks.
    const staff_rec *p = value > 0 ? (const staff_rec *)find_obj(OBJ_STAFF, value) : nullptr;
    // These marks belong to the person in the cell, not to the line. Passing 0 for the highlight
    // lets the remote and extra-pay fills appear when they are switched on.
    if (p) draw_day_marks(&in, p, index, 0);
    if (!person_view) draw_coverage_dots(index, in.right - 2, in.top + 4, in.right);
    if (l && l->custom_times && shows_person_marks()) {
        // The clocks of the day's custom hours stand at the cell's left, a
        // line of text high, and push what follows them to the right.
        int code = custom_time_at(l, day_of_index(index));
        // The clock's height is one line of text, or the cell's height if that is smaller or the
        // font height is not set.
        int h = font_px > 0 && font_px < in.bottom - in.top ? font_px : in.bottom - in.top;
        rect_rec at = {in.left, in.top, in.right, in.top + h};
        // The left edge moves by one mark width per mark drawn, so two marks of 9 pixels move it
        // 18. This has to come before the availability marker, which is placed from the reduced
        // rectangle.
        in.left += draw_custom_hours_mark(l, code, &at, index) * custom_hours_mark_width(&at);
    }
    if (line) draw_avail_marker(line, index, &in);
    return 0;
}

// ============================================================================
// Service cells
// ============================================================================

// The staffing level's slot bars of a line's cell on a day.
static void draw_level_slots(const service_rec *line, int jd, const rect_rec *r, int filled, int is_cursor) {
    if (!count_mode || !level_rule_id || level_slot_count <= 0) return;
    // The level table is filled for one rule at a time, so lines that follow another rule get no
    // bars.
    if (line_level_rule(line) != level_rule_id) return;
    int col = jd - level_first_jd;
    int bands = level_slot_count, band = 0;
    // The cell is divided evenly among the time slots: 24 pixels with 3 slots gives bands of 8.
    int h = (r->bottom - r->top) / (bands > 0 ? bands : 1);
    int w = scaled_px[6] ? scaled_px[6] : 6;
    for (int i = 0; i < level_count; i++) {
        const staffing_level_rec &l = levels[i];
        // Whole-day levels belong to no time slot and therefore take up no band.
        if (l.slot >= LEVEL_WHOLE_DAY) continue;
        int top = r->top + band * h;
        // The band advances before the tests below can skip the level, so a slot keeps its height
        // in the cell whether or not the slots above it show a bar.
        band++;
        int req = l.chain ? eval_slot_chain(jd, l.slot) : l.value;
        if (req <= 0) continue;
        // The table holds MAX_LEVELS entries per day column. A day outside its columns falls back
        // to the level's own count.
        int actual = col >= 0 && col < level_columns ? level_table[col * MAX_LEVELS + i] : l.count;
        // A surplus shows only on filled cells and a shortage only on empty ones. With 2 required
        // and 3 present, a filled cell reads "over 1" and ends in (3 / 2), while an empty cell
        // shows nothing.
        int over = filled && actual > req, down = !filled && actual < req;
        if ((!over && !down) || !time_in_shift(l.slot, line)) continue;
        fill_rect(r->right - w, top, r->right, top + h, is_cursor ? 16 : over ? 69 : 74);
        // band has already been advanced, so the dividing line is drawn from the second slot on.
        if (band > 1) draw_line(r->right - w, top, r->right, top, 15);
        char at[24] = "", tip[120];
        format_time_of_day(l.slot, at, 0, 1, 0);
        snprintf(tip, sizeof tip, "%s %d %s%s%s(%d / %d)", over ? "over" : "down",
                 over ? actual - req : req - actual, at[0] ? "at " : "", at, at[0] ? "  " : "", actual, req);
        hover(tip, r->right - w, top, r->right, top + h);
    }
}

// Layers the overlays in a fixed order: the match fill repaints the cell's background, so it must
// come before the slot bars and clinic marks or it would cover them.
int draw_service_cell_overlays(int col, int row, const rect_rec *r, int kind, int position) {
    (void)kind;
    if (!r || !drawing() || !cpg) return 0;
    // The row is a line, or a service that is its own row (one without
    // member lines): either holds a person per day.
    const obj_rec *rec = row_rec;
    const service_rec *line =
        rec && (find_obj(OBJ_LINE, rec->id) == rec || find_obj(OBJ_SERVICE, rec->id) == rec)
            ? (const service_rec *)rec
            : nullptr;
    if (!line) return 0;
    int index = col;
    // col is used as a day index here, so the cursor's column has to be converted before the two
    // are compared.
    int is_cursor = column_day_index(cursor_col) == index && row == cursor_row;
    int value = line->days && index >= 1 && index <= DAY_LAST_INDEX ? line->days->v[index] : 0;
    // 1. The cursor-match fill (the cursor cell keeps its own).
    if (position && value > 0 && !sel_state && !is_cursor) {
        int fill = position == 2 || position == 4 ? hl_prev_color : hl_color;
        // Fill 16 is painted only while hl_repaint is set; other colours are painted regardless.
        if (fill != 16 || hl_repaint) draw_cell_background(col, row, fill);
    }
    // 2. The staffing level's time slots.
    draw_level_slots(line, day_of_index(index), r, value > 0, is_cursor);
    // 3. The person's clinics.
    if (value > 0 && settings.show_clinic_days && svc_rows) {
        staff_rec *p = (staff_rec *)find_obj(OBJ_STAFF, value);
        if (p) draw_clinic_marks(p, index, r->right - 1, r->top, r->bottom, nullptr, 0);
    }
    return 0;
}

// ============================================================================
// The clinic column's text
// ============================================================================

int measure_clinic_text(int row, staff_rec *person) {
    // Caches the person's clinic text and its width by running the normal cell routine with
    // painting switched off. The page, the paint flag and the clip are globals, so they are saved
    // here and restored at the end.
    if (!person) return 0;
    page_rec *saved = cpg;
    page_rec *bp = find_skill_page(person->kind_field);
    uint8_t on = repaint_on;
    rect_rec clip;
    get_clip_rect(&clip);
    // The period is read from cpg, so the page found for the person's kind_field is made current
    // during the measurement; if none is found the present page is used.
    if (bp && bp != cpg) cpg = bp;
    repaint_on = 0;
    rect_rec r = {0, 0, 0, 0};
    int w = draw_clinic_cell(row, person, &r);
    char text[CLINIC_COL_TEXT];
    clinic_week_rec slots;
    int partial = 0;
    // draw_clinic_cell returns only a width, so the text is built a second time. The period and
    // the names option must match those used there, or the cached text and width would disagree.
    clinic_patterns_of(person, cpg ? cpg->jd : sched_first_jd, cpg ? cpg->ndays : 0, &slots);
    int n = clinic_column_text(&slots, clinic_display_mode() == 2, text, sizeof text, &partial);
    // The text is cached only for two or more entries; otherwise an older cached text is released
    // so that it does not linger.
    if (n > 1)
        str_set(text, &person->clinic_cache_text);
    else
        str_free(&person->clinic_cache_text);
    // Despite its name this field receives the measured width, capped at 32767 so that it fits 16
    // bits.
    person->clinic_cache_count = (int16_t)(w > 32767 ? 32767 : w);
    cpg = saved;
    repaint_on = on;
    set_clip_r(&clip);
    return 0;
}
