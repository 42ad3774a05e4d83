// The autoscheduler's engine. See fill.h.
//
// Sections:
//   1. State and small helpers
//   2. The fill group and the holdings caches
//   3. Shares, pool counts and weekday preferences
//   4. Scoring a candidate
//   5. choose_winner: one pass over the slots
//   6. The row fill
//   7. fill_row: checks, undo, siblings, restoring
//
// The one cost that shapes the code: a year of a line is some 365 slots,
// each scoring every candidate of the selection list over windows of up
// to a year. What a candidate already holds is therefore kept in caches
// (per day and person, per person over the balance period and over the
// fill range) that are built once per pass and moved on with every slot
// won, instead of walking the rows again for every candidate.
#include "tally/fill.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "model/assign.h"
#include "model/calendar.h"
#include "model/day_array.h"
#include "model/dead_refs.h"
#include "model/generator.h"
#include "model/holidays.h"
#include "model/master_service.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/patterns.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/rule_engine.h"
#include "model/rule_types.h"
#include "model/sel_list.h"
#include "model/term.h"
#include "model/times.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "rules/avail.h"
#include "rules/avail_view.h"
#include "rules/conflicts.h"
#include "rules/day_after.h"
#include "rules/rule_writer.h"
#include "rules/staffing.h"
#include "shell/commands.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "tally/person_count.h"
#include "tally/targets.h"
#include "tally/tweaks.h"
#include "model/change_hooks.h"

// ============================================================================
// 1. State and small helpers
// ============================================================================

fill_context_rec fill_ctx;
service_rec *fill_row_rec;
[[maybe_unused]] static const int fill_row_rec_watched = watch_record(&fill_row_rec);
int fill_first_index, fill_end_index;
int fill_pass;
int fill_unfilled;
int fill_left_empty;
unsigned char fill_quiet;
int tweak_from_id, tweak_to_id;
int fill_rule;
int friday_pass = 255;
unsigned char weekday_prefs_used;
fill_group_rec fill_group[FILL_GROUP_MAX + 1];
int fill_group_count;
int fill_changed_rows[2];
int fill_changed_days[2] = {DAY_LAST_INDEX + 1, 0};

enum {
    ID_BITS = 0x0fff,
    SAVE_LAST = 1165,
    TENTATIVE_WINDOW = 60,
    SPACING_REACH = 16,
    RUN_WEEKS = 10,
    WEEKEND_SPACING_EXTRA = 18,
    MANY_CANDIDATES = 100,
    HOLIDAY_TALLY_COL = 11,
    LINE_LOCK_MARKS = 0x0c, // a locked day of a line's day marks
};

// Penalties by days (spacing) and whole weeks (same-weekday runs) between
// the slot and a day the person already holds.
static const int8_t spacing_penalty[20] = {0, 12, 6, 4, 2, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
static const int8_t run_penalty[RUN_WEEKS] = {0, 25, 8, 4, 2, 1, 1, 1, 1, 1};

static std::vector<fill_person_rec> persons; // by staff id
// The lines' original-assignments copies as they were when the fill began:
// the tentative assignments use the same saved copies for their windows,
// and the copies are put back when the fill ends.
struct original_rec {
    service_rec *line;
    std::vector<int16_t> days;
};
static std::vector<original_rec> originals;
static int8_t wd_of[DAY_ARRAY_LEN];   // weekday (0 Sunday) of each day index, for the fill's loops
static std::vector<int16_t> pref_sum; // by staff id: the sum of preferred weekday values, 0 none

// Per-fill switches worked out once.
static struct {
    int short_shift;   // the filled line's shift is shorter than 5 hours
    int weighted_sibs; // rows of the group other than the filled one with weekday weights
    int kinds_checked; // checked day kinds
    int staffby;       // the line's Staff-by rule is active
    int tweak;         // a tweak runs
    int last_placed;   // simple sequential: the person last placed
    int slot_number;   // slots won in the pass
    int avg_target;    // the candidates' mean target, 0 none
    int balance[2];    // balance period, day indexes (inclusive)
    int year_span[2];  // the runs' year start and end
    int uses_weights;  // the line's weekday weights differ from 100
    int weekend_wd[7]; // weekday counts as weekend day
    int tallies_hours; // the current page tallies hours
} fs;

fill_person_rec *fill_person(int staff_id) {
    if (staff_id <= 0 || staff_id >= (int)persons.size()) return nullptr;
    return &persons[staff_id];
}

// The largest staff id plus a margin, for the per-person tables.
static int person_table_size() {
    int top = 0;
    for (obj_rec *o = staff_list; o; o = o->next)
        if (o->id > top) top = o->id;
    return top + 5;
}

// Fills the weekday table for the schedule's days.
static void build_weekday_table() {
    for (int i = 0; i < DAY_ARRAY_LEN; i++) wd_of[i] = (int8_t)weekday_plain(day_of_index(i));
}

static int clamp_index(int i) {
    return i < 1 ? 1 : i > DAY_LAST_INDEX ? DAY_LAST_INDEX : i;
}

static int person_of(int v) {
    return v > 0 ? v & ID_BITS : 0;
}

int alloc_basis_code() {
    return acad_sched ? 0 : settings.alloc_basis;
}

int always_zero() {
    return 0;
}

int day_value_orig(const int16_t *days, const int16_t *orig, int index) {
    if (!days) return 0;
    if (settings.balance_original && orig && orig[index]) return orig[index];
    return days[index];
}

void widen_fill_range(int row) {
    if (row <= 0) return;
    if (!fill_changed_rows[0] || row < fill_changed_rows[0]) fill_changed_rows[0] = row;
    if (row > fill_changed_rows[1]) fill_changed_rows[1] = row;
}

service_rec *fill_target_row() {
    if (!cpg || !svc_rows || clinic_page || cursor_row < 1) return nullptr;
    select_row(cursor_row);
    obj_rec *r = cur_row;
    if (!r || !r->days || find_obj(OBJ_LINE, r->id) != r || is_count_row(r)) return nullptr;
    return (service_rec *)r;
}

void default_fill_range() {
    if (!cpg) return;
    int a = settings.fill_range[0], b = settings.fill_range[1];
    if ((a < sched_first_jd && b < sched_first_jd) || (a > sched_last_jd && b > sched_last_jd)) {
        settings.fill_range[0] = cpg->jd;
        settings.fill_range[1] = cpg->jd + cpg->ndays - 1;
    }
}

// Copies between each shift line's days and one of its saved copies.
static void copy_row_days(int first, int last, int restore) {
    first = first < 1 ? 1 : first > SAVE_LAST ? SAVE_LAST : first;
    last = last < 1 ? 1 : last > SAVE_LAST ? SAVE_LAST : last;
    if (last > DAY_LAST_INDEX) last = DAY_LAST_INDEX;
    if (first > last) return;
    size_t n = (size_t)(last - first + 1) * sizeof(int16_t);
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        if (!l->days || master_service_of(l)) continue;
        if (!l->saved_days) {
            if (restore) continue;
            l->saved_days = new_day_array(l->id);
            if (!l->saved_days) continue;
        }
        if (restore)
            memcpy(&l->days->v[first], &l->saved_days->v[first], n);
        else
            memcpy(&l->saved_days->v[first], &l->days->v[first], n);
    }
}

void save_row_days(int first, int last, int restore) {
    copy_row_days(first, last, restore);
}

