// Line templates: storing a stretch of a line's assignments, applying it
// to other days (repeating, shifted, or aligned on the weekdays of each
// month), clearing and counting, and the anonymous pattern. See
// templates.h.
//
// A template is the day values of its line from a base day over a length
// of days; a value is a person's id. Applying it walks the days to fill and
// finds each day's position in the template: counted from the base day and
// repeating every length days (moved by template_shift_days), or, with
// month alignment, the n-th Monday of a month taking the template's n-th
// Monday.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/holidays.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/rule_types.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "rules/avail.h"
#include "rules/day_after.h"
#include "rules/staffing.h"
#include "schedfile/header.h"
#include "schedfile/other_year.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/fill.h"
#include "tally/templates.h"
#include "model/change_hooks.h"

int template_shift_days;
unsigned char template_overwrite;
int template_pos = -1;

enum {
    ID_BITS = 0x0fff,
    UNDO_WHOLE = 28,
    LOCK_MARKS = 0x0c,
    ANONYMOUS = 0,
    RESTART = 1,
    WRAP = 2,
    ALIGN = 3
};

// While set, an apply records no undo step: the box's Apply and Clear
// record one for the personal and the line templates together.
static unsigned char undo_held;

// A two-year apply runs (see "Days in the neighbouring year" below). Its
// merge takes custom times and split shifts apart again without keeping
// what was changed in them, so such an apply writes only the persons.
static unsigned char two_years;
static unsigned char years_asked; // the Apply or Clear button asked already

// Records the whole-schedule undo step of an apply.
static void push_apply_undo() {
    if (!undo_held && undo_push(UNDO_WHOLE, nullptr, 0, 0)) mark_modified();
}

void free_current_template(service_rec *l) {
    line_template_rec &t = l->tpl;
    int named = 0;
    for (int i = 0; l->named_templates && i < NAMED_TEMPLATES; i++)
        if (t.tplt && l->named_templates[i].tplt == t.tplt) named = 1;
    if (!named) {
        for (int16_t **row : {&t.tplt, &t.tptm, &t.tpsp, &t.tpst, &t.tp3i, &t.tp3t}) local_free(*row);
    }
    t.tplt = t.tptm = t.tpsp = t.tpst = t.tp3i = t.tp3t = nullptr;
    t.length = t.base_day = 0;
}

// Which of its weekday in its month the day is, from 1. When the first week
// repeats, a month that begins Tuesday to Saturday counts its weeks from its
// first Monday on.
static int weekday_in_month(int jd) {
    int first = jd - day_of_month(jd) + 1;
    int wd1 = weekday_plain(first);
    if (sch_hdr.tpr1 && wd1 >= 2) {
        int monday = first + (8 - wd1) % 7;
        if (jd >= monday) return (jd - monday) / 7 + 1;
    }
    return week_of_month(jd);
}

// The position of day index n in the row's template, -1 for none.
static int template_position(const service_rec *r, int n) {
    const line_template_rec &t = r->tpl;
    if (t.length < 1) return -1;
    // A merge with the year before moves this year's day indexes on.
    int base = t.base_day + (two_years ? merge_shift : 0);
    if (t.options[ALIGN]) {
        int jd = day_of_index(n);
        int base_wd = weekday_plain(day_of_index(base));
        int pos = (weekday_plain(jd) - base_wd + 7) % 7 + 7 * (weekday_in_month(jd) - 1);
        return pos < t.length ? pos : -1;
    }
    int start = base + template_shift_days;
    int pos = (n - start) % t.length;
    return pos < 0 ? pos + t.length : pos;
}

int template_day_index(const service_rec *r, int n) {
    template_pos = -1;
    if (!r || !r->tpl.tplt || r->tpl.options[ANONYMOUS]) return -1;
    int pos = template_position(r, n);
    if (pos < 0) return 0;
    template_pos = pos;
    return r->tpl.tplt[pos];
}

// Whether the day's kind (holiday, weekend day, weekday) is to be filled.
static int day_kind_checked(int index) {
    if (holiday_at_day(index)) return settings.fill_day_kinds[0] != 0;
    int wd = weekday_plain(day_of_index(index));
    return settings.fill_day_kinds[wd == 0 || wd == 6 ? 1 : 2] != 0;
}

// Whether the personal templates are being applied (one row at a time).
static unsigned char personal_apply;

