// Cell assignment on call and shift pages.
//
// A line's day array holds the person on duty each day (the low twelve
// bits; the flag bits 0x1000 and 0x2000 stay with the day). Typing a person
// into one cell of a call line fills the person's block period that holds
// the day: every n-th day (n the line's call type), the days of the
// clicked day's slot type for a line that follows a pattern, or turns with
// the staff free each day for call type 125; only on days that the
// person's rotation (or the line's Staff-by rule) allows, that are not
// locked, that the line's Coverage rule staffs, and whose weekday the line
// works (holidays only with the works-holidays byte). Single-day lines,
// shift lines and persons with a sequence rule are entered in the cell
// alone: assign_cells runs the day-after rules and answers 0, and the
// caller sets the cell; while the day-after rules fill their days, a
// single-day or shift line is written here. A person with a sequence rule
// then has the run through the day grown to the rule's fewest days (and
// the answer is 1 when that filled the clicked day too). A personal
// template of the person for the line is applied before all of this, and
// a line whose template is an anonymous pattern spreads the person over
// the days the template marks alike instead.
#include "model/assign.h"

#include <cstdlib>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/day_marks.h"
#include "model/holidays.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/patterns.h"
#include "model/periods.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "shell/settings.h"
#include "model/change_hooks.h"

unsigned char need_empty_slot;
unsigned char assign_in_paste;
unsigned char assign_nested;
int ctrl_deferred_old;
static int deferred_page, deferred_col, deferred_row; // the cell whose spreading Ctrl deferred
int assign_changed_first, assign_changed_last;
uint8_t day_after_running;
assign_hooks_rec assign_hooks;

// The rules' and the tallies' part, through assign_hooks (model/assign.h).
static int run_day_after(int index, service_rec *line, int staff_id) {
    return assign_hooks.run_day_after ? assign_hooks.run_day_after(index, line, staff_id) : 0;
}
static int fill_min_run(staff_rec *s, int index, int repaint) {
    return assign_hooks.fill_min_run ? assign_hooks.fill_min_run(s, index, repaint) : 0;
}
static line_template_rec *personal_template(staff_rec *s, int line_id, int create) {
    return assign_hooks.personal_template ? assign_hooks.personal_template(s, line_id, create) : nullptr;
}
static int apply_personal_template(staff_rec *s, service_rec *line, int index, int row, int repaint) {
    return assign_hooks.apply_personal_template
               ? assign_hooks.apply_personal_template(s, line, index, row, repaint)
               : 0;
}
static int apply_template_pattern(service_rec *l, int person, int index, int repaint) {
    return assign_hooks.apply_template_pattern
               ? assign_hooks.apply_template_pattern(l, person, index, repaint)
               : 0;
}

enum {
    DAY_FLAGS = 0x3000,
    ID_BITS = 0x0fff,
    MAX_PERIODS = 8,
    WEEKDAY_MASK_FILL = 125, // call type: the person takes turns on the weekdays of the mask
    SLOT_NONE = 17,          // a pattern slot without an assignment
    PATTERN_MONTHLY = 31,    // a pattern length that means calendar months
    REPEAT_ROUNDS = 100,     // block periods the repeat mode walks at most
};

// The rule engine's header clashes with the cell kinds' names, so the
// routines used here are declared on their own.
int rule_hits(int jd, int rule_id, staff_rec *s);
int rule_matches_none(int jd, int rule_id);

namespace {

int page_exists(int type) {
    for (obj_rec *o = page_list; o; o = o->next)
        if (o->kind_field == type) return 1;
    return 0;
}

// Whether the person's rotation on a day index staffs the line: the day
// value is the line's service, or the cross-cover value names a group
// that holds it.
int rotation_staffs(const staff_rec *p, int index, int svc) {
    if (!p) return 0;
    if (p->days && p->days->v[index] == svc) return 1;
    if (p->xc_days) {
        int x = p->xc_days->v[index];
        if (x == svc) return 1;
        if (x > 10000) {
            const xcov_rec *g = (const xcov_rec *)find_obj(OBJ_XCOV, x - 10000);
            for (int i = 0; g && i < g->count && i < MAX_XCOV_MEMBERS; i++)
                if (g->members[i] == svc) return 1;
        }
    }
    return 0;
}

// The day-index span [first, last] of the person's block period holding
// the day; 0 when there is none.
int person_span(const staff_rec *p, int day, int span[2]) {
    int out[MAX_PERIODS] = {0};
    int type = p ? p->kind_field : 0;
    int n = block_periods(type, day, day, out, nullptr, MAX_PERIODS, (obj_rec *)p, nullptr);
    if (n < 2 || out[0] <= 0 || out[1] <= out[0]) return 0;
    span[0] = day_index(out[0]);
    span[1] = day_index(out[1] - 1);
    if (span[0] < 1) span[0] = 1;
    if (span[1] > DAY_LAST_INDEX) span[1] = DAY_LAST_INDEX;
    return span[0] <= span[1];
}

// Narrows a span to the run of equal values of the person's day array
// around a day index.
void equal_run(const staff_rec *p, int index, int span[2]) {
    if (!p || !p->days) return;
    int v = p->days->v[index];
    int a = index, b = index;
    while (a > span[0] && p->days->v[a - 1] == v) a--;
    while (b < span[1] && p->days->v[b + 1] == v) b++;
    span[0] = a;
    span[1] = b;
}

} // namespace