// The second saved copy lives in the line's first work pointer; the two
// copies are swapped around the copying.
void save_row_days_alt(int first, int last, int restore) {
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        day_array_rec *t = l->saved_days;
        l->saved_days = (day_array_rec *)l->fill_work[0];
        l->fill_work[0] = t;
    }
    copy_row_days(first, last, restore);
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        day_array_rec *t = l->saved_days;
        l->saved_days = (day_array_rec *)l->fill_work[0];
        l->fill_work[0] = t;
    }
}

// ============================================================================
// 2. The fill group and the holdings caches
// ============================================================================

// held_on[day * width + id]: fill-group rows the person holds that day
// (current values). held_bal / held_range: the held-workload sum over the
// balance period (the filled line, then the other rows) and
// count_held_days over the fill range.
static std::vector<uint8_t> held_on;
// [day]: the persons whose held_on that day is not 0, so that a slot's
// spacing is summed over the holders of its window's days instead of over
// every day for every candidate.
static std::vector<std::vector<int16_t>> holders;
static int held_width;
static std::vector<double> held_line_bal, held_other_bal;
static std::vector<int32_t> held_range;
// [id * 7 + weekday]: the filled line's days in that weekday's run window.
static std::vector<int32_t> held_wd;
static int run_first_wd[7], run_last_all; // the run windows by weekday

// The run window of slots of a weekday: from the day of that weekday on or
// up to six days before the year's start (with balance_fill_days_only,
// whole weeks within the fill range) to the year's end.
static void run_window(int wd, int *first, int *last) {
    int start = fs.year_span[0], end = fs.year_span[1];
    if (settings.balance_fill_days_only) {
        start = fill_first_index;
        end = fill_end_index - 1;
    }
    int back = (wd_of[start] - wd + 7) % 7;
    if (settings.balance_fill_days_only && back) back -= 7; // whole weeks within the range
    int f = start - back;
    while (f < 1) f += 7;
    *first = f;
    *last = end;
}

static int group_index_of(const service_rec *l) {
    for (int g = 0; g < fill_group_count; g++)
        if (fill_group[g].line == l) return g;
    return -1;
}

// The weight a day of the filled line adds to the held workload.
static double line_day_weight(const service_rec *l, int index) {
    if (fs.weighted_sibs) {
        int wd = weekday_plain(day_of_index(index));
        return cell_points(l, index, wd + 1, holiday_at_day(index) != 0, 0);
    }
    if (fs.uses_weights) return l->weights[weekday_plain(day_of_index(index))];
    return 1;
}

// The weight a day of another row adds.
static double other_day_weight(const fill_group_rec &g, int index) {
    if (!fs.weighted_sibs) return 1;
    if (!g.weighted) return 0;
    int wd = weekday_plain(day_of_index(index));
    return cell_points(g.line, index, wd + 1, holiday_at_day(index) != 0, 0);
}

// What one row's day adds to count_held_days over the fill range.
static int range_day_weight(const fill_group_rec &g) {
    if (!fs.tallies_hours) return 1;
    int len = g.line->shift_len > 0 ? g.line->shift_len : 1;
    return len;
}

// Adds (sign 1) or takes away (-1) one row's value on a day in the caches.
static void held_account(int g, int index, int value, int sign) {
    int id = person_of(value);
    if (!id || id >= held_width || index < 1 || index > DAY_LAST_INDEX) return;
    uint8_t &on = held_on[(size_t)index * held_width + id];
    uint8_t was = on;
    on = (uint8_t)(on + sign);
    if (!was && on) {
        holders[index].push_back((int16_t)id);
    } else if (was && !on) {
        std::vector<int16_t> &h = holders[index];
        for (size_t k = 0; k < h.size(); k++)
            if (h[k] == id) {
                h.erase(h.begin() + (long)k);
                break;
            }
    }
    const fill_group_rec &r = fill_group[g];
    if (index >= fs.balance[0] && index <= fs.balance[1]) {
        if (r.line == fill_row_rec)
            held_line_bal[id] += sign * line_day_weight(r.line, index);
        else
            held_other_bal[id] += sign * other_day_weight(r, index);
    }
    if (index >= fill_first_index && index < fill_end_index) held_range[id] += sign * range_day_weight(r);
    int wd = wd_of[index];
    if (index >= run_first_wd[wd] && index <= run_last_all) held_wd[(size_t)id * 7 + wd] += sign;
}

// Builds the caches from the group's current day values.
static void held_build() {
    held_width = (int)persons.size();
    held_on.assign((size_t)(DAY_LAST_INDEX + 1) * held_width, 0);
    holders.resize(DAY_LAST_INDEX + 1);
    for (auto &h : holders) h.clear();
    held_line_bal.assign(held_width, 0);
    held_other_bal.assign(held_width, 0);
    held_range.assign(held_width, 0);
    held_wd.assign((size_t)held_width * 7, 0);
    for (int w = 0; w < 7; w++) run_window(w, &run_first_wd[w], &run_last_all);
    for (int g = 0; g < fill_group_count; g++)
        for (int i = 1; i <= DAY_LAST_INDEX; i++) held_account(g, i, fill_group[g].days[i], 1);
}

// Moves the caches on after a row changed between two copies of its days.
static void held_update(const service_rec *l, const int16_t *before, int first, int last) {
    int g = group_index_of(l);
    if (g < 0 || held_width == 0) return;
    for (int i = clamp_index(first); i <= clamp_index(last); i++) {
        if (before[i] == l->days->v[i]) continue;
        held_account(g, i, before[i], -1);
        held_account(g, i, l->days->v[i], 1);
    }
}

int count_held_days(int staff_id, int index) {
    if (index && held_width && staff_id > 0 && staff_id < held_width && !fs.short_shift &&
        !settings.balance_original && index <= DAY_LAST_INDEX)
        return held_on[(size_t)index * held_width + staff_id];
    if (index) {
        int n = 0;
        for (int g = 0; g < fill_group_count; g++) {
            if (fs.short_shift && !fill_group[g].overlaps) continue;
            const int16_t *orig =
                fill_group[g].line == fill_row_rec ? fill_group[g].days : fill_group[g].orig;
            if (person_of(day_value_orig(fill_group[g].days, orig, index)) == staff_id) n++;
        }
        return n;
    }
    if (staff_id > 0 && staff_id < (int)held_range.size()) return held_range[staff_id];
    int n = 0;
    for (int g = 0; g < fill_group_count; g++)
        for (int i = fill_first_index; i < fill_end_index; i++)
            if (person_of(fill_group[g].days[i]) == staff_id) n += range_day_weight(fill_group[g]);
    return n;
}

// The page rows whose holdings count: rows with a day array whose tally
// flag is set. A null entry ends the list.
static void build_fill_group(service_rec *line) {
    fill_group_count = 0;
    fs.weighted_sibs = 0;
    select_row(ROW_COUNT_ONLY);
    int rows = page_row_count;
    for (int n = 1; n <= rows && fill_group_count < FILL_GROUP_MAX; n++) {
        select_row(n);
        obj_rec *r = cur_row;
        if (!r || !r->days || find_obj(OBJ_LINE, r->id) != r) continue;
        service_rec *l = (service_rec *)r;
        if (!l->vc.view_flags[2] && l != line) continue;
        fill_group_rec &g = fill_group[fill_group_count++];
        g.line = l;
        g.days = l->days->v;
        g.orig = nullptr;
        for (original_rec &o : originals)
            if (settings.balance_original && o.line == l) g.orig = o.days.data();
        g.overlaps = l == line || shifts_overlap(line, l);
        g.weighted = 0;
        if (l != line && has_day_weights(l)) {
            for (int k = 0; k < 7; k++)
                if (l->weights[k] != 100) g.weighted = 1;
        }
        if (g.weighted) fs.weighted_sibs++;
    }
    fill_group[fill_group_count] = fill_group_rec{};
    select_row(cursor_row);
}

