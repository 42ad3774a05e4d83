// Counting one person over a tally window. See person_count.h.
//
// The count runs in two passes. The line counter (ctcalls) walks every
// counted line over the window and two days before it (so that a night
// shift counted toward the next day reaches the first day) and fills
// per-day working arrays: assignment units, nights, points, quarter hours
// and the first and last quarter hour worked. The day walk then turns the
// days of the window itself into the weekday slots and the totals of the
// tally record. The working arrays are file-scope and sized for the longest
// day range, so no person's count allocates.
//
// Index:
//   - working state and small helpers
//   - weights and adjustments
//   - the line counter
//   - away days
//   - the by-service columns
//   - the day walk and the by-day columns
#include "model/split_days.h"
#include "tally/person_count.h"
#include "tally/tally_hooks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/calendar.h"
#include "model/custom_times.h"
#include "model/day_slots.h"
#include "model/holidays.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/stats_staffing.h"
#include "model/text.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "rules/avail.h"
#include "rules/split_shift.h"
#include "shell/settings.h"
#include "tally/clinic_tally.h"
#include "tally/compute.h"
#include "tally/targets.h"
#include "tally/view_period.h"
#include "tally/weights.h"

const char *const tally_col_names[7] = {"Total", "Wkdy", "Wknd", "Holid", "Hours", "Nights", "Wkends"};

int tally_tenths;
int fri_night_units, fri_night_hours, sun_night_units, sun_night_hours;
int tally_away_col, tally_pto_col, tally_last_col;
int weekend_prev_gap, weekend_next_gap;

// ============================================================================
// Working state and small helpers
// ============================================================================

enum { WORK_LEN = 2 * DAY_ARRAY_LEN };

// Per day index of the window (and the two days before it).
static int32_t w_count[WORK_LEN];  // assignment units (1, or 10 in tenths, per assignment)
static uint8_t w_nights[WORK_LEN]; // night shifts
static double w_points[WORK_LEN];  // points
static int32_t w_hours[WORK_LEN];  // quarter hours
static int16_t w_first[WORK_LEN];  // first quarter hour worked, -1 none
static int16_t w_last[WORK_LEN];   // last quarter hour worked
static int32_t w_deduct[WORK_LEN]; // meal-break deduction, quarter hours
static uint8_t w_adjust[WORK_LEN]; // a point adjustment is on the day
static double w_adj_points[WORK_LEN];
// The quarter hours covered from each day's midnight over two days, so that
// a night shift's hours after midnight stay apart from the morning's
// (overlap removal).
static uint8_t w_covered[WORK_LEN][2 * QH_DAY];
static uint8_t w_wkhol[WORK_LEN];           // weekend-like holidays worked
static int8_t w_holiday[WORK_LEN];          // 1 holiday, -1 tallied as a weekend, 2 not counted

// By service: the window's value per line id.
static std::vector<int32_t> line_value;
// A line's day flags that the count reads (each kind with its companion
// bit, set automatically), and the kinds some line carries.
enum {
    FL_EXTRA_PAY = 1,
    FL_EXTRA_PAY_AUTO = 2,
    FL_REMOTE = 16,
    FL_REMOTE_AUTO = 32,
    FL_PTO_CREDIT = 64,
};
// The PTO-credit days (flag 64) of the person's lines in the window.
static int pto_credit_days;
// The kinds of day flags some line carries (LF_ bits), for the run.
static int line_flag_kinds_now;

int line_flag_kinds() {
    return line_mark_kinds(1, DAY_LAST_INDEX);
}

int any_pto_lines() {
    return (line_flag_kinds() & LF_PTO) != 0;
}

void set_run_flags(int kinds) {
    line_flag_kinds_now = kinds;
}

// Whether a day with these flags counts under the tally-by-flag switches
// of the InfoBox's TALLY page (settings.infobox_tally_pay). A pair of
// switches (regular and extra pay; on site and telehealth) counts every
// day while no line carries flags of its kind, as though both were on,
// and so it does while both are off: a pair never tallies nothing. "Vac /
// PTO Credits Only", while some line carries PTO credit, keeps only the
// days that carry it.
static int flag_day_counts(int flags) {
    int sw = settings.infobox_tally_pay;
    if ((sw & TALLY_PAY_VAC_CREDITS) && (line_flag_kinds_now & LF_PTO)) return (flags & FL_PTO_CREDIT) != 0;
    auto pair = [&](int kind, int plain_sw, int flagged_sw, int mask) -> int {
        if (!(line_flag_kinds_now & kind) || !(sw & (plain_sw | flagged_sw))) return 1;
        return (flags & mask) ? (sw & flagged_sw) != 0 : (sw & plain_sw) != 0;
    };
    return pair(LF_EXTRA_PAY, TALLY_PAY_REGULAR, TALLY_PAY_EXTRA, FL_EXTRA_PAY | FL_EXTRA_PAY_AUTO) &&
           pair(LF_REMOTE, TALLY_PAY_ON_SITE, TALLY_PAY_TELEHEALTH, FL_REMOTE | FL_REMOTE_AUTO);
}

