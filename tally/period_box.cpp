// The "View &Tally by..." box. See period_box.h.
//
// Three templates share the control ids: "TSPAN" on call schedules,
// "TSPAN2" on block schedules (with the start weekday list) and "TSPANC"
// while a custom tally range is in use (with the "Start period on" date
// buttons). In the all-staff view of a block page the box edits the
// period of the call or shift page being tallied, captioned "Tally
// over...". The extra-day arrows apply after a pause (timer 28), so that
// a run of clicks re-tallies once.
#include "tally/period_box.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/dialog.h"
#include "shell/box_common.h"
#include "shell/commands.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "schedfile/reader.h"
#include "tally/compute.h"
#include "tally/box_refresh.h"
#include "tally/tally_hooks.h"
#include "tally/tally_ranges.h"
#include "tally/targets.h"
#include "tally/targets_box.h"
#include "tally/view_period.h"
#include "model/change_hooks.h"

// Lets the user choose how a page's tally period is cut (rotation, month or N days, with a shift
// and extra days) and keeps that setup in the page's frame values, from which the controls are
// refilled. Control messages reach view_period_box_proc and go on to the apply, date, stored-view
// or spin routines, which change the page or the custom range and see to the recount. box_page()
// picks the page to edit; where that is not cpg, the period is applied with it made current for a
// moment and the old page put back. Extra-day steps change the page at once but leave the recount
// to the timer.
period_box_hooks_rec period_box_hooks;
win_rec *view_period_hwnd;
// Kind of the page the box was opened for; with svc_rows set, a page of another kind makes the
// refresh open the box again.
static int box_page_type;
// Template the open box was built from. The refresh compares it with box_template() to see whether
// the controls still suit the schedule.
static const char *open_template = "";
// Set while the refresh closes the box and opens it in another template, so that
// open_view_period_box leaves the toolbar button alone.
static unsigned char reopening;

// N is kept within 2 to 366 because kind values 0 and 1 already mean rotation and month; a larger
// kind is N itself.
enum { SLOW_SPINS = 10, NDAYS_MIN = 2, NDAYS_MAX = 366, EXTRA_MAX = 14 };
// The toolbar button and the InfoBox option that show the box open.
enum { TOOLBAR_TALLY_RANGE = 0x20014, INFOBOX_TALLY_RANGE = 1119 };
// Spin steps taken in the present run; past SLOW_SPINS the N field moves faster.
static int spin_steps;

// The page the box edits: the tally page in the all-staff view.
static page_rec *box_page() {
    // Can be null, so callers test the result before they use it.
    if (class_view) return find_tally_page();
    return cpg;
}

// A custom tally range decides the template before the schedule type does, so an academic schedule
// also gets "TSPANC" while one is in use.
static const char *box_template() {
    if (tally_span_mode == 2) return "TSPANC";
    return acad_sched ? "TSPAN2" : "TSPAN";
}

// ============================================================================
// Texts
// ============================================================================

int period_nav_tips(char *tip, int size, char *prev, char *next, int right_click) {
    const char *kind = period_kind_text();
    if (cpg && block_page) {
        // The block length is stored in days and shown in weeks: 28 days read as "4-week period",
        // and a length of 0 as 13 weeks.
        snprintf(tip, (size_t)size, "%d-week period\r(Hold Ctrl to move 1 week)",
                 cpg->bldz[BLDZ_DAYS] ? cpg->bldz[BLDZ_DAYS] / 7 : 13);
        snprintf(prev, (size_t)size, "Portion of year to view");
        snprintf(next, (size_t)size, "Portion of year to view");
        return 1;
    }
    if (today_visible() == 1)
        snprintf(tip, (size_t)size, "Jump to today");
    else
        snprintf(tip, (size_t)size, "View one full %s%s", kind,
                 right_click ? "\r(Right click to set view period.)" : "");
    snprintf(prev, (size_t)size, "Previous %s", kind);
    snprintf(next, (size_t)size, "Next %s", kind);
    return 0;
}

// ============================================================================
// Stored views
// ============================================================================

enum { VIEW_SLOT_COUNT = 5, SETUP_VALUES = 5 };

