// The tally engine's driver. See compute.h.
//
// compute_tallies is called after every change that moves assignments and
// whenever the period, the column unit or the tally kind changes. It picks
// the tally page (the call, shift or clinic page the all-staff view
// counts), sets the window over that page's period, applies the column
// unit to the current page, and then, per person, counts the tallies (the
// all-staff view), derives the block-view cells (multi-day columns of a
// block page) or points the row's current array at the day array. It swaps
// global state (the current page's days) for the duration of a run and
// restores it before returning. Its cost is persons x lines x days.
#include "tally/compute.h"

#include <initializer_list>

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/term.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "rules/workload_target.h"
#include "schedfile/header.h"
#include "schedfile/reader.h"
#include "shell/commands.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/block_cells.h"
#include "tally/clinic_tally.h"
#include "tally/line_groups.h"
#include "tally/person_count.h"
#include "tally/tally_ranges.h"
#include "tally/targets.h"
#include "tally/view_period.h"
#include "tally/weights.h"

page_rec *tally_page;
[[maybe_unused]] static const int tally_page_watched = watch_record(&tally_page);
int tally_window[2];
int weight_precision;
int points_mode;
unsigned char tally_guard;
unsigned char tally_split_known;
unsigned tally_run_serial;

page_rec *find_tally_page() {
    page_rec *p = last_call_page_type ? find_page_by_type(last_call_page_type) : nullptr;
    if (!p && last_call_page_type == 20) p = find_page_by_type(PAGE_CALL);
    for (int t : {PAGE_CALL, PAGE_SHIFT, PAGE_CLINIC})
        if (!p) p = find_page_by_type(t);
    return p;
}

// ============================================================================
// The period of the tally page
// ============================================================================

// Whether any line holds an existing person on the day index.
static int day_staffed(int i) {
    for (obj_rec *o = line_list; o; o = o->next) {
        int v = o->days ? o->days->v[i] & 0x0fff : 0;
        if (v && find_obj(OBJ_STAFF, v)) return 1;
    }
    return 0;
}

void trim_tally_period(page_rec *page) {
    if (!page) return;
    int first = day_index(page->jd);
    if (first < 1) first = 1;
    int end = first + page->ndays;
    for (int i = first; i < end && i <= DAY_LAST_INDEX; i++) {
        if (!day_staffed(i)) continue;
        if (i - first > 30) {
            int shift = i - 1 - first;
            page->jd += shift;
            page->ndays -= shift;
        }
        break;
    }
    // With vacation credit the period's days share out the target, so an
    // empty end of the period is cut off too: it ends on its last staffed
    // day, keeping at least 30 days.
    if (!settings.tally_vac_credit) return;
    first = day_index(page->jd);
    if (first < 1) first = 1;
    int last = day_index(page->jd + page->ndays - 1);
    if (last > DAY_LAST_INDEX) last = DAY_LAST_INDEX;
    for (int i = last; i - first + 1 > 30; i--) {
        if (!day_staffed(i)) continue;
        page->ndays = day_of_index(i) - page->jd + 1;
        break;
    }
}

// ============================================================================
// The year-to-date window of the by-target tallies
// ============================================================================

// The year-to-date window of the last by-target run: its first and last
// day (day numbers), 0 when none was found.
static int ytd_first, ytd_last, ytd_months;

// The first day of the month after the one holding jd.
static int next_month_start(int jd) {
    int m = month_of_day(jd), y = day_year(jd);
    return m == 12 ? day_number(1, 1, y + 1) : day_number(1, m + 1, y);
}

// Months from the month of a to the month of b, both counted.
static int months_between(int a, int b) {
    int n = month_of_day(b) - month_of_day(a) + 1 + 12 * (day_year(b) - day_year(a));
    return n;
}

