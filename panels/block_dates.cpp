// The block-date spinners of the InfoBox's block page. See block_dates.h.
//
// A block page's blocks are its array of start days; block n runs from
// start n to the day before start n + 1. Lengthening a block moves the
// next start. On weekly, two-weekly and four-weekly pages the blocks after
// it keep their regular length (they are respaced) while the page holds
// few assignments, since then nothing much moves with them; once more than
// one day in ten is assigned only the two blocks at the changed boundary
// change, unless Alt asks every later start to move by the same days.
// The whole change is one undo step: a block-starts step that also puts
// the people's block values back, or a whole-schedule step when the
// page's span or a split day moved as well.
#include "panels/block_dates.h"

#include <cstdio>
#include <cstring>

#include "model/blocks.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "model/period_moves.h"
#include "model/records.h"
#include "model/setup_pages.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/box_refresh.h"
#include "panels/infobox.h"
#include "panels/view_span.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "schedfile/header.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "tally/compute.h"
#include "views/redraw.h"

enum { UNDO_BLOCK_STARTS = 24, UNDO_WHOLE_SCHEDULE = 25 };

static const char *const month_names[12] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};

// The cursor block of a block page, 0 for none.
static int cursor_block() {
    if (!cpg || !block_page || col_days != 0) return 0;
    return cursor_col >= 1 && cursor_col <= cpg->block_count ? cursor_col : 0;
}

int load_block_spinners() {
    int b = cursor_block();
    if (!b) return 0;
    span_start = cpg->block_starts[b];
    span_days = cpg->block_starts[b + 1] - cpg->block_starts[b];
    half_day = block_half(b);
    return b;
}

// ============================================================================
// The spinners
// ============================================================================

// On block 1 of a block schedule converted from another year's start: the
// academic year may begin a month earlier. 1 when it now does.
static int offer_earlier_start_month() {
    if (!acad_sched || !sch_hdr.cvtd || acad_start_month == 7) return 0;
    int m = acad_start_month >= 1 && acad_start_month <= 12 ? acad_start_month : 1;
    char first[24];
    date_mdy(sched_first_jd, first, '/');
    char q[300];
    snprintf(q, sizeof q,
             "The academic year is set to begin in %s.\rThe earliest a block year can start is "
             "%s.\r\rMove start month back by one?",
             month_names[m - 1], first);
    if (ask_yes_no(q) != 1) return 0;
    if (acad_start_month <= 1 || acad_start_month >= 13) {
        acad_start_month = 12;
        acad_shift_years++;
    } else {
        acad_start_month--;
    }
    year_setup(sched_year);
    return 1;
}

int step_block_start(int step) {
    int b = cursor_block();
    if (!b || !step) return 0;
    const int16_t *s = cpg->block_starts;
    int lo = b == 1 ? sched_first_jd : s[b - 1] + 1;
    int hi = b == cpg->block_count ? sched_last_jd : s[b + 1] - 1;
    int want = span_start + step;
    if (want < lo && b == 1 && step < 0 && span_start <= lo && offer_earlier_start_month())
        lo = sched_first_jd, want = span_start - 1;
    if (want < lo) want = lo;
    if (want > hi) want = hi;
    if (want == span_start) return 0;
    span_start = want;
    return apply_block_dates();
}

int block_days_text(int step) {
    int b = cursor_block();
    if (!b || !step) return 0;
    const int16_t *s = cpg->block_starts;
    int count = cpg->block_count;
    int hi = (b + 2 <= count + 1 ? s[b + 2] : sched_last_jd + 1) - s[b];
    if (b < count) hi--;
    int want = span_days + step;
    if (want < 1) want = 1;
    if (want > hi) want = hi;
    if (want == span_days) return 0;
    span_days = want;
    if (infobox_hwnd) set_item_number(infobox_hwnd, IB_BLOCK_DAYS, span_days, "%d days");
    return apply_block_dates();
}

int step_block_half(int step) {
    int b = cursor_block();
    if (!b || !step) return 0;
    int len = cpg->block_starts[b + 1] - cpg->block_starts[b];
    int want = half_day + step;
    if (want > len - 2) want = len - 2;
    if (want < 1) want = 1;
    if (want == half_day) return 0;
    half_day = want;
    win_rec *h = infobox_hwnd ? infobox_item(IB_BLOCK_HALF) : nullptr;
    if (h) set_focus(h);
    return apply_block_dates();
}

// ============================================================================
// Applying the block dates
// ============================================================================

// The regular length of the page's blocks (7, 14 or 28) and its tolerance,
// 0 for a page of another count.
static int regular_length(int count, int *tolerance) {
    *tolerance = 3;
    if (count >= 51 && count <= 54) {
        *tolerance = 1;
        return 7;
    }
    if (count >= 23 && count <= 27) return 14;
    if (count == 13) return 28;
    return 0;
}

// More than one day in ten of the page's people's days over its span is
// assigned.
static int page_busy(const page_rec *pg) {
    long assigned = 0, total = 0;
    int first = day_offset(pg->jd) + 1;
    for (obj_rec *o = staff_list; o; o = o->next) {
        if (o->kind_field != pg->staff_type) continue;
        total += pg->ndays;
        if (!o->days) continue;
        for (int i = first; i < first + pg->ndays && i <= DAY_LAST_INDEX; i++)
            if (i >= 1) assigned += o->days->v[i] != 0;
    }
    return assigned * 10 > total;
}

