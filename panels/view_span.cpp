// The view span of the current page. See view_span.h.
//
// The schedule's last day bounds a span from above, exclusively: a span
// never reaches past sched_last_jd. A span cut there keeps at least 15
// days, so that a start close to the end pulls the start back instead of
// leaving a sliver. Spinning applies the span to the page at once and
// repaints on the short timer 17; typing waits for half a second of quiet.
#include "panels/view_span.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "panels/box_refresh.h"
#include "panels/infobox.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "model/shell_hooks.h"
#include "tally/box_refresh.h"
#include "tally/compute.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/redraw.h"

enum { IB_SPAN_DAYS = 1070, IB_SPAN_START = 1067 };

int span_start;
int span_days;
int span_saved_days;
int half_day;
unsigned char span_hold;
int span_pending;

// The day after the schedule's last day.
static int span_bound() {
    return sched_last_jd + 1;
}

int spin_day_range(win_rec *dialog, int item, int step, int *start, int *days) {
    if (!cpg || !start || !days || !step) return 0;
    int before_start = *start, before_days = *days;
    if (item == IB_SPAN_START) {
        // Stepping on at the schedule's end first gives up a day of a long span.
        if (step > 0 && *start + *days == span_bound() && *days > VIEW_SPAN_MIN) (*days)--;
        int hi = span_bound() - *days;
        *start += step;
        if (*start > hi) *start = hi;
        if (*start < sched_first_jd) *start = sched_first_jd;
    } else {
        int hi = span_bound() - cpg->jd;
        if (hi < 1) hi = 1;
        *days += step;
        if (*days > hi) *days = hi;
        if (*days < 1) *days = 1;
    }
    if (dialog) set_item_number(dialog, IB_SPAN_DAYS, *days, "%d days");
    return *start != before_start || *days != before_days;
}

void reset_view_span() {
    span_saved_days = span_days;
    timer_start(TIMER_VIEW_SPAN, VIEW_SPAN_RESET);
    set_view_span(0);
}

// The boxes that show the span.
static void refresh_span_boxes(int changed) {
    refresh_view_period_box(1);
    refresh_template_box(0);
    late_box_refresh();
    if (!changed) return;
    refresh_page_setup();
    if (infobox_kind != IBK_SERVICE && repaint_on) {
        update_infobox(-100, nullptr);
        refresh_points_dialog();
    }
}

int set_view_span(int flags) {
    if (!cpg) return 0;
    int len = span_saved_days > 0 ? span_saved_days : cpg->ndays;
    int cut = 0;
    if (span_bound() - span_start < len) {
        cut = 1;
        len = span_bound() - span_start;
        if (len < VIEW_SPAN_MIN) {
            len = VIEW_SPAN_MIN;
            span_start = span_bound() - VIEW_SPAN_MIN;
        }
        span_saved_days = len;
    }
    if (span_start < sched_first_jd) {
        plat_beep(0);
        span_start = sched_first_jd;
        span_hold = 0;
        return -1;
    }
    int old_start = cpg->jd, old_len = cpg->ndays;
    int changed = old_start != span_start || old_len != len;
    cpg->jd = span_start;
    cpg->ndays = len;
    span_days = len;
    set_cur_page_units(nullptr, 1);
    if (flags) {
        view_title();
        if (clinic_page) compute_tallies(cpg->col_unit);
        if (calendar_view || clinic_page) {
            full_redraw();
        } else if (changed) {
            // The columns from the first that shows another day on.
            int from = old_start == span_start ? (old_len < len ? old_len : len) : 1;
            redraw_cells(from > 0 ? from : 1, 0, page_col_count > 0 ? page_col_count : from, page_row_count);
            redraw_header();
        }
        if (!span_hold && main_hwnd) set_focus(main_hwnd);
    }
    span_hold = 0;
    refresh_span_boxes(changed || cut);
    return changed;
}

void view_span_timer() {
    if (span_pending > 0) {
        span_saved_days = span_pending;
        span_pending = 0;
    }
    set_view_span(1);
}

int apply_page_view_span(int flags) {
    if (!cpg) return 0;
    span_start = cpg->jd;
    span_saved_days = cpg->ndays;
    return set_view_span(!(flags & VS_NO_REPAINT));
}