int any_split_lines() {
    for (obj_rec *o = line_list; o; o = o->next) {
        const service_rec *l = (const service_rec *)o;
        if (!l->spid) continue;
        for (int i = 1; i <= DAY_LAST_INDEX; i++)
            if (l->spid[i]) return 1;
    }
    return 0;
}

static int last_day_index() {
    return day_slots - 1;
}

// The weekday of every day index, 0 Sunday, whatever order the calendar
// shows; made again when the schedule's first day moves.
static int8_t weekday_of[WORK_LEN];
static int weekdays_from, weekdays_made;

static void ensure_weekdays() {
    int first = day_of_index(1);
    if (weekdays_made && weekdays_from == first) return;
    weekdays_made = 1;
    weekdays_from = first;
    for (int i = 0; i < WORK_LEN; i++) weekday_of[i] = (int8_t)weekday_plain(first + i - 1);
}

static int index_weekday(int index) {
    return index >= 0 && index < WORK_LEN ? weekday_of[index] : weekday_plain(day_of_index(index));
}

int tally_day_included(int index, int holiday) {
    const service_rec *s = stats_staffing;
    if (!s) return 1;
    if (holiday && !s->sdoh && !settings.holidays_excluded) return 0;
    // No weekday chosen means every weekday.
    int mask = s->weekdays & 127;
    return !mask || (mask >> index_weekday(index) & 1) != 0;
}

// 1 a holiday that tallies as one, -1 one tallied as a weekend, 2 one that
// doesn't count toward tallies, 0 none.
static int holiday_class(int index) {
    holiday_no_tally = 0;
    int k = holiday_kind_at(index);
    if (k > 0) return 1;
    if (k < 0) return -1;
    return holiday_no_tally ? 2 : 0;
}

// The page whose lines the count reads: the engine's tally page, else the
// current page.
static const page_rec *count_page() {
    return tally_page ? tally_page : cpg;
}

static int page_tallies_hours() {
    const page_rec *p = count_page();
    return p && p->kind_field != PAGE_CLINIC && p->tallies_hours;
}

static int tally_is_shift_page() {
    return shift_page || (tally_page && tally_page->kind_field == PAGE_SHIFT);
}

int use_period_frames() {
    return page_tallies_hours() && settings.half_days && !settings.tally_each_separately;
}

// ============================================================================
// Weights and adjustments
// ============================================================================

int has_day_weights(const service_rec *r) {
    if (!r) return 0;
    for (int i = 0; i < 7; i++)
        if (r->weights[i]) return 1;
    return 0;
}

static double precision_scale() {
    return weight_precision == 2 ? 1.0 : weight_precision == 1 ? 10.0 : 100.0;
}

double cell_points(const service_rec *line, int index, int slot, int holiday, double hours) {
    (void)index;
    if (!line || slot < 1 || slot > 7) return 0;
    int w = line->weights[slot - 1];
    if (holiday == 1 || holiday == -1) {
        if (line->weights[10])
            w = slot <= 3 ? line->weights[0] : line->weights[6];
        else
            w = line->weights[11];
    }
    double v = w;
    if (page_tallies_hours()) v = line->weights[9] ? hours * 100 + w : w * hours;
    return v / precision_scale();
}

// The person's point adjustment of a day as points at the weight precision.
static double adjust_points(const staff_rec *p, int index) {
    int h = get_point_adjust(p, index, 1);
    // A note's weight adjustment is in points; kept in hundredths here.
    if (p->notes && note_weight_hook) h += (int)std::lround(note_weight_hook(p, index) * 100);
    if (!h) return 0;
    double v = h / precision_scale();
    return tally_tenths && weight_precision == 0 ? v * 10 : v;
}

// ============================================================================
// The line counter
// ============================================================================

// The lines counted for a person, in tally order: each service's member
// lines, services in list order.
static void for_each_line(void (*fn)(service_rec *line, void *ctx), void *ctx) {
    for (obj_rec *o = service_list; o; o = o->next) {
        service_rec *s = (service_rec *)o;
        int slots = svc_line_slots(s);
        for (int k = 0; k < slots && k < MAX_MEMBERS; k++) {
            obj_rec *l = find_obj(OBJ_LINE, s->members[k]);
            if (l) fn((service_rec *)l, ctx);
        }
    }
}

// Whether a line counts on the tally page.
static int line_counts(const service_rec *line) {
    const service_rec *svc = line_master_rec(line);
    if (!line->vc.view_flags[2]) return 0;
    if (acad_sched) {
        const page_rec *tp = count_page();
        int shift = tp && tp->kind_field == PAGE_SHIFT;
        return shift ? is_shift_svc(svc) || is_shift_svc(line) : is_call_svc(svc) || is_call_svc(line);
    }
    return svc == line || svc->vc.view_flags[2];
}