// The order is the slot number: the index chosen in the list goes straight to
// reset_all_views_span, and the parity of 1 to 4 tells calendar from table.
static const char *const view_slot_names[VIEW_SLOT_COUNT] = {
    "Reset all views", "Kavri calendar", "Kavri table", "Tarvex calendar", "Tarvex table"};

// A slot holds the setup's kind, shift, N and extra days (FRAM values 2 to
// 6); all zero is empty.
static int slot_empty(const page_rec *p, int slot) {
    for (int k = 0; k < SETUP_VALUES; k++)
        if (p->slot_frame[slot][k]) return 0;
    return 1;
}

// Compares with the setup the page uses now, not with another slot.
static int slot_differs(const page_rec *p, int slot) {
    for (int k = 0; k < SETUP_VALUES; k++)
        if (p->slot_frame[slot][k] != p->frame[FR_KIND + k]) return 1;
    return 0;
}

// Copies the five setup values as one run from FR_KIND, so those frame indexes must stay next to
// each other and in the same order as in the slots.
static void save_slot(page_rec *p, int slot) {
    for (int k = 0; k < SETUP_VALUES; k++) p->slot_frame[slot][k] = p->frame[FR_KIND + k];
}

// Applies the page's setup to the page, the page being tallied in the
// all-staff view, and counts the tallies again.
static void apply_setup(page_rec *p) {
    // The period routines take no page and work on the current one, so the edited page is made
    // current first. The redraw flag is left out meanwhile, and the full redraw comes once the old
    // page is back.
    page_rec *was = class_view && p != cpg ? set_cur_page_units(p, 1) : nullptr;
    set_period_origin();
    set_view_period(VP_APPLY | VP_NO_KEYS | (was ? 0 : VP_REDRAW));
    if (was) set_cur_page_units(was, 1);
    set_tally_ranges();
    compute_tallies(cpg ? cpg->col_unit : 0);
    full_redraw();
}

int reset_all_views_span(int slot) {
    page_rec *p = box_page();
    if (!p || slot < 0 || slot >= VIEW_SLOT_COUNT) return 0;
    if (slot == 0) {
        int differs = 0;
        // Empty slots do not count as different. When every stored view equals the present setup,
        // the reset returns 0 and neither asks nor clears.
        for (int s = 1; s < VIEW_SLOT_COUNT; s++) differs |= !slot_empty(p, s) && slot_differs(p, s);
        if (!differs) return 0;
        char q[80];
        snprintf(q, sizeof q, "Reset all views to the %s?",
                 class_view ? "current schedule display" : "date span on screen now");
        if (!ask_yes_no(q)) return 0;
        memset(p->slot_frame, 0, sizeof p->slot_frame);
        p->tsvn = 0;
        mark_modified();
        refresh_view_period_box(1);
        return 1;
    }
    // With no view in use yet, the first choice seeds the empty slots with the present setup.
    // Later choices first save the setup into the slot being left, so that coming back restores
    // it.
    if (!p->tsvn) {
        for (int s = 1; s < VIEW_SLOT_COUNT; s++)
            if (slot_empty(p, s)) save_slot(p, s);
    } else if (p->tsvn < VIEW_SLOT_COUNT) {
        save_slot(p, p->tsvn);
    }
    // An empty slot takes the present setup, so choosing it changes the view but not the period.
    if (slot_empty(p, slot)) save_slot(p, slot);
    for (int k = 0; k < SETUP_VALUES; k++) p->frame[FR_KIND + k] = p->slot_frame[slot][k];
    p->tsvn = (uint8_t)slot;
    mark_modified();
    // Odd slots are calendar views, even ones tables.
    int calendar = slot & 1;
    // The view is switched only when the edited page is the one on screen and shows the other kind
    // of view.
    if (p == cpg && calendar != (p->view_mode == VIEW_CALENDAR))
        if (period_box_hooks.command) period_box_hooks.command(calendar ? CMD_CALENDAR : CMD_TABLE, 0);
    refresh_view_period_box(1);
    apply_setup(p);
    return 1;
}

static void fill_view_list(win_rec *w, const page_rec *p) {
    win_rec *c = get_item(w, VPB_VIEWS);
    if (!c) return;
    // The names are constant, so the list is filled once and later refreshes only move the
    // selection.
    if (list_count(c) != VIEW_SLOT_COUNT) {
        list_reset(c);
        for (const char *name : view_slot_names) list_add(c, name);
    }
    list_set_sel(c, p->tsvn > 0 && p->tsvn < VIEW_SLOT_COUNT ? p->tsvn : -1); // slot 0 is never chosen
    // Stored views belong to call and shift pages.
    enable_if_changed(c, p->kind_field == PAGE_CALL || p->kind_field == PAGE_SHIFT);
}

