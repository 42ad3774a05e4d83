// The view and tally period. See view_period.h.
//
// set_view_period finds the period holding an anchor day: the middle of
// the shown period, a day just past its end (next) or the day before it
// (previous). Months and N-day periods come from the page's setup, the
// rotation from the block periods; the period is held inside the bounds
// and widened by the extra days. In the all-staff view the period is the
// tally page's, which the tally engine counts over.
#include "tally/view_period.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/day_slots.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/periods.h"
#include "model/records.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "schedfile/new_year.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "tally/compute.h"
#include "tally/tally_hooks.h"
#include "tally/tally_ranges.h"
#include "model/change_hooks.h"

// ============================================================================
// Bounds and origin
// ============================================================================

int count_shown_block_pages() {
    // Stops at the first published page, so 1 means that period_bounds may use all block pages and
    // 0 that it must look at web_publish.
    int any = 0;
    for (obj_rec *o = page_list; o; o = o->next) {
        if (o->kind_field != PAGE_BLOCK) continue;
        any = 1;
        if (((page_rec *)o)->web_publish) return 0;
    }
    return any;
}

void period_bounds(int *first, int *end) {
    // For a schedule whose first day falls in 2023 and last day in 2025, the bounds run from 1
    // December 2023 up to, but not including, 1 February 2025.
    if (!acad_sched) {
        *first = day_number(1, 12, day_year(sched_first_jd));
        *end = day_number(1, 2, day_year(sched_last_jd));
        return;
    }
    int all = count_shown_block_pages(), a = 0, b = 0;
    for (obj_rec *o = page_list; o; o = o->next) {
        const page_rec *p = (const page_rec *)o;
        if (p->kind_field != PAGE_BLOCK || p->ndays <= 0 || (!all && !p->web_publish)) continue;
        // A first day of 0 stands for none found yet. The end is exclusive, so a page starting at
        // 1000 with 28 days gives 1028.
        if (!a || p->jd < a) a = p->jd;
        if (p->jd + p->ndays > b) b = p->jd + p->ndays;
    }
    // Without a usable block page the schedule's own days serve; 1 is added because the end is
    // exclusive.
    if (!a) a = sched_first_jd, b = sched_last_jd + 1;
    *first = a;
    *end = b;
}

int period_origin() {
    return acad_sched ? first_block_page_day() : day_number(1, 12, first_year - 1);
}

// Must run after each change of the page's first day or length, since pero is derived from them.
// Kinds 0 and 1 have no N-day count and keep the value they have.
int set_period_origin() {
    if (!cpg) return 0;
    int n = page_period_kind(cpg);
    if (n < 2) return cpg->pero;
    int base = period_origin() + page_period_shift(cpg);
    // The left extra days are added back, so the count starts from the period's own first day and
    // not from the first day shown.
    int d = cpg->jd + cpg->frame[FR_LEFT] - base;
    // Rounds down on both sides of the origin. With n = 28, d = -1 gives -1 and d = -29 gives -2,
    // where plain division would give 0 and -1.
    int k = d >= 0 ? d / n : -((-d + n - 1) / n);
    if (k - cpg->pero > 2 || cpg->pero - k > 2) term_printf("Set pero:  %d  ->  %d\n", cpg->pero, k);
    cpg->pero = k;
    return k;
}

// The N-day text lives in a static buffer, so the next call overwrites it; copy it to keep it.
const char *period_kind_text() {
    static char text[32];
    int n = page_period_kind(cpg);
    if (n > 1) {
        snprintf(text, sizeof text, "%d-day period", n);
        return text;
    }
    if (n == 0) return "rotation";
    int long_pages = 0, seen = 0;
    // A sample of at most five block pages decides: three of them with more than 50 blocks make
    // the text "block".
    for (obj_rec *o = page_list; o && seen < 5; o = o->next) {
        if (o->kind_field != PAGE_BLOCK) continue;
        seen++;
        long_pages += ((page_rec *)o)->block_count > 50;
    }
    return long_pages > 2 && seen < 6 ? "block" : "month";
}

// ============================================================================
// The period of a day
// ============================================================================

static int month_start(int jd) {
    return jd - day_of_month(jd) + 1;
}