// The first month of the year in which any line has an assignment: its
// first day, 0 when none. Kept until the assignments or the year change.
static int first_staffed_month(int year) {
    static int known_year, known_count = -1, known;
    if (known_year == year && known_count == assign_change_count) return known;
    known_year = year;
    known_count = assign_change_count;
    known = 0;
    for (int m = 1; m <= 12 && !known; m++) {
        int a = day_number(1, m, year), b = m == 12 ? day_number(1, 1, year + 1) : day_number(1, m + 1, year);
        for (obj_rec *o = line_list; o && !known; o = o->next) {
            if (!o->days) continue;
            for (int jd = a; jd < b && !known; jd++) {
                int i = day_index(jd);
                if (i >= 1 && i <= DAY_LAST_INDEX && (o->days->v[i] & 0x0fff)) known = a;
            }
        }
    }
    return known;
}

// The person's target over the year-to-date window from a monthly target,
// by whole months or, hired or quitting inside a month, by days.
static int ytd_person_target(const staff_rec *p, int monthly) {
    int target = monthly * ytd_months;
    int span = ytd_last + 1 - ytd_first;
    int from = ytd_first, to = ytd_last + 1;
    int mid_hire = 0;
    if (p->hire) {
        if (p->hire > ytd_last) return 0;
        if (p->hire > ytd_first) {
            if (day_of_month(p->hire) == 1) {
                target = monthly * months_between(p->hire, ytd_last);
            } else {
                target = (int)((double)target * (to - p->hire) / span);
                mid_hire = 1;
            }
            from = p->hire;
        }
    }
    if (p->quit) {
        if (p->quit < ytd_first) return 0;
        if (p->quit < ytd_last) {
            if (next_month_start(p->quit) == p->quit + 1 && !mid_hire)
                target = monthly * months_between(from, p->quit);
            else
                target = (int)((double)monthly * ytd_months * (p->quit + 1 - from) / span);
        }
    }
    return target;
}

// Finds the year-to-date window of the tally page shown in months and sets
// every person's year-to-date target from the monthly target.
static void set_ytd_targets(const page_rec *tp) {
    ytd_first = ytd_last = ytd_months = 0;
    for (obj_rec *o = staff_list; o; o = o->next) ((staff_rec *)o)->tally.period_target = 0;
    if (settings.target_days_on || tp->frame[FR_KIND] != 1) return;
    int left = tp->frame[FR_LEFT] > 0 ? tp->frame[FR_LEFT] : 0,
        right = tp->frame[FR_RIGHT] > 0 ? tp->frame[FR_RIGHT] : 0;
    int first = tp->jd + left, days = tp->ndays - left - right;
    if (days < 1) days = tp->ndays;
    int start = 0;
    if (sch_hdr.ytd_start_day) {
        int y = day_year(first);
        start = day_number(1, month_of_day(sch_hdr.ytd_start_day), y);
        if (start > first) start = day_number(1, month_of_day(sch_hdr.ytd_start_day), y - 1);
    } else {
        start = first_staffed_month(day_year(first));
    }
    if (!start) return;
    int mid = first + days / 2;
    ytd_first = start;
    ytd_last = next_month_start(mid) - 1;
    ytd_months = month_of_day(mid) - month_of_day(start) + 1;
    if (ytd_months <= 0) ytd_months += 12;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        int monthly = staff_workload_target(p);
        if (monthly <= 0 || monthly > TARGET_NONE) continue;
        int t = ytd_person_target(p, monthly);
        p->tally.period_target = t ? t : PERIOD_TARGET_ZERO;
    }
}

// The view period's Total of every person, counted by day in an inner run,
// kept as the period's actual.
static void count_period_actuals(int unit) {
    uint8_t kind = settings.tally_kind;
    int span = tally_span_mode;
    settings.tally_kind = TK_BY_DAY;
    tally_span_mode = 0;
    tally_guard = 1;
    compute_tallies(unit);
    tally_guard = 0;
    tally_span_mode = span;
    settings.tally_kind = kind;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        p->tally.period_actual = (int16_t)p->tally.cols[TC_TOTAL];
    }
}

// The targets of every person over the tally page's period as it stands.
static void keep_ytd_targets() {
    clear_target_cache();
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        target_result_rec r{};
        p->tally.ytd_target = (int16_t)(person_target(p, nullptr, &r) ? r.target : 0);
    }
    clear_target_cache();
}