// ============================================================================
// The date buttons
// ============================================================================

int period_date_of(int id) {
    page_rec *p = box_page();
    if (!p) return 0;
    // Negative extra days count as none. With jd 1000, 30 days, 2 extra left and 3 extra right,
    // the period proper runs from 1002 to 1026.
    int left = p->frame[FR_LEFT] > 0 ? p->frame[FR_LEFT] : 0,
        right = p->frame[FR_RIGHT] > 0 ? p->frame[FR_RIGHT] : 0;
    int first = p->jd + left, last = p->jd + p->ndays - 1 - right;
    // Extra days that use up the whole span leave a one-day period instead of an end before its
    // start.
    if (last < first) last = first;
    if (tally_span_mode == 2) {
        int k = id == VPB_END;
        // A range end still unset takes the period's day and keeps it.
        if (!custom_tally_range[k]) custom_tally_range[k] = k ? last : first;
        return custom_tally_range[k];
    }
    return id == VPB_END ? last : first;
}

// The days a date button may pick.
static void date_limits(int *lo, int *hi) {
    // An academic schedule limits the choice to its own days; otherwise it runs from 1 January of
    // the first year to 31 January after the last, so a last year of 2024 allows days up to 31
    // January 2025.
    if (acad_sched) {
        *lo = sched_first_jd;
        *hi = sched_last_jd;
    } else {
        *lo = day_number(1, 1, first_year);
        *hi = day_number(31, 1, last_year + 1);
    }
}

int set_period_date(int id, int day) {
    page_rec *p = box_page();
    if (!p || !day) return 0;
    if (tally_span_mode == 2) {
        int k = id == VPB_END;
        // Called for their side effect: an end still unset is filled in from the period, so the
        // comparison below sees two real days and the filling itself does not count as a change.
        period_date_of(VPB_START);
        period_date_of(VPB_END);
        int before[2] = {custom_tally_range[0], custom_tally_range[1]};
        custom_tally_range[k] = day;
        // The end just picked wins and the other gives way. In a range of 100 to 110, picking 120
        // as the start gives 120 to 121, and picking 90 as the end gives 89 to 90.
        if (custom_tally_range[1] < custom_tally_range[0]) custom_tally_range[1 - k] = k ? day - 1 : day + 1;
        if (custom_tally_range[0] == before[0] && custom_tally_range[1] == before[1]) return 0;
        if (view_period_hwnd) {
            invalidate_item(view_period_hwnd, VPB_START);
            invalidate_item(view_period_hwnd, VPB_END);
        }
        compute_tallies(cpg ? cpg->col_unit : 0);
        full_redraw();
        refresh_all_views();
        return 1;
    }
    // Without a custom range the last day follows from the period's kind, so only the start can be
    // set.
    if (id != VPB_START) return 0;
    int n = p->frame[FR_KIND];
    if (n > 1) {
        // The N-day periods are shifted to start on the day.
        int base = period_origin();
        // The remainder is made non-negative for days before the origin. With N 28, origin 1000
        // and day 990, -10 becomes a shift of 18: a period starting on 1018 has its predecessor
        // starting on 990.
        int shift = ((day - base) % n + n) % n;
        int left = p->frame[FR_LEFT] > 0 ? p->frame[FR_LEFT] : 0;
        if (shift == p->frame[FR_SHIFT] && p->jd == day - left) return 0;
        p->frame[FR_SHIFT] = shift;
        // The page begins with its extra left days, so its first day lies that far before the
        // picked one.
        p->jd = day - left;
        mark_modified();
        apply_setup(p);
        refresh_view_period_box(1);
        return 1;
    }
    // A month or rotation cannot start on a free day, so the page jumps to the picked day; the
    // edited page has to be current for that.
    page_rec *was = class_view && p != cpg ? set_cur_page_units(p, 1) : nullptr;
    int old = p->jd;
    int shown = jump_to_day(day);
    if (was) set_cur_page_units(was, 1);
    if (class_view) {
        compute_tallies(cpg ? cpg->col_unit : 0);
        full_redraw();
    }
    refresh_view_period_box(1);
    return shown && p->jd != old;
}