static int next_month(int jd) {
    // Going to the first of the month before adding 31 matters: from 31 January, 31 days more
    // would land in March and skip February. From 1 February the sum falls early in March, and
    // month_start brings it back to the 1st.
    return month_start(month_start(jd) + 31);
}

int view_period_days(int direction, int *months) {
    if (months) *months = 0;
    if (!cpg) return 0;
    int n = page_period_kind(cpg);
    int start = cpg->jd + cpg->frame[FR_LEFT];
    // A month's neighbours differ in length, so the direction picks the month that is measured.
    if (n == 1) {
        if (direction > 0) return next_month(next_month(start)) - next_month(start);
        if (direction < 0) return month_start(start) - month_start(month_start(start) - 1);
        return next_month(start) - month_start(start);
    }
    // 84 days are twelve whole weeks and stay an N-day period, while 90 days are moved by months.
    // The length is then counted from the page's own start, which need not be the 1st.
    if (n > 42 && (n % 7 || n > 98)) {
        if (months) *months = 1;
        return next_month(start) - start;
    }
    if (n > 1) return n;
    return calendar_view || swapped_axes ? cpg->ndays : cpg->cols;
}

// The period holding a day by the page's kind (month forced with
// months): its first day and length; 0 when none.
static int period_at(int jd, int months, int *first, int *len) {
    int n = page_period_kind(cpg);
    if (n == 1 || months) {
        *first = month_start(jd);
        *len = next_month(jd) - *first;
        return 1;
    }
    if (n > 1) {
        int base = period_origin() + page_period_shift(cpg);
        int d = jd - base;
        // Rounds down, so a day before the base gets the period that holds it: with base 1000 and
        // n = 28, day 999 gives k = -1 and a first day of 972.
        int k = d >= 0 ? d / n : -((-d + n - 1) / n);
        *first = base + k * n;
        *len = n;
        return 1;
    }
    int out[8];
    // Two boundaries are needed to make a period: out[0] is its first day and out[1] the day after
    // its last. An empty span counts as no period.
    if (block_periods(0, jd, jd, out, nullptr, 8, nullptr, nullptr) < 2) return 0;
    *first = out[0];
    *len = out[1] - out[0];
    return *len > 0;
}

// ============================================================================
// set_view_period
// ============================================================================

// In the all-staff view the tally page is worked on; returns the page that
// was current (to restore), or null when nothing was switched.
static page_rec *enter_tally_page() {
    // Null also covers a tally page that is missing or already current, and leave_tally_page then
    // does nothing. Whoever enters must leave again on each way out, or the user's page stays
    // switched.
    if (!class_view) return nullptr;
    page_rec *tp = find_tally_page();
    if (!tp || tp == cpg) return nullptr;
    return set_cur_page_units(tp, 1);
}

static void leave_tally_page(page_rec *before) {
    if (before) set_cur_page_units(before, 1);
}