// Columns 1 to 6 of the by-target tallies: the view period's target,
// actual and difference, then the year-to-date window's.
static void write_target_columns(const page_rec *tp) {
    int hours = tp->kind_field != PAGE_CLINIC && tp->tallies_hours;
    int mult = hours ? 4 : tally_tenths ? 10 : 1;
    clear_target_cache();
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        int32_t *col = p->tally.cols;
        int ytd_actual = col[TC_TOTAL];
        col[TC_TOTAL] = p->tally.period_actual;
        target_result_rec r{};
        int target = person_target(p, nullptr, &r) ? r.target : 0;
        col[1] = target * mult;
        col[2] = p->tally.period_actual;
        col[3] = col[2] - col[1];
        col[4] = p->tally.ytd_target * mult;
        col[5] = ytd_actual;
        col[6] = col[5] - col[4];
    }
}

// Sets the tally page's days from the tally span: the custom range (a range
// ending before its start becomes 30 days) or, in call schedules, the year
// from 1 January of the page's year, trimmed; by target, from the
// year-to-date window's start to the page's last day.
static void apply_tally_span(page_rec *tp) {
    if (tally_span_mode == 2) {
        int a = custom_tally_range[0], b = custom_tally_range[1];
        if (b < a) {
            if (a >= sched_first_jd && a <= sched_last_jd)
                b = a + 30;
            else
                a = b - 30;
            custom_tally_range[0] = a;
            custom_tally_range[1] = b;
        }
        tp->jd = a;
        tp->ndays = b - a + 1;
        return;
    }
    if (!acad_sched) {
        int year = day_year(tp->jd);
        int end = day_number(1, 1, year + 1);
        if (settings.tally_kind == TK_BY_TARGET) end = tp->jd + tp->ndays;
        tp->jd = settings.tally_kind == TK_BY_TARGET && ytd_first ? ytd_first : day_number(1, 1, year);
        tp->ndays = end - tp->jd;
        trim_tally_period(tp);
    }
}

// ============================================================================
// The column unit
// ============================================================================

// Gives the current page a column unit, keeping the cursor on the day in
// the middle of its old column.
static void apply_unit(int unit) {
    if (!acad_sched && !person_view && unit == 1) unit = 0;
    if (cpg->col_unit == unit) return;
    int mid = 0;
    if (cursor_col > 0) {
        int a = c2jd(cursor_col), b = c2jd(cursor_col + 1);
        mid = a + (b - a - 1) / 2;
    }
    cpg->col_unit = (uint8_t)unit;
    if (person_view && unit == 7) cpg->col_unit = 1;
    set_cur_page_units(nullptr, 1);
    if (settings.all_staff_view && cpg->kind_field == PAGE_BLOCK)
        for (obj_rec *o = page_list; o; o = o->next)
            if (o->kind_field == PAGE_BLOCK) ((page_rec *)o)->col_unit = (uint8_t)unit;
    if (mid) {
        int c = day_to_column(mid);
        if (c < 1 && block_page && cursor_row == 0) c = 1;
        if (c >= 1) {
            cursor_col = cpg->cur_col = c;
            if (cpg->scrlx >= c) cpg->scrlx = c - 1;
        }
    }
}

// ============================================================================
// The block page end repair
// ============================================================================

static unsigned char repair_posted;

// A block page in block columns whose last column ends away from the page's
// end is put right: inside the schedule its day count follows the columns;
// a page outside the schedule moves to 1 July with 13 blocks and the view
// is rebuilt (command 104). Either way it is a change of the schedule.
static void repair_block_end() {
    if (!cpg || cpg->kind_field != PAGE_BLOCK || class_view || col_days != 0) return;
    if (cpg->cols != cpg->block_count || cpg->cols < 1 || cpg->cols + 1 >= MAX_BLOCKS) return;
    int end = cpg->block_starts[cpg->cols + 1];
    int page_end = cpg->jd + cpg->ndays;
    if (!end || end == page_end) return;
    if (end > sched_first_jd && end < sched_last_jd && cpg->jd >= sched_first_jd) {
        char a[DATE_TEXT_SIZE], b[DATE_TEXT_SIZE];
        date_mdy(page_end, a, '/');
        date_mdy(end, b, '/');
        term_printf("Fix blpg end, %s -> %s, [%d %d]  %d - %d, %s\n", a, b, cpg->cols, cpg->block_count,
                    cpg->jd, end, cpg->name);
        cpg->ndays = end - cpg->jd;
        mark_modified();
        return;
    }
    int period = cpg->ndays;
    if (cpg->cols >= 41 && (period <= 99 || (period >= 301 && period <= 1164)) && !repair_posted) {
        repair_posted = 1;
        cpg->jd = day_number(1, 7, sched_year);
        if (cpg->ndays < 100) cpg->ndays = 365;
        cpg->block_count = 13;
        mark_modified();
        if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_REFRESH, 0);
        repair_posted = 0;
    }
}

