// Moves of the shown period of the current page: never before the
// schedule's first day nor past its last.
#include "model/period_moves.h"

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "model/patterns.h"
#include "model/periods.h"
#include "model/sched_header.h"
#include "model/view_flags.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "model/change_hooks.h"

// The view period is the tallies' (model/periods.h).
static int set_view_period(int flags) {
    return view_period_hook ? view_period_hook(flags) : 0;
}

enum { SCROLL_DAYS = 91, SCROLL_DAYS_ALT = 14 };

// Each slot's length grows by the days the start moves back: from day 100 to 93, a 28-day slot
// becomes 35 days and still ends before day 128. The page's own ndays is left alone.
void set_page_first_day(int day) {
    if (!cpg) return;
    int old = cpg->jd;
    cpg->jd = day;
    if (cpg->kind_field != PAGE_BLOCK) return;
    for (int s = 0; s <= 2; s++) {
        cpg->mode_jd[s] = day;
        cpg->mode_ndays[s] += old - day;
    }
}

void sync_block_page_dates() {
    if (!cpg) return;
    for (obj_rec *o = page_list; o; o = o->next) {
        if (o->kind_field != PAGE_BLOCK) continue;
        page_rec *p = (page_rec *)o;
        p->jd = cpg->jd;
        p->ndays = cpg->ndays;
    }
}

int scroll_page_dates(int forward, int apply) {
    if (!cpg) return 0;
    int step = (key_state(VKEY_MENU) & 0x8000) ? SCROLL_DAYS_ALT : SCROLL_DAYS;
    int first = cpg->jd + (forward ? step : -step);
    if (first < sched_first_jd || first + cpg->ndays > sched_last_jd) return 0;
    if (apply) {
        cpg->jd = first;
        compute_tallies(0);
        full_redraw();
        refresh_all_views();
    }
    return 1;
}

// ============================================================================
// The week start of the lines shown
// ============================================================================

unsigned char week_start_day = 255;

enum { NO_WEEKDAY = 255, WEEK_START_CACHE_MS = 4000, LOOK_BACK_DAYS = 185, LOOK_DAYS = 365 };

int64_t week_start_tick = -1;

static int weekday_count(int mask) {
    int n = 0;
    for (int d = 0; d < 7; d++) n += (mask >> d) & 1;
    return n;
}

// The weekday with the most votes, the earliest on a tie; -1 with none.
static int most_voted(const int votes[7], int *top) {
    int best = -1;
    for (int d = 0; d < 7; d++)
        if (votes[d] > 0 && (best < 0 || votes[d] > votes[best])) best = d;
    *top = best >= 0 ? votes[best] : 0;
    return best;
}

// A pattern's start weekday, worked out once: a change of value after a
// run whose length is a multiple of 7 is a week break. Kept in the pattern
// as weekday + 1 (255 none, 0 not yet worked out).
static int pattern_week_start(pattern_rec *p) {
    if (p->start_weekday == 0) {
        int breaks = 0, longest = 0, run = 1;
        // A run is judged only when the next value differs, so the last run never counts and a
        // pattern of one value throughout gets no start weekday. Seven days of one code, then
        // seven of another, give one break at i = 7.
        for (int i = 1; i < p->length && i < PATTERN_MAX_LEN; i++) {
            if (p->slots[i] == p->slots[i - 1]) {
                run++;
                continue;
            }
            if (run % 7 == 0) breaks++;
            if (run > longest) longest = run;
            run = 1;
        }
        // Without a week break one long run is enough: in a 14-day pattern it must exceed 8 days.
        if (breaks > 0 || longest > p->length / 2 + 1)
            p->start_weekday = (uint8_t)(weekday_plain(p->begin) + 1);
        else
            p->start_weekday = NO_WEEKDAY;
    }
    return p->start_weekday == NO_WEEKDAY ? -1 : p->start_weekday - 1;
}