// Opens the date picker under a date button and takes its day.
static void pick_period_date(win_rec *w, int id) {
    int lo, hi;
    date_limits(&lo, &hi);
    int day = period_date_of(id);
    // day goes in as the date shown and comes back as the one picked; nothing is set when the
    // picker returns 0.
    if (pick_date(w, id, &day, lo, hi, id == VPB_END)) set_period_date(id, day);
}

// ============================================================================
// Refresh
// ============================================================================

static void fill_shift_list(win_rec *w, page_rec *p) {
    win_rec *c = get_item(w, VPB_SHIFT);
    if (!c) return;
    // Month and rotation have no shift, so N counts as 1: the list holds just "0 days" and a
    // leftover shift is brought to 0.
    int n = p->frame[FR_KIND] > 1 ? p->frame[FR_KIND] : 1;
    // Wraps the stored shift into 0 to N-1, as after N was made smaller: with N 7, a shift of 9
    // becomes 2 and -3 becomes 4.
    if (p->frame[FR_SHIFT] < 0 || p->frame[FR_SHIFT] >= n)
        p->frame[FR_SHIFT] = ((p->frame[FR_SHIFT] % n) + n) % n;
    list_reset(c);
    char t[24];
    for (int k = 0; k < n && k < NDAYS_MAX; k++) {
        snprintf(t, sizeof t, "%d day%s", k, k == 1 ? "" : "s");
        list_add(c, t);
    }
    // Each row's index is its shift in days, which lets apply_view_period_box read the selection
    // back as the shift.
    list_set_sel(c, p->frame[FR_SHIFT]);
}

// The N of the N-day period in its field: the page's N while it tallies by
// N days, else the N last chosen (28 when none was), so that "N Days"
// offers it again.
void show_period_days() {
    page_rec *p = box_page();
    if (!view_period_hwnd || !p) return;
    int kind = p->frame[FR_KIND];
    char t[16];
    snprintf(t, sizeof t, "%d", kind > 1 ? kind : p->frame[FR_NDAYS] > 1 ? p->frame[FR_NDAYS] : 28);
    set_text_if_changed(get_item(view_period_hwnd, VPB_NDAYS_VALUE), t);
}