// ============================================================================
// The run
// ============================================================================

// Numbers the clinics of a clinic tally page and places the clinics
// without a number: from column 385 downward, or, when they are few beside
// the numbered ones, right after the numbered columns and their sum.
static void number_clinics_for_tally() {
    int n = tally_clinic_count = number_tally_clinics(tally_clinic_map);
    int m = 0;
    for (obj_rec *o = clinic_list; o; o = o->next)
        if (!(o->id > 0 && o->id < DAY_ARRAY_LEN && tally_clinic_map[o->id])) m++;
    tally_clinic_extra = m;
    if (m < 20 && m / 2 < n && n + m < 30)
        tally_clinic_extra_col = n + (n >= 2 ? 2 : 1);
    else
        tally_clinic_extra_col = TALLY_COLS;
}

// Call schedules: whether a long tally period (a custom range over a week,
// or a view period of 11 days and more) reaches over the open years from
// more than 4 days before the first to 5 days and more after the last (3
// or 4 days when the page shows months with fewer extra days); it is then
// counted from the schedule's first day.
static int reaches_over_the_years(const page_rec *tp) {
    if (acad_sched) return 0;
    int kind = page_period_kind(tp);
    if (!((tally_span_mode == 2 && tp->ndays > 7) || (tally_span_mode == 0 && kind >= 11))) return 0;
    int before = day_number(1, 1, first_year) - tp->jd;
    int after = tp->jd + tp->ndays - day_number(1, 1, last_year + 1);
    int right = tp->frame[FR_RIGHT] > 0 ? tp->frame[FR_RIGHT] : 0;
    return before > 4 && (after >= 5 || (after >= 3 && kind == 1 && right < after));
}

// Whether a person is out of the window in a call schedule: the staff type
// is hidden, the person quit by its first day or is hired after its last.
static int person_inactive(const staff_rec *p, int first_jd, int last_jd) {
    const skill_rec *t = (const skill_rec *)find_obj(OBJ_SKILL, p->kind_field);
    if (t && !t->shown) return 1;
    if (p->quit && p->quit <= first_jd && (!p->hire || p->hire <= p->quit)) return 1;
    if (p->hire && p->hire > last_jd && (!p->quit || p->quit < p->hire)) return 1;
    return 0;
}