// Sets a day of an optional per-day row of the line, making the row when a
// value is to be written.
static void set_day_row(int16_t **row, int n, int v) {
    if (!*row && !v) return;
    if (!*row) {
        *row = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
        if (!*row) return;
        memset(*row, 0, DAY_ARRAY_LEN * sizeof(int16_t));
    }
    (*row)[n] = (int16_t)v;
}

// The value of an optional template row at the position found, 0 none.
static int template_row_value(const int16_t *row) {
    return row && template_pos >= 0 ? row[template_pos] : 0;
}

// Whether the cell's custom time or split values differ from the
// template's at the position found.
static int extras_differ(const service_rec *l, int n) {
    if (two_years) return 0;
    const line_template_rec &t = l->tpl;
    if (t.tptm && (l->custom_times ? l->custom_times[n] : 0) != t.tptm[template_pos]) return 1;
    if (t.tpsp && (l->spid ? l->spid[n] : 0) != t.tpsp[template_pos]) return 1;
    if (t.tpst && (l->sptm ? l->sptm[n] : 0) != t.tpst[template_pos]) return 1;
    return 0;
}

// The person whose own day value is v on day index n (person-day source).
static int person_with_day_value(int v, int n) {
    for (obj_rec *o = staff_list; o && v; o = o->next)
        if (o->days && o->days->v[n] == v) return o->id;
    return 0;
}

// The days a template is to be applied to: the days shown, or the fill
// range (day numbers, not yet cut to the schedule).
static void wanted_range(int *first, int *last) {
    *first = settings.fill_range[0];
    *last = settings.fill_range[1];
    if (settings.template_opts.use_shown) {
        *first = cpg->jd;
        *last = cpg->jd + cpg->ndays - 1;
    }
}

// The days a template is applied to, within the schedule (during a
// two-year apply the two years' days). 0 when none.
static int apply_range(int *first, int *last) {
    wanted_range(first, last);
    if (*first < sched_first_jd) *first = sched_first_jd;
    if (*last > sched_last_jd) *last = sched_last_jd;
    return *last >= *first;
}

// ---- Days in the neighbouring year ------------------------------------------
//
// Days to apply that reach into the neighbouring year are worked on in a
// merge of that year's schedule with this one (the day arrays of both
// years side by side); afterwards the merge is taken apart and that year's
// changes are written to its working copy. The apply's undo step holds
// only this year, so the user is asked before the other year is touched;
// No applies the template to this year's days only.

// Whether merged day index n lies in the other year's half, and the index
// of that day in the array of the year it belongs to.
static int other_half(int n, int *own_index) {
    int other = nyr ? n >= seam_index : n < seam_index;
    int later = nyr ? other : !other;
    *own_index = later ? later_start + (n - seam_index) : n;
    return other;
}

// Whether the line's cell on a day is locked. In a two-year apply the
// marks are the day's year's own: the other year's from its matching line.
static int cell_locked(const service_rec *l, int n) {
    const service_rec *marks = l;
    int i = n;
    if (two_years && other_half(n, &i)) marks = (const service_rec *)year_match((const obj_rec *)l);
    if (!marks || !marks->day_marks || i < 1 || i > DAY_LAST_INDEX) return 0;
    return (marks->day_marks->v[i] & LOCK_MARKS) != 0;
}

// Whether the person may not work the line on a day. In the other year's
// half of a two-year apply the person's merged days hold their
// availability in that year (the merge asks it there), which the rules of
// this year cannot look up.
static int cannot_work(staff_rec *p, int n, service_rec *l) {
    int i;
    if (two_years && other_half(n, &i)) {
        int a = p->days ? (uint16_t)p->days->v[n] : (int)AV_FREE;
        return avail_optin() ? a != AV_OPTED : a != AV_FREE;
    }
    return staff_can_work(p, n, l) != 0;
}

// Asks, when the days reach the neighbouring year, whether to apply the
// template there too: 1 yes, 0 to apply to this year's days only (also
// when they do not reach another year), -1 on Cancel.
static int ask_two_years() {
    if (two_years || years_asked || !cpg) return 0;
    int first, last;
    wanted_range(&first, &last);
    int side = range_past_year(day_index(first), day_index(last));
    if (!side) return 0;
    int year = sched_year + side;
    char q[300], end[DATE_TEXT_SIZE];
    date_mdy(side > 0 ? sched_last_jd : sched_first_jd, end, '/');
    snprintf(q, sizeof q,
             "The days to fill reach into %d.\r\rApply the template to %d's schedule too? Its changes "
             "are saved with that year and Undo cannot take them back.\r\r'No' applies it %s %s%s only.",
             year, year, side > 0 ? "up to" : "from", end, side > 0 ? "" : " on");
    int yes = ask_yes_no_cancel(q, nullptr, 0) == 1;
    if (cancelled) return -1;
    return yes;
}

