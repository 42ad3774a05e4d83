// The cursor-match highlight and the cursor bands (see highlight.h).
//
// One highlight state serves every painter: slot 0 holds the code under
// the cursor and its pin, slot 1 the previous ones while a highlight-only
// repaint runs. That repaint asks every cell whether it matches either
// slot, and only those cells are painted again, so a cursor step repaints
// the cells whose highlight changed and nothing else.
//
// Sections: state; the cell test; the cursor highlight; refresh and
// repaints; the cursor bands; timer 62.
#include "views/highlight.h"

#include <cstring>

#include "model/block_window.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/periods.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "views/count_boxes.h"
#include "views/count_row.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "views/repaint.h"
#include "views/view_layout.h"

// ---------------------------------------------------------------------------
// State

int16_t hl_codes[3], hl_pins[3], hl_groups[3], hl_types[3];
uint8_t hl_flag_codes[3];
const int16_t *hl_equivalents[2];
uint8_t hl_code_mode, hl_equiv_on = 1, hl_strength, hl_by_type, hl_color = 11, hl_split;
uint8_t hl_prev_color = 16, hl_third_color = 62;
int16_t hl_spouse, hl_pinned_spouse;
uint8_t hl_pin_request, hl_frozen, band_allowed, rehighlight_pending, rehighlight_rows;
int rehighlight_nest;
int cells_repainted;
// Matching in call and shift schedules, and on block pages the match of
// either of the first two codes: their settings bytes are not named in the
// settings block yet, so they hold their defaults here.
uint8_t hl_call_schedules = 1, hl_value_list;

static int16_t prev_pin; // the pin before the last refresh

// ---------------------------------------------------------------------------
// The cell test

int highlight_applies() {
    return !acad_sched && settings.hl_match && hl_call_schedules && (call_page || shift_page);
}

int highlight_forced_or_applies(int flag) {
    return flag || highlight_applies();
}

// Slot s against the value; see cell_highlight.
static int match_slots(int v, int second, const uint8_t *flag, int has_second, int *matched) {
    // Within a slot the pin is tried before the code and the code before the staff type, and slot
    // 0 is finished before slot 1 is looked at. For slot 1 a pin hit returns 4, a code or type hit
    // 2. A pin hit leaves matched at the caller's 0.
    for (int s = 0; s < 3; s++) {
        if (!person_view && hl_pins[s] && (v == hl_pins[s] || (hl_groups[s] && v == hl_groups[s]))) {
            if (s == 0 && hl_groups[s] && v == hl_groups[s]) hl_strength = 50;
            return s + 3;
        }
        // With a second layer the cell's second value must equal the slot's pin as well. A value
        // of 0 counts only beside a non-zero second value: with code 0 and pin 7, the cell (0, 7)
        // matches, while an empty cell without a second layer does not.
        if (v == hl_codes[s] && (!flag || *flag == hl_flag_codes[s]) &&
            (!has_second || second == hl_pins[s]) && (v != 0 || (has_second && second != 0))) {
            *matched = s == 0 ? 1 : 2;
            return s + 1;
        }
        if (hl_by_type && v && v == hl_types[s]) {
            if (s == 0) hl_strength = 70;
            *matched = 3;
            return s + 1;
        }
    }
    return 0;
}