int refresh_view_period_box(int full) {
    win_rec *w = view_period_hwnd;
    if (!w || hdr_only_load) return 0;
    if (!cpg) {
        // Without a page there is nothing to show or edit.
        close_view_period_box();
        return 0;
    }
    // A page of another type, or a tally range of another kind, wants its
    // own template: the box opens again in it.
    if (strcmp(box_template(), open_template) != 0 || (svc_rows && cpg->kind_field != box_page_type)) {
        reopening = 1;
        // Calls close_box directly, since close_view_period_box could refuse during a tutorial and
        // would also update the toolbar and the InfoBox for a box that is about to return.
        close_box(&view_period_hwnd, &settings.tspan_open);
        open_view_period_box();
        reopening = 0;
        // The new box has filled itself while handling its init message, so nothing is left to do
        // here.
        return 0;
    }
    page_rec *p = box_page();
    if (!p) return 0;
    int kind = p->frame[FR_KIND];
    if (full) {
        if (acad_sched) {
            win_rec *days = get_item(w, VPB_WEEKDAY);
            if (days && list_count(days) == 0)
                for (const char *d : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}) list_add(days, d);
        }
        // Kind 0 is a rotation, 1 a month, and anything larger an N-day period.
        check_radio_button(w, VPB_ROTATION, VPB_NDAYS,
                           kind == 0   ? VPB_ROTATION
                           : kind == 1 ? VPB_MONTH
                                       : VPB_NDAYS);
        check_radio_button(w, VPB_HOURS, VPB_SHIFTS, p->tallies_hours ? VPB_HOURS : VPB_SHIFTS);
        fill_shift_list(w, p);
        fill_view_list(w, p);
    }
    show_period_days();
    char t[64];
    snprintf(t, sizeof t, "%d", p->frame[FR_LEFT]);
    set_text_if_changed(get_item(w, VPB_LEFT_VALUE), t);
    snprintf(t, sizeof t, "%d", p->frame[FR_RIGHT]);
    set_text_if_changed(get_item(w, VPB_RIGHT_VALUE), t);
    // Only the page on screen can be out of place. Called without flags, set_view_period just
    // reports whether the period is shown in place: if so the previous and next buttons work, if
    // not only "Sync" does.
    int in_place = 1;
    if (p == cpg) in_place = set_view_period(0);
    enable_if_changed(get_item(w, VPB_NDAYS_VALUE), kind > 1);
    enable_if_changed(get_item(w, VPB_SPIN), kind > 1);
    enable_if_changed(get_item(w, VPB_SHIFT), kind > 1);
    enable_if_changed(get_item(w, VPB_PREV), in_place);
    enable_if_changed(get_item(w, VPB_NEXT), in_place);
    enable_if_changed(get_item(w, VPB_SYNC), !in_place);
    enable_if_changed(get_item(w, VPB_LEFT_LESS), p->frame[FR_LEFT] > 0);
    enable_if_changed(get_item(w, VPB_LEFT_MORE), p->frame[FR_LEFT] < EXTRA_MAX);
    enable_if_changed(get_item(w, VPB_RIGHT_LESS), p->frame[FR_RIGHT] > 0);
    enable_if_changed(get_item(w, VPB_RIGHT_MORE), p->frame[FR_RIGHT] < EXTRA_MAX);
    if (full) {
        char tip[96], prev[64], next[64];
        period_nav_tips(tip, sizeof tip, prev, next, 0);
        set_item_tip(w, VPB_SYNC, tip, nullptr);
        set_item_tip(w, VPB_PREV, prev, nullptr);
        set_item_tip(w, VPB_NEXT, next, nullptr);
        set_item_tip(w, VPB_LEFT_LESS, "Extra days to left of view period.", nullptr);
        set_item_tip(w, VPB_RIGHT_MORE, "Extra days to right of view period.", nullptr);
        snprintf(tip, sizeof tip, "%s extra days %s\r%s of view period.", "View", "left", "Left");
        set_item_tip(w, VPB_LEFT_MORE, tip, nullptr);
        snprintf(tip, sizeof tip, "%s extra days %s\r%s of view period.", "Remove", "right", "Right");
        set_item_tip(w, VPB_RIGHT_LESS, tip, nullptr);
    }
    // These buttons are not in every template, hence the test for the item.
    for (int id : {VPB_START, VPB_END})
        if (get_item(w, id)) set_text_if_changed(get_item(w, id), date_text(period_date_of(id)));
    // In the remaining case the template's own caption stays.
    const char *caption = class_view ? "Tally over..." : acad_sched ? "View page by..." : nullptr;
    if (caption) set_window_text(w, caption);
    if (!acad_sched && cpg->col_unit == 7) set_text_if_changed(get_item(w, VPB_MONTH), "Year");
    return 0;
}

// ============================================================================
// Applying the box
// ============================================================================