// ============================================================================
// 3. Shares, pool counts and weekday preferences
// ============================================================================

// The percentage of the days first..last (day numbers) the person is
// employed (hire and quit days).
static double active_share_over(const staff_rec *p, int first, int last) {
    if (last < first) return 100;
    int a = p->hire && p->hire > first ? p->hire : first;
    int b = p->quit && p->quit < last ? p->quit : last;
    if (b < a) return 0;
    return 100.0 * (b - a + 1) / (last - first + 1);
}

static int pool_row_total, pool_rows_counted, pool_line_count, pool_min, pool_max;

int count_pool_rows() {
    pool_row_total = pool_rows_counted = pool_line_count = 0;
    pool_min = 0;
    pool_max = 0;
    for (auto &q : persons) q.pool_rows = 0;
    select_row(ROW_COUNT_ONLY);
    int rows = page_row_count;
    int line_counted = 0;
    int jd = day_of_index(fill_first_index);
    for (int n = 1; n <= rows; n++) {
        select_row(n);
        obj_rec *r = cur_row;
        if (!r || find_obj(OBJ_LINE, r->id) != r || !((service_rec *)r)->vc.view_flags[2]) continue;
        service_rec *l = (service_rec *)r;
        int count = 0;
        for (obj_rec *o = staff_list; o; o = o->next) {
            fill_person_rec *q = fill_person(o->id);
            if (!q || !can_work_shift((staff_rec *)o, l, jd)) continue;
            q->pool_rows++;
            count++;
        }
        pool_row_total += count;
        pool_rows_counted++;
        if (l == fill_row_rec) {
            pool_line_count = count;
            line_counted = 1;
        }
    }
    select_row(cursor_row);
    if (!line_counted) return 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        const fill_person_rec *q = fill_person(o->id);
        if (!q || !q->pool_rows) continue;
        if (!pool_min || q->pool_rows < pool_min) pool_min = q->pool_rows;
        if (q->pool_rows > pool_max) pool_max = q->pool_rows;
    }
    return pool_max > pool_min;
}

void weekday_pref_stats() {
    weekday_prefs_used = 0;
    pref_sum.assign(persons.size(), 0);
    for (obj_rec *o = staff_list; o; o = o->next) {
        const staff_rec *p = (const staff_rec *)o;
        if (o->id <= 0 || o->id >= (int)pref_sum.size()) continue;
        int lo = 0, hi = 0, sum = 0;
        for (int k = 0; k < 7; k++) {
            int v = p->points[k];
            if (v && (!lo || v < lo)) lo = v;
            if (v > hi) hi = v;
            sum += v;
        }
        if (!sum) continue;
        weekday_prefs_used = 1;
        pref_sum[o->id] = (int16_t)(lo == hi ? 0 : sum);
    }
}

int fill_share_targets(const int32_t *avail_days) {
    if (acad_sched && call_page) {
        for (obj_rec *o = staff_list; o; o = o->next) ((staff_rec *)o)->tally.fill_share = 100;
        return 0;
    }
    int basis = alloc_basis_code();
    int largest = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        const fill_person_rec *q = fill_person(o->id);
        if (q && q->target > largest) largest = q->target;
    }
    int first_jd = day_of_index(fill_first_index), last_jd = day_of_index(fill_end_index - 1);
    int bal_first = settings.balance_fill_days_only ? first_jd : year_first_jd;
    int bal_last = settings.balance_fill_days_only ? last_jd : year_last_jd;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        fill_person_rec *q = fill_person(o->id);
        if (!q) continue;
        double fte = staff_fte(p);
        if (basis == 2 && largest > 0) fte = q->target * (100.0 / largest);
        if (basis == 3) fte = 100;
        p->tally.fill_share = (int32_t)(active_share_over(p, first_jd, last_jd) * 0.01 * fte);
        q->balance_share = (uint8_t)(int)(fte * active_share_over(p, bal_first, bal_last) * 0.01);
    }
    if (settings.pool_scaling && pool_max > pool_min && pool_rows_counted && pool_line_count) {
        double t = (double)pool_row_total / pool_rows_counted / pool_line_count;
        double g = t * t;
        double m = pool_max;
        for (obj_rec *o = staff_list; o; o = o->next) {
            staff_rec *p = (staff_rec *)o;
            fill_person_rec *q = fill_person(o->id);
            if (!q || q->pool_rows < pool_min || !q->pool_rows) continue;
            double l = q->pool_rows;
            double r = (100 / m + 100 / m * (m - l) / l) * 0.01 + 0.0001;
            if (r < 0.99) r *= g;
            p->tally.fill_share = (int32_t)(p->tally.fill_share * r);
            q->balance_share = (uint8_t)(int)(q->balance_share * r);
        }
    }
    if (settings.scale_fte_by_avail && avail_days) {
        int most = 0;
        for (int i = 0; i < (int)persons.size(); i++)
            if (avail_days[i] > most) most = avail_days[i];
        if (most > 0)
            for (obj_rec *o = staff_list; o; o = o->next) {
                staff_rec *p = (staff_rec *)o;
                if (o->id < (int)persons.size())
                    p->tally.fill_share = (int32_t)((double)avail_days[o->id] / most * p->tally.fill_share);
            }
    }
    return 0;
}

// ============================================================================
// 4. Scoring a candidate
// ============================================================================

// The windows a slot is scored over.
struct slot_windows {
    int run_first, run_last;        // same-weekday run window
    int spacing_first, spacing_end; // spacing window, end exclusive
    int wd;
    int weekend;
    int pref_slot;
};

static slot_windows windows_for(int d) {
    slot_windows w{};
    w.wd = wd_of[d];
    w.weekend = fs.weekend_wd[w.wd];
    w.pref_slot = weekday_prefs_used && !w.weekend && !holiday_at_day(d);
    run_window(w.wd, &w.run_first, &w.run_last);
    w.spacing_first = d - SPACING_REACH < 1 ? 1 : d - SPACING_REACH;
    int last = (int)(day_index(sched_last_jd)) - 2;
    w.spacing_end = d + SPACING_REACH < last ? d + SPACING_REACH : last;
    return w;
}

// Whether the person holds a row of the group on a day (current values).
static int holds_group_day(int id, int index) {
    if (held_width && id < held_width) return held_on[(size_t)index * held_width + id] != 0;
    for (int g = 0; g < fill_group_count; g++)
        if (person_of(fill_group[g].days[index]) == id) return 1;
    return 0;
}

// What a held day e adds to the spacing of slot d.
static int spacing_for(int d, int e, int fill_mode, const slot_windows &w) {
    int gap = abs(d - e), add = gap < 20 ? spacing_penalty[gap] : 0;
    int ewd = wd_of[e];
    if (w.weekend && !(fill_mode & FM_WEEKEND) && (ewd == 0 || ewd == 6)) add += WEEKEND_SPACING_EXTRA;
    return add;
}