// The result is built in stages that may overrule each other: the slot match, then the block
// page's two-code test, then code mode, and last the equivalent codes. hl_strength is a side
// result of the latest call, so a caller has to read it before asking about another cell.
int cell_highlight(const int16_t *values, const int16_t *layer2, const uint8_t *flags, int i) {
    hl_strength = 0;
    // Here every cell counts as highlighted whatever its value, so cell_highlight_changed lets no
    // valid day be skipped in these views.
    if (transposed_view || clinic_layer) return 1;
    if (!hl_codes[0] && !hl_codes[1] && !hl_codes[2] && !hl_pins[0]) return 0;
    if (!values) return 0;
    if (swapped_axes) layer2 = nullptr, flags = nullptr;
    int v = values[i];
    int second = layer2 ? layer2[i] : 0;
    const uint8_t *flag = flags ? &flags[i] : nullptr;
    int matched = 0;
    int kind = match_slots(v, second, flag, layer2 != nullptr, &matched);
    // A match through slot 0's own code stands. Otherwise the value is compared with the first two
    // codes alone, and the second value too where the flag byte is 2. Clearing matched makes code
    // mode report 9 for such a cell instead of 1.
    if (hl_value_list && block_page && matched != 1) {
        for (int s = 0; s < 2; s++)
            if ((v && v == hl_codes[s]) || (flag && *flag == 2 && second && second == hl_codes[s])) {
                kind = s + 1;
                break;
            }
        matched = 0;
    }
    // Code mode replaces the kind found so far: a cell that holds the code in either layer gives 1
    // or 9, and any other cell drops to 0, even one that matched a pin or the previous code.
    if (hl_code_mode) {
        if (v == hl_codes[0] || (second && second == hl_codes[0]))
            kind = matched ? 1 : 9;
        else
            kind = 0;
    }
    if (hl_equiv_on && !calendar_view && (block_page || person_table_view)) {
        // A cell matching only the previous code keeps the current highlight if its value is also
        // equivalent to the new code; otherwise it would lose its colour in the repaint.
        const int16_t *eq = hl_equivalents[0];
        if (kind == 2 && eq)
            for (int k = 0; k < 50 && eq[k]; k++)
                if (eq[k] == v) kind = 1;
        if (kind == 0) {
            // Switching the search off keeps the nested calls below from searching the equivalents
            // again, which would recurse without end.
            hl_equiv_on = 0;
            for (int s = 0; s < 2 && !kind; s++) {
                const int16_t *list = hl_equivalents[s];
                int16_t keep = hl_codes[s];
                for (int k = 0; list && k < 50 && list[k] && !kind; k++) {
                    // Each equivalent stands in for the slot's code during one nested test, so all
                    // the other matching rules apply to it too. The real code must be put back
                    // after the loop, as every painter shares it.
                    hl_codes[s] = list[k];
                    kind = cell_highlight(values, layer2, flags, i);
                }
                hl_codes[s] = keep;
            }
            hl_equiv_on = 1;
        }
    }
    return kind;
}

int cell_highlight_changed(const obj_rec *row, int col) {
    // A row without day values or a heading column cannot be compared, so the answer is to paint
    // it.
    if (!row || !row->days || col < 1) return 1;
    int span[2];
    col_day_span(col, 0, span);
    // Only the first day of the column's span is tested, and on the first layer alone.
    int i = span[0];
    if (i < 1 || i > DAY_LAST_INDEX) return 0;
    int kind = cell_highlight(row->days->v, nullptr, nullptr, i);
    return kind != 0;
}

// ---------------------------------------------------------------------------
// The cursor highlight

int resolve_cursor_code(int code) {
    if (!cur_row || !settings.hl_match || cursor_row == 0) return code;
    if (code < 0) return code;
    return code;
}

void reset_hl_counts() {
    if (!settings.hl_match && !count_mode) return;
    if (sel_state || cursor_col < 1 || cursor_row < 1) return;
    int kind = cell_kind_at(cursor_col, cursor_row);
    if (kind == CK_DATE) return;
    // Staff and hours are counted from 0; a service from 0 too unless the
    // cursor cell is empty and whole, when there is nothing to count.
    int start = COUNT_NONE;
    // A service cell overrules this start: an empty, whole service cell on a shift page still ends
    // with COUNT_NONE.
    if (clinic_layer || shift_page) start = 0;
    if (kind == CK_SERVICE) {
        int empty =
            !(swapped_axes ? cell_obj_id(cursor_row, cursor_col) : cell_obj_id(cursor_col, cursor_row));
        start = empty && cursor_split_kind() != 2 ? COUNT_NONE : 0;
    }
    attach_hl_counts(pass_hl_counts(), start);
}