int compute_view_period(int flags, int mods, int *out_first, int *out_len) {
    if (!cpg) return -1;
    int lo, hi;
    period_bounds(&lo, &hi);
    int dir = flags & VP_NEXT ? 1 : flags & VP_PREV ? -1 : 0;
    int months = 0;
    // The call is made for months, which turns a long N-day kind into calendar months below; the
    // length itself comes from period_at.
    int len = view_period_days(dir, &months);
    (void)len;
    int el = cpg->frame[FR_LEFT], er = cpg->frame[FR_RIGHT];
    int total = cpg->ndays;
    int col;
    int month_kind = page_period_kind(cpg) == 1 || months;
    // Columns count from 1. A page at day 1000 with 30 days and one extra day each side has the
    // period 1001 to 1028. Next gives column 31 and anchor 1030, inside the following period;
    // previous ends at 1000, the day before; no direction gives 1015, near the middle. Month kinds
    // go past the right extra days as well.
    if (dir > 0)
        col = total - er + 2 + (month_kind ? er : 0);
    else if (dir < 0)
        col = el + 2;
    else
        col = (total - er) / 2 + el + 1;
    int anchor = cpg->jd + col - 1;
    if (dir < 0) anchor -= 2;
    // In a block schedule a next step beyond the end anchors on the page's first day, so a period
    // is still computed there instead of the step being refused further down.
    if (acad_sched && dir > 0 && anchor >= hi) anchor = cpg->jd;
    // Ctrl is tested first and wins when Shift is held too. A target outside the schedule's days
    // is dropped and the ordinary anchor stays.
    if (dir && (mods & KEY_MOD_CTRL)) {
        int y = day_year(anchor);
        int to = dir > 0 ? day_number(15, 12, y) : day_number(15, 1, y);
        if (to >= sched_first_jd && to <= sched_last_jd) anchor = to;
    } else if (dir && (mods & KEY_MOD_SHIFT) && cpg->ndays <= 14) {
        // For a 14-day page starting in March, next anchors on 30 March and previous on 16
        // February.
        int m = month_start(cpg->jd);
        int to = dir > 0 ? m + 29 : month_start(m - 1) + cpg->ndays + 1;
        if (to >= sched_first_jd && to <= sched_last_jd) anchor = to;
    }
    // Nothing lies beyond the bounds to move to.
    if ((dir < 0 && anchor < lo) || (dir > 0 && anchor >= hi)) return -1;
    // A call without a direction is not refused but pulled to the nearest day inside the bounds;
    // hi is exclusive, hence hi - 1.
    if (anchor < lo) anchor = lo;
    if (anchor >= hi) anchor = hi - 1;
    int first, plen;
    if (!period_at(anchor, months, &first, &plen)) return -1;
    // A period that runs over the end is cut when it has up to 300 days: first 1090, length 28 and
    // hi 1100 leave 10 days. A longer one keeps its length and slides back to end at hi. The start
    // is checked afterwards, because sliding can push it below lo.
    if (first + plen > hi) {
        if (plen <= 300)
            plen = hi - first;
        else
            first = hi - plen;
    }
    if (first < lo) {
        plen -= lo - first;
        first = lo;
    }
    if (plen < 1) return -1;
    // The left extra days are dropped altogether when they would begin before the schedule. This
    // comes before the results are set, so that first day and length agree.
    if (first - el < sched_first_jd) el = 0;
    *out_first = first - el;
    *out_len = plen + el + er;
    return *out_first == cpg->jd && *out_len == cpg->ndays;
}

int year_to_switch(int first, int len, int dir) {
    // Also refuses an empty period, whose last day would lie before its first.
    if (acad_sched || !dir || day_slots > DAY_ARRAY_LEN || len < 1) return 0;
    int a = days_from_new_year(first), b = days_from_new_year(first + len - 1);
    if (a < 0 || b < 0) return 0;
    int y = day_year(first);
    if (dir > 0) {
        if (y <= last_year) return 0;
        // A January period passes because its start is nearer New Year than its end. Later periods
        // of that year pass only once the page already stands in it.
        if ((a <= 31 && a < b) || (cpg && day_year(cpg->jd) == y)) return y;
        return 0;
    }
    if (first - sched_first_jd < 100 && y < sched_year && b <= 31 && b < a) return y;
    return 0;
}

// Moves to the year (advance_year_check refuses one too far ahead, opens
// the year's file when it is known and asks for it otherwise) and shows
// the period there on the page of the same type. 1 when the other year is
// open.
static int move_to_year(int year, int first, int len) {
    // The page type and the open year are noted first, because opening another year can replace
    // the pages and change both. The page is then looked up again by its type.
    int type = cpg->kind_field;
    int open_year = acad_sched ? sched_year : first_year;
    if (!advance_year_check(year, 0, 0, 0) || cancelled) return 0;
    // The year variable is compared to learn whether a switch really took place; an unchanged year
    // counts as no move.
    if ((acad_sched ? sched_year : first_year) == open_year) return 0;
    page_rec *p = find_page_by_type(type);
    if (p && p != cpg) set_cur_page_units(p, 1);
    // Without a page of the old type the dates are not applied, yet the result is still 1, as the
    // other year is open.
    if (cpg && cpg->kind_field == type) {
        cpg->jd = first;
        cpg->ndays = len;
        set_period_origin();
        if (cpg->scrlx > len) cpg->scrlx = 0;
        compute_tallies(cpg->col_unit);
    }
    return 1;
}