void do_compute_tallies(int unit) {
    if (!cpg || load_depth > 0 || hdr_only_load) return;
    tally_page = nullptr;
    tally_clinic_count = tally_clinic_extra = 0;
    points_mode = 0;
    if (!acad_sched && unit > 1 && unit != 7) unit = 0;

    // Rows that are services, lines or clinics, and clinic pages: day
    // columns, nothing to count.
    if ((svc_rows && (acad_sched || unit == 0)) || cpg->kind_field == PAGE_CLINIC) {
        if (cpg->col_unit != 0) {
            cpg->col_unit = 0;
            set_cur_page_units(nullptr, 1);
        }
        cpg->tallied = 1;
        if (transposed_view) max_staffing_per_service();
        return;
    }

    page_rec *tp = nullptr;
    int saved_jd = cpg->jd, saved_ndays = cpg->ndays;
    page_rec *tp_saved = nullptr;
    int tp_jd = 0, tp_ndays = 0;
    if (class_view) {
        weight_precision = 0;
        int kind = settings.tally_kind;
        int no_points = (acad_sched && !sch_hdr.wbyd) || kind == TK_BY_TARGET ||
                        (kind == TK_BY_SERVICE && !settings.weighted_tallies) || tally_guard;
        points_mode = no_points ? 0 : day_weights_in_use();
        if (points_mode && kind == TK_BY_SERVICE) points_mode = -points_mode;
        if (kind == TK_BY_SERVICE) group_tally_lines(0);
        tp = find_tally_page();
        if (tp && tp->kind_field == PAGE_CLINIC) number_clinics_for_tally();
        if (tp && kind == TK_BY_TARGET && !tally_guard) {
            set_ytd_targets(tp);
            count_period_actuals(unit);
        }
        tally_page = tp;
        if (tp && (tally_span_mode || kind == TK_BY_TARGET)) {
            tp_saved = tp;
            tp_jd = tp->jd;
            tp_ndays = tp->ndays;
            apply_tally_span(tp);
            if (kind == TK_BY_TARGET) keep_ytd_targets();
        }
    }

    // The window, as day offsets.
    const page_rec *wp = tp ? tp : cpg;
    tally_window[0] = day_offset(wp->jd);
    tally_window[1] = tally_window[0] + wp->ndays;
    if (tally_window[0] < 0) tally_window[0] = 0;
    if (tp && reaches_over_the_years(tp)) tally_window[0] = 0;

    apply_unit(unit);

    tally_split_known = 1;
    if (!++tally_run_serial) tally_run_serial = 1;
    tally_tenths = any_split_lines();
    set_run_flags(line_flag_kinds());
    // One holiday map for the run instead of a search of the table per day.
    static uint8_t run_holidays[DAY_ARRAY_LEN];
    int own_map = !holiday_map;
    if (own_map) {
        build_holiday_map(run_holidays);
        holiday_map = run_holidays;
    }
    int split_lines = tally_tenths;
    // By target, the window's actual is the Total of a count by day; the
    // columns are then overwritten by the targets and differences.
    uint8_t kind = settings.tally_kind;
    if (kind == TK_BY_TARGET) settings.tally_kind = TK_BY_DAY;
    int first_jd = day_of_index(tally_window[0] + 1), last_jd = day_of_index(tally_window[1]);
    int bini_rows = 0, bini_filled = 0; // the rows and filled cells of a page set to "BINI"
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        int own =
            p->kind_field == cpg->staff_type || settings.all_staff_view || !acad_sched || !cpg->staff_type;
        if (!own) continue;
        if (class_view) {
            tally_tenths = split_lines;
            tally_person(p, tally_window[0], tally_window[1]);
            if (!acad_sched && person_inactive(p, first_jd, last_jd)) p->tally.inactive = 1;
        } else if (block_page && block_view) {
            derive_block_cells(p);
            if (cpg->bini) {
                bini_rows++;
                for (int col = 1; col <= cpg->cols && col < MAX_BLOCKS; col++)
                    bini_filled += p->block_svc[col] != 0;
            }
        } else {
            p->days = p->base_days;
        }
    }
    settings.tally_kind = kind;
    tally_split_known = 0;
    // A page set to "BINI" keeps the setting only while at most a fifth of
    // its cells are filled.
    if (bini_rows && cpg->cols > 0 && bini_filled * 5 > bini_rows * cpg->cols) cpg->bini = 0;
    if (own_map) holiday_map = nullptr;

    if (transposed_view) max_staffing_per_service();
    if (tp_saved) {
        tp_saved->jd = tp_jd;
        tp_saved->ndays = tp_ndays;
    }
    if (tp && class_view && settings.tally_kind == TK_BY_TARGET && !tally_guard)
        write_target_columns(tp);
    else
        clear_target_cache();
    cpg->jd = saved_jd;
    cpg->ndays = saved_ndays;
    cpg->tallied = 1;
    repair_block_end();
}

// ============================================================================
// The by-service view
// ============================================================================

int do_tally_service_rows(const service_rec *s) {
    return max_staff_of(s);
}

int do_tally_service_staff(const service_rec *s, int k, int index) {
    return nth_staff_on_day(s, index, k);
}