// The spacing sub-score of every candidate of the list for slot d, summed
// over the holders of the window's days.
static std::vector<int32_t> spacing_of;
static void spacing_scores(int d, int fill_mode, const slot_windows &w) {
    spacing_of.assign(held_width, 0);
    if (!held_width) return;
    for (int e = w.spacing_first; e < w.spacing_end; e++) {
        if (e == d || holders[e].empty()) continue;
        int add = spacing_for(d, e, fill_mode, w);
        for (int16_t id : holders[e]) spacing_of[id] += add;
    }
}

// The five raw sub-scores of a candidate for slot d of the line.
static void score_candidate(staff_rec *p, int d, const int16_t *days, const int16_t *orig, int fill_mode,
                            const slot_windows &w, int32_t s[5]) {
    int id = p->id;
    for (int k = 0; k < 5; k++) s[k] = 0;
    if (held_width && id < held_width) {
        s[1] = spacing_of[id];
    } else {
        for (int e = w.spacing_first; e < w.spacing_end; e++) {
            if (e == d || !holds_group_day(id, e)) continue;
            s[1] += spacing_for(d, e, fill_mode, w);
        }
    }
    // The same weekday is counted over every row of the group: a person
    // with Saturdays on the other lines is as busy on Saturdays as one
    // with them on this line.
    if (held_width && id < held_width && !settings.balance_original) {
        // The count comes from the cache; the runs only look ten weeks either way.
        s[2] = held_wd[(size_t)id * 7 + w.wd];
        if (d >= w.run_first && d <= w.run_last) s[2] -= held_on[(size_t)d * held_width + id];
        for (int k = 1; k < RUN_WEEKS; k++)
            for (int e : {d - 7 * k, d + 7 * k})
                if (e >= w.run_first && e <= w.run_last && e <= DAY_LAST_INDEX)
                    s[3] += run_penalty[k] * held_on[(size_t)e * held_width + id];
    } else {
        for (int g = 0; g < fill_group_count; g++) {
            const int16_t *gd = fill_group[g].line == fill_row_rec ? days : fill_group[g].days;
            const int16_t *go = fill_group[g].line == fill_row_rec ? orig : fill_group[g].orig;
            for (int e = w.run_first; e <= w.run_last && e <= DAY_LAST_INDEX; e += 7) {
                if (e == d || person_of(day_value_orig(gd, go, e)) != id) continue;
                s[2]++;
                int weeks = abs(d - e) / 7;
                if (weeks < RUN_WEEKS) s[3] += run_penalty[weeks];
            }
        }
    }
    if (w.pref_slot && id < (int)pref_sum.size() && pref_sum[id]) {
        int held = 0;
        for (int e = w.run_first; e <= w.run_last && e <= DAY_LAST_INDEX; e++) {
            int ewd = wd_of[e];
            if (ewd >= 1 && ewd <= 5 && person_of(day_value_orig(days, orig, e)) == id) held++;
        }
        s[2] = (int32_t)((1 - (double)p->points[w.wd] / pref_sum[id]) * 0.25 * held);
    }
    if (held_width && id < held_width) {
        s[0] = (int32_t)(held_line_bal[id] + held_other_bal[id]);
    } else {
        double held = 0;
        for (int g = 0; g < fill_group_count; g++)
            for (int e = fs.balance[0]; e <= fs.balance[1]; e++) {
                if (person_of(fill_group[g].days[e]) != id) continue;
                held += fill_group[g].line == fill_row_rec ? line_day_weight(fill_group[g].line, e)
                                                           : other_day_weight(fill_group[g], e);
            }
        s[0] = (int32_t)held;
    }
    int share = p->tally.fill_share;
    if (share >= 1 && share <= 99)
        for (int k = 0; k < 5; k++) s[k] = (int32_t)((double)s[k] * 100 / share);
    const fill_person_rec *q = fill_person(id);
    if (q && q->balance_share && q->balance_share != share) s[0] = (int32_t)(100.0 / q->balance_share * s[0]);
    if (fs.avg_target) {
        double t = q && q->target ? q->target : fs.avg_target;
        double h = count_held_days(id, 0);
        double ratio = (h + fs.avg_target) / (t + fs.avg_target);
        for (int k = 0; k < 5; k++) s[k] = (int32_t)(s[k] * ratio);
        s[4] = (int32_t)(ratio * 1000);
    }
}

// Weighted, normalised totals of the selection list's candidates.
static void normalise_totals() {
    int lo[5], hi[5];
    for (int k = 0; k < 5; k++) {
        lo[k] = 99999;
        hi[k] = -99999;
    }
    for (int i = 0; i < sel_count; i++) {
        const fill_person_rec *q = fill_person(sel_ids[i]);
        if (!q) continue;
        for (int k = 0; k < 5; k++) {
            if (q->scores[k] < lo[k]) lo[k] = q->scores[k];
            if (q->scores[k] > hi[k]) hi[k] = q->scores[k];
        }
    }
    float factor[5];
    for (int k = 0; k < 5; k++) factor[k] = hi[k] == lo[k] ? 0.0f : 100.0f / (float)(hi[k] - lo[k]);
    for (int i = 0; i < sel_count; i++) {
        fill_person_rec *q = fill_person(sel_ids[i]);
        if (!q) continue;
        float t = 0;
        for (int k = 0; k < 5; k++)
            t += (float)(q->scores[k] - lo[k]) * (float)settings.fill_weights[k] * factor[k];
        q->total = t;
    }
}

int fnd_wnr(int *ties) {
    float best = 9.0e32f;
    int n = 0;
    for (int i = 0; i < sel_count; i++) {
        const fill_person_rec *q = fill_person(sel_ids[i]);
        if (!q) continue;
        if (q->total < best) {
            best = q->total;
            n = 0;
            ties[n++] = i;
        } else if (q->total == best && n < FILL_TIES_MAX) {
            ties[n++] = i;
        }
    }
    return n;
}

// ============================================================================
// 5. choose_winner: one pass over the slots
// ============================================================================

// Whether slot d is open in this pass.
static int slot_open(int d, int fill_mode, int weekday_mask, const slot_windows &w, int holiday) {
    if (fill_row_rec && fill_row_rec->day_marks && (fill_row_rec->day_marks->v[d] & LINE_LOCK_MARKS))
        return 0;
    if (fill_rule) return !rule_matches_none(day_of_index(d), fill_rule);
    int in_mask = (weekday_mask & (1 << w.wd)) || (holiday && (fill_mode & FM_HOLIDAYS));
    if (!in_mask) return 0;
    if (settings.simple_sequential == 0 || fs.kinds_checked < 2) {
        if (holiday) return (fill_mode & FM_HOLIDAYS) != 0;
        return w.weekend ? (fill_mode & FM_WEEKEND) != 0 : (fill_mode & FM_WEEKDAYS) != 0;
    }
    return 1;
}

// Whether the line's shift of a day index runs past midnight into its own
// shift of the next day (a shift longer than a day).
static int runs_into(const service_rec *line, int index) {
    int a, b, d, c, os, oe;
    day_shift_times(line, index, &a, &b, &os, &oe);
    day_shift_times(line, index + 1, &d, &c, &os, &oe);
    return a >= b && d < b;
}

