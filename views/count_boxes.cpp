// What the table format draws around its cells. See count_boxes.h.
//
// Every routine places itself through the grid geometry (cell_rect) and
// draws through the drawing layer in colour codes; on paper nothing is
// clipped to the client area and no hover region is registered.
#include "views/count_boxes.h"

#include <cstdio>

#include "model/block_window.h"
#include "model/calendar.h"
#include "model/records.h"
#include "model/text.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "rules/staffing_levels.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "views/cell_sizes.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/hotspots.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "views/text_layout.h"

// Draws the boxes and rules around the table's cells. The count row fills count_ctx and calls
// draw_count_box for one box at a time. When a level rule has time slots, that call hands over to
// draw_level_stack, which calls draw_count_box back for the slots it shows, passing the slot and
// its fill through level_slot_sel and count_box_color. Both must be back at -1 and 11 before the
// next column. The strip, button and rule routines further down don't use this shared state.
count_box_ctx count_ctx;
uint8_t count_box_color = 11;
int8_t level_slot_sel = -1;

// ============================================================================
// One count box
// ============================================================================

// The outline colours below and above the requirement: clinic pages warn of
// too few in yellow, the others in red.
static int under_color() {
    // Clinic pages and layers swap the two colours: 14 marks too few and 12 too many, the reverse
    // of other pages.
    return clinic_page || clinic_layer ? 14 : 12;
}
static int over_color() {
    return clinic_page || clinic_layer ? 12 : 14;
}

// The count a box shows from its whole count and its halves.
static int shown_count(int count, int half1, int half2) {
    // In the column two halves make one whole, so a count of 3 with halves 3 and 1 shows 5. In the
    // row the smaller half limits the block, so the same numbers show 4.
    if (count_ctx.in_column) {
        int sum = half1 + half2;
        return count + sum / 2;
    }
    return count + (half1 < half2 ? half1 : half2);
}

// The box stays empty: no highlight worth counting and no level rule.
static int box_is_empty(int count) {
    const count_box_ctx &c = count_ctx;
    // Without the Hilite option nothing is counted here. With it, a shift page counts whatever the
    // cursor cell's kind, while kind 9 needs a count from 1 to 254, which leaves out 0 and
    // COUNT_NONE.
    int counted = c.hilite && ((c.cell_kind == 2 && count >= 0 && c.cursor_ok) ||
                               (c.cell_kind == 9 && count >= 1 && count <= 254) || shift_page);
    // A level of 0 is still drawn when its slot has a requirement, because the fill is then 74 and
    // not 11. With no requirement the fill stays 11 and the box is empty.
    int level = c.level_mode && !(count < 1 && count_box_color == 11);
    return !counted && !level;
}

// A staffing level rule's time slots, one box a slot from the last slot at
// the baseline upward. More than four slots would climb out of the band
// above the heading row: the stack moves down into the heading row by the
// extra slots instead, clipped at row 1's top.
static int draw_level_stack(int x, int y, const int *px, int side) {
    rect_rec saved;
    get_clip_rect(&saved);
    int shown = level_slot_count;
    if (shown > 4) {
        // The clip rectangle only ever shrinks here, so a caller's tighter clip still holds. With
        // 6 slots and a side of 14, the stack starts 28 pixels lower.
        int bottom = row_y_tab[1] < saved.bottom ? row_y_tab[1] : saved.bottom;
        set_clip(saved.left, saved.top, saved.right, bottom);
        y += (shown - 4) * side;
    }
    for (int i = level_count - 1; i >= 0; i--) {
        const staffing_level_rec &l = levels[i];
        if (l.slot >= LEVEL_WHOLE_DAY) continue;
        if (l.chain && l.current < 0) continue; // its condition does not hold on the day
        // A chained rule is measured against its current value for the day, others against their
        // fixed value. Fill 74 means below the requirement, 69 above, 70 met, and 11 that there is
        // none.
        int req = l.chain ? l.current : l.value;
        int fill = req <= 0 ? 11 : l.count < req ? 74 : l.count > req ? 69 : 70;
        count_box_color = (uint8_t)fill;
        // Must be set before the call: draw_count_box starts a stack while this is negative, so
        // the two would otherwise call each other without end.
        level_slot_sel = (int8_t)i;
        draw_count_box(x, y, l.count, 0, 0, 0, px);
        // Moves up only after a box is drawn, so skipped entries leave no gap.
        y -= side;
    }
    level_slot_sel = -1;
    count_box_color = 11;
    set_clip_r(&saved);
    return 0;
}