struct count_ctx {
    staff_rec *p;
    int before, last; // the window: indexes before + 1 to last
    int from;         // first index counted (two days before the window)
    int by_service;   // all-staff view by service: per-line values
    int hours;        // the page tallies hours
    int overlap;      // overlapping hours are counted once (the covered map is kept)
};

// Where a line's value goes by service: the line's own id, or the first
// line of its combined service.
static int value_slot(const service_rec *line) {
    const service_rec *svc = line_master_rec(line);
    if (svc != line && svc->coty && svc_line_slots(svc) > 0 && svc->cond <= 0) return svc->members[0];
    return line->id;
}

// Counts one line of the tally page for the person (the caller has
// checked that the line counts).
static void count_line(service_rec *line, count_ctx *ctx) {
    count_ctx &c = *ctx;
    const day_array_rec *days = line->days;
    if (settings.balance_original && line->snapshot && line->snapshot->days) days = line->snapshot->days;
    if (!days) return;
    int pid = c.p->id;
    hour_tally_last_index = c.from - 1;
    const int16_t *dv = days->v;
    const int has_split = line->spid != nullptr;
    for (int i = c.from; i <= c.last; i++) {
        // Most days are someone else's: pass them in a loop of their own.
        if (!has_split) {
            while (i <= c.last && day_person(dv[i]) != pid) i++;
            if (i > c.last) break;
        }
        int v = day_person(dv[i]);
        int part = 0;
        if (v != pid) {
            int role = split_day_of(line, i) ? split_role_of(line, i, pid) : 0;
            if (!role) continue;
            part = role;
        }
        int jd = day_of_index(i);
        if (!svc_active_on(line, jd)) continue;
        int hol = w_holiday[i];
        if (!tally_day_included(i, hol == 1 || hol == -1)) continue;
        int day_flags = line->xpay ? line->xpay->v[i] : 0;
        if ((day_flags & FL_PTO_CREDIT) && i > c.before) pto_credit_days++;
        if (!flag_day_counts(day_flags)) continue;
        double hrs = shift_day_hours(line, i, nullptr, nullptr, pid, nullptr);
        int start = last_shift.start, end = last_shift.end;
        int night = is_night_shift(start, end, last_shift.length);
        int split = split_day_of(line, i) != 0;
        int d = i;
        if (settings.nights_next_day && night) d = i + 1;
        if (d > c.last) continue;
        if (settings.nights_excluded && night) {
            w_nights[d]++;
            w_count[d] += tally_tenths ? 10 : 1;
            continue;
        }
        // The unit of the assignment: a whole one, or in tenths the part's
        // share of the shift.
        int unit = 1;
        double share = 1.0;
        if (tally_tenths) {
            unit = 10;
            if (split && last_whole_hours > 0) {
                share = hrs / last_whole_hours;
                unit = (int)lround(share * 10);
            }
        }
        int slot = index_weekday(d) + 1;
        double pts = points_mode ? cell_points(line, d, slot, w_holiday[d], hrs) * share : 0;
        if (points_mode && tally_tenths && weight_precision == 0) pts *= 10;
        if (c.by_service) {
            if (d > c.before) {
                int32_t add = points_mode < 0 ? (int32_t)lround(pts)
                              : c.hours       ? (int32_t)lround(hrs * 4)
                                              : unit;
                int k = value_slot(line);
                if (k >= 0 && k < (int)line_value.size()) line_value[k] += add;
            }
        }
        w_count[d] += unit;
        w_points[d] += points_mode ? pts : line->cwt;
        int q = (int)lround(hrs * 4);
        if (w_first[d] < 0 || w_first[d] > start) w_first[d] = (int16_t)start;
        if (w_last[d] < end) w_last[d] = (int16_t)end;
        if (c.overlap) {
            // A span of 0 is a whole day from its start.
            int to = start == end ? start + QH_DAY : end;
            for (int t = start < 0 ? 0 : start; t < to && t < 2 * QH_DAY; t++) w_covered[d][t] = 1;
        }
        if (night) w_nights[d]++;
        w_deduct[d] += meal_break_q;
        w_hours[d] += q;
        // Friday shifts that run into the night join the weekends; late
        // Sunday shifts join the weekdays.
        int wd = index_weekday(d);
        int fri = settings.weekend_fri_sat ? 4 : 5, sun = settings.weekend_fri_sat ? 6 : 0;
        if (d > c.before && wd == fri && settings.fri_to_weekend && !settings.nights_next_day &&
            (night || (split && settings.fri_split_weekend) || svc_late_end(start, end))) {
            fri_night_units += unit;
            fri_night_hours += q;
        }
        if (d > c.before && wd == sun && settings.sun_to_weekday && is_evening_time(start)) {
            sun_night_units += unit;
            sun_night_hours += q;
        }
        (void)part;
    }
}

// The lines a tally run counts, gathered once per run: which lines count
// depends on the tally page, not on the person.
static std::vector<service_rec *> run_lines;
static unsigned lines_run;

