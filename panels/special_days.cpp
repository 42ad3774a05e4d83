// The special-day highlight box. See special_days.h.
//
// The box only reads its combos into spdy_state when they change; Apply
// works from that state and the cursor day. Its own filling of the combos
// and the caption field is held apart (`filling`), so that what the box
// writes into its controls never reads back as the user's choice.
#include "panels/special_days.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "schedfile/header.h"
#include "shell/box_common.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/redraw.h"
#include "views/request_marks.h"

// Colours days of the current page, either a run of days from the cursor day or every so many days
// up to a chosen end. Changes in the combos reach spdy_proc, which reads them into spdy_state and
// refreshes the box from that state. Apply reads the combos again, writes colour numbers 0 to 6
// into the page's special_days array and repaints the headings. Moving to another day makes
// refresh_special_days_box load that day's colour. Combo rows count from 0 throughout, so a count
// of 0 means one.
spdy_state_rec spdy_state{0, 0, 0, 0, 0, {0, 0, 0}, 0, -1};
win_rec *spdy_hwnd;

// refresh_special_days_box sizes its label arrays by FOR_COUNTS and uses them for both modes, so
// EVERY_COUNTS must not be the larger.
enum { FOR_COUNTS = 48, EVERY_COUNTS = 14 };
// A counter rather than a flag, so that fills may nest. While it is above 0, spdy_proc swallows
// the commands, and each increment needs its decrement on every way out.
static int filling;

static intptr_t spdy_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam);

int open_spdy_dialog() {
    return open_box_once(&spdy_hwnd, "SPDY", nullptr, spdy_proc, &settings.spdy_open);
}

void close_spdy_dialog() {
    close_box(&spdy_hwnd, &settings.spdy_open);
}

// ---- Reading the controls ----

int spdy_combo_sel(int control) {
    win_rec *c = spdy_hwnd ? get_item(spdy_hwnd, control) : nullptr;
    if (!c) return 0;
    int sel = list_get_sel(c);
    // A combo with nothing selected is set to its first row, so that the control shows the same
    // value that is returned.
    if (sel == LIST_NONE || sel < 0) {
        filling++;
        list_set_sel(c, 0);
        filling--;
        return 0;
    }
    return sel;
}

// Takes all the combos together, because span, step and end date depend on several of them. With
// the box closed each one reads as 0.
void read_spdy_controls() {
    spdy_state.color = spdy_combo_sel(SPDY_COLOR);
    spdy_state.mode = spdy_combo_sel(SPDY_MODE);
    spdy_state.count = spdy_combo_sel(SPDY_COUNT);
    spdy_state.unit = spdy_combo_sel(SPDY_UNIT);
    spdy_state.until = spdy_combo_sel(SPDY_UNTIL);
}

int spdy_span_days() {
    // The offset from the first day to the last, not the number of days: count 0 with days gives
    // 0, and count 1 with weeks gives 2 * 7 - 1 = 13.
    return (spdy_state.count + 1) * (spdy_state.unit ? 7 : 1) - 1;
}

// ---- The cursor day ----

// The cursor column's day index, 0 when the cursor is not on a day.
static int cursor_day_index() {
    // A non-zero result also proves that cpg is set, which apply_special_days relies on. Index 0
    // is free to mean no day because the valid ones start at 1.
    if (!cpg || cursor_col < 1 || class_view) return 0;
    int index = day_index(c2jd(cursor_col));
    return index >= 1 && index <= DAY_LAST_INDEX ? index : 0;
}

static int color_at(int index) {
    if (!cpg || !cpg->special_days || index < 1 || index > DAY_LAST_INDEX) return 0;
    // A value outside 0 to 6 reads as no colour, since the colour is later used to pick a name and
    // a caption.
    int v = cpg->special_days->v[index];
    return v >= 0 && v <= 6 ? v : 0;
}

// The until dates "every" offers: the page's last day, the end of today's
// year and, while the schedule runs past it, the end of the next year.
static void until_choices() {
    // The order matters: the row selected in the until combo is the index into until_days. A page
    // starting at day 100 with 28 days gives 127 as the first choice.
    spdy_state.until_count = 0;
    if (!cpg) return;
    date_rec today{1, 1, 2000};
    day_to_date(today_jd, &today);
    spdy_state.until_days[spdy_state.until_count++] = cpg->jd + cpg->ndays - 1;
    spdy_state.until_days[spdy_state.until_count++] = day_number(31, 12, today.year);
    if (day_year(sched_last_jd) > today.year)
        spdy_state.until_days[spdy_state.until_count++] = day_number(31, 12, today.year + 1);
}

// ---- Applying ----

// Repaints the date headings from the cursor column over span days.
static void repaint_headings(int span) {
    if (calendar_view) {
        redraw_all_cells();
        return;
    }
    // Where a column covers several days the span is turned into columns: 13 days at 7 to a column
    // reach 13 / 7 = 1 column further.
    int last = cursor_col + (col_days > 1 ? span / col_days : span);
    redraw_cells(cursor_col, 0, last, 0);
}

