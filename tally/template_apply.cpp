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
#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "rules/avail.h"
#include "rules/day_after.h"
#include "rules/holidays.h"
#include "rules/rule_types.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/templates.h"

template_options_rec template_opts;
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

// The month's weekday counters of an apply pass: how often each weekday
// has come so far in the month of the day being applied.
static int month_counts[7];
static int pass_weekday;

// Whether a value names a person who exists.
static int is_person(int v) {
    return v > 0 && (v & ID_BITS) && find_obj(OBJ_STAFF, v & ID_BITS);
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

int store_line_template(service_rec *l, int first_index, int days) {
    if (!l || !l->days || days < 1 || first_index < 1 || first_index + days - 1 > DAY_LAST_INDEX) return 0;
    free_current_template(l);
    int16_t *v = (int16_t *)local_alloc(sizeof(int16_t) * (days + 10));
    if (!v) return 0;
    int any = 0;
    for (int k = 0; k < days; k++) {
        int x = l->days->v[first_index + k];
        // Any existing person is kept, a flagged value with its person.
        v[k] = (int16_t)(is_person(x) ? (x & ID_BITS) : 0);
        any |= v[k] != 0;
    }
    if (!any) {
        local_free(v);
        return 0;
    }
    l->tpl.tplt = v;
    l->tpl.base_day = first_index;
    l->tpl.length = days;
    l->tpl.options[ANONYMOUS] = template_opts.anonymous;
    l->tpl.options[RESTART] = template_opts.restart;
    l->tpl.options[WRAP] = template_opts.wrap;
    l->tpl.options[ALIGN] = template_opts.month_align;
    return 1;
}

// The position of day index n in the row's template, -1 for none.
static int template_position(const service_rec *r, int n) {
    const line_template_rec &t = r->tpl;
    if (t.length < 1) return -1;
    if (t.options[ALIGN]) {
        int base_wd = weekday_plain(day_of_index(t.base_day));
        int pos = (pass_weekday - base_wd + 7) % 7 + 7 * (month_counts[pass_weekday] - 1);
        return pos < t.length ? pos : -1;
    }
    int start = t.base_day + template_shift_days;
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

// Primes the month counters for the first day of a pass: the weekdays from
// the 1st of the month up to the day before.
static void prime_month_counts(int jd) {
    memset(month_counts, 0, sizeof month_counts);
    for (int d = jd - day_of_month(jd) + 1; d < jd; d++) month_counts[weekday_plain(d)]++;
}

// Whether the day's kind (holiday, weekend day, weekday) is to be filled.
static int day_kind_checked(int index) {
    if (holiday_at_day(index)) return settings.fill_day_kinds[0] != 0;
    int wd = weekday_plain(day_of_index(index));
    return settings.fill_day_kinds[wd == 0 || wd == 6 ? 1 : 2] != 0;
}

int apply_template(int mode) {
    if (!cpg) return 0;
    int first = settings.fill_range[0], last = settings.fill_range[1];
    if (template_opts.use_shown) {
        first = cpg->jd;
        last = cpg->jd + cpg->ndays - 1;
    }
    if (first < sched_first_jd) first = sched_first_jd;
    if (last > sched_last_jd) last = sched_last_jd;
    if (last < first) return 0;
    if (mode != 2 && undo_push(UNDO_WHOLE, nullptr, 0, 0)) mark_modified();
    unsigned char cal_was = calendar_view;
    calendar_view = 0;
    int count = 0, month = -1;
    select_row(ROW_COUNT_ONLY);
    int rows = page_row_count;
    for (int jd = first; jd <= last; jd++) {
        int n = day_index(jd);
        if (month != month_of_day(jd)) {
            month = month_of_day(jd);
            if (jd == first)
                prime_month_counts(jd);
            else
                memset(month_counts, 0, sizeof month_counts);
        }
        pass_weekday = weekday_plain(jd);
        month_counts[pass_weekday]++;
        if (!day_kind_checked(n)) continue;
        for (int row = 1; row <= rows; row++) {
            select_row(row);
            obj_rec *o = cur_row;
            if (!o || !o->days || find_obj(OBJ_LINE, o->id) != o) continue;
            service_rec *l = (service_rec *)o;
            if (!l->tpl.tplt || l->tpl.options[ANONYMOUS]) continue;
            if (l->day_marks && (l->day_marks->v[n] & LOCK_MARKS)) continue;
            int16_t &cell = l->days->v[n];
            if (mode == 1) {
                cell = (int16_t)(cell & ~ID_BITS);
                continue;
            }
            int v = template_day_index(l, n);
            if (v < 0 || template_pos < 0) continue;
            if (l->end_day && l->end_day < jd) continue;
            staff_rec *p = v ? (staff_rec *)find_obj(OBJ_STAFF, v) : nullptr;
            if (p && !template_opts.assign_all && staff_can_work(p, n, l)) continue;
            int now = cell & ID_BITS;
            if (now == v) continue;
            if (now) count++;
            if (mode == 0 && (!now || template_overwrite)) cell = (int16_t)((cell & ~ID_BITS) | v);
        }
    }
    calendar_view = cal_was;
    if (mode != 2) assign_change_count++;
    return count;
}

int template_apply_button(int shift_days) {
    if (shift_days && shift_days > -30 && shift_days < 30) template_shift_days = shift_days;
    int differ = apply_template(2);
    if (differ) {
        char text[120];
        snprintf(text, sizeof text, "Overwrite the %d schedule slots\ralready filled with custom selections?",
                 differ);
        int yes = ask_yes_no(text);
        if (cancelled) {
            template_shift_days = 0;
            return 0;
        }
        template_overwrite = (unsigned char)(yes == 1);
    }
    int n = apply_template(0);
    template_shift_days = 0;
    template_overwrite = 0;
    return n;
}

int apply_template_pattern(service_rec *l, int person, int index, int repaint) {
    (void)repaint;
    if (!l || !l->days || !l->tpl.tplt || l->tpl.length < 1) return -1;
    if (!l->tpl.options[ANONYMOUS]) return -1;
    static unsigned char nested;
    if (nested) return 0;
    const line_template_rec &t = l->tpl;
    int period = t.options[RESTART] ? t.options[RESTART] : t.length;
    // The value at the clicked day; earlier periods are tried while it is 0.
    int value = 0;
    for (int back = 0; back < t.length && !value; back += period) {
        int pos = ((index - back - t.base_day) % t.length + t.length) % t.length;
        value = t.tplt[pos];
    }
    if (!value) return 0;
    nested = 1;
    staff_rec *p = person ? (staff_rec *)find_obj(OBJ_STAFF, person) : nullptr;
    for (int n = 1; n <= DAY_LAST_INDEX; n++) {
        int pos = ((n - t.base_day) % t.length + t.length) % t.length;
        if (t.tplt[pos] != value) continue;
        if (l->day_marks && (l->day_marks->v[n] & LOCK_MARKS)) continue;
        if (l->sbru && p && !eval_staffby_rule(day_of_index(n), l->sbru, p, l)) continue;
        l->days->v[n] = (int16_t)((l->days->v[n] & ~ID_BITS) | person);
        if (person) run_day_after(n, l, person);
    }
    nested = 0;
    return value;
}

int store_for_tracking(int only_new) {
    if (!cpg) return 0;
    int stored = 0;
    select_row(ROW_COUNT_ONLY);
    int rows = page_row_count;
    for (int row = 1; row <= rows; row++) {
        select_row(row);
        obj_rec *o = cur_row;
        if (!o || !o->days || find_obj(OBJ_LINE, o->id) != o) continue;
        service_rec *l = (service_rec *)o;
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