int apply_view_period_box(int kind_change, int unit) {
    win_rec *w = view_period_hwnd;
    page_rec *p = box_page();
    if (!w || !p) return 0;
    // The old frame values are kept to tell afterwards whether the controls changed anything.
    int before[6];
    for (int k = 0; k < 6; k++) before[k] = p->frame[k];
    int hours = p->tallies_hours;
    // The hours and shifts buttons are read only for shift pages and for call pages outside
    // academic schedules; elsewhere the unit stays unless the caller passes one. The argument is
    // one above the stored value: 1 gives 0 (shifts), 2 gives 1 (hours).
    if (p->kind_field == PAGE_SHIFT || (!acad_sched && p->kind_field == PAGE_CALL) || unit)
        hours = unit ? unit - 1 : is_dlg_button_checked(w, VPB_HOURS);
    int n = get_dlg_item_int(w, VPB_NDAYS_VALUE, nullptr);
    if (n < NDAYS_MIN) n = NDAYS_MIN;
    if (n > NDAYS_MAX) n = NDAYS_MAX;
    // N is remembered even while month or rotation is chosen, so that show_period_days can offer
    // it again.
    p->frame[FR_NDAYS] = n;
    p->frame[FR_KIND] = is_dlg_button_checked(w, VPB_ROTATION) ? 0
                        : is_dlg_button_checked(w, VPB_MONTH)  ? 1
                                                               : n;
    // No selection gives a negative index, which counts as no shift.
    int shift = (int)list_get_sel(get_item(w, VPB_SHIFT));
    p->frame[FR_SHIFT] = shift > 0 ? shift : 0;
    // A pressed kind button applies the period again even when the setup is the same.
    int changed = hours != p->tallies_hours || kind_change;
    for (int k = 0; k < 6; k++) changed |= before[k] != p->frame[k];
    // The halves may be swapped only when the unit really flips; a second swap would put the other
    // unit's targets in use. Outside academic schedules all pages share one unit, so it is copied
    // to each.
    if (hours != p->tallies_hours) {
        p->tallies_hours = (uint8_t)hours;
        // Each table keeps the unit in use in its first half.
        swap_target_halves();
        if (!acad_sched)
            for (obj_rec *o = page_list; o; o = o->next) ((page_rec *)o)->tallies_hours = (uint8_t)hours;
    }
    if (!changed) return 0;
    mark_modified();
    // A stored view in use follows the setup.
    if (!acad_sched && p->tsvn > 0 && p->tsvn < VIEW_SLOT_COUNT) save_slot(p, p->tsvn);
    set_tally_ranges();
    refresh_targets_box();
    // The edited page is current only while the period is applied; the recount after it uses the
    // column unit of the page on screen.
    page_rec *was = class_view && p != cpg ? set_cur_page_units(p, 1) : nullptr;
    set_period_origin();
    set_view_period(VP_APPLY | (was ? 0 : VP_REDRAW));
    if (was) set_cur_page_units(was, 1);
    compute_tallies(cpg->col_unit);
    full_redraw();
    refresh_view_period_box(1);
    return 1;
}

int set_tally_unit(int unit) {
    page_rec *p = box_page();
    if (!p || p->tallies_hours == unit) return 0;
    // Counts the change for whoever watches assign_change_count, before either path below
    // recounts.
    assign_change_count++;
    if (view_period_hwnd)
        check_radio_button(view_period_hwnd, VPB_HOURS, VPB_SHIFTS, unit ? VPB_HOURS : VPB_SHIFTS);
    // An open box goes through the full apply, which also swaps the targets and marks the file
    // modified. One is added because 0 there means "as the box shows".
    if (view_period_hwnd) return apply_view_period_box(0, unit + 1);
    p->tallies_hours = (uint8_t)unit;
    compute_tallies(cpg ? cpg->col_unit : 0);
    return 1;
}

// One step of an extra-day arrow; the box applies after a pause.
static void spin_extra(page_rec *p, int index, int dir) {
    int v = p->frame[index] + dir;
    // A step outside 0 to 14 is dropped before anything changes.
    if (v < 0 || v > EXTRA_MAX) return;
    p->frame[index] = v;
    int wide = p->ndays + dir;
    // An extra left day is added by starting the page a day earlier and making it a day longer, so
    // the period proper stays put: 2 to 3 days moves jd from 1000 to 999 and the length from 30 to
    // 31, and the first day is still 1002.
    if (index == FR_LEFT) p->jd -= dir;
    p->ndays = wide;
    refresh_view_period_box(0);
    timer_start(TIMER_PERIOD_BOX, 500);
}

void view_period_timer() {
    // The box may have been closed during the pause.
    if (!view_period_hwnd) return;
    compute_tallies(cpg ? cpg->col_unit : 0);
    full_redraw();
    refresh_all_views();
}

// ============================================================================
// The box procedure
// ============================================================================