// Returns the number of days written, 0 when there is no cursor day or no valid end. Days that
// already had the colour are counted too.
int apply_special_days() {
    read_spdy_controls();
    int a = cursor_day_index();
    if (!a) return 0;
    // The page gets its day array on the first Apply. If none can be made, nothing is written.
    if (!cpg->special_days) cpg->special_days = new_day_array(cpg->id);
    if (!cpg->special_days) return 0;
    int16_t *v = cpg->special_days->v;
    // Kept so that the box is refreshed only when the cursor day's own value has changed.
    int before = v[a], set = 0, span = 0;
    int color = spdy_state.color >= 0 && spdy_state.color <= 6 ? spdy_state.color : 0;
    if (spdy_state.mode == 0) {
        span = spdy_span_days();
        // With the cursor at index 12 and a span of 3 this writes days 12 to 15 and leaves set at
        // 4. The run is cut off at the end of the array.
        for (int i = a; i <= a + span && i <= DAY_LAST_INDEX; i++, set++) v[i] = (int16_t)color;
    } else {
        // The dates are worked out again instead of trusting those from the last fill, and the
        // selected row must still be among them.
        until_choices();
        if (spdy_state.until < 0 || spdy_state.until >= spdy_state.until_count) return 0;
        int until = day_index(spdy_state.until_days[spdy_state.until]);
        if (until < 1) return 0;
        // Here count + 1 is the interval, not a length. Every 1st week from index 10 with the end
        // at 30 writes 10, 17 and 24.
        int step = (spdy_state.count + 1) * (spdy_state.unit ? 7 : 1);
        for (int i = a; i < until && i <= DAY_LAST_INDEX; i += step, set++) v[i] = (int16_t)color;
        int page_end = day_index(cpg->jd + cpg->ndays - 1);
        // The end may lie far beyond the page, but only its own headings need repainting. An end
        // before the cursor makes the span negative, which the repaint call takes as 0.
        span = (until < page_end ? until : page_end) - a;
    }
    if (set) mark_modified();
    if (v[a] != before) refresh_special_days_box();
    repaint_headings(span < 0 ? 0 : span);
    return set;
}

// ---- Refreshing ----

static void set_combo(int id, const char *const *texts, int n, int sel) {
    win_rec *c = get_item(spdy_hwnd, id);
    if (!c) return;
    list_reset(c);
    for (int i = 0; i < n; i++) list_add(c, texts[i]);
    // A selection that does not fit the new rows falls back to the first one.
    list_set_sel(c, sel >= 0 && sel < n ? sel : 0);
}

// The caption's label and field follow the colour chosen.
static void show_caption() {
    int c = spdy_state.color;
    char text[60];
    // Colour 0 has no name or caption, so names and captions are stored from index 0 for colour 1.
    // Each use has to test for 0 before taking c - 1.
    snprintf(text, sizeof text, "Caption for %s days", c ? special_day_names[c - 1] : "- - - -");
    set_dlg_item_text(spdy_hwnd, SPDY_CAPTION_LABEL, text);
    set_dlg_item_text(spdy_hwnd, SPDY_CAPTION, c ? sch_hdr.spdc[c - 1] : "");
    enable_dlg_item(spdy_hwnd, SPDY_CAPTION_LABEL, c != 0);
    enable_dlg_item(spdy_hwnd, SPDY_CAPTION, c != 0);
}