static void gather_line(service_rec *line, void *) {
    if (line_counts(line)) run_lines.push_back(line);
}

static void ctcalls(count_ctx *c) {
    if (!tally_split_known || !tally_run_serial || lines_run != tally_run_serial) {
        run_lines.clear();
        for_each_line(gather_line, nullptr);
        lines_run = tally_split_known ? tally_run_serial : 0;
    }
    for (service_rec *line : run_lines) count_line(line, c);
}

// ============================================================================
// Away days
// ============================================================================

// The tallied away services in list order.
static int is_tallied_away(const service_rec *s) {
    return s && is_off_svc(s) && s->vc.view_flags[2];
}

// Services credited with vacation credit: names that read as vacation
// ("Vac...", "CME...", "PTO..."), at most 40.
enum { VAC_CREDIT_MAX = 40 };

static int vacation_like(const service_rec *s) {
    static const char *const starts[] = {"Vac", "CME", "PTO"};
    for (const char *t : starts)
        if (str_prefix_nocase(t, s->name)) return 1;
    return 0;
}

// The points of the person's granted away days on away services that carry
// day weights, over the window.
static double weighted_away_points(const staff_rec *p, int before, int last) {
    if (!p->days) return 0;
    double pts = 0;
    for (int i = before + 1; i <= last && i < WORK_LEN; i++) {
        int v = p->days->v[i];
        if ((v & 15) != DC_AWAY) continue;
        const service_rec *s = (const service_rec *)find_obj(OBJ_SERVICE, v >> 4 & 0x0fff);
        if (!s || !is_off_svc(s) || !has_day_weights(s)) continue;
        pts += cell_points(s, i, index_weekday(i) + 1, w_holiday[i], s->shift_len / (double)QH_PER_HOUR);
    }
    return tally_tenths && weight_precision == 0 ? pts * 10 : pts;
}

// The holidays of the window on which the person works for the company
// (hired and not quit).
static int window_holidays(const staff_rec *p, int before, int last) {
    int n = 0;
    for (int i = before + 1; i <= last && i < WORK_LEN; i++) {
        if (!w_holiday[i]) continue;
        int jd = day_of_index(i);
        if ((p->hire && jd < p->hire) || (p->quit && jd > p->quit)) continue;
        n++;
    }
    return n;
}

int count_away_days(staff_rec *p, int before, int last, int after_col) {
    int col = after_col;
    int first_col = after_col + 1;
    std::vector<int> credited;
    p->tally.credit_days = 0;
    if (settings.tally_vac_credit) {
        for (obj_rec *o = service_list; o && (int)credited.size() < VAC_CREDIT_MAX; o = o->next)
            if (is_off_svc((service_rec *)o) && vacation_like((service_rec *)o)) credited.push_back(o->id);
        if (settings.vac_credit_holidays && staff_fte(p) >= 50)
            p->tally.credit_days += window_holidays(p, before, last);
    }
    std::vector<int> away_ids;
    for (obj_rec *o = service_list; o; o = o->next)
        if (is_tallied_away((service_rec *)o) && col < TALLY_COLS) {
            away_ids.push_back(o->id);
            p->tally.cols[++col] = 0;
        }
    int away_total = 0, unavailable = 0;
    int hours = page_tallies_hours();
    for (int i = before + 1; i <= last && p->days; i++) {
        int hol = w_holiday[i] == 1 || w_holiday[i] == -1;
        if (!tally_day_included(i, hol)) continue;
        int wd = index_weekday(i);
        if (settings.pto_weekdays_only && (wd == 0 || wd == 6 || hol)) continue;
        int v = p->days->v[i];
        int code = v & 15;
        int unit = tally_tenths ? 10 : 1;
        if (code == DC_AWAY) {
            int sid = v >> 4 & 0x0fff;
            // A credited service's weekday (any day with the seventh) is a
            // day of vacation credit.
            if ((settings.vac_credit_seventh || (wd != 0 && wd != 6)) &&
                std::find(credited.begin(), credited.end(), sid) != credited.end())
                p->tally.credit_days++;
            for (size_t k = 0; k < away_ids.size(); k++) {
                if (away_ids[k] != sid) continue;
                int add = unit;
                if (hours) {
                    const service_rec *s = (const service_rec *)find_obj(OBJ_SERVICE, sid);
                    add = s ? s->shift_len : 0;
                }
                p->tally.cols[first_col + (int)k] += add;
                away_total += add;
            }
        } else if (code == DC_OFF) {
            unavailable += unit;
        }
    }
    tally_away_col = tally_pto_col = 0;
    if (settings.tally_kind != TK_BY_DAY && class_view) {
        if (away_ids.size() > 1 && col < TALLY_COLS) {
            p->tally.cols[++col] = away_total;
            tally_away_col = col;
        }
        if ((line_flag_kinds_now & LF_PTO) && col < TALLY_COLS) {
            p->tally.cols[++col] = pto_credit_days * (tally_tenths ? 10 : 1);
            tally_pto_col = col;
        }
    }
    if (col < TALLY_COLS) p->tally.cols[++col] = unavailable;
    return col;
}