// Loads the neighbouring year the days reach into and merges it with this
// one. 1 when the merge stands; 0 when that year could not be had (the
// days are then this year's only); -1 when its loading was cancelled.
static int start_two_years() {
    int first, last;
    wanted_range(&first, &last);
    int a = day_index(first), b = day_index(last);
    cancelled = 0;
    if (!load_year_for_range(&a, &b)) return cancelled ? -1 : 0;
    select_row(cursor_row);
    dblyr(cursor_row > 0 ? cur_row : nullptr);
    two_years = 1;
    return 1;
}

// Takes a two-year apply's merge apart and writes the other year's
// changes to its working copy.
static void end_two_years() {
    if (!two_years) return;
    two_years = 0;
    unmerge_years(nullptr);
    unload_other_year(3);
    redraw_client();
}

// The other year's own line of a line while two years are merged: its
// match among that year's lines, else null (a line of this year only).
static service_rec *other_year_line(const service_rec *l) {
    const obj_rec *m = year_match((const obj_rec *)l);
    for (obj_rec *o = other_year_list(OBJ_LINE); m && o; o = o->next)
        if (o == m) return (service_rec *)o;
    return nullptr;
}

// Gives each line's match in the other year a copy of the line's template
// when it has none, so that the template goes on there as it was applied:
// its day values, length and options, with its base moved onto the same
// day in that year's own day indexes (a base before that year's first day
// moves on by whole repetitions that are also whole weeks, which keeps
// both the repetition and the weekday of a month-aligned template). The
// copies are changes of the other year. Returns the lines given one.
static int copy_templates_to_other_year(service_rec **lines, int rows) {
    // Merged index of the later year's arrays minus their own index: the
    // distance of the two years' first days.
    int apart = seam_index - later_start;
    int given = 0;
    for (int row = 0; row < rows; row++) {
        const service_rec *l = lines[row];
        const line_template_rec &t = l->tpl;
        if (!t.tplt || t.length < 1) continue;
        service_rec *x = other_year_line(l);
        if (!x || x->tpl.tplt) continue;
        int16_t *v = copy_template_row(t.tplt, t.length);
        if (!v) continue;
        line_template_rec copy{};
        copy.tplt = v;
        copy.length = t.length;
        memcpy(copy.options, t.options, sizeof copy.options);
        int base = t.base_day + (nyr ? -apart : apart);
        int step = t.length % 7 ? t.length * 7 : t.length;
        while (base < 1) base += step;
        copy.base_day = base;
        x->tpl = copy;
        other_changes++;
        given++;
    }
    return given;
}