int holds_overlapping_shift(int staff_id, const service_rec *line, int index) {
    if (!line || !staff_id || line->call_type == 0) return 0;
    static const int offsets[3] = {0, 1, -1};
    static const int bits[3] = {CF_SAME_DAY, CF_NEXT_DAY, CF_PREV_DAY};
    for (obj_rec *o = line_list; o; o = o->next) {
        const service_rec *x = (const service_rec *)o;
        if (!x->days || x->call_type == 0 || master_service_of(x)) continue;
        for (int k = x == line ? 1 : 0; k < 3; k++) {
            int i = index + offsets[k];
            if (i < 1 || i > DAY_LAST_INDEX || person_of(x->days->v[i]) != staff_id) continue;
            if (x == line ? runs_into(line, offsets[k] > 0 ? index : i)
                          : conflict_on_days(line, index, x, i, bits[k]))
                return 1;
        }
    }
    return 0;
}

// The saved windows of a tentative assignment and the filled line's whole
// days, so that a refused winner's every day can be put back.
static std::vector<int16_t> line_before;

// Puts the winner into slot d; 1 when no conflict arose, else everything is
// put back and 0 returned.
static int try_winner(staff_rec *p, int d, int16_t *days, int check) {
    service_rec *l = fill_row_rec;
    int lo = clamp_index(d - TENTATIVE_WINDOW),
        hi = d + TENTATIVE_WINDOW > SAVE_LAST ? SAVE_LAST : d + TENTATIVE_WINDOW;
    if (hi > DAY_LAST_INDEX) hi = DAY_LAST_INDEX;
    save_row_days(lo, hi, 0);
    line_before.assign(days, days + DAY_ARRAY_LEN);
    int col = day_to_column(day_of_index(d));
    assign_cells(col, cursor_row, p->id, 0, 0);
    days[d] = (int16_t)((days[d] & ~ID_BITS) | p->id);
    // The filled line may change beyond the window where its pattern
    // spreads the winner.
    int l_lo = lo, l_hi = hi;
    if (assign_changed_first && assign_changed_first < l_lo) l_lo = assign_changed_first;
    if (assign_changed_last > l_hi) l_hi = assign_changed_last;
    int conflict = 0;
    // The rules' answers may hang on the day just filled (a Staff-by rule
    // that leaves out whoever was on call the day before): they are asked
    // afresh, for this slot's neighbours now and for every later slot.
    reset_rule_caches();
    if (check && staffby_rule_active(l)) {
        for (int e = l_lo; e <= l_hi && !conflict; e++)
            if (e != d && person_of(days[e]) == p->id && !eval_staffby_rule(day_of_index(e), l->sbru, p, l))
                conflict = 1;
    }
    if (check) {
        for (obj_rec *o = line_list; o && !conflict; o = o->next) {
            service_rec *x = (service_rec *)o;
            if (!x->days || !x->saved_days || master_service_of(x)) continue;
            int a = lo, b = hi;
            if (x == l) {
                a = l_lo;
                b = l_hi;
            }
            if (x != l && !memcmp(&x->days->v[a], &x->saved_days->v[a], sizeof(int16_t) * (b - a + 1)))
                continue;
            for (int e = a; e <= b && !conflict; e++) {
                int now = x->days->v[e];
                int was = x == l ? line_before[e] : x->saved_days->v[e];
                if (now == was || person_of(now) != p->id) continue;
                if (staff_can_work(p, e, x) != 0 || check_day_after(p->id, x, e) > 0 ||
                    !can_work_shift(p, x, day_of_index(e)) || !staff_active_share(p, day_of_index(e)) ||
                    holds_overlapping_shift(p->id, x, e))
                    conflict = 1;
            }
        }
    }
    if (conflict) {
        save_row_days(lo, hi, 1);
        memcpy(days, line_before.data(), sizeof(int16_t) * DAY_ARRAY_LEN);
        reset_rule_caches();
        return 0;
    }
    // Move the caches on for every row that changed.
    for (int g = 0; g < fill_group_count; g++) {
        service_rec *x = fill_group[g].line;
        if (x == l)
            held_update(x, line_before.data(), l_lo, l_hi);
        else if (x->saved_days)
            held_update(x, x->saved_days->v, lo, hi);
    }
    return 1;
}

// The simple sequential winner: the first candidate after the person last
// placed, in staff-list order.
static int sequential_pick() {
    int after = 0;
    for (obj_rec *o = staff_list; o; o = o->next)
        if (o->id == fs.last_placed)
            after = 1;
        else if (after)
            for (int i = 0; i < sel_count; i++)
                if (sel_ids[i] == o->id) return i;
    return sel_count ? 0 : -1;
}

