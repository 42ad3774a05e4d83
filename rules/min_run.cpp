// The minimum-run fill. See min_run.h.
#include "rules/min_run.h"

#include <cstring>
#include <vector>

#include "model/assign.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/rule_engine.h"
#include "model/sel_list.h"
#include "model/seq_rules.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "rules/avail.h"
#include "rules/day_after.h"
#include "rules/staffing.h"
#include "model/change_hooks.h"

// Lengthens a person's too-short run on the lines a Sequence rule names, and tries an assignment
// out without keeping it. fill_min_run hands the current row's line to fill_min_run_on, which
// copies the rule's limits, puts the person on the tested day through assign_run_day when it is
// empty, and lets extend_run add neighbouring days, first on that line and then on the rule's
// other lines. check_day_after_saved goes through the same assign_run_day but puts the days back.
// Both write into the shared day arrays, so they turn undo_enabled off meanwhile and restore it.
enum { RUN_WINDOW = 40, SAVED_WINDOW = 28 };

// Set while fill_min_run_on works; a fill started from inside its own assignments sees it and
// returns 0 instead of nesting.
static uint8_t filling;

// The run limits copied out of the rule reader's globals, which every
// check_day_after reads again.
struct run_limits {
    // Line ids packed from the front: the first 0 ends the list for listed and holds_any.
    int16_t fewest_lines[SEQ_MAX_LINES + 1];
    int16_t most_lines[SEQ_MAX_LINES + 1];
    // A most of 0 means no upper limit; a fewest below 2 asks for no fill, as a single day already
    // meets it.
    int fewest, most;
};

static int listed(const int16_t *lines, int id) {
    for (int i = 0; i < SEQ_MAX_LINES && lines[i]; i++)
        if (lines[i] == id) return 1;
    return 0;
}

// A run is counted across all the listed lines, so a person who changes from one to another on
// consecutive days stays in one run. Ids without a line record are passed over.
static int holds_any(const staff_rec *s, const int16_t *lines, int d) {
    for (int i = 0; i < SEQ_MAX_LINES && lines[i]; i++) {
        obj_rec *l = find_obj(OBJ_LINE, lines[i]);
        if (l && l->days && l->days->v[d] == s->id) return 1;
    }
    return 0;
}

// The first and last day of the run through the day, within 40 days.
static void run_bounds(const staff_rec *s, const int16_t *lines, int index, int *first, int *last) {
    *first = *last = index;
    while (*first > 1 && index - *first < RUN_WINDOW && holds_any(s, lines, *first - 1)) (*first)--;
    while (*last < DAY_LAST_INDEX && *last - index < RUN_WINDOW && holds_any(s, lines, *last + 1)) (*last)++;
}

static int too_short(const staff_rec *s, const run_limits &k, int index) {
    return seq_run_test(index, s, k.fewest_lines, k.fewest, 1) < 0;
}

// Extends the run on one line, forward and then backward. Returns the days added.
static int extend_run(staff_rec *s, service_rec *line, const run_limits &k, int index) {
    int added = 0;
    for (int dir = 1; dir >= -1; dir -= 2) {
        while (too_short(s, k, index)) {
            int first, last;
            run_bounds(s, k.fewest_lines, index, &first, &last);
            // The bounds are read anew on each pass because the day just added moves them: with a
            // run on days 10 to 12, forward tries 13 and backward tries 9.
            int d = dir > 0 ? last + 1 : first - 1;
            if (d < 1 || d > DAY_LAST_INDEX) break;
            if (line->days->v[d] != 0) break;
            // The first refused day ends the direction, since skipping it would leave a gap and
            // start a separate run.
            if (!shift_staffed_on_day(line, day_of_index(d)) || staff_can_work(s, d, line) != 0) break;
            if (check_day_after(s->id, line, d) > 0) break;
            line->days->v[d] = (int16_t)s->id;
            // The day must already be written for the test to count it. Resetting to 0 is right
            // because only empty days get this far.
            if (k.most && seq_run_test(d, s, k.most_lines, k.most, 0) > 0) {
                line->days->v[d] = 0; // too long now: given back
                break;
            }
            added++;
        }
    }
    return added;
}

int assign_run_day(staff_rec *s, service_rec *line, int index) {
    if (!s || !line || !line->days || index < 1 || index > DAY_LAST_INDEX) return -1;
    if (!shift_staffed_on_day(line, day_of_index(index))) return RUN_NOT_STAFFED;
    line->days->v[index] = (int16_t)s->id;
    int row = row_of_obj(line->id);
    if (row <= 0) return 0;
    obj_rec *was_row = cur_row;
    unsigned char was_sub = cur_row_is_sub;
    int was_subrow = cur_subrow;
    int16_t seqr = s->seqr;
    // With seqr 0, fill_min_run_on returns at once, so the cell assignment cannot start a fill;
    // the rule is put back straight after.
    s->seqr = 0;
    assign_cells(index, -row, s->id, 0, 0);
    s->seqr = seqr;
    cur_row = was_row, cur_row_is_sub = was_sub, cur_subrow = was_subrow;
    return 0;
}