// Applies, clears or counts the current templates of the lines over the
// days (see apply_template).
static int apply_rows(service_rec **lines, int rows, int mode) {
    int first, last;
    if (!apply_range(&first, &last)) return 0;
    unsigned char cal_was = calendar_view;
    calendar_view = 0;
    obj_rec *kept = cur_row;
    select_row(1);
    int count_rows = cur_row && is_count_row(cur_row);
    cur_row = kept;
    int count = 0, clear_times = -1;
    for (int jd = first; jd <= last; jd++) {
        int n = day_index(jd);
        if (!day_kind_checked(n)) continue;
        for (int row = 0; row < rows; row++) {
            service_rec *l = lines[row];
            if (!l->tpl.tplt || l->tpl.options[ANONYMOUS]) continue;
            if (cell_locked(l, n)) continue;
            int16_t &cell = l->days->v[n];
            if (mode == 1) {
                // A personal template clears only the days it gives.
                if (personal_apply && template_day_index(l, n) <= 0) continue;
                cell = (int16_t)(cell & ~ID_BITS);
                if (two_years) continue;
                if (l->custom_times && l->custom_times[n]) {
                    if (clear_times < 0) clear_times = ask_yes_no("Clear custom shift times?") == 1;
                    if (clear_times == 1) l->custom_times[n] = 0;
                }
                for (int16_t *split : {l->spid, l->sptm, l->twsi, l->twtm})
                    if (split) split[n] = 0;
                continue;
            }
            int v = template_day_index(l, n);
            if (v < 0 || template_pos < 0 || (personal_apply && v == 0)) continue;
            if (l->end_day && l->end_day < jd) continue;
            if (person_day_source) v = person_with_day_value(v, n);
            staff_rec *p = v > 0 && !count_rows ? (staff_rec *)find_obj(OBJ_STAFF, v & ID_BITS) : nullptr;
            if (p && !settings.template_opts.assign_all && cannot_work(p, n, l)) continue;
            int now = cell & ID_BITS;
            int differs = now != (v & ID_BITS) || extras_differ(l, n);
            if (!differs) continue;
            if (now) count++;
            if (mode != 0 || (now && !template_overwrite)) continue;
            cell = (int16_t)((cell & ~ID_BITS) | (v & ID_BITS));
            if (two_years) continue;
            const line_template_rec &t = l->tpl;
            if (t.tptm) set_day_row(&l->custom_times, n, template_row_value(t.tptm));
            if (t.tpsp) set_day_row(&l->spid, n, template_row_value(t.tpsp));
            if (t.tpst) set_day_row(&l->sptm, n, template_row_value(t.tpst));
            if (t.tp3i) set_day_row(&l->twsi, n, template_row_value(t.tp3i));
            if (t.tp3t) set_day_row(&l->twtm, n, template_row_value(t.tp3t));
        }
    }
    calendar_view = cal_was;
    return count;
}

int apply_template(int mode) {
    if (!cpg) return 0;
    template_source_option();
    int want = ask_two_years();
    if (want < 0) return 0;
    int first, last;
    if (!apply_range(&first, &last) && !want) return 0;
    // The undo step is taken before a merge: it holds this year as it is.
    if (mode != 2) push_apply_undo();
    int merged = want ? start_two_years() : 0;
    if (merged < 0) return 0;
    int count = 0;
    if (apply_range(&first, &last)) {
        static service_rec *lines[ROW_LIMIT];
        int rows = template_row_lines(lines, ROW_LIMIT);
        count = apply_rows(lines, rows, mode);
        if (mode != 2) assign_change_count++;
        if (two_years && mode != 2) copy_templates_to_other_year(lines, rows);
    }
    if (merged > 0) end_two_years();
    return count;
}

int apply_personal_templates(int mode) {
    if (!cpg) return 0;
    static service_rec *lines[ROW_LIMIT];
    int rows = template_row_lines(lines, ROW_LIMIT);
    int changed = 0;
    int undo_done = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        if (!p->templates) continue;
        for (int i = 0; i < rows; i++) {
            service_rec *l = lines[i];
            line_template_rec *t = personal_template(p, l->id, 0);
            if (!t || !t->tplt || t->length < 1) continue;
            if (!undo_done) push_apply_undo();
            undo_done = 1;
            template_source_option();
            // The person's template stands in for the line's own while the
            // line alone is applied.
            line_template_rec own = l->tpl;
            l->tpl = *t;
            l->tpl.options[ANONYMOUS] = 0;
            service_rec *one[1] = {l};
            personal_apply = 1;
            changed += apply_rows(one, 1, mode);
            personal_apply = 0;
            l->tpl = own;
        }
    }
    if (undo_done) assign_change_count++;
    return changed;
}

int template_apply_button(int shift_days) {
    if (shift_days && shift_days > -30 && shift_days < 30) template_shift_days = shift_days;
    int want = ask_two_years();
    years_asked = 1;
    int merged = 0;
    if (want > 0) {
        push_apply_undo();
        merged = start_two_years();
    }
    int stop = want < 0 || merged < 0;
    int differ = stop ? 0 : apply_template(2);
    if (differ) {
        char text[120];
        snprintf(text, sizeof text, "Overwrite the %d schedule slots\ralready filled with custom selections?",
                 differ);
        int yes = ask_yes_no(text);
        stop = cancelled;
        template_overwrite = (unsigned char)(yes == 1);
    }
    int n = 0;
    if (stop) {
        if (want > 0) undo_pop();
    } else {
        if (want <= 0) push_apply_undo();
        undo_held = 1;
        apply_personal_templates(0);
        n = apply_template(0);
        undo_held = 0;
    }
    if (merged > 0) end_two_years();
    years_asked = 0;
    template_shift_days = 0;
    template_overwrite = 0;
    return n;
}