int line_week_start(service_rec *line) {
    if (!line || !line->days || line->xwl.xwld[0] || !weekday_masked) return -1;
    int pid = row_pattern_id(line, 1, 0);
    pattern_rec *p = pid ? (pattern_rec *)find_obj(OBJ_PATTERN, pid) : nullptr;
    // A linked pattern of whole weeks decides alone, even when its answer is none; the votes below
    // serve the other lines.
    if (p && p->length > 0 && p->length % 7 == 0) return pattern_week_start(p);
    int from = cpg ? day_index(cpg->jd - LOOK_BACK_DAYS) : 2;
    if (from < 2) from = 2;
    int to = from + LOOK_DAYS;
    if (to > DAY_LAST_INDEX) to = DAY_LAST_INDEX;
    int min_run = weekday_count(line->weekdays);
    int votes[7] = {0};
    int start = from;
    for (int i = from + 1; i <= to; i++) {
        int v = line->days->v[i - 1] & 0x0fff;
        if ((line->days->v[i] & 0x0fff) == v) continue;
        // A run votes for the weekday it begins on when its value is not 0 and it lasts at least
        // as many days as the line's mask has weekdays. The run still open at the end of the range
        // casts no vote.
        if (v && i - start >= min_run) votes[weekday_plain(day_of_index(start))]++;
        start = i;
    }
    int top;
    int best = most_voted(votes, &top);
    if (best < 0 || top <= 1) return -1;
    int before = 0;
    for (int d = 0; d < best; d++)
        if (votes[d] > before) before = votes[d];
    // The winner needs more than twice the votes of each earlier weekday: 5 against 2 passes, 5
    // against 3 does not.
    return top > 2 * before ? best : -1;
}

int find_week_start_day() {
    int64_t now = plat_tick_count();
    if (week_start_tick >= 0 && now - week_start_tick < WEEK_START_CACHE_MS) return week_start_day;
    // Stamped before the page test, so an empty result is also kept for the 4 seconds.
    week_start_tick = now;
    week_start_day = NO_WEEKDAY;
    if (!cpg) return week_start_day;
    int first_wd = weekday_plain(cpg->jd);
    int votes[7] = {0};
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *line = (service_rec *)o;
        if (content_index >= VIEW_FLAGS || !line->vc.view_flags[content_index]) continue;
        line->week_offset = 0;
        int wd = line_week_start(line);
        line->weekly = wd >= 0;
        if (wd < 0) continue;
        votes[wd]++;
        // The distance is wrapped to -3 .. 3: weekday 0 on a page starting on weekday 6 gives -6,
        // then 1. A distance of more than one day leaves the offset at 0.
        int d = wd - first_wd;
        if (d > 3) d -= 7;
        if (d < -3) d += 7;
        if (d >= -1 && d <= 1) line->week_offset = (int8_t)d;
    }
    int top;
    int best = most_voted(votes, &top);
    if (best >= 0) week_start_day = (unsigned char)best;
    return week_start_day;
}

void set_page_start_day(int day) {
    if (!cpg) return;
    page_rec *pg = cpg;
    if (weekday_masked && pg->ndays < 90) {
        int old_first = pg->jd;
        if (sch_hdr.tzjd) {
            pg->jd = sch_hdr.tzjd;
            // Steps by calendar years while 365 more days do not pass the old first day: from 1
            // July 2019, with the page at 15 September 2021, it stops at 1 July 2021.
            while (pg->jd + 365 <= old_first) {
                date_rec d;
                day_to_date(pg->jd, &d);
                pg->jd = day_number(d.day, d.month, day_year(pg->jd) + 1);
            }
        } else {
            pg->jd = day_number(1, 1, day_year(old_first));
        }
        pg->ndays = 365;
        if (pg->jd + pg->ndays > sched_last_jd + 1) pg->ndays = sched_last_jd + 1 - pg->jd;
    } else {
        // Put back at the end of this branch, whatever the period calls do to it.
        int keep = pg->mode_jd[0];
        pg->jd = day;
        set_view_period(VP_APPLY);
        date_rec d;
        day_to_date(day, &d);
        if (d.day > 12) {
            pg->jd = day - 12;
            set_view_period(VP_APPLY);
        }
        pg->mode_jd[0] = keep;
    }
    if (find_week_start_day() != NO_WEEKDAY) {
        int d = weekday_plain(pg->jd) - week_start_day;
        // Start weekday 3 with weeks from 1 gives d = 2: the page begins 2 days earlier and ndays
        // grows by 2, so the end stays. Under week columns a d of -1 or -2 moves the start forward
        // and shortens the page instead.
        if (d > 0 || (weekday_masked && (d == -1 || d == -2))) {
            pg->jd -= d;
            pg->ndays += d;
        }
    }
    compute_tallies(pg->col_unit);
}