int draw_count_box(int x, int y, int count, int half1, int half2, int required, const int *px) {
    int side = font_cell_h + px[2];
    int w = side;
    if (count_ctx.in_column) w += px[1];
    // A side of 14 gives a box 21 wide.
    if (count_ctx.level_mode) w = w * 3 / 2;
    rect_rec box = {x, y - side, x + w, y};
    if (!printing && (box.left > client_rect.right || box.top > client_rect.bottom)) return 0;
    // Tested before the count is looked at, since the slots carry their own counts and the one
    // passed in is not used.
    if (count_ctx.level_mode && level_slot_count > 0 && level_slot_sel < 0 && level_count > 0)
        return draw_level_stack(x, y, px, side);
    if (count == COUNT_NONE || (count == 0 && count_ctx.person_rows)) return 0;
    if (box_is_empty(count)) {
        if (printing) return 0;
        // An empty box is painted over to remove an earlier one. That also wipes the row-heading
        // edge and the cursor row's colour, so both are drawn again.
        fill_rect_r(&box, 16);
        draw_line(count_ctx.row_head_x, box.top, count_ctx.row_head_x, box.bottom + 1, 7);
        if (count_ctx.in_column && count_ctx.is_cursor_row)
            fill_rect(count_ctx.row_head_x, box.top, box.right, box.bottom, 14);
        return 0;
    }
    int fill = count_box_color;
    // Changes the local copy only; the global must stay 11 for box_is_empty.
    if (fill == 11 && !acad_sched) fill = 77;
    if (!printing) fill_rect_r(&box, fill);
    // For hours, count is already the whole hours and half2 the minutes, so the halves must not be
    // added in.
    int n = count_ctx.hours ? count : shown_count(count, half1, half2);
    int outline = 15;
    if (required > 0 && n < required) outline = under_color();
    if (required > 0 && n > required) outline = over_color();
    draw_rect_outline_r(&box, outline);
    if (!printing) {
        rect_rec out = {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
        // The outer ring doubles a warning colour. With a plain outline it is drawn in 16, which
        // covers a coloured ring left from before.
        draw_rect_outline_r(&out, outline == 15 ? 16 : outline);
    }
    if (count_ctx.hours && half2 > 0) {
        // Hours: one bar for a quarter, two from half an hour, three past 44
        // minutes, at the right edge.
        int bars = half2 > 44 ? 3 : half2 >= 30 ? 2 : 1;
        for (int i = 0; i < bars; i++) {
            int bx = box.right - 2 - 2 * i;
            fill_rect(bx, box.top + 2, bx + 1, box.bottom - 2, 15);
        }
        char tip[40];
        snprintf(tip, sizeof tip, "& %d minutes", half2);
        if (!printing) add_hotspot_rect(main_hwnd, tip, HOT_COUNT_TIP, 0, &box);
    } else if (half1 != half2) {
        // A bar marks the half that has more.
        int bx = half1 > half2 ? box.left + 1 : box.right - 2;
        // With halves 3 and 1 in the row, the bar stands at the left edge and the tip speaks of 2
        // extra people.
        fill_rect(bx, box.top + 2, bx + 1, box.bottom - 2, 15);
        char tip[80];
        int diff = half1 > half2 ? half1 - half2 : half2 - half1;
        int which = half1 > half2 ? 1 : 2;
        if (count_ctx.in_column)
            snprintf(tip, sizeof tip, "+ a half block");
        else
            snprintf(tip, sizeof tip, "%d extra %s %d%s half of block", diff, diff <= 1 ? "person" : "people",
                     which, ordinal_suffix(which));
        if (!printing) add_hotspot_rect(main_hwnd, tip, HOT_COUNT_TIP, 0, &box);
    }
    char text[16];
    if (count_ctx.quarters) {
        // With n = 10 the box shows 2 with two ticks, and the tip reads "2.50 hours". Whole hours
        // get neither ticks nor tip.
        snprintf(text, sizeof text, "%d", n / 4);
        int q = n % 4;
        static const int tick_colors[3] = {12, 15, 12};
        for (int i = 0; i < q; i++)
            draw_line(box.right - 2 - 2 * i, box.top + 1, box.right - 2 - 2 * i, box.top + 4, tick_colors[i]);
        char tip[40];
        snprintf(tip, sizeof tip, "%d.%d hours", n / 4, q * 25);
        if (q && !printing) add_hotspot_rect(main_hwnd, tip, HOT_COUNT_TIP, 0, &box);
    } else {
        snprintf(text, sizeof text, "%d", n);
    }
    int saved = font_size;
    // Selected before text_width so that the centring uses the size really drawn; the former size
    // is put back at the end for the next box.
    font_select(side, 0);
    set_text_colors(15, -2);
    int tw = text_width(text, str_len(text));
    draw_text_at(text, box.left + (w - tw) / 2 + 1, box.bottom - (side - font_cell_h) / 2 - font_descent);
    if (level_slot_sel >= 0 && level_slot_sel < level_count &&
        levels[level_slot_sel].slot < LEVEL_WHOLE_DAY) {
        // The slot's start time beside its box.
        char at[24];
        format_time_of_day(levels[level_slot_sel].slot, at, 0, 1, 0);
        font_select(side - 1, 0);
        set_text_colors(47, -2);
        draw_text_at(at, box.right + px[2], box.bottom - font_descent);
    }
    font_select(saved, 0);
    return 0;
}

// ============================================================================
// Strip, button, rules
// ============================================================================

int draw_weekday_strip(int visible) {
    if (!cpg || col_days == 1 || class_view || !repaint_on) return 0;
    int held = set_block_year_window(1);
    rect_rec head;
    if (cell_rect(1, 0, &head)) {
        rect_rec saved;
        get_clip_rect(&saved);
        // Cuts the clip off just above the heading row, so the names can't run into it.
        set_clip(saved.left, saved.top, saved.right,
                 head.top - 1 < saved.bottom ? head.top - 1 : saved.bottom);
        int first = cpg->scrlx + 1, n = count_visible_columns();
        for (int c = first; c < first + n && c <= page_col_count; c++) {
            rect_rec r;
            if (!cell_rect(c, 0, &r)) continue;
            const char *name = weekday_name(c2jd(c));
            int y = r.top - cell_px(1);
            if (!printing) {
                int w = text_width(name, 3);
                fill_rect(r.left + 1, y - font_cell_h + 2, r.left + 1 + w, y - 1, 16);
            }
            // Erasing draws the same names in 16, the colour used to clear behind them.
            set_text_colors(visible ? 1 : 16, -2);
            draw_text_at(name, r.left + 1, y);
        }
        set_clip_r(&saved);
    }
    // The window is switched back only if the call above returned nonzero.
    if (held) set_block_year_window(0);
    return 0;
}

int draw_add_row_button(int pressed) {
    if (!block_page || printing || !cpg || page_row_count < 1) return 0;
    rect_rec r;
    if (!cell_rect(0, page_row_count, &r)) return 0;
    // Pressed moves the whole button, hover region included, one pixel right and down.
    int cx = (r.left + r.right) / 2 + (pressed ? 1 : 0);
    int top = r.bottom + 7 + (pressed ? 1 : 0);
    rect_rec b = {cx - 6, top, cx + 6, top + 12};
    fill_rect_r(&b, 0);
    draw_rect_outline_r(&b, 15);
    int cy = top + 6;
    draw_line(cx - 3, cy, cx + 4, cy, 12);
    draw_line(cx, cy - 3, cx, cy + 4, 12);
    add_hotspot_rect(main_hwnd, "Add a row", HOT_ADD_ROW, 0, &b);
    return 0;
}

int last_row_visible() {
    if (!block_page || calendar_view || !cpg) return 0;
    int shown = count_visible_rows();
    if (shown <= 0) return 1;
    rect_rec r;
    // The first row below those shown: scrolled by 2 with 10 visible, this is row 13. If it has no
    // rectangle, no room is kept.
    int next = cpg->scrly + shown + 1;
    if (!cell_rect(0, next, &r)) return 0;
    return r.top > client_rect.bottom - 9;
}

int draw_class_border(int row) {
    if (!cpg || row <= cpg->scrly) return 0;
    rect_rec a, b;
    if (!cell_rect(cpg->scrlx + 1, row, &a) || !cell_rect(page_col_count, row, &b)) {
        // Asks again to learn which end failed. Without a first column nothing is drawn; without
        // the last one the rule runs to the client area's right edge.
        if (!cell_rect(cpg->scrlx + 1, row, &a)) return 0;
        b = a;
        b.right = client_rect.right;
    }
    draw_line(a.left, a.top, b.right + 1, a.top, 15);
    // Paper gets a second, parallel line below the first.
    if (printing) draw_line(a.left, a.top + pen_width + 2, b.right + 1, a.top + pen_width + 2, 15);
    return 0;
}

int draw_whos_on_separator(int week_col, int jd, const rect_rec *r) {
    if (printing || !cpg) return 0;
    // Counts jd itself: a page from 100 with 28 days has 2 left at 126. With 7 or more left, the
    // week decides: column 5 gives 2.
    int left_days = cpg->jd + cpg->ndays - jd;
    int n = left_days < 7 ? left_days : 7 - week_col;
    if (n <= 0) return 0;
    int w = r->right - r->left + 1 + 2;
    draw_line(r->left, r->top - 3, r->left + n * w, r->top - 3, 15);
    return 0;
}

int draw_cell_rules(const rect_rec *r, int color) {
    if (color == 0) color = printing ? 16 : 7;
    int left = calendar_view ? r->left + (r->right - r->left) / 4 : r->left + cell_px(3);
    int right = r->right - cell_px(4);
    // The fallback of 3 keeps the step above zero; with a step of 0 the loop would not end.
    int step = cell_px(3) > 0 ? cell_px(3) : 3;
    for (int y = r->top + cell_px(3); y < r->bottom; y += step) draw_line(left, y, right, y, color);
    return color;
}