int choose_winner(int fill_mode, int16_t *days, int16_t *orig, int weekday_mask, int clear,
                  const int16_t *slots, int count) {
    if (settings.simple_sequential == SIMPLE_SEQ_LINE) {
        if (!(fill_mode & FM_HOLIDAYS)) return 0;
        fill_mode |= FM_WEEKEND | FM_WEEKDAYS;
    }
    service_rec *l = fill_row_rec;
    int late = l && svc_late_end(l->shift_start, l->shift_end);
    for (int k = 0; k < 7; k++)
        fs.weekend_wd[k] = k == 0 || k == 6 || (k == 5 && settings.fri_to_weekend && late);
    if (fill_mode & FM_HOLIDAYS) {
        compute_tallies(0);
        for (auto &q : persons) q.won_at = 0;
    }
    fs.uses_weights = 0;
    for (int k = 0; l && k < 7; k++)
        if (l->weights[k] != 100) fs.uses_weights = 1;
    if (settings.balance_fill_days_only) {
        fs.balance[0] = fill_first_index;
        fs.balance[1] = fill_end_index - 1;
    } else {
        fs.balance[0] = clamp_index(day_index(year_first_jd));
        fs.balance[1] = clamp_index(day_index(year_last_jd));
    }
    held_build();
    fs.slot_number = 0;
    int sequential = settings.simple_sequential != 0 && settings.simple_sequential != SIMPLE_SEQ_LINE;
    fs.last_placed = 0;
    for (int n = 0; n < count; n++) {
        int d = slots[n];
        if (d < fill_first_index || d >= fill_end_index) continue;
        int holiday = holiday_at_day(d) != 0;
        slot_windows w = windows_for(d);
        if (!slot_open(d, fill_mode, weekday_mask, w, holiday)) continue;
        if (clear) {
            days[d] = (int16_t)(days[d] & ~ID_BITS);
            continue;
        }
        if (person_of(days[d]) && !fs.tweak) {
            if (sequential && !fs.last_placed) fs.last_placed = person_of(days[d]);
            continue;
        }
        staff_rec *giver = nullptr, *receiver = nullptr;
        if (fs.tweak) {
            // The giver and the receiver are the candidates.
            giver = (staff_rec *)find_obj(OBJ_STAFF, tweak_from_id);
            receiver = (staff_rec *)find_obj(OBJ_STAFF, tweak_to_id);
            if (!giver || !receiver) continue;
            sel_list_clear();
            sel_list_add(giver, 0);
            sel_list_add(receiver, 0);
        } else {
            sel_auto_fill = sel_fill_avail = 1;
            fill_ctx.build[0] = 1;
            fill_ctx.build[1] = 2;
            staff_sel_list_for_day(day_of_index(d));
            fill_ctx.build[0] = fill_ctx.build[1] = 0;
        }
        if (fill_pass == 0 && !fs.staffby && !fs.tweak) {
            int had = sel_count;
            for (int i = sel_count - 1; i >= 0; i--)
                if (count_held_days(sel_ids[i], d)) sel_list_remove(i, nullptr);
            if (had && !sel_count) fill_unfilled++;
        }
        if (settings.no_over_target) {
            reset_sequence_caches();
            for (int i = sel_count - 1; i >= 0; i--) {
                staff_rec *p = (staff_rec *)sel_objs[i];
                p->tally.target_cache = 0;
                target_result_rec r{};
                int colour = 0;
                if (person_target_for(p, &colour, &r, l->id, fill_end_index - fill_first_index, 0,
                                      day_of_index(fill_first_index)) &&
                    r.diff10 >= 0)
                    sel_list_remove(i, nullptr);
            }
        }
        if (!sel_count) continue;
        fs.avg_target = 0;
        if (alloc_basis_code() == 0) {
            long sum = 0;
            int k = 0;
            for (int i = 0; i < sel_count; i++) {
                const fill_person_rec *q = fill_person(sel_ids[i]);
                if (q && q->target) {
                    sum += q->target;
                    k++;
                }
            }
            fs.avg_target = k ? (int)(sum / k) : 0;
        }
        int seq_winner = -1;
        if (settings.simple_sequential == 0 || settings.simple_sequential == SIMPLE_SEQ_LINE) {
            if (fill_mode & (FM_WEEKEND | FM_WEEKDAYS)) {
                spacing_scores(d, fill_mode, w);
                for (int i = 0; i < sel_count; i++) {
                    fill_person_rec *q = fill_person(sel_ids[i]);
                    if (q) score_candidate((staff_rec *)sel_objs[i], d, days, orig, fill_mode, w, q->scores);
                }
                normalise_totals();
            } else {
                for (int i = 0; i < sel_count; i++) {
                    fill_person_rec *q = fill_person(sel_ids[i]);
                    if (q) q->total = (float)((staff_rec *)sel_objs[i])->tally.cols[HOLIDAY_TALLY_COL];
                }
            }
        } else {
            seq_winner = sequential_pick();
            for (int i = 0; i < sel_count; i++) {
                fill_person_rec *q = fill_person(sel_ids[i]);
                if (q) q->total = i == seq_winner ? 0.0f : 100.0f;
            }
        }
        if (fs.tweak) {
            // Nothing is assigned: the slot keeps how much worse the
            // receiver fits than the giver.
            const fill_person_rec *qg = nullptr, *qr = nullptr;
            for (int i = 0; i < sel_count; i++) {
                if (sel_objs[i] == giver) qg = fill_person(giver->id);
                if (sel_objs[i] == receiver) qr = fill_person(receiver->id);
            }
            if (qg && qr) tweak_note_candidate(d, qr->total - qg->total);
            continue;
        }
        // Pick, try, and on a conflict pick again among the rest.
        while (sel_count) {
            int ties[FILL_TIES_MAX];
            int nt = fnd_wnr(ties);
            if (nt > 1 && (fill_mode & FM_HOLIDAYS)) {
                for (int i = 0; i < sel_count; i++) fill_person(sel_ids[i])->total = 9999.0f;
                for (int t = 0; t < nt; t++) {
                    fill_person_rec *q = fill_person(sel_ids[ties[t]]);
                    q->total = (float)q->won_at;
                }
                nt = fnd_wnr(ties);
            }
            if (!nt) break;
            int pick = nt == 1 ? ties[0] : ties[random_below(nt)];
            staff_rec *p = (staff_rec *)sel_objs[pick];
            if (try_winner(p, d, days, 1)) {
                fs.slot_number++;
                fill_person_rec *q = fill_person(p->id);
                if (q) q->won_at = fs.slot_number;
                p->tally.cols[HOLIDAY_TALLY_COL]++;
                fs.last_placed = p->id;
                if (settings.no_over_target) tally_person(p, fill_first_index - 1, fill_end_index - 1);
                break;
            }
            sel_list_drop_obj(p);
            if (!sel_count) fill_unfilled++;
        }
    }
    sel_auto_fill = sel_fill_avail = 0;
    assign_change_count++;
    return 0;
}

// ============================================================================
// 6. The row fill
// ============================================================================

enum { UNDO_DAY_ROW = 1, UNDO_WHOLE = 28, SLOT_UNSTAFFED = 17 };

// The line's pattern, or null.
static pattern_rec *line_pattern(const service_rec *l) {
    int id = row_pattern_id(l, 1, 0);
    pattern_rec *p = id ? (pattern_rec *)find_obj(OBJ_PATTERN, id) : nullptr;
    return p && p->length >= 1 && p->length <= PATTERN_MAX_LEN ? p : nullptr;
}

// Whether the line's day-after list has an entry for itself with flags.
static int self_day_after(const service_rec *l) {
    for (int k = 0; k < DAY_AFTER_LEN && l->day_after.daid[k]; k++)
        if (l->day_after.daid[k] == l->id && l->day_after.dadz[k]) return 1;
    return 0;
}

// The open slots of the line the passes left empty: days of the checked
// kinds the line is staffed on, not locked and not unstaffed in its
// pattern, nobody could take.
static int count_left_empty(const service_rec *l, const pattern_rec *pat) {
    int mode = 0;
    if (settings.fill_day_kinds[0]) mode |= FM_HOLIDAYS;
    if (settings.fill_day_kinds[1]) mode |= FM_WEEKEND;
    if (settings.fill_day_kinds[2]) mode |= FM_WEEKDAYS;
    if (settings.simple_sequential == SIMPLE_SEQ_LINE)
        mode = mode & FM_HOLIDAYS ? FM_HOLIDAYS | FM_WEEKEND | FM_WEEKDAYS : 0;
    int n = 0;
    for (int d = fill_first_index; d < fill_end_index && mode; d++) {
        if (person_of(l->days->v[d])) continue;
        int holiday = holiday_at_day(d) != 0;
        if (holiday && !l->sdoh) continue;
        if (pat && pat->slots[pattern_day_index(pat, day_of_index(d))] == SLOT_UNSTAFFED) continue;
        if (slot_open(d, mode, l->weekdays, windows_for(d), holiday)) n++;
    }
    return n;
}