int set_view_period(int flags) {
    if (!cpg) return 0;
    // Block pages outside the all-staff view move their week window instead, and the result is 1
    // whether or not it changed.
    if (acad_sched && block_page && !class_view) return ask_weeks_to_view(flags), 1;
    page_rec *before = enter_tally_page();
    int first = 0, len = 0;
    // VP_NO_KEYS keeps keys held by the user from bending the steps of jump_to_day.
    int mods = flags & VP_NO_KEYS ? 0 : key_modifiers();
    int same = compute_view_period(flags, mods, &first, &len);
    if (same < 0) {
        leave_tally_page(before);
        return 0;
    }
    // A move past the open years goes to the other year's file (not with
    // Alt held).
    int dir = flags & VP_NEXT ? 1 : flags & VP_PREV ? -1 : 0;
    // Requiring that no page was switched means the year branch can return without calling
    // leave_tally_page.
    int year = (flags & VP_APPLY) && !(flags & VP_STAY) && !same && !before && !(mods & KEY_MOD_ALT)
                   ? year_to_switch(first, len, dir)
                   : 0;
    if (year) {
        int moved = move_to_year(year, first, len);
        full_redraw();
        if (moved) refresh_all_views();
        return 0;
    }
    // Read while the tally page may still be current, so it compares with the page that is being
    // moved.
    int old_first = cpg->jd;
    if ((flags & VP_APPLY) && !same) {
        cpg->jd = first;
        cpg->ndays = len;
        // Follows the new first day, from which the period index is counted.
        set_period_origin();
        if (cpg->scrlx > len) cpg->scrlx = 0;
        if (!before && first + len <= sched_last_jd + 1 && view_span_hook)
            view_span_hook(flags & VP_REDRAW ? 0 : VIEW_SPAN_NO_REPAINT);
    }
    // The user's page comes back before the recount and redraw, so those work with its column
    // unit.
    leave_tally_page(before);
    if ((flags & VP_APPLY) && !same) {
        if (class_view && (flags & VP_REDRAW)) {
            compute_tallies(cpg->col_unit);
            full_redraw();
        } else if (flags & VP_REDRAW) {
            compute_tallies(cpg->col_unit);
        }
        if ((flags & (VP_NEXT | VP_PREV)) && first != old_first) refresh_all_views();
    }
    return same;
}

// ============================================================================
// Today
// ============================================================================

int today_visible() {
    if (!cpg || block_page || !svc_rows) return 0;
    int t = today_day_number();
    if (acad_sched && (t < sched_first_jd || t > sched_last_jd)) return 0;
    int shown = t >= cpg->jd && t < cpg->jd + cpg->ndays;
    // A today that is shown but not under the cursor gives 1, the same as one off screen.
    if (shown && c2jd(cursor_col) == t) return -1;
    return 1;
}

int jump_to_day(int day) {
    if (!cpg) return 0;
    // These four fields are what a step changes on the page, kept so that a failed search can put
    // them back.
    int jd = cpg->jd, nd = cpg->ndays, sx = cpg->scrlx, pero = cpg->pero;
    int moved = 0;
    // The search ends after 150 steps or as soon as a step leaves the first day where it was, as
    // happens at the bounds.
    for (int step = 0; step < 150 && !(day >= cpg->jd && day < cpg->jd + cpg->ndays); step++) {
        int was = cpg->jd;
        // The steps stay in the open years: the day is looked for on the
        // page as it is.
        set_view_period((day < cpg->jd ? VP_PREV : VP_NEXT) | VP_APPLY | VP_NO_KEYS | VP_STAY);
        if (cpg->jd == was) break;
        moved = 1;
    }
    if (!(day >= cpg->jd && day < cpg->jd + cpg->ndays)) {
        cpg->jd = jd;
        cpg->ndays = nd;
        cpg->scrlx = sx;
        cpg->pero = pero;
        msg_ok("I wasn't able to jump to the current day. Sorry!");
        return 0;
    }
    // The column is worked out only now, since it depends on the page's final first day. The steps
    // ran without VP_REDRAW, so the tallies are counted once here.
    cursor_col = cpg->cur_col = day_to_column(day);
    if (moved) compute_tallies(cpg->col_unit);
    full_redraw();
    refresh_all_views();
    return 1;
}

int jump_to_today() {
    return jump_to_day(today_day_number());
}

// ============================================================================
// The week window of block pages
// ============================================================================