// Does nothing while the highlight is held, so code, pin and colours stay as they were. Otherwise
// the code is cleared first and read afresh from the cursor cell, and the pin rules are applied to
// it before the spouses are looked up.
void update_cursor_highlight() {
    if (hl_frozen) return;
    int prev = hl_codes[0];
    hl_equivalents[0] = nullptr;
    hl_split = 0;
    hl_codes[0] = 0;
    if (cursor_col < 1 || cursor_row < 1) {
        if (settings.hl_match) hl_pins[0] = hl_pinned_spouse = 0;
        return;
    }
    if (!settings.hl_match) return;
    int code = swapped_axes ? cell_obj_id(cursor_row, cursor_col) : cell_obj_id(cursor_col, cursor_row);
    code = resolve_cursor_code(code);
    // Over an empty cell the previous code stays highlighted in this mode.
    if (!code && block_page && hl_value_list) code = prev;
    hl_codes[0] = (int16_t)code;
    // A request toggles the pin and is used up. With code 12 under the cursor and no pin, the pin
    // becomes 12 and the code 0; a second request on the same cell clears the pin and leaves 12 as
    // the code. On an empty cell it removes an existing pin.
    if (hl_pin_request) {
        if (hl_pins[0] == code) {
            hl_pins[0] = 0;
        } else {
            hl_pins[0] = (int16_t)code;
            hl_codes[0] = 0;
        }
        hl_pin_request = 0;
    } else if (hl_pins[0]) {
        // The person view keeps no pin. Elsewhere a cursor resting on the pinned code gives up its
        // own code, so those cells match as pinned only.
        if (person_view)
            hl_pins[0] = 0;
        else if (hl_pins[0] == hl_codes[0])
            hl_codes[0] = 0;
    }
    // Takes bit 13 out of the code, so 8197 becomes 5. This has to follow the comparison with the
    // pin, which uses the full code, and precede the staff lookup.
    if (clinic_layer) hl_codes[0] = (int16_t)(hl_codes[0] & ~(1 << 13));
    if ((call_page || shift_page) && settings.spouse_problems) {
        const staff_rec *p = (const staff_rec *)find_obj(OBJ_STAFF, hl_codes[0]);
        const staff_rec *q = (const staff_rec *)find_obj(OBJ_STAFF, hl_pins[0]);
        hl_spouse = p ? p->spouse : 0;
        hl_pinned_spouse = q ? q->spouse : 0;
    }
    hl_color = 11;
    hl_third_color = 62;
    if (printing && !settings.print_color && print_row_shade_on && !calendar_view) hl_color = 16;
}

// ---------------------------------------------------------------------------
// Refresh and repaints

int refresh_highlight(int only_if_on) {
    if (calendar_view || class_view || !cpg) return 0;
    if (only_if_on && !settings.hl_match) return 0;
    // The window is set back at the end only if this call reports that it changed something, so a
    // return added in between would have to restore it too.
    int windowed = set_block_year_window(1);
    int16_t before = hl_codes[0], pin_before = hl_pins[0];
    update_cursor_highlight();
    // Has to follow update_cursor_highlight, which sets the colour back to 11.
    if (!only_if_on) hl_color = 16;
    int changed = hl_codes[0] != before || hl_pins[0] != pin_before;
    if (changed || !only_if_on) {
        // If the old code has just become the pin, its cells already match slot 0, so slot 1 need
        // not look for it.
        hl_codes[1] = before == hl_pins[0] ? 0 : before;
        hl_pins[1] = pin_before;
        hl_prev_color = 16;
        hl_repaint = 2;
        cells_repainted = 0;
        redraw_all_cells();
        hl_repaint = 0;
        if (week_cols) {
            uint8_t saved = repaint_on;
            repaint_on = 245;
            redraw_client();
            repaint_on = saved;
        }
        // Slot 1 is meant for this repaint alone; left filled, later paints would still match the
        // old code.
        hl_codes[1] = hl_pins[1] = 0;
    }
    if (!only_if_on) clear_count_row();
    if (windowed) set_block_year_window(0);
    prev_pin = hl_pins[0];
    return changed;
}

void set_highlight_code(int code) {
    if (!code || !cpg) return;
    if (calendar_view) return; // the calendar's own code highlight is the calendar painter's
    update_cursor_highlight();
    if (code != hl_codes[0]) {
        hl_codes[0] = (int16_t)code;
        hl_color = 16;
    }
    // The repaint would take the highlight from the cursor cell again: it is
    // held while the cells of the code are painted.
    uint8_t frozen = hl_frozen;
    // The earlier hold is restored afterwards instead of being cleared, since the caller may
    // already be holding the highlight.
    hl_frozen = 1;
    hl_code_mode = 1;
    redraw_cells(0, 0, page_col_count, page_row_count);
    hl_code_mode = 0;
    hl_frozen = frozen;
}

void check_all_prereqs() {
    if (!cpg || cpg->kind_field != PAGE_BLOCK || !settings.prereq_check_on) return;
    // Each service with a first prerequisite entry costs a separate redraw_cells pass over the
    // whole page.
    for (obj_rec *o = service_list; o; o = o->next)
        if (((service_rec *)o)->pq[0][0] != 0) set_highlight_code(o->id);
}

