// Cell assignment on call and shift pages: a person typed into a line's
// cell is spread over the span that the person's rotation implies.
#pragma once

#include <cstdint>

struct obj_rec;
struct service_rec;
struct staff_rec;
struct line_template_rec;

enum { ASSIGN_CUR_ROW = -99999 };

// Assigns a person (0 clears) to the line of a row from a column (or a day
// index when row is negative, its absolute value the row; ASSIGN_CUR_ROW
// for the current row with a column) and spreads the assignment over the
// span; returns 1 when the clicked cell's value changed. A 0 answer tells
// the caller to set the cell itself.
int assign_cells(int col, int row, int person, int repaint, int advance);
// Call type 125 over a span of day indexes from the clicked day: returns
// the days given to the person.
int fill_by_weekday_mask(service_rec *line, const struct staff_rec *holder, const int span[2], int index,
                         int person, int old, int svc);
// Ctrl released after a deferred entry: the cell's old value is put back
// and the entry spread as if typed without Ctrl. Returns 1 when it changed
// the cell.
int assign_on_ctrl_release();
// assign_cells with the record made the current row for the call.
int assign_cells_for_row(int col, obj_rec *row, int person, int repaint, int advance);
// The cursor day of a line may take an entry: not locked and, with the
// option that requires an empty slot, the line still has one. Otherwise
// beeps and answers 0.
int cursor_day_open(service_rec *line);

extern unsigned char need_empty_slot; // the option that requires an empty slot
extern unsigned char assign_in_paste; // a paste runs: Ctrl does not defer the spreading
extern unsigned char assign_nested;   // a nested call: every day of the span may be filled
extern int ctrl_deferred_old;         // the cell value remembered while Ctrl defers (-1 empty, 0 none)
extern int assign_changed_first, assign_changed_last; // day indexes changed by the last call (0 none)

// While the should-work assignment of the day-after rules runs: 1 (cell
// assignment reads it; rules/day_after.cpp sets it).
extern uint8_t day_after_running;

// What cell assignment asks of the rules and the tallies, set by the shell
// at start (shell/layer_hooks.cpp); a null hook does nothing and answers 0.
struct assign_hooks_rec {
    // The day-after rules fill the days the entry asks for (rules/day_after.h).
    int (*run_day_after)(int index, service_rec *line, int staff_id);
    // A sequence rule grows the person's run through the day (rules/min_run.h).
    int (*fill_min_run)(staff_rec *s, int index, int repaint);
    // The person's own template for a line, and applying it; a line's
    // template as an anonymous pattern (tally/templates.h).
    line_template_rec *(*personal_template)(staff_rec *s, int line_id, int create);
    int (*apply_personal_template)(staff_rec *s, service_rec *line, int index, int row, int repaint);
    int (*apply_template_pattern)(service_rec *l, int person, int index, int repaint);
};
extern assign_hooks_rec assign_hooks;