int cursor_day_open(service_rec *line) {
    if (!line || !cpg) return 0;
    int index = column_day_index(cursor_col);
    int locked = cursor_row > 0 && day_mark_lock(cursor_row, index);
    int full = 0;
    if (!locked && need_empty_slot && line->days && index >= 1 && index <= DAY_LAST_INDEX) {
        full = (line->days->v[index] & ID_BITS) != 0;
        const service_rec *svc =
            line->parent > 0 ? (const service_rec *)find_obj(OBJ_SERVICE, line->parent) : nullptr;
        if (full && svc && svc_line_slots(svc) > 0) {
            for (int i = 0; i < svc_line_slots(svc); i++) {
                const obj_rec *m = find_obj(OBJ_LINE, svc->members[i]);
                if (m && (!m->days || !(m->days->v[index] & ID_BITS))) full = 0;
            }
        }
    }
    if (locked || full) {
        plat_beep(64);
        return 0;
    }
    return 1;
}

// The day the person may be put on the line: the Staff-by rule (or the
// Can-cover rule) holds for the person, or without one, in a call and
// shift schedule or a nested call, or the person's rotation staffs the
// line that day.
static int may_fill(const service_rec *line, const staff_rec *holder, int index, int svc) {
    if (line->sbru && holder) {
        int jd = day_of_index(index);
        return rule_hits(jd, line->sbru, (staff_rec *)holder) ||
               (line->ccov && rule_hits(jd, line->ccov, (staff_rec *)holder));
    }
    return !acad_sched || assign_nested || rotation_staffs(holder, index, svc);
}

// The line works the day: its weekday is in the mask (holidays only with
// the works-holidays byte), or it is a holiday the line works.
static int line_works_day(const service_rec *line, int index) {
    int wd = weekday_plain(day_of_index(index));
    int hol = holiday_at_day(index) != 0;
    return ((line->weekdays & (1 << wd)) && (!hol || line->sdoh)) || (hol && line->sdoh);
}

static int day_locked(const service_rec *line, int index) {
    return line->day_marks && (line->day_marks->v[index] & DAY_MARK_LOCK);
}

// One day written directly: the person goes into the day unless it is
// locked or already holds them, with the line's automatic default hours.
static int assign_one_day(service_rec *line, int index, int person) {
    int16_t &cell = line->days->v[index];
    if (day_locked(line, index) || (cell & ID_BITS) == person) return 0;
    cell = (int16_t)((cell & DAY_FLAGS) | person);
    default_shift_hours(line, person, index);
    assign_changed_first = assign_changed_last = index;
    assign_change_count++;
    return 1;
}

// Whether a day of the span may take the person: the person (or the old
// value) is first taken out of a day that may be filled and is not
// locked; when clearing, also out of a day that may not be filled.
static int open_day(service_rec *line, const staff_rec *holder, int i, int svc, int person, int old) {
    int16_t &cell = line->days->v[i];
    int held = cell & ID_BITS;
    if (!may_fill(line, holder, i, svc)) {
        if (!person && held && held == old) cell = (int16_t)(cell & DAY_FLAGS);
        return 0;
    }
    if (day_locked(line, i)) return 0;
    if (held && (held == person || held == old)) cell = (int16_t)(cell & DAY_FLAGS);
    return 1;
}

// Call type 125: the person takes turns with the staff free each day of
// the mask, from the clicked day to the span's end and then back to its
// start.
int fill_by_weekday_mask(service_rec *line, const staff_rec *holder, const int span[2], int index, int person,
                         int old, int svc) {
    int placed = 0;
    for (int pass = 0; pass < 2; pass++) {
        int last = 0;
        int step = pass ? -1 : 1;
        for (int i = pass ? index - 1 : index; pass ? i >= span[0] : i <= span[1]; i += step) {
            int16_t &cell = line->days->v[i];
            if (!open_day(line, holder, i, svc, person, old)) continue;
            if (!person || !(line->weekdays & (1 << weekday_plain(day_of_index(i))))) continue;
            int free_staff = staff_sel_list_for_day(day_of_index(i));
            if (!(cell & ID_BITS) && (!last || abs(i - last) >= free_staff)) {
                cell = (int16_t)((cell & DAY_FLAGS) | person);
                last = i;
                placed++;
            }
        }
    }
    return placed;
}