void refresh_after_highlight() {
    // The hold is lifted only for the recomputation, which would otherwise return at once, and is
    // back in force before the cells are painted.
    uint8_t frozen = hl_frozen;
    hl_frozen = 0;
    update_cursor_highlight();
    hl_frozen = frozen;
    if (calendar_view)
        redraw_all_cells();
    else
        redraw_cells(0, 0, page_col_count, page_row_count);
}

int hl_person_shown() {
    return (call_page || shift_page) && settings.hl_match && hl_codes[0] > 0 &&
           find_obj(OBJ_STAFF, hl_codes[0]) != nullptr && person_view;
}

// ---------------------------------------------------------------------------
// The cursor bands

int band_on(int c, int r) {
    return band_allowed && c > 0 && r > 0;
}

int band_color(int c, int r, int *color) {
    // Only the plain grey 16 is replaced, so a cell with its own shade keeps it inside a band.
    // With the day band on and the cursor in column 5, a cell there goes from 16 to 52.
    if (!color || *color != 16 || !band_on(cursor_col, cursor_row)) return 0;
    if ((settings.hl_day && c == cursor_col) || (settings.hl_row && r == cursor_row)) {
        *color = 52;
        return 1;
    }
    return 0;
}

int col_highlight(int c, int r, int draw) {
    if (!settings.hl_day || !band_on(c, r)) return 0;
    if (!draw) return 1;
    // A column scrolled out of view is not filled but still reports 1: with scrlx 3, column 3 is
    // skipped and column 4 painted.
    if (c <= cpg->scrlx) return 1;
    rel_coords++;
    int x1 = column_x(c) + 1, x2 = column_x(c + 1) - 1;
    int y1 = row_y(cpg->scrly + 1) + 1, y2 = row_y(page_row_count + 1) - 1;
    rel_coords--;
    // The same call draws and erases: the cursor's column gets the band colour, any other column
    // goes back to grey.
    fill_rect(x1, y1, x2, y2, c == cursor_col ? 52 : 16);
    return 1;
}

int band_top = -1, band_bottom = -1;

int row_highlight(int c, int r, int draw) {
    // Reset before any return, so the range is -1 unless this very call filled the band. A mere
    // query with draw 0 resets it too.
    band_top = band_bottom = -1;
    if (!settings.hl_row || !band_on(c, r)) return 0;
    if (!draw || r <= cpg->scrly) return 1;
    rel_coords++;
    int y1 = row_y(r) + 1, y2 = row_y(r + 1) - 1;
    int x1 = column_x(cpg->scrlx + 1) + 1, x2 = column_x(page_col_count + 1) - 1;
    rel_coords--;
    fill_rect(x1, y1, x2, y2, r == cursor_row ? 52 : 16);
    band_top = y1;
    band_bottom = y2;
    return 1;
}

void redraw_cell_hl(int c, int r) {
    if (col_highlight(c, r, 0))
        redraw_cells(c, 1, c, page_row_count);
    else if (row_highlight(c, r, 0))
        redraw_cells(1, r, page_col_count, r);
    else
        redraw_cell(c, r);
}

// ---------------------------------------------------------------------------
// Timer 62: line rows repainted after a change, in runs

void rehighlight_timer(int fired) {
    if (!rehighlight_rows || calendar_view || !(call_page || shift_page)) return;
    // Each new request restarts the wait, so a burst of changes leads to one repaint 20 ms after
    // the last of them.
    if (rehighlight_pending) timer_kill(main_hwnd, TIMER_REHIGHLIGHT);
    if (!fired) {
        rehighlight_pending = 1;
        timer_set(TIMER_REHIGHLIGHT, 20);
        return;
    }
    char marked[110] = {0};
    for (obj_rec *o = line_list; o; o = o->next)
        if (o->row >= 1 && o->row <= 109) marked[o->row] = 1;
    rehighlight_nest++;
    // Neighbouring marked rows are joined into one redraw_cells call: rows 4, 5, 6 and 9 give the
    // runs 4 to 6 and 9 to 9. The inner loop moves r to the run's last row, and the outer step
    // goes on behind it.
    for (int r = 1; r <= 109; r++) {
        if (!marked[r]) continue;
        int first = r;
        while (r + 1 <= 109 && marked[r + 1]) r++;
        redraw_cells(1, first, page_col_count, r);
    }
    rehighlight_nest--;
    rehighlight_rows = 0;
}