int fill_min_run_on(staff_rec *s, service_rec *line, int index, int repaint) {
    if (refresh_hold || filling || !s || !s->seqr || !line || !line->days) return 0;
    if (index < 1 || index > DAY_LAST_INDEX) return 0;
    seq_rule_limits(day_of_index(index), s->seqr, s, line->id);
    run_limits k;
    memcpy(k.fewest_lines, seq_fewest_lines, sizeof k.fewest_lines);
    memcpy(k.most_lines, seq_most_lines, sizeof k.most_lines);
    k.fewest = seq_limit_fewest;
    k.most = seq_limit_most;
    if (k.fewest < 2 || !listed(k.fewest_lines, line->id)) return 0;
    if (line->days->v[index] != s->id && line->days->v[index] != 0) return 0;
    if (!shift_staffed_on_day(line, day_of_index(index))) return 0;
    // The run is measured as if the person already held the tested day, so an empty day is filled
    // in for the test and emptied again before any undo step is taken.
    int tested_was_empty = line->days->v[index] == 0;
    line->days->v[index] = (int16_t)s->id;
    int short_run = too_short(s, k, index);
    if (tested_was_empty) line->days->v[index] = 0;
    if (!short_run) return 0;
    filling = 1;
    unsigned char saved_undo = undo_enabled;
    // One step is pushed before the first change and undo is then switched off, so that the
    // assignments below add no steps of their own.
    if (undo_enabled) undo_push(28, nullptr, 0, 0);
    undo_enabled = 0;
    int added = 0;
    if (tested_was_empty && assign_run_day(s, line, index) == 0) added++;
    added += extend_run(s, line, k, index);
    // Other lines are tried only while the run is still short. With a fewest of 3 and an empty day
    // 10, taking day 10 and then 11 and 12 on the first line gives 3 added days and this loop does
    // nothing.
    for (int i = 0; i < SEQ_MAX_LINES && k.fewest_lines[i] && too_short(s, k, index); i++) {
        service_rec *other = (service_rec *)find_obj(OBJ_LINE, k.fewest_lines[i]);
        if (!other || other == line || !other->days || !can_work_shift(s, other, 0)) continue;
        added += extend_run(s, other, k, index);
    }
    undo_enabled = saved_undo;
    filling = 0;
    if (added) {
        assign_change_count++;
        mark_modified();
        if (repaint) full_redraw();
    }
    return added;
}

int check_day_after_saved(int staff_id, service_rec *line, int index) {
    staff_rec *s = (staff_rec *)find_obj(OBJ_STAFF, staff_id);
    if (!s || !line || !line->days || index < 1 || index > DAY_LAST_INDEX || !sel_pattern_fill || !s->seqr)
        return check_day_after_quiet(staff_id, line, index);
    // The assignment is made for the test alone: cell assignment may put the
    // person on partner lines and fill a run, so every line's days within
    // four weeks either side are kept and put back, with no undo step and no
    // refresh in between.
    int from = index - SAVED_WINDOW < 1 ? 1 : index - SAVED_WINDOW;
    int to = index + SAVED_WINDOW > DAY_LAST_INDEX ? DAY_LAST_INDEX : index + SAVED_WINDOW;
    // Clamping at the first day shortens the span: index 10 keeps days 1 to 38, so 38 values a
    // line, where index 100 keeps 72 to 128, so 57.
    int span = to - from + 1;
    std::vector<int16_t> kept;
    for (obj_rec *o = first_obj(OBJ_LINE); o; o = o->next)
        if (o->days) kept.insert(kept.end(), o->days->v + from, o->days->v + from + span);
    unsigned char was_undo = undo_enabled, was_hold = refresh_hold, was_count = change_count;
    undo_enabled = 0;
    refresh_hold = 1;
    if (line->days->v[index] != staff_id) assign_run_day(s, line, index);
    int r = check_day_after_quiet(staff_id, line, index);
    size_t at = 0;
    // The kept values carry no line ids; they fit only because this walk visits the lines in the
    // same order as the one that saved them.
    for (obj_rec *o = first_obj(OBJ_LINE); o; o = o->next)
        if (o->days && at + span <= kept.size()) {
            memcpy(o->days->v + from, kept.data() + at, span * sizeof(int16_t));
            at += span;
        }
    refresh_hold = was_hold;
    undo_enabled = was_undo;
    // Nothing changed, but what was read while the days were changed is old.
    assign_change_count++;
    if (change_count != was_count) {
        change_count = was_count;
        if (undo_file_hooks.retitle) undo_file_hooks.retitle();
    }
    return r;
}

int fill_min_run(staff_rec *s, int index, int repaint) {
    // The cast below needs a shift line: a row of another kind fails here even when a line has the
    // same id.
    if (!cur_row || find_obj(OBJ_LINE, cur_row->id) != cur_row) return 0;
    return fill_min_run_on(s, (service_rec *)cur_row, index, repaint);
}