// Rebuilds all the combos from spdy_state, so a choice just made must be read into the state first
// or it is lost. Without a cursor day the controls are disabled.
int refresh_special_days_box() {
    if (!spdy_hwnd) return 0;
    filling++;
    win_rec *w = spdy_hwnd;
    int index = cursor_day_index();
    for (int id : {SPDY_COLOR, SPDY_MODE, SPDY_COUNT, SPDY_UNIT, SPDY_UNTIL, SPDY_APPLY})
        enable_dlg_item(w, id, index != 0);
    // The day's colour is loaded only when the cursor has come to another day. On the same day the
    // user's unapplied choice stays.
    if (index != spdy_state.shown_index) {
        spdy_state.shown_index = index;
        spdy_state.color = color_at(index);
        // For a coloured day in "for" mode counted in days, the count offered is the length of the
        // run from here on. If days 12 to 15 are red, index 12 gives run 4 and count 3, shown as
        // "4".
        if (spdy_state.mode == 0 && spdy_state.unit == 0 && spdy_state.color) {
            int run = 0;
            while (run < FOR_COUNTS && index + run <= DAY_LAST_INDEX &&
                   color_at(index + run) == spdy_state.color)
                run++;
            spdy_state.count = run > 0 ? run - 1 : 0;
        }
    }
    static const char *const colors[7] = {"No color", "Red", "Green", "Blue", "Gold", "Purple", "Yellow"};
    set_combo(SPDY_COLOR, colors, 7, spdy_state.color);
    static const char *const modes[2] = {"for", "every"};
    set_combo(SPDY_MODE, modes, 2, spdy_state.mode);
    char counts[FOR_COUNTS][16];
    const char *count_texts[FOR_COUNTS];
    int n = spdy_state.mode ? EVERY_COUNTS : FOR_COUNTS;
    for (int i = 0; i < n; i++) {
        if (spdy_state.mode)
            snprintf(counts[i], sizeof counts[i], "%d%s", i + 1, ordinal_suffix(i + 1));
        else
            snprintf(counts[i], sizeof counts[i], "%d", i + 1);
        count_texts[i] = counts[i];
    }
    // The two modes offer lists of different length, so a count of 20 becomes 13, the last row,
    // when only 14 are offered.
    if (spdy_state.count >= n) spdy_state.count = n - 1;
    set_combo(SPDY_COUNT, count_texts, n, spdy_state.count);
    static const char *const one[2] = {"Day", "Week"}, *const many[2] = {"Days", "Weeks"};
    // The singular goes with a count of one and with ordinals: "for 1 Day", "for 3 Days", "every
    // 2nd Week".
    set_combo(SPDY_UNIT, spdy_state.count == 0 || spdy_state.mode ? one : many, 2, spdy_state.unit);
    char until_text[3][40];
    const char *untils[3];
    int nu = 0;
    if (spdy_state.mode) {
        until_choices();
        date_mdy(spdy_state.until_days[0], until_text[0], '/');
        snprintf(until_text[1], sizeof until_text[1], "end of year");
        // The third text is filled only if until_choices found a third date; nu keeps the combo
        // from reading an unfilled one.
        if (spdy_state.until_count > 2) {
            date_rec d{1, 1, 2000};
            day_to_date(spdy_state.until_days[2], &d);
            snprintf(until_text[2], sizeof until_text[2], "end of %d", d.year);
        }
        nu = spdy_state.until_count;
    } else if (index) {
        // In "for" mode the combo has one row, the last day of the run: index 12 with a span of 3
        // shows day 15.
        date_mdy(day_of_index(index + spdy_span_days()), until_text[0], '/');
        nu = 1;
        spdy_state.until = 0;
    }
    for (int i = 0; i < nu; i++) untils[i] = until_text[i];
    set_combo(SPDY_UNTIL, untils, nu, spdy_state.until);
    char date[40] = "", text[80];
    if (index) date_mdy(day_of_index(index), date, '/');
    snprintf(text, sizeof text, "%s  to", date);
    set_dlg_item_text(w, SPDY_DATE, text);
    show_caption();
    filling--;
    return 1;
}

// ---- The procedure ----

// The caption typed for the colour chosen.
static void store_caption() {
    int c = spdy_state.color;
    if (c < 1 || c > 6) return;
    // The buffer has the size of the stored caption, so the text read fits when it is copied back.
    char t[sizeof sch_hdr.spdc[0]];
    get_dlg_item_text(spdy_hwnd, SPDY_CAPTION, t, sizeof t);
    // An unchanged text returns early, so the schedule is not marked as modified without need.
    if (!strcmp(t, sch_hdr.spdc[c - 1])) return;
    snprintf(sch_hdr.spdc[c - 1], sizeof sch_hdr.spdc[c - 1], "%s", t);
    mark_modified();
    if (calendar_view)
        redraw_all_cells();
    else
        redraw_header();
}

static intptr_t spdy_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    (void)lparam;
    switch (msg) {
    case MSG_INITDIALOG:
        // Must come before the refresh, which finds its controls through spdy_hwnd.
        spdy_hwnd = w;
        place_dialog(w, settings.spdy_pos);
        if (win_rec *e = get_item(w, SPDY_CAPTION)) edit_limit_text(e, SPDY_CAPTION_MAX);
        // cursor_day_index does not return -1, so the refresh below sees a new day and loads its
        // colour.
        spdy_state.shown_index = -1;
        refresh_special_days_box();
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.spdy_pos);
        return 1;
    case MSG_CLOSE:
        close_spdy_dialog();
        return 1;
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        // Must stay ahead of the switch: filling the caption field could otherwise reach
        // store_caption as if the user had typed.
        if (filling) return 1;
        switch (id) {
        case SPDY_COLOR:
            if (code == COMBO_SELCHANGE) {
                // A new colour affects only the caption label and field, so the combos need no
                // refill.
                read_spdy_controls();
                filling++;
                show_caption();
                filling--;
            }
            return 1;
        case SPDY_MODE:
        case SPDY_UNIT:
        case SPDY_COUNT:
            if (code == COMBO_SELCHANGE) {
                int was_mode = spdy_state.mode;
                read_spdy_controls();
                // The same row means a length in one mode and an interval in the other, so a
                // change of mode starts again at the first row. This has to happen before the
                // refresh, which selects the row from the state.
                if (spdy_state.mode != was_mode) spdy_state.count = 0;
                refresh_special_days_box();
            }
            return 1;
        case SPDY_UNTIL:
            // No other control depends on the end date, so reading it is enough.
            if (code == COMBO_SELCHANGE) read_spdy_controls();
            return 1;
        case SPDY_CAPTION:
            if (code == EDIT_CHANGE) store_caption();
            return 1;
        case SPDY_APPLY:
            apply_special_days();
            return 1;
        case ID_CANCEL:
            close_spdy_dialog();
            return 1;
        }
        return 0;
    }
    }
    return 0;
}