int set_weeks_to_view(int weeks) {
    if (!cpg || weeks <= 0) return 0;
    // 13 weeks give a partial window of 91 days; 41 or more give all the page's days from its
    // first day.
    int partial = weeks < 41;
    int days = partial ? 7 * weeks : cpg->ndays;
    // A stored first day of 0 means none was set, and the page's first day is used.
    int first = cpg->bldz[BLDZ_FIRST] ? cpg->bldz[BLDZ_FIRST] : cpg->jd;
    if (!partial) first = cpg->jd;
    if (cpg->bldz[BLDZ_ON] == partial && cpg->bldz[BLDZ_DAYS] == days && cpg->bldz[BLDZ_FIRST] == first)
        return 0;
    cpg->bldz[BLDZ_ON] = partial;
    cpg->bldz[BLDZ_DAYS] = days;
    cpg->bldz[BLDZ_FIRST] = first;
    return 1;
}

int ask_weeks_to_view(int flags) {
    if (!cpg) return 0;
    int changed = 0;
    // A move goes by one whole window, or by a week with Ctrl held or no length stored.
    int step = cpg->bldz[BLDZ_DAYS] && !(key_modifiers() & KEY_MOD_CTRL) ? cpg->bldz[BLDZ_DAYS] : 7;
    if (flags & (VP_NEXT | VP_PREV)) {
        int first =
            (cpg->bldz[BLDZ_FIRST] ? cpg->bldz[BLDZ_FIRST] : cpg->jd) + (flags & VP_NEXT ? step : -step);
        // A start less than 6 days into the page, or before it, snaps to the page's first day.
        if (first - cpg->jd < 6) first = cpg->jd;
        int end = cpg->jd + cpg->ndays;
        // Keeps the last window full: on a page of 364 days from day 1000, a 91-day window at 1273
        // stays at 1273. A window longer than the page would now start too early, which the next
        // check corrects.
        if (first + cpg->bldz[BLDZ_DAYS] > end) first = end - cpg->bldz[BLDZ_DAYS];
        if (first < cpg->jd) first = cpg->jd;
        changed = first != cpg->bldz[BLDZ_FIRST];
        cpg->bldz[BLDZ_FIRST] = first;
    } else if ((flags & VP_APPLY) && cpg->bldz[BLDZ_DAYS] && !(flags & 16)) {
        cpg->bldz[BLDZ_ON] = !cpg->bldz[BLDZ_ON];
        changed = 1;
    } else if (flags & (VP_APPLY | 16)) {
        char answer[16];
        snprintf(answer, sizeof answer, "%d", cpg->bldz[BLDZ_DAYS] ? cpg->bldz[BLDZ_DAYS] / 7 : 13);
        prompt_dialog("BLRNG", nullptr, answer, sizeof answer, PROMPT_TEXT);
        int weeks = 0;
        // A cancelled prompt or an answer that is no number changes nothing, and set_weeks_to_view
        // turns down 0 and negative weeks.
        if (!cancelled && sscanf(answer, "%d", &weeks) == 1) changed = set_weeks_to_view(weeks);
    }
    if (changed) {
        compute_tallies(cpg->col_unit);
        full_redraw();
        refresh_all_views();
    }
    return changed;
}

// ============================================================================
// A new academic year
// ============================================================================

void do_tally_new_year(int year_start) {
    for (obj_rec *o = page_list; o; o = o->next) {
        page_rec *p = (page_rec *)o;
        int n = page_period_kind(p);
        if (n < 2) continue;
        // Repeating periods keep their phase: the first period start on or
        // after the new year's start.
        int base = period_origin() + page_period_shift(p);
        int d = year_start - base;
        // Rounds up on both sides of the origin. With n = 28, d = 30 gives 2, a start 56 days
        // after the base; d = -30 gives -1, a start 28 days before it.
        int k = d >= 0 ? (d + n - 1) / n : -(-d / n);
        // The page begins earlier by its left extra days, while pero counts to the period's own
        // start.
        p->jd = base + k * n - (p->frame[FR_LEFT] > 0 ? p->frame[FR_LEFT] : 0);
        p->pero = k;
    }
    // A block page shows its week window, which the year leaves alone.
    if (cpg && cpg->kind_field != PAGE_BLOCK) set_view_period(VP_APPLY);
    // Runs last, after the pages have their new days.
    set_tally_ranges();
}