// Fills (or clears) one line over the fill range.
static void fill_one_line(service_rec *l, int clear) {
    fill_row_rec = l;
    fs.staffby = staffby_rule_active(l);
    fs.tweak = tweak_from_id != 0;
    uint8_t tally_was = l->vc.view_flags[2];
    l->vc.view_flags[2] = 1;
    std::vector<int16_t> before(l->days->v, l->days->v + DAY_ARRAY_LEN);
    if (clear) sel_list_clear();
    pattern_rec *pat = line_pattern(l);
    int span = fill_end_index - fill_first_index;
    std::vector<int> counts(span > 0 ? span : 0, 0);
    for (auto &q : persons) q.avail_days = 0;
    for (int d = fill_first_index; d < fill_end_index; d++) {
        int c;
        if (pat && pat->slots[pattern_day_index(pat, day_of_index(d))] == SLOT_UNSTAFFED)
            c = 0;
        else if (clear)
            c = 1;
        else {
            if (fs.tweak) {
                c = tweak_slot_count(l, d);
            } else {
                sel_auto_fill = sel_fill_avail = 1;
                c = staff_sel_list_for_day(day_of_index(d));
                sel_auto_fill = sel_fill_avail = 0;
            }
            // Only a day with candidates counts: a day that is no tweak slot
            // may leave another day's list built.
            for (int i = 0; c && i < sel_count; i++) {
                fill_person_rec *q = fill_person(sel_ids[i]);
                if (q) q->avail_days++;
            }
        }
        counts[d - fill_first_index] = c;
    }
    settings.pool_scaling = settings.fill_weights[4] == 100;
    if (settings.pool_scaling) count_pool_rows();
    for (obj_rec *o = staff_list; o; o = o->next) {
        fill_person_rec *q = fill_person(o->id);
        if (!q) continue;
        target_result_rec r{};
        int colour = 0;
        q->target = person_target((staff_rec *)o, &colour, &r) ? r.target : 0;
    }
    std::vector<int32_t> avail(persons.size(), 0);
    for (size_t i = 0; i < persons.size(); i++) avail[i] = persons[i].avail_days;
    fill_share_targets(avail.data());
    weekday_pref_stats();

    // The visiting order: hardest days (fewest candidates) first.
    // (A tweak keeps the desirability order.)
    uint8_t seq_was = settings.simple_sequential;
    if (!fs.tweak && l->btoe)
        settings.simple_sequential = SIMPLE_SEQ_LINE;
    else if (!fs.tweak && self_day_after(l)) {
        int rule = 0;
        for (int bit = 1; bit <= 8 && !rule; bit <<= 1) rule = find_day_after_rule(l, l, bit, 1);
        if (!rule)
            settings.simple_sequential = SIMPLE_SEQ_LINE;
        else if (settings.simple_sequential == SIMPLE_SEQ_LINE)
            settings.simple_sequential = 0;
    }
    std::vector<int16_t> order;
    order.reserve(span > 0 ? span : 0);
    if (settings.simple_sequential) {
        for (int d = fill_first_index; d < fill_end_index; d++)
            if (counts[d - fill_first_index]) order.push_back((int16_t)d);
    } else {
        for (int c = 1; c < MANY_CANDIDATES; c++) {
            size_t from = order.size();
            for (int d = fill_first_index; d < fill_end_index; d++)
                if (counts[d - fill_first_index] == c) order.push_back((int16_t)d);
            size_t n = order.size() - from;
            if (settings.no_over_target && n > 1)
                for (size_t k = 0; k < n; k++) {
                    int a = random_below((int)n), b = random_below((int)n);
                    int16_t t = order[from + a];
                    order[from + a] = order[from + b];
                    order[from + b] = t;
                }
        }
        for (int d = fill_first_index; d < fill_end_index; d++)
            if (counts[d - fill_first_index] >= MANY_CANDIDATES) order.push_back((int16_t)d);
    }

    fs.short_shift = shift_hours(l, fill_first_index) < (double)FILL_SHORT_SHIFT_HOURS;
    fs.tallies_hours = cpg && cpg->tallies_hours;
    build_fill_group(l);
    fill_ctx.first_index = fill_first_index;
    fill_ctx.end_index = fill_end_index;
    int cov = coverage_rule_of(l);
    fill_rule = cov > 0 ? cov : 0;
    unsigned char calendar_was = calendar_view;
    calendar_view = 0;
    fs.kinds_checked = 0;
    for (int k = 0; k < 3; k++) fs.kinds_checked += settings.fill_day_kinds[k] != 0;
    if (settings.no_over_target)
        for (obj_rec *o = staff_list; o; o = o->next)
            tally_person((staff_rec *)o, fill_first_index - 1, fill_end_index - 1);
    {
        int first = day_index(year_first_jd), last = day_index(year_last_jd);
        if (acad_sched) {
            first = 8;
            last = day_index(sched_last_jd);
        } else {
            first = day_index(day_number(1, 1, day_year(day_of_index(fill_first_index))));
            last = day_index(day_number(31, 12, day_year(day_of_index(fill_end_index - 1))));
        }
        fs.year_span[0] = clamp_index(first);
        fs.year_span[1] = clamp_index(last);
    }

    if (friday_pass == 5) {
        fill_pass = 0;
        fill_unfilled = 0;
        choose_winner(FM_WEEKEND | FM_WEEKDAYS | FM_FRIDAY, l->days->v, l->days->v, 1 << 5, clear,
                      order.data(), (int)order.size());
    } else {
        fill_pass = 0;
        for (;;) {
            fill_unfilled = 0;
            int from = l->sdoh || settings.simple_sequential == SIMPLE_SEQ_LINE ? 0 : 1;
            int both = settings.no_over_target && settings.fill_day_kinds[1] && settings.fill_day_kinds[2];
            for (int k = from; k <= 2; k++) {
                if (!settings.fill_day_kinds[k]) continue;
                int mode = 1 << k;
                if (both && k == 1) mode |= FM_WEEKDAYS;
                if (both && k == 2) continue;
                choose_winner(mode, l->days->v, l->days->v, l->weekdays, clear, order.data(),
                              (int)order.size());
            }
            if (fill_unfilled > 0 && fill_pass < 2) {
                fill_pass++;
                continue;
            }
            break;
        }
    }
    if (!clear && !fs.tweak && friday_pass == 255) fill_left_empty += count_left_empty(l, pat);
    fill_ctx.first_index = fill_ctx.end_index = 0;
    calendar_view = calendar_was;
    settings.simple_sequential = seq_was;
    if (fs.tweak && tweak_to_id) place_best_tweak(l->days->v, before.data());

    // Only the range's days change, and holidays only on a line staffed
    // on holidays.
    for (int d = 1; d <= DAY_LAST_INDEX; d++) {
        int inside = d >= fill_first_index && d < fill_end_index;
        if (!inside || (!l->sdoh && holiday_at_day(d))) l->days->v[d] = before[d];
        if (l->days->v[d] == before[d]) continue;
        if (d < fill_changed_days[0]) fill_changed_days[0] = d;
        if (d > fill_changed_days[1]) fill_changed_days[1] = d;
    }
    l->vc.view_flags[2] = tally_was;
    held_width = 0;
}

// ============================================================================
// 7. fill_row: checks, undo, siblings, restoring
// ============================================================================

// Whether the fill may write rows other than the line itself, so that only
// a whole-schedule step can take it back.
static int fill_reaches_other_rows(const service_rec *l, const pattern_rec *pat) {
    if (settings.fill_siblings || pat) return 1;
    for (obj_rec *o = staff_list; o; o = o->next)
        if (((staff_rec *)o)->seqr) return 1;
    if (l->tpl.tplt && l->tpl.options[0]) return 1;
    return l->day_after.daoi[0] != 0; // a should-work list puts the person on other lines
}

// The Friday pre-pass is wanted: at a Friday of the pattern, the next day
// or the one after holds the same worker at a later position with an
// add-on rule.
static int wants_friday_pass(const pattern_rec *pat) {
    int jd = pattern_begin_for(pat, day_of_index(fill_first_index));
    for (int k = 0; k < pat->length; k++, jd++) {
        if (weekday_plain(jd) != 5) continue;
        int p = pattern_day_index(pat, jd), code = pat->slots[p];
        for (int ahead = 1; ahead <= 2; ahead++) {
            int q = pattern_day_index(pat, jd + ahead);
            if (q > p && pat->slots[q] == code && code && pat->rule_slots[q]) return 1;
        }
    }
    return 0;
}

// The schedule's day count in day indexes.
static int sched_index_count() {
    return day_index(sched_last_jd);
}