void template_clear_button() {
    int want = ask_two_years();
    if (want < 0) return;
    years_asked = 1;
    push_apply_undo();
    int merged = want ? start_two_years() : 0;
    if (merged >= 0) {
        undo_held = 1;
        apply_personal_templates(1);
        apply_template(1);
        undo_held = 0;
    } else {
        undo_pop();
    }
    if (merged > 0) end_two_years();
    years_asked = 0;
}

// ---- The anonymous pattern --------------------------------------------------

enum { PATTERN_ROWS = 240, JUMP_DAYS = 5 };

// A row taking part in an anonymous pattern: its line and row number.
struct pattern_row_rec {
    service_rec *line;
    int row;
};

// The value a template gives to position pos, 0 outside it.
static int template_value_at(const line_template_rec &t, int pos) {
    return pos >= 0 && pos < t.length ? t.tplt[pos] : 0;
}

// The position of day index n in a template counted from its base day.
static int frame_position(const line_template_rec &t, int n) {
    return ((n - t.base_day) % t.length + t.length) % t.length;
}

// The rows of the page whose current template is an anonymous pattern
// laid like the line's (same base day and length); the line itself first.
static int pattern_row_set(service_rec *l, pattern_row_rec *set) {
    static service_rec *lines[ROW_LIMIT];
    static int rows[ROW_LIMIT];
    int count = template_row_lines(lines, ROW_LIMIT, rows), n = 0;
    set[n++] = {l, 0};
    for (int i = 0; i < count && n < PATTERN_ROWS; i++) {
        service_rec *r = lines[i];
        if (r == l) {
            set[0].row = rows[i];
            continue;
        }
        if (!r->tpl.tplt || !r->tpl.options[ANONYMOUS]) continue;
        if (r->tpl.base_day != l->tpl.base_day || r->tpl.length != l->tpl.length) continue;
        set[n++] = {r, rows[i]};
    }
    return n;
}

// Gives the person the cell of a pattern row on day index n (unless it is
// locked or the row's Staff-by rule refuses the person). 1 when given.
static int give_pattern_day(service_rec *r, int n, int person, staff_rec *p) {
    if (n < 1 || n > DAY_LAST_INDEX) return 0;
    if (r->day_marks && (r->day_marks->v[n] & LOCK_MARKS)) return 0;
    if (r->sbru && p && !eval_staffby_rule(day_of_index(n), r->sbru, p, r)) return 0;
    r->days->v[n] = (int16_t)((r->days->v[n] & ~ID_BITS) | person);
    if (person) run_day_after(n, r, person);
    return 1;
}

int apply_template_pattern(service_rec *l, int person, int index, int repaint) {
    if (!l || !l->days || !l->tpl.tplt || l->tpl.length < 1) return -1;
    if (!l->tpl.options[ANONYMOUS]) return -1;
    static unsigned char nested;
    if (nested || index < 1 || index > DAY_LAST_INDEX) return 0;
    const line_template_rec &t = l->tpl;
    int len = t.length;
    int period = t.options[RESTART] > 0 && t.options[RESTART] < len ? t.options[RESTART] : len;
    // The value at the clicked day; earlier periods are tried while it is 0,
    // at most a whole length back.
    int value = 0, found = index;
    for (int back = 0; back < len && !value; back += period) {
        found = index - back;
        value = t.tplt[frame_position(t, found)];
    }
    if (!value) return 0;
    nested = 1;
    static pattern_row_rec set[PATTERN_ROWS];
    int rows = pattern_row_set(l, set);
    staff_rec *p = person ? (staff_rec *)find_obj(OBJ_STAFF, person) : nullptr;
    // The run starts at the restart that holds the day the value was found
    // on and covers one length; in block schedules the count restarts after
    // each length up to the end of the schedule. With "Wrap on original
    // frame" the days past the template's frame come back into it.
    int start = t.base_day + ((found - t.base_day) / period - ((found - t.base_day) % period < 0)) * period;
    int frame = t.base_day + ((start - t.base_day) / len - ((start - t.base_day) % len < 0)) * len;
    int wrap = t.options[WRAP] && period < len;
    int end = acad_sched ? DAY_LAST_INDEX : start + len - 1;
    int first_set = 0, last_set = 0;
    for (int n = start; n <= end && n <= DAY_LAST_INDEX; n++) {
        int day = n;
        if (wrap && !acad_sched && day >= frame + len) day -= len;
        if (day < 1) continue;
        int pos = frame_position(t, day);
        for (int k = 0; k < rows; k++) {
            service_rec *r = set[k].line;
            if (template_value_at(r->tpl, pos) != value) continue;
            int d = day;
            // A day the line does not work moves to its next worked day.
            if (sch_hdr.tpju) {
                int jump = 0;
                while (jump < JUMP_DAYS && d + jump <= DAY_LAST_INDEX &&
                       !shift_on_weekday(r, day_of_index(d + jump)))
                    jump++;
                if (jump < JUMP_DAYS) d += jump;
            }
            if (!give_pattern_day(r, d, person, p)) continue;
            if (!first_set || d < first_set) first_set = d;
            if (d > last_set) last_set = d;
        }
    }
    nested = 0;
    int lo = 0, hi = 0;
    for (int k = 0; k < rows; k++) {
        if (set[k].row < 1) continue;
        if (!lo || set[k].row < lo) lo = set[k].row;
        if (set[k].row > hi) hi = set[k].row;
    }
    if (first_set && lo) {
        if (repaint) {
            int c1 = day_to_column(day_of_index(first_set)), c2 = day_to_column(day_of_index(last_set));
            redraw_cells(c1 < 0 ? 0 : c1, lo, c2 < 0 ? page_col_count : c2, hi);
        } else {
            widen_fill_range(lo);
            widen_fill_range(hi);
        }
    }
    return value;
}

