// Cell assignment on call and shift pages.
//
// A line's day array holds the person on duty each day (the low twelve
// bits; the flag bits 0x1000 and 0x2000 stay with the day). Typing a person
// into one cell of a call line fills every n-th day (n the line's call
// type) of the person's block period that holds the day, on the days that
// the person's rotation staffs the line, that are not locked, and whose
// weekday the line works (holidays only with the works-holidays byte).
// Lines of other call types, lines that follow a pattern, and persons with
// a sequence rule are entered in the cell alone: assign_cells answers 0 and
// the caller sets the cell.
#include "model/assign.h"

#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/periods.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "rules/holidays.h"
#include "shell/settings.h"
#include "tally/patterns.h"
#include "views/day_marks.h"
#include "views/redraw.h"

unsigned char need_empty_slot;
unsigned char assign_in_paste;
int ctrl_deferred_old;
int assign_changed_first, assign_changed_last;

enum { DAY_FLAGS = 0x3000, ID_BITS = 0x0fff, MAX_PERIODS = 8 };

namespace {

int page_exists(int type) {
    for (obj_rec *o = page_list; o; o = o->next)
        if (o->kind_field == type) return 1;
    return 0;
}

// The service a line staffs: its parent, or the line itself.
int line_service(const service_rec *line) {
    return line->parent > 0 ? line->parent : line->id;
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
        if (full && svc && svc->nlines > 0) {
            for (int i = 0; i < svc->nlines && i < MAX_MEMBERS; i++) {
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

int assign_cells(int col, int row, int person, int repaint, int advance) {
    assign_changed_first = assign_changed_last = 0;
    if (!cpg) return 0;
    int index, rown;
    if (row == ASSIGN_CUR_ROW) {
        rown = cursor_row;
        index = column_day_index(col);
    } else {
        if (!page_exists(PAGE_CALL) && !page_exists(PAGE_SHIFT)) return 0;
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

    // Lines entered one cell at a time.
    if (p && p->seqr) return 0;
    if (row_pattern_id(line, 1, 0, person, day)) return 0;
    if (line->call_type < 1 || line->call_type > 100) return 0;

    if (!line->days) return 0;
    int old = line->days->v[index] & ID_BITS;

    // Ctrl defers the spreading to its release: the caller sets one cell.
    if (!assign_in_paste && (key_state(VKEY_CONTROL) & 0x8000)) {
        ctrl_deferred_old = old ? old : -1;
        return 0;
    }

    int span[2];
    const staff_rec *holder = p ? p : (old ? (const staff_rec *)find_obj(OBJ_STAFF, old) : nullptr);
    if (!holder || !person_span(holder, day, span)) return 0;
    if (acad_sched && span[1] - span[0] < 14) equal_run(holder, index, span);

    int16_t before[DAY_ARRAY_LEN];
    memcpy(before, line->days->v, sizeof before);
    int svc = line_service(line);
    int n = line->call_type;
    for (int i = span[0]; i <= span[1]; i++) {
        int16_t &cell = line->days->v[i];
        int held = cell & ID_BITS;
        int may = !acad_sched || rotation_staffs(holder, i, svc);
        if (!may) {
            if (!person && held && held == old) cell = (int16_t)(cell & DAY_FLAGS);
            continue;
        }
        if (line->day_marks && (line->day_marks->v[i] & DAY_MARK_LOCK)) continue;
        if (held && (held == person || held == old)) cell = (int16_t)(cell & DAY_FLAGS);
        if (!person) continue;
        int wd = weekday_plain(day_of_index(i));
        int hol = holiday_at_day(i) != 0;
        int works = (line->weekdays & (1 << wd)) && (!hol || line->sdoh);
        if (!works && !(hol && line->sdoh)) continue;
        int off = i - index;
        if (off % n) continue;
        if (!(cell & ID_BITS)) cell = (int16_t)((cell & DAY_FLAGS) | person);
    }
    for (int i = 1; i <= DAY_LAST_INDEX; i++)
        if (before[i] != line->days->v[i]) {
            if (!assign_changed_first) assign_changed_first = i;
            assign_changed_last = i;
        }
    if (assign_changed_first) {
        assign_change_count++;
        if (repaint) redraw_cells(0, rown, page_col_count, rown);
    }
    if (advance && !old && assign_changed_first && settings.move_after_entry) {
        if (settings.move_after_entry == 1 && cursor_col < page_col_count) cursor_col++;
        if (settings.move_after_entry == 2 && cursor_row < page_row_count) cursor_row++;
    }
    return before[index] != line->days->v[index];
}

int assign_cells_for_row(int col, obj_rec *row, int person, int repaint, int advance) {
    obj_rec *keep = cur_row;
    cur_row = row;
    int r = assign_cells(col, ASSIGN_CUR_ROW, person, repaint, advance);
    cur_row = keep;
    return r;
}