void off_assignment_hours(staff_rec *p, int before, int last, uint8_t *marks, int32_t *hours) {
    if (!p || !p->days) return;
    for (int i = before + 1; i <= last; i++) {
        int v = p->days->v[i];
        if ((v & 15) != DC_AWAY) continue;
        const service_rec *s = (const service_rec *)find_obj(OBJ_SERVICE, v >> 4 & 0x0fff);
        if (!s || !is_off_svc(s)) continue;
        hours[i] += s->shift_len;
        if (!settings.tally_each_separately && hours[i] > QH_DAY) hours[i] = QH_DAY;
        if (marks) marks[i] = 1;
    }
}

int vac_credit_hours(staff_rec *p) {
    if (!p || p->tally.credit_days <= 0 || !page_tallies_hours() || !settings.tally_vac_credit) return 0;
    const page_rec *tp = count_page();
    int days = tp ? tp->ndays : 0;
    if (tp)
        days -= (tp->frame[FR_LEFT] > 0 ? tp->frame[FR_LEFT] : 0) +
                (tp->frame[FR_RIGHT] > 0 ? tp->frame[FR_RIGHT] : 0);
    if (days <= 0) return 0;
    // The target's share of a day: a fifth of its week (a seventh with the
    // option), over the credit days.
    uint8_t cached = p->tally.target_cache;
    target_result_rec kept = p->tally.target_result, r{};
    int has = person_target(p, nullptr, &r);
    p->tally.target_cache = cached;
    p->tally.target_result = kept;
    if (!has || r.target <= 0) return 0;
    double per_day = (double)r.target / days * 7.0 / (settings.vac_credit_seventh ? 7.0 : 5.0);
    return (int)((per_day * p->tally.credit_days + 0.1) * 4);
}

void compute_fill_share(staff_rec *p, int first, int last) {
    if (!p) return;
    p->tally.fill_share = 100;
    const obj_rec *row = cur_row;
    if (!row || !svc_rows || !p->days) return;
    const service_rec *line = (const service_rec *)row;
    int svc = line->parent > 0 ? line->parent : line->id;
    int len = last - first + 1, n = 0;
    for (int i = first < 1 ? 1 : first; i <= last && i <= DAY_LAST_INDEX; i++) n += p->days->v[i] == svc;
    if (!n) return;
    if (len > 10 && (n - len > 3 || len - n > 3)) p->tally.fill_share = n * 100 / len;
}

// ============================================================================
// The by-service columns
// ============================================================================

static void by_service_columns(staff_rec *p, int before, int last) {
    int32_t *col = p->tally.cols;
    int c = 0;
    for (obj_rec *o = service_list; o && c < TALLY_COLS; o = o->next) {
        service_rec *s = (service_rec *)o;
        if (acad_sched ? 0 : !s->vc.view_flags[2]) continue;
        int slots = svc_line_slots(s);
        for (int k = 0; k < slots && k < MAX_MEMBERS && c < TALLY_COLS; k++) {
            const service_rec *l = (const service_rec *)find_obj(OBJ_LINE, s->members[k]);
            if (!l || !line_counts(l)) continue;
            // Lines of a combined service add to its first line's column.
            if (k > 0 && value_slot(l) != l->id) continue;
            int32_t v = line_value[l->id];
            col[++c] = l->negt ? -v : v;
        }
    }
    int lines = c;
    if (lines >= 2 && c < TALLY_COLS) {
        int32_t sum = 0;
        for (int k = 1; k <= lines; k++) sum += col[k];
        col[++c] = sum;
    }
    if (!acad_sched) {
        c = count_away_days(p, before, last, c);
        // The vacation credit joins the sum of the lines, or the one line.
        int vac = lines ? vac_credit_hours(p) : 0;
        if (vac) col[lines >= 2 ? lines + 1 : 1] += vac;
    }
    tally_last_col = c;
}

// The by-service columns of a clinic tally page: the numbered clinics, their
// sum, then the clinics without a number where compute_tallies put them.
static void by_clinic_columns(staff_rec *p, const int32_t *counts) {
    int32_t *col = p->tally.cols;
    int n = tally_clinic_count, c = 0;
    for (int k = 1; k <= n && k <= TALLY_COLS; k++) col[++c] = counts[k];
    if (n >= 2 && c < TALLY_COLS) {
        int32_t sum = 0;
        for (int k = 1; k <= n; k++) sum += counts[k];
        col[++c] = sum;
    }
    for (int j = 0; j < tally_clinic_extra; j++) {
        // From 385 downward, or moved to follow the numbered columns.
        int to = tally_clinic_extra_col == TALLY_COLS ? TALLY_COLS - j : tally_clinic_extra_col + j;
        if (to > 0 && to <= TALLY_COLS) col[to] = counts[TALLY_COLS - j];
        if (to > c) c = to;
    }
    tally_last_col = c;
}