static intptr_t view_period_box_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        // The drawn buttons' faces are the system's.
        if (period_box_hooks.load_colors) period_box_hooks.load_colors();
        // The handle and the page kind must be set before the refresh, which does nothing without
        // the handle and would reopen the box if the kind did not match.
        view_period_hwnd = w;
        box_page_type = cpg ? cpg->kind_field : 0;
        refresh_view_period_box(1);
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.tspan_pos);
        return 1;
    case MSG_CLOSE:
        close_view_period_box();
        return 1;
    case MSG_DRAWITEM: {
        const draw_item_rec *di = (const draw_item_rec *)lparam;
        if (!di) return 0;
        // A date button's caption is its day, set before it is drawn.
        if (di->ctl_id == VPB_START || di->ctl_id == VPB_END)
            set_text_if_changed(get_item(w, di->ctl_id), date_text(period_date_of(di->ctl_id)));
        return period_box_hooks.draw_button ? period_box_hooks.draw_button(w, di->ctl_id, di) : 0;
    }
    case MSG_VSCROLL: {
        int code = (int)(wparam & 0xffff);
        // Other scroll codes, such as the one ending a run, return the spin to its slow pace.
        if (code != SCROLL_LINEUP && code != SCROLL_LINEDOWN) {
            spin_steps = 0;
            return 1;
        }
        int n = get_dlg_item_int(w, VPB_NDAYS_VALUE, nullptr);
        // The first ten steps of a run move N by 1, later ones by 4: from 28, ten steps up give 38
        // and the eleventh 42.
        int step = ++spin_steps > SLOW_SPINS ? 4 : 1;
        n += code == SCROLL_LINEUP ? step : -step;
        n = n < NDAYS_MIN ? NDAYS_MIN : n > NDAYS_MAX ? NDAYS_MAX : n;
        // The field is written first because apply_view_period_box reads N from it.
        set_dlg_item_int(w, VPB_NDAYS_VALUE, n);
        apply_view_period_box(0, 0);
        return 1;
    }
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        page_rec *p = box_page();
        switch (id) {
        case VPB_TARGETS:
            open_targets_box();
            return 1;
        case VPB_SYNC:
            set_view_period(VP_REDRAW | VP_APPLY);
            full_redraw();
            refresh_view_period_box(0);
            return 1;
        case VPB_PREV:
        case VPB_NEXT:
            set_view_period((id == VPB_NEXT ? VP_NEXT : VP_PREV) | VP_APPLY | VP_REDRAW);
            full_redraw();
            refresh_view_period_box(0);
            return 1;
        case VPB_HOURS:
        case VPB_SHIFTS:
            set_tally_unit(id == VPB_HOURS);
            return 1;
        case VPB_ROTATION:
        case VPB_MONTH:
        case VPB_NDAYS:
            // Passes kind_change, so pressing the button already chosen still applies the period
            // again.
            apply_view_period_box(1, 0);
            return 1;
        case VPB_SHIFT:
            if (code == COMBO_SELCHANGE) apply_view_period_box(0, 0);
            return 1;
        case VPB_VIEWS:
            if (code == COMBO_SELCHANGE) reset_all_views_span((int)list_get_sel(get_item(w, VPB_VIEWS)));
            return 1;
        case VPB_START:
        case VPB_END:
            pick_period_date(w, id);
            return 1;
        case VPB_NDAYS_VALUE:
            // A typed N is taken when the field loses the focus, so a half-typed number is not
            // clamped.
            if (code == EDIT_KILLFOCUS) apply_view_period_box(0, 0);
            return 1;
        case VPB_LEFT_LESS:
        case VPB_LEFT_MORE:
            if (p) spin_extra(p, FR_LEFT, id == VPB_LEFT_MORE ? 1 : -1);
            return 1;
        case VPB_RIGHT_LESS:
        case VPB_RIGHT_MORE:
            if (p) spin_extra(p, FR_RIGHT, id == VPB_RIGHT_MORE ? 1 : -1);
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

void open_view_period_box() {
    // The template is recorded before the box is created, because the refresh during its init
    // message compares against it. An open box keeps the name it was built from.
    if (!view_period_hwnd) open_template = box_template();
    open_box_once(&view_period_hwnd, open_template, nullptr, view_period_box_proc, &settings.tspan_open);
    if (!reopening && period_box_hooks.toolbar_button) period_box_hooks.toolbar_button(TOOLBAR_TALLY_RANGE);
}

void close_view_period_box() {
    // During a tutorial an open box may have to stay; in that case its state and the buttons are
    // left untouched.
    if (view_period_hwnd && refuse_during_tutorial("close toolboxes")) return;
    close_box(&view_period_hwnd, &settings.tspan_open);
    // The toolbar button and the InfoBox's option show whether it is open.
    if (period_box_hooks.toolbar_button) period_box_hooks.toolbar_button(TOOLBAR_TALLY_RANGE);
    if (period_box_hooks.infobox_item) period_box_hooks.infobox_item(INFOBOX_TALLY_RANGE);
}