// Repeat mode: the rotation's holders in the following block periods get
// the line the same way, one period after another, until the walk comes
// back to the person or the schedule ends.
static void repeat_over_periods(int rown, const staff_rec *p, int index, int span_end) {
    int rotation = p->days ? p->days->v[index] : 0;
    if (!rotation) return;
    int d = span_end + 1;
    for (int round = 0; round < REPEAT_ROUNDS && d >= 1 && d <= DAY_LAST_INDEX; round++) {
        const staff_rec *next = nullptr;
        for (obj_rec *o = staff_list; o && !next; o = o->next) {
            const staff_rec *s = (const staff_rec *)o;
            if (s->days && s->days->v[d] == rotation && s->kind_field == p->kind_field) next = s;
        }
        int span[2];
        if (!next) {
            d++;
            continue;
        }
        if (next == p && round > 0) break;
        assign_cells(d, -rown, next->id, 0, 0);
        if (!person_span(next, day_of_index(d), span) || span[1] < d) break;
        d = span[1] + 1;
    }
}

int assign_cells(int col, int row, int person, int repaint, int advance) {
    static unsigned char repeating;
    assign_changed_first = assign_changed_last = 0;
    if (!cpg) return 0;
    int repeat = acad_sched && !repeating && !assign_nested &&
                 ((key_state(VKEY_CONTROL) & 0x8000) || (key_state(VKEY_MENU) & 0x8000));
    int index, rown;
    int call_pages = page_exists(PAGE_CALL) || page_exists(PAGE_SHIFT);
    if (row == ASSIGN_CUR_ROW) {
        rown = cursor_row;
        index = column_day_index(col);
    } else {
        if (!call_pages) return 0;
        if (!settings.autofill_on) return 0;
        rown = row < 0 ? -row : row;
        index = row < 0 ? col : column_day_index(col);
        if (row >= 0 && cell_kind_at(col, row) != CK_PERSON) return 0;
        select_row(rown);
    }
    obj_rec *rec = cur_row;
    if (!rec || !svc_rows || clinic_page || index < 1 || index > DAY_LAST_INDEX) return 0;
    service_rec *line = (service_rec *)rec;
    if (is_count_row(rec)) return 0;
    int day = day_of_index(index);
    staff_rec *p = person ? (staff_rec *)find_obj(OBJ_STAFF, person) : nullptr;
    if (person && !p) return 0;
    if (!line->days) return 0;

    // The person's own template for the line goes first.
    if (p && personal_template(p, line->id, 0)) apply_personal_template(p, line, index, rown, repaint);
    // A line whose template is an anonymous pattern gives the person every
    // day the template marks like the clicked one, on this line and on the
    // lines that share the pattern.
    if (line->tpl.tplt && line->tpl.options[0]) {
        int16_t was = line->days->v[index];
        if (apply_template_pattern(line, person, index, repaint) > 0) return line->days->v[index] != was;
    }

    // A person with a sequence rule takes the day alone (written here only
    // while the day-after rules fill their days, else by the caller), and
    // the run through it then grows to the rule's fewest days.
    if (p && p->seqr) {
        int16_t was = line->days->v[index];
        int changed = 0;
        if (day_after_running)
            changed = assign_one_day(line, index, person);
        else
            run_day_after(index, line, person);
        fill_min_run(p, index, repaint);
        return changed || line->days->v[index] != was;
    }
    int pid = row_pattern_id(line, 1, 0, person, day);
    pattern_rec *pat = pid ? (pattern_rec *)find_obj(OBJ_PATTERN, pid) : nullptr;
    if (pat && (pat->length < 1 || pat->length > PATTERN_MAX_LEN)) pat = nullptr;

    // Lines entered one day at a time: single-day lines, and shift lines
    // while the day-after rules fill the days they name.
    int single = !pat && ((line->call_type > 100 && line->call_type != WEEKDAY_MASK_FILL) ||
                          (line->call_type == -1 && day_after_running));
    if (single && day_after_running) return assign_one_day(line, index, person);
    if (single || (!pat && (line->call_type < 1 || !call_pages))) {
        if (person) run_day_after(index, line, person);
        return 0;
    }
    int old = line->days->v[index] & ID_BITS;

    // Ctrl defers the spreading to its release: the caller sets one cell.
    if (!assign_in_paste && !acad_sched && (key_state(VKEY_CONTROL) & 0x8000)) {
        ctrl_deferred_old = old ? old : -1;
        deferred_page = cpg->id;
        deferred_col = row < 0 && row != ASSIGN_CUR_ROW ? day_to_column(day) : col;
        deferred_row = rown;
        return 0;
    }

    int span[2];
    const staff_rec *holder = p ? p : (old ? (const staff_rec *)find_obj(OBJ_STAFF, old) : nullptr);
    if (!holder || !person_span(holder, day, span)) return 0;
    int slot_type = -1;
    if (pat) {
        int si = pattern_day_index(pat, day);
        if (si < 0 || si >= PATTERN_MAX_LEN) return 0;
        slot_type = pat->slots[si];
        if (slot_type == SLOT_NONE) return 0;
        if (p && pat->rule_slots[si] && !rule_hits(day, pat->rule_slots[si], p)) return 0;
        if (pat->length == PATTERN_MONTHLY) {
            int from = pattern_begin_for(pat, day);
            date_rec d;
            day_to_date(from, &d);
            int next = day_number(d.day, d.month == 12 ? 1 : d.month + 1, day_year(from) + (d.month == 12));
            int a = day_index(from), b = day_index(next) - 1;
            if (a > span[0]) span[0] = a;
            if (b < span[1]) span[1] = b;
        }
    }
    if (acad_sched && span[1] - span[0] < 14 &&
        ((line->call_type >= 2 && line->call_type <= 9) || (pat && pat->length >= span[1] - span[0] + 1)))
        equal_run(holder, index, span);
    if (span[0] > span[1]) return 0;

    int16_t before[DAY_ARRAY_LEN];
    memcpy(before, line->days->v, sizeof before);
    int svc = line_master_id(line);
    if (!pat && line->call_type == WEEKDAY_MASK_FILL) {
        fill_by_weekday_mask(line, holder, span, index, person, old, svc);
    } else {
        int n = pat ? 1 : line->call_type;
        for (int i = span[0]; i <= span[1]; i++) {
            int16_t &cell = line->days->v[i];
            if (!open_day(line, holder, i, svc, person, old)) continue;
            if (!person) continue;
            int jd = day_of_index(i);
            if (line->cvru && rule_matches_none(jd, line->cvru)) continue;
            if (!line_works_day(line, i)) continue;
            if (pat) {
                int si = pattern_day_index(pat, jd);
                if (si < 0 || si >= PATTERN_MAX_LEN || pat->slots[si] != slot_type) continue;
                if (pat->rule_slots[si] && !rule_hits(jd, pat->rule_slots[si], p)) continue;
            } else if ((i - index) % n) {
                continue;
            }
            if (cell & ID_BITS) continue;
            cell = (int16_t)((cell & DAY_FLAGS) | person);
            if (pat) run_day_after(i, line, person);
        }
    }
    for (int i = 1; i <= DAY_LAST_INDEX; i++)
        if (before[i] != line->days->v[i]) {
            if (!assign_changed_first) assign_changed_first = i;
            assign_changed_last = i;
            if (line->days->v[i] & ID_BITS) default_shift_hours(line, line->days->v[i] & ID_BITS, i);
        }
    if (assign_changed_first) {
        assign_change_count++;
        if (repaint) redraw_cells(0, rown, page_col_count, rown);
    }
    if (advance && !old && assign_changed_first && settings.move_after_entry) {
        if (settings.move_after_entry == 1 && cursor_col < page_col_count) cursor_col++;
        if (settings.move_after_entry == 2 && cursor_row < page_row_count) cursor_row++;
    }
    if (person && !pat) run_day_after(index, line, person);
    if (repeat && p && assign_changed_first) {
        repeating = 1;
        int kept_days = cpg->ndays;
        cpg->ndays = DAY_LAST_INDEX; // the search looks past the days shown
        int changed_first = assign_changed_first, changed_last = assign_changed_last;
        repeat_over_periods(rown, p, index, span[1]);
        cpg->ndays = kept_days;
        assign_changed_first = changed_first;
        assign_changed_last = changed_last;
        repeating = 0;
        if (repaint) redraw_cells(0, rown, page_col_count, rown);
    }
    return before[index] != line->days->v[index];
}

int assign_on_ctrl_release() {
    int old = ctrl_deferred_old;
    ctrl_deferred_old = 0;
    if (!old || !cpg || cpg->id != deferred_page || (key_state(VKEY_CONTROL) & 0x8000)) return 0;
    select_row(deferred_row);
    obj_rec *rec = cur_row;
    int index = column_day_index(deferred_col);
    if (!rec || !rec->days || index < 1 || index > DAY_LAST_INDEX) return 0;
    int16_t &cell = rec->days->v[index];
    int now = cell & ID_BITS;
    cell = (int16_t)((cell & DAY_FLAGS) | (old > 0 ? old : 0));
    return assign_cells(deferred_col, deferred_row, now, 1, 1);
}

int assign_cells_for_row(int col, obj_rec *row, int person, int repaint, int advance) {
    obj_rec *keep = cur_row;
    cur_row = row;
    int r = assign_cells(col, ASSIGN_CUR_ROW, person, repaint, advance);
    cur_row = keep;
    return r;
}