// ============================================================================
// The day walk and the by-day columns
// ============================================================================

// What the holiday classes of every day index depend on: the holiday table,
// the schedule's first day and a map installed in place of the table. A
// person's tally then reads the classes from the last walk over the days
// while none of these changed, in a tally run or drawing a list of people.
static uint64_t holidays_key_now() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix((uint64_t)(uint32_t)sched_first_jd);
    mix((uint64_t)(uintptr_t)holiday_map);
    if (holiday_map)
        for (int d = 1; d <= DAY_LAST_INDEX; d++) mix(holiday_map[d]);
    for (int i = 0; i < MAX_REQUESTS; i++) {
        mix((uint64_t)(uint32_t)holiday_tab.begin[i]);
        mix((uint64_t)(uint32_t)holiday_tab.length[i]);
        mix(holiday_tab.kind[i]);
    }
    return h | 1; // never 0, which means "none taken"
}

static uint64_t holidays_key; // the key the classes were last taken for, 0 none

static unsigned holidays_run; // the tally run the key was last checked in, 0 none

static void clear_work(int from, int last, int overlap) {
    // Within one tally run the holidays stay as they are: the key is
    // checked once for all its persons.
    if (!(tally_split_known && tally_run_serial && holidays_run == tally_run_serial)) {
        uint64_t key = holidays_key_now();
        if (key != holidays_key) {
            for (int i = 0; i < WORK_LEN; i++)
                w_holiday[i] = (int8_t)(i >= 1 && i <= DAY_LAST_INDEX ? holiday_class(i) : 0);
            holidays_key = key;
        }
        holidays_run = tally_split_known ? tally_run_serial : 0;
    }
    for (int i = from; i <= last + 1 && i < WORK_LEN; i++) {
        w_count[i] = w_hours[i] = w_deduct[i] = 0;
        w_nights[i] = w_adjust[i] = w_wkhol[i] = 0;
        w_points[i] = w_adj_points[i] = 0;
        w_first[i] = w_last[i] = -1;
        if (overlap) memset(w_covered[i], 0, sizeof w_covered[i]);
    }
}

// The day's hours: the span from the first to the last quarter hour worked
// (overlapping shifts once) less the break, or with assignments tallied
// separately every assignment's own hours.
static int overlap_counted_once() {
    return !(settings.tally_each_separately || settings.nights_next_day || class_view);
}

static int day_hours(int i) {
    if (!overlap_counted_once()) return w_hours[i] - w_deduct[i];
    if (w_first[i] < 0) return w_hours[i];
    int covered = 0;
    for (int q = 0; q < 2 * QH_DAY; q++) covered += w_covered[i][q];
    int span = w_last[i] - w_first[i];
    if (span <= 0) span = QH_DAY;
    if (span > covered) span = covered;
    return span - w_deduct[i];
}

// Half days of a day's span: a start from 7:00 to 12:00 is a morning, a
// start by 18:00 with an end past noon an afternoon.
static int half_day_count(int i) {
    int s = w_first[i], e = w_last[i];
    if (s < 0) return 0;
    if (s == e) return 2;
    int n = 0;
    if (s >= 28 && s <= 48) n++;
    if (s <= 72 && (e > 48 || e < s)) n++;
    return n ? n : 1;
}

// Free weekends: the weeks from the first Sunday after the first day
// whose Saturday and Sunday both have no count.
static int count_free_weekends(int before, int last) {
    int free_weekends = 0;
    for (int i = before + 2; i <= last; i++) {
        if (index_weekday(i) != 0) continue;
        if (i - 1 > before && !w_count[i] && !w_count[i - 1]) free_weekends++;
    }
    return free_weekends;
}

// The day walk's sums over the window, per weekday slot (1 Sunday to 7
// Saturday) and for the holidays among them.
struct day_totals {
    int32_t slot_count[8], slot_hours[8], slot_nights[8];
    int32_t hol_count[8], hol_hours[8], hol_nights[8];
    double points, hol_points;
    int32_t hour_acc, holiday_total, wkhol_total;
};