int fill_row(int clear) {
    int top = friday_pass == 255;
    if (top) {
        originals.clear();
        for (obj_rec *o = line_list; o; o = o->next) {
            service_rec *x = (service_rec *)o;
            if (x->saved_days)
                originals.push_back(
                    {x, std::vector<int16_t>(x->saved_days->v, x->saved_days->v + DAY_ARRAY_LEN)});
        }
        year_range_update();
        build_weekday_table();
        drop_dead_refs();
        fill_ctx = fill_context_rec{};
        fill_ctx.active = 1;
        memset(fill_ctx.answers, 255, sizeof fill_ctx.answers);
        fill_ctx.not_quiet = !fill_quiet;
        fill_ctx.team = settings.fill_anyone ? 2 : 0;
        fill_left_empty = 0;
        fill_changed_rows[0] = fill_changed_rows[1] = 0;
        fill_changed_days[0] = DAY_LAST_INDEX + 1;
        fill_changed_days[1] = 0;
    }
    int week_cols = cpg && col_days > 1 && main_hwnd;
    if (week_cols) send_message(main_hwnd, MSG_COMMAND, CMD_UNIT_DAY, 0);
    auto finish_early = [&]() {
        if (week_cols) send_message(main_hwnd, MSG_COMMAND, CMD_UNIT_1WK, 0);
        if (top) fill_ctx.active = 0;
        return 0;
    };
    service_rec *l = fill_target_row();
    if (!l) {
        msg_ok("Click in the row you want to populate\rand then hit 'Apply' again.");
        return finish_early();
    }
    int first = settings.fill_range[0], last = settings.fill_range[1];
    if (last <= sched_first_jd || first >= sched_last_jd) {
        msg_ok("You need to set the dates to fill.");
        return finish_early();
    }
    if (first < sched_first_jd) first = sched_first_jd;
    if (last > sched_last_jd) last = sched_last_jd;
    if ((l->start_day && l->start_day > last) || (l->end_day && l->end_day < first)) {
        if (!fill_quiet) msg_ok("The dates you're filling are outside the active range of the service.");
        return finish_early();
    }
    if (l->start_day && l->start_day > first) first = l->start_day;
    if (l->end_day && l->end_day < last) last = l->end_day;
    fill_first_index = day_index(first);
    fill_end_index = day_index(last) + 1;
    if (fill_first_index < 1) fill_first_index = 1;
    if (fill_end_index > sched_index_count() + 1) fill_end_index = sched_index_count() + 1;
    if (fill_end_index > DAY_LAST_INDEX + 1) fill_end_index = DAY_LAST_INDEX + 1;
    pattern_rec *pat = line_pattern(l);

    // One undo step for the whole fill, the Friday pre-pass included.
    unsigned char undo_was = undo_enabled;
    int order_rule = 0;
    if (top) {
        if (settings.fill_siblings) order_rule = autosched_order_rule(l->id);
        if (fill_reaches_other_rows(l, pat)) {
            for (obj_rec *o = line_list; o; o = o->next) o->mark = 1;
            undo_push(UNDO_WHOLE, nullptr, 0, 0);
        } else {
            undo_push(UNDO_DAY_ROW, l, 0, 0);
        }
        undo_enabled = 0;
    }
    // A tweak assigns nothing, so has no Fridays to fill first.
    if (top && !clear && !tweak_from_id && settings.fri_to_weekend && pat && wants_friday_pass(pat)) {
        friday_pass = 5;
        fill_row(0);
        friday_pass = 255;
    }
    if (cancelled) {
        if (top) undo_enabled = undo_was;
        return finish_early();
    }
    unsigned char mode_was = sel_list_mode;
    uint8_t misc_was = settings.skip_misc_pt;
    sel_list_mode = SEL_MAY_TAKE;
    if (settings.skip_misc_pt == 1 && !fill_quiet) settings.skip_misc_pt = 2;
    int jd_was = cpg->jd, ndays_was = cpg->ndays;
    cpg->jd = day_of_index(fill_first_index);
    cpg->ndays = fill_end_index - fill_first_index;
    persons.assign(person_table_size(), fill_person_rec{});
    select_row(cursor_row);
    uint8_t *map_installed = nullptr;
    if (!holiday_map) {
        map_installed = (uint8_t *)local_alloc(DAY_LAST_INDEX + 1);
        if (map_installed) {
            build_holiday_map(map_installed);
            holiday_map = map_installed;
        }
    }
    int row_was = cursor_row;
    if (settings.fill_siblings && !fill_quiet && !tweak_from_id && friday_pass == 255) {
        uint8_t kinds_was[3];
        memcpy(kinds_was, settings.fill_day_kinds, 3);
        int master = l->parent;
        for (int k = 0; k < 3; k++) {
            if (!kinds_was[k]) continue;
            memset(settings.fill_day_kinds, 0, 3);
            settings.fill_day_kinds[k] = 1;
            select_row(ROW_COUNT_ONLY);
            int rows = calendar_view ? page_row_count : page_row_count;
            for (int n = 1; n <= rows; n++) {
                select_row(n);
                obj_rec *r = cur_row;
                if (!r || !r->days || find_obj(OBJ_LINE, r->id) != r) continue;
                service_rec *sib = (service_rec *)r;
                int is_sib = order_rule ? r->mark != 0 : sib->parent == master;
                if (!is_sib) continue;
                if (!(sib->sdoh || k != 0 || settings.simple_sequential == SIMPLE_SEQ_LINE)) continue;
                cursor_row = n;
                select_row(n);
                fill_one_line(sib, clear);
                widen_fill_range(n);
            }
        }
        memcpy(settings.fill_day_kinds, kinds_was, 3);
        cursor_row = row_was;
        select_row(cursor_row);
    } else {
        fill_one_line(l, clear);
        widen_fill_range(cursor_row);
    }
    if (map_installed) {
        holiday_map = nullptr;
        local_free(map_installed);
    }
    cpg->jd = jd_was;
    cpg->ndays = ndays_was;
    if (top) {
        compute_tallies(0);
        if (week_cols) send_message(main_hwnd, MSG_COMMAND, CMD_UNIT_1WK, 0);
        if (fill_changed_days[1]) {
            int r1 = fill_changed_rows[0] ? fill_changed_rows[0] : cursor_row;
            int r2 = fill_changed_rows[1] ? fill_changed_rows[1] : cursor_row;
            if (week_cols)
                redraw_cells(0, r1, page_col_count, r2);
            else
                redraw_cells(sched_to_page_index(fill_changed_days[0]), r1,
                             sched_to_page_index(fill_changed_days[1]), r2);
            mark_modified();
        }
        undo_enabled = undo_was;
        fill_ctx.active = 0;
        // Saved copies made for the tentative assignments hold no originals.
        for (obj_rec *o = line_list; o; o = o->next) {
            service_rec *x = (service_rec *)o;
            if (x->saved_days) memset(x->saved_days->v + 1, 0, sizeof(int16_t) * DAY_LAST_INDEX);
        }
        for (original_rec &o : originals)
            if (o.line->saved_days)
                memcpy(o.line->saved_days->v, o.days.data(), sizeof(int16_t) * DAY_ARRAY_LEN);
        originals.clear();
        refresh_all_views();
        refresh_avail_view(1);
    }
    sel_list_mode = mode_was;
    settings.skip_misc_pt = misc_was;
    fill_row_rec = nullptr;
    fill_group_count = 0;
    return 0;
}