// ---- The change-tracking copy ----------------------------------------------

int store_tracking_days(int only_new) {
    if (!cpg) return 0;
    int stored = 0;
    static service_rec *lines[ROW_LIMIT];
    int rows = template_row_lines(lines, ROW_LIMIT);
    for (int row = 0; row < rows; row++) {
        service_rec *l = lines[row];
        if (!l->saved_days) {
            l->saved_days = new_day_array(l->id);
            if (!l->saved_days) continue;
        }
        for (int k = 0; k < cpg->ndays; k++) {
            int n = day_index(cpg->jd + k);
            if (n < 1 || n > DAY_LAST_INDEX) continue;
            if (only_new && l->saved_days->v[n]) continue;
            l->saved_days->v[n] = l->days->v[n];
            stored++;
        }
    }
    return stored;
}

// Counts over the page's lines and the days shown the days whose stored
// copy differs from the current value, and the days with a value and no
// stored one.
static void count_tracked_days(int *differ, int *fresh) {
    *differ = *fresh = 0;
    static service_rec *lines[ROW_LIMIT];
    int rows = template_row_lines(lines, ROW_LIMIT);
    for (int row = 0; row < rows; row++) {
        const service_rec *l = lines[row];
        for (int k = 0; k < cpg->ndays; k++) {
            int n = day_index(cpg->jd + k);
            if (n < 1 || n > DAY_LAST_INDEX) continue;
            int now = l->days->v[n], kept = l->saved_days ? l->saved_days->v[n] : 0;
            if (kept && kept != now) (*differ)++;
            if (now && !kept) (*fresh)++;
        }
    }
}

int store_for_tracking() {
    if (!cpg) return 0;
    int differ, fresh;
    count_tracked_days(&differ, &fresh);
    char a[DATE_TEXT_SIZE], b[DATE_TEXT_SIZE], q[400];
    date_mdy(cpg->jd, a, '/');
    date_mdy(cpg->jd + cpg->ndays - 1, b, '/');
    int len = snprintf(q, sizeof q, "Store %s to %s for tracking subsequent changes?", a, b);
    if (differ && len < (int)sizeof q)
        len +=
            snprintf(q + len, sizeof q - len,
                     "\r\rPart of this schedule was stored previously.\r'Yes' removes existing switch flags "
                     "from %s to %s .",
                     a, b);
    if (differ && fresh && len < (int)sizeof q)
        snprintf(q + len, sizeof q - len,
                 "\r\r'No' keeps existing change flags but stores new shifts\rfor tracking changes.");
    int answer = ask_yes_no(q);
    int stored;
    if (answer == 1)
        stored = store_tracking_days(0);
    else if (!cancelled && differ && fresh)
        stored = store_tracking_days(1);
    else
        return 0;
    if (sch_hdr.fswi) {
        redraw_all_cells();
    } else {
        sch_hdr.fswi = 1;
        refresh_all_views();
    }
    return stored;
}