// Turns the working arrays of the window's days into the weekday slots and
// the holiday sums; marks the worked weekend-like holidays in w_wkhol.
static void walk_days(int before, int last, int hours_tally, int clinic_tally, day_totals *out) {
    day_totals &t = *out;
    t = day_totals{};
    int32_t side_total = 0;
    int unit1 = tally_tenths ? 10 : 1;
    for (int i = before + 1; i <= last; i++) {
        int slot = index_weekday(i) + 1;
        int n = w_count[i];
        if (!n) {
            if (w_adjust[i]) t.points += w_adj_points[i];
            continue;
        }
        if (settings.nights_excluded) {
            // Night shifts count only as nights: a day of nights alone adds
            // to no other total.
            n -= tally_tenths ? 10 * w_nights[i] : w_nights[i];
            if (n <= 0) {
                t.slot_nights[slot] += w_nights[i];
                if (w_adjust[i]) t.points += w_adj_points[i];
                continue;
            }
        }
        double day_pts = w_points[i] + (w_adjust[i] ? w_adj_points[i] : 0);
        if (points_mode) t.points += day_pts;
        int hrs = day_hours(i);
        if (hours_tally && settings.half_days && !settings.tally_each_separately) hrs = half_day_count(i);
        int32_t v;
        if (class_view && hours_tally) {
            v = hrs;
            t.hour_acc += settings.tally_each_separately ? n : unit1;
        } else {
            if (!(tally_is_shift_page() || tally_tenths || settings.tally_each_separately || clinic_tally))
                v = 1;
            else if (tally_tenths && !settings.tally_each_separately && !hours_tally &&
                     !settings.weighted_tallies)
                v = n < 10 ? n : 10;
            else
                v = n;
            if (points_mode && settings.weighted_tallies && v == 1) v = (int32_t)lround(day_pts);
            t.hour_acc += hrs;
        }
        t.slot_count[slot] += v;
        t.slot_hours[slot] += hrs;
        t.slot_nights[slot] += w_nights[i];
        int hk = w_holiday[i];
        if (hk) {
            int32_t hv = class_view && hours_tally ? hrs : settings.holidays_each_separately ? n : unit1;
            if (hk == 2) {
                side_total += hv;
            } else {
                t.holiday_total += hv;
                if (hk == -1) {
                    t.wkhol_total += hv;
                    w_wkhol[i] = 1;
                }
                if (settings.holidays_excluded) {
                    t.hol_count[slot] += v;
                    t.hol_hours[slot] += hrs;
                    t.hol_nights[slot] += w_nights[i];
                    t.hol_points += day_pts;
                }
            }
        }
    }
    (void)side_total;
}

// Weekends worked: every Saturday-Sunday pair with a count, from the
// Saturday on or before the window's first Sunday, and every run of
// worked weekend-like holidays.
static int count_weekends(int before, int last) {
    int weekends = 0;
    int first_sun = before + 1;
    while (first_sun <= last && index_weekday(first_sun) != 0) first_sun++;
    for (int sat = first_sun - 1; sat <= last; sat += 7) {
        int a = sat > before && sat <= last && sat < WORK_LEN ? w_count[sat] : 0;
        int b = sat + 1 > before && sat + 1 <= last ? w_count[sat + 1] : 0;
        if (a || b) weekends++;
    }
    for (int i = before + 1; i <= last; i++)
        if (w_wkhol[i] && !w_wkhol[i - 1 > 0 ? i - 1 : 0]) weekends++;
    return weekends;
}

// The by-day columns of the tally record from the day walk's sums.
static void by_day_columns(staff_rec *p, day_totals &t, int before, int last, int hours_tally,
                           int clinic_tally, int custom_hours, int32_t cancelled) {
    const page_rec *tp = count_page();
    int32_t *col = p->tally.cols;
    int weekends = count_weekends(before, last);
    if (settings.holidays_excluded)
        for (int s = 1; s <= 7; s++) {
            t.slot_count[s] -= t.hol_count[s];
            t.slot_hours[s] -= t.hol_hours[s];
            t.slot_nights[s] -= t.hol_nights[s];
        }
    if (settings.holidays_excluded && stats_staffing && !stats_staffing->sdoh) t.points -= t.hol_points;

    int32_t total = 0, wknd = 0;
    for (int s = 1; s <= 7; s++) {
        col[s] = t.slot_count[s];
        total += t.slot_count[s];
    }
    // The weekend slots: Saturday and Sunday, or Friday and Saturday; with
    // the Friday option the whole Friday joins them in block schedules.
    int we1 = settings.weekend_fri_sat ? 6 : 1, we2 = 7, fri = settings.weekend_fri_sat ? 5 : 6;
    wknd = t.slot_count[we1] + t.slot_count[we2];
    if (settings.fri_to_weekend && acad_sched) wknd += t.slot_count[fri];
    int32_t wkdy = total - wknd;
    if (!acad_sched) {
        int32_t fu = class_view && hours_tally ? fri_night_hours : fri_night_units;
        int32_t su = class_view && hours_tally ? sun_night_hours : sun_night_units;
        wkdy -= fu;
        wknd += fu;
        wknd -= su;
        wkdy += su;
    }
    wkdy -= t.wkhol_total;
    wknd += t.wkhol_total;
    t.holiday_total -= t.wkhol_total;
    col[TC_TOTAL] = total;
    col[TC_WKDY] = wkdy;
    col[TC_WKND] = wknd;
    col[TC_HOLID] = t.holiday_total;

    int32_t nights = 0;
    for (int s = 1; s <= 7; s++) nights += t.slot_nights[s];
    int vac = 0;
    if (settings.tally_vac_credit && hours_tally && !acad_sched) {
        count_away_days(p, before, last, TC_VAC_AWAY - 1);
        vac = vac_credit_hours(p);
        col[TC_WKENDS] = vac;
        // Counted by day in the all-staff view, the credit joins the total.
        if (class_view) col[TC_TOTAL] += vac;
    }
    if (points_mode) {
        double away = weighted_away_points(p, before, last);
        col[TC_AWAY_POINTS] = (int32_t)lround(away);
        t.points += away;
        col[TC_POINTS] = (int32_t)lround(t.points);
        p->tally.points_total = col[TC_POINTS];
    }
    int hours_col = (!acad_sched && !clinic_tally && !person_view) || shift_page ||
                    (tally_page && tally_page->kind_field == PAGE_SHIFT);
    if (hours_col)
        col[TC_HOURS] = t.hour_acc;
    else
        col[TC_HOURS] = (int32_t)lround(2 * t.points);
    if (custom_hours) col[TC_HOURS] = hour_tally_total;
    if (tally_is_shift_page() || (!acad_sched && tp && tp->kind_field == PAGE_CALL)) {
        col[TC_NIGHTS] = nights;
        col[TC_WKENDS] = weekends;
    }
    if (clinic_tally && class_view && settings.track_cancelled_clinics) col[TC_HOLID] = cancelled;
    for (int k = 1; k <= TC_AWAY_POINTS; k++)
        if (col[k]) p->tally.inactive = 0;
}