int apply_block_dates() {
    int b = cursor_block();
    if (!b) return 0;
    page_rec *pg = cpg;
    const int count = pg->block_count;
    int16_t s[MAX_BLOCKS];
    memcpy(s, pg->block_starts, sizeof s);
    int old_index[MAX_BLOCKS + 1];
    for (int c = 0; c < MAX_BLOCKS; c++) old_index[c] = column_day_index(c);
    old_index[MAX_BLOCKS] = old_index[MAX_BLOCKS - 1];

    int change = 0, len_changed = 0, start_changed = 0;
    int len = span_days;
    if (infobox_hwnd && infobox_item(IB_BLOCK_DAYS)) {
        int typed = get_item_int(infobox_hwnd, IB_BLOCK_DAYS);
        if (typed >= 1) len = typed;
    }
    int cur_len = s[b + 1] - s[b];
    if (len >= 1 && len != cur_len && (b == count || s[b] + len < s[b + 2])) {
        change = len - cur_len;
        s[b + 1] = (int16_t)(s[b] + len);
        len_changed = 1;
    }
    if (span_start != s[b] && span_start > (b > 1 ? s[b - 1] : sched_first_jd - 1) && span_start < s[b + 1]) {
        change = span_start - s[b];
        s[b] = (int16_t)span_start;
        start_changed = 1;
    }
    int split_changed = block_view && half_day >= 1 && half_day != block_half(b);

    // Regular blocks after a changed boundary keep their length on a page
    // that holds few assignments.
    int respaced = 0, shifted = 0;
    int tolerance = 0, reg = acad_sched ? regular_length(count, &tolerance) : 0;
    int first_later = len_changed ? b + 2 : b + 1;
    if ((len_changed || start_changed) && reg && !page_busy(pg)) {
        int regular = 0;
        for (int n = b; n <= count; n++) {
            int l = s[n + 1] - s[n];
            regular += l >= reg - tolerance && l <= reg + tolerance;
        }
        int last = first_later - 1 + regular;
        if (last > count) last = count;
        for (int n = first_later; n <= last; n++) s[n] = (int16_t)(s[n - 1] + reg);
        respaced = last >= first_later;
    } else if ((len_changed || start_changed) && (key_modifiers() & KEY_MOD_ALT)) {
        for (int n = first_later; n <= count; n++) s[n] = (int16_t)(s[n] + change);
        shifted = first_later <= count;
    }
    // Starts stay in order and inside the page's end.
    for (int n = count; n > b; n--)
        if (s[n] >= s[n + 1]) s[n] = (int16_t)(s[n + 1] - 1);
    if (!len_changed && !start_changed && !split_changed) return 0;

    int span_moves = (b == 1 && start_changed) || (b == count && len_changed);
    if (span_moves || split_changed)
        undo_push(UNDO_WHOLE_SCHEDULE, nullptr, 0, 0);
    else
        undo_push(UNDO_BLOCK_STARTS, nullptr, pg->col_unit + 1, 0);
    memcpy(pg->block_starts, s, sizeof s);
    if (split_changed) pg->split_days[b] = (int16_t)half_day;
    if (b == 1 && start_changed) {
        set_page_first_day(s[1]);
        pg->ndays = s[count + 1] - s[1];
        refresh_page_setup();
    } else if (b == count && len_changed) {
        pg->ndays = s[count + 1] - pg->jd;
    }
    set_cur_page_units(nullptr, 1);
    mark_modified();

    sync_setup_block_pages();
    if (respaced || shifted) {
        remap_block_assignments(1, count, old_index);
        compute_tallies(pg->col_unit);
        full_redraw();
        update_infobox(-100, nullptr);
    } else {
        int lo = b > 1 ? b - 1 : 1, hi = b < count ? b + 1 : count;
        remap_block_assignments(lo, hi, old_index);
        update_infobox(-100, nullptr);
        redraw_cells(lo, 0, hi, 0);
        if (lock_block_detail) {
            compute_tallies(pg->col_unit);
            redraw_cells(lo, 1, hi, page_row_count);
        }
    }
    load_block_spinners();
    return 1;
}

int apply_block_count_field() {
    if (!cpg || !block_page || !infobox_hwnd || !infobox_item(IB_BLOCK_COUNT)) return 0;
    int n = get_item_int(infobox_hwnd, IB_BLOCK_COUNT);
    if (n < 1 || n > BLOCK_COUNT_TYPED_MAX) return 0;
    return set_block_count(n);
}

int block_date_key(int key) {
    if (!load_block_spinners()) return 0;
    switch (key) {
    case VKEY_LEFT:
        block_days_text(-1);
        return 1;
    case VKEY_RIGHT:
        block_days_text(1);
        return 1;
    case VKEY_UP:
        step_block_start(1);
        return 1;
    case VKEY_DOWN:
        step_block_start(-1);
        return 1;
    default:
        return 0;
    }
}