int tally_person(staff_rec *p, int before, int last) {
    if (!p) return 0;
    // A window cut at the last day index that then ends before it starts
    // is moved to the 30 days before that day.
    int top = last_day_index();
    if (last > top) {
        last = top;
        if (last <= before) before = last - 30;
    }
    if (before < 0) before = 0;
    if (last < 1) last = 1;
    const page_rec *tp = count_page();
    int hours_tally = page_tallies_hours();
    int clinic_tally = tp && tp->kind_field == PAGE_CLINIC;
    if (!tally_split_known)
        tally_tenths = any_split_lines();
    else if (tally_tenths < 0)
        tally_tenths = 0;
    if (!((class_view && !clinic_tally) || (!acad_sched && !person_view)) || hours_tally ||
        settings.splits_full)
        tally_tenths = 0;
    int by_service = class_view && settings.tally_kind != TK_BY_DAY;
    int from = before - 1 > 1 ? before - 1 : 1;
    if (by_service) from = before + 1;
    ensure_weekdays();
    int overlap = overlap_counted_once();
    clear_work(from, last, overlap);
    fri_night_units = fri_night_hours = sun_night_units = sun_night_hours = 0;
    pto_credit_days = 0;
    if (!tally_split_known) line_flag_kinds_now = line_flag_kinds();
    if (by_service) line_value.assign(next_obj_id[OBJ_LINE] + 1, 0);

    count_ctx c{p, before, last, from, by_service, hours_tally, overlap};
    int custom_hours = class_view && hours_tally && settings.ctly_open;
    if (custom_hours) {
        hour_tally_total = 0;
        hour_tally_gathering = 1;
    }
    // A block page tallying a clinic page counts clinic sessions instead of
    // lines.
    static int32_t clinic_counts[DAY_ARRAY_LEN];
    int32_t cancelled = 0;
    if (clinic_tally && class_view) {
        if (by_service) {
            memset(clinic_counts, 0, sizeof clinic_counts);
            count_clinic_sessions(p, before + 1, last, clinic_counts, 1);
        } else {
            w_count[0] = 0;
            count_clinic_sessions(p, before + 1, last, w_count, 0);
            cancelled = w_count[0];
            w_count[0] = 0;
        }
    } else {
        ctcalls(&c);
    }
    hour_tally_gathering = 0;
    if (!by_service && (!class_view || !acad_sched) && settings.include_off_hours && !class_view)
        off_assignment_hours(p, before, last, nullptr, w_hours);
    for (int i = before + 1; i <= last && (p->pajv || (p->notes && note_weight_hook)); i++) {
        double adj = adjust_points(p, i);
        if (adj) {
            w_adjust[i] = 1;
            w_adj_points[i] = adj;
        }
    }

    int32_t *col = p->tally.cols;
    memset(col, 0, sizeof p->tally.cols);
    p->tally.inactive = 1;

    int free_weekends = count_free_weekends(before, last);
    if (by_service) {
        if (clinic_tally && class_view)
            by_clinic_columns(p, clinic_counts);
        else
            by_service_columns(p, before, last);
        for (int k = 1; k <= tally_last_col; k++)
            if (col[k]) p->tally.inactive = 0;
        return free_weekends;
    }

    day_totals t;
    walk_days(before, last, hours_tally, clinic_tally, &t);
    by_day_columns(p, t, before, last, hours_tally, clinic_tally, custom_hours, cancelled);
    tally_last_col = TC_AWAY_POINTS;
    return free_weekends;
}
