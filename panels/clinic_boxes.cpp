// The Weekly clinics box and the add-clinics box. See clinic_boxes.h.
#include "panels/clinic_boxes.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/rule_engine.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/box_open.h"
#include "panels/clinic_box.h"
#include "panels/clinic_slots.h"
#include "panels/refresh.h"
#include "panels/setup.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "schedfile/header.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "views/highlight.h"
#include "views/redraw.h"

// Runs two dialogs that follow the staff member of the current row. The weekly box writes its ten
// checks straight into the person's clinic_flags; the add-clinics box gathers a range, a clinic
// and slot checks and hands them to apply_clinic_pattern. Most settings of the second box live in
// the clinic_option bytes: a command stores its option, then refresh_add_clinics_box rebuilds the
// lists and update_add_clinics_controls derives captions and enabled states from the stored
// pattern. Commands that arrive while the box fills itself are ignored, and a running tutorial
// gets to see a command before the normal handling does.
win_rec *clinic_hwnd;
win_rec *addcl_hwnd;

static staff_rec *row_person() {
    // The row's id is looked up among the staff and must lead back to the very same record. A row
    // of another kind whose id happens to match a staff id therefore gives null.
    obj_rec *r = current_row_record();
    return r && find_obj(OBJ_STAFF, r->id) == r ? (staff_rec *)r : nullptr;
}

// ============================================================================
// Weekly clinics
// ============================================================================

int weekly_clinic_clicked(staff_rec *p, const unsigned char checks[10]) {
    // The comparison is bytewise, so checks must hold the same 0 and 1 values as clinic_flags. A
    // null person counts as unchanged, which keeps the code below from touching p.
    int changed = p && memcmp(p->clinic_flags, checks, 10) != 0;
    if (changed) {
        // The undo entry is made while p still holds the old flags, so it must stay ahead of the
        // memcpy.
        undo_push(7, p, 0, 0);
        memcpy(p->clinic_flags, checks, 10);
        mark_modified();
        if (clinic_highlight_on()) set_highlight_code(p->id);
        clinic_person_changed(p);
    }
    // The keyboard goes back to the main window even when nothing changed.
    if (main_hwnd) set_focus(main_hwnd);
    // The weekly pattern shows in the clinic column alone.
    if (changed) draw_clinic_column(cursor_row);
    return changed;
}

int refresh_clinic_dialog() {
    if (!clinic_hwnd) return 0;
    remove_item_tips(clinic_hwnd);
    staff_rec *p = row_person();
    // Item 100 + k stands for clinic_flags[k]. Without a person the checks are cleared as well as
    // disabled, so no earlier person's pattern stays on show.
    for (int k = 0; k < 10; k++) {
        enable_dlg_item(clinic_hwnd, 100 + k, p != nullptr);
        check_dlg_button(clinic_hwnd, 100 + k, p && p->clinic_flags[k] ? CHECK_ON : CHECK_OFF);
    }
    set_named_caption(clinic_hwnd, "Weekly Clinics", ", ", p ? p->name : nullptr);
    return 1;
}

static intptr_t clinic_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        // The handle is stored first because refresh_clinic_dialog returns at once while
        // clinic_hwnd is null.
        clinic_hwnd = dlg;
        place_dialog(dlg, settings.clinic_pos);
        refresh_clinic_dialog();
        return 1;
    case MSG_MOVE:
        save_box_pos(dlg, settings.clinic_pos);
        return 0;
    case MSG_CLOSE:
        close_clinic_dialog();
        return 1;
    case MSG_COMMAND: {
        int item = (int)(wparam & 0xFFFF);
        // A click on one check reads all ten again, so weekly_clinic_clicked receives the whole
        // pattern and decides itself whether it differs.
        if (item >= 100 && item <= 109) {
            unsigned char checks[10];
            for (int k = 0; k < 10; k++) checks[k] = is_dlg_button_checked(dlg, 100 + k) ? 1 : 0;
            weekly_clinic_clicked(row_person(), checks);
            return 1;
        }
        if (item == WEEKLY_NEW_SCHEDULER) {
            open_clinic_box();
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

int open_clinic_dialog() {
    return open_box_once(&clinic_hwnd, "CLINIC", nullptr, clinic_proc, &settings.clinic_open);
}

void close_clinic_dialog() {
    close_box(&clinic_hwnd, &settings.clinic_open);
}

// ============================================================================
// Add / modify clinics
// ============================================================================

static int start_index;          // the chosen start week (not saved)
// The value -1 forces a refill at the next refresh. It is set when the box opens and when the
// number of weeks changes, since the entries show the end date of the range.
static int start_list_type = -1; // the staff type the start list was filled for
// This is a counter and not a flag because the fills nest: keep_settings_in_tutorial raises it
// around init_add_clinics_box, whose refresh raises it again. Every increment needs its decrement,
// also on early returns, or the box stops reacting to commands.
static uint8_t filling;          // the box fills its own controls
static int kept_combo_sel[2] = {-1, -1}; // 1191, 1194: the choice made outside a tutorial

// Reads the option bytes into one pattern and replaces values out of range, so callers can use
// range_mode, weeks and target as list or radio positions: a range above 2 becomes 1, weeks above
// 8 and a target above 2 become 0.
clinic_pattern_rec stored_clinic_pattern() {
    clinic_pattern_rec o{};
    o.range_mode = clinic_option(CLOPT_RANGE) > 2 ? 1 : clinic_option(CLOPT_RANGE);
    // The value is the number of weeks less one: 0 means one week and 8 means nine.
    o.weeks = clinic_option(CLOPT_WEEKS) > 8 ? 0 : clinic_option(CLOPT_WEEKS);
    o.target = clinic_option(CLOPT_TARGET) > 2 ? 0 : clinic_option(CLOPT_TARGET);
    o.clear_first = clinic_option(CLOPT_CLEAR);
    o.every_other = clinic_option(CLOPT_EVERY_OTHER);
    o.period = clinic_option(CLOPT_PERIOD) ? 1 : 0;
    o.start_second = clinic_option(CLOPT_SECOND);
    o.pre = clinic_option(CLOPT_PRE);
    o.on = clinic_option(CLOPT_ON);
    o.post = clinic_option(CLOPT_POST);
    o.already = clinic_option(CLOPT_ALREADY);
    o.lock = clinic_option(CLOPT_LOCK);
    o.keep_continuity = clinic_option(CLOPT_KEEP_CONTINUITY);
    return o;
}

struct check_bind_rec {
    int id;
    int option; // CLOPT_ offset
};
// The table is used in both directions: init_add_clinics_box sets the checks from the options, and
// the command handler stores a clicked check in its option. A further option also needs a line in
// stored_clinic_pattern to become part of the pattern.
static const check_bind_rec check_binds[] = {
    {1083, CLOPT_CLEAR},   {1084, CLOPT_EVERY_OTHER}, {1085, CLOPT_SECOND},
    {1086, CLOPT_PRE},     {1091, CLOPT_ON},          {1089, CLOPT_POST},
    {1090, CLOPT_ALREADY}, {1087, CLOPT_LOCK},        {1088, CLOPT_KEEP_CONTINUITY},
};

static void fill_clinic_choices(win_rec *dlg, staff_rec *p) {
    win_rec *c = get_item(dlg, ADDCL_CLINIC);
    if (!c) return;
    // The choice is remembered by its item data and not by its position, because the optional
    // entries below come and go and shift the ones after them.
    int was = list_get_sel(c);
    intptr_t was_data = was >= 0 ? list_get_data(c, was) : 0;
    list_reset(c);
    int n = 0;
    // Clinics carry their id as item data, the special entries a CLINIC_CHOICE_ constant.
    // apply_from_box passes this value on as it is.
    for (obj_rec *o = clinic_list; o; o = o->next, n++) list_set_data(c, list_add(c, o->name), o->id);
    list_set_data(c, list_add(c, "- - No clinic - -"), CLINIC_CHOICE_NONE);
    // The continuity entry needs a second clinic in the list as well as a continuity clinic of
    // this person.
    if (n > 1 && p && continuity_clinic(p))
        list_set_data(c, list_add(c, "- Continuity site -"), CLINIC_CHOICE_CONTINUITY);
    if (clinic_option(CLOPT_ALREADY)) list_set_data(c, list_add(c, "- Same as AM/PM -"), CLINIC_CHOICE_SAME);
    if (sch_hdr.tcc[0]) list_set_data(c, list_add(c, "- Cancel clinic -"), CLINIC_CHOICE_CANCEL);
    for (obj_rec *o = rule_list; o; o = o->next)
        if (o->kind_field == RT_ADD_CLINIC) {
            char t[NAME_SIZE + 12];
            snprintf(t, sizeof t, "- Rule: %s", o->name);
            // Subtracting the id keeps the rules distinct within one number; CLINIC_CHOICE_RULE
            // minus the item data gives the id back.
            list_set_data(c, list_add(c, t), CLINIC_CHOICE_RULE - o->id);
        }
    // When the earlier choice is no longer offered, the first entry is taken.
    int sel = 0;
    for (int i = 0; i < list_count(c); i++)
        if (list_get_data(c, i) == was_data) sel = i;
    list_set_sel(c, was >= 0 ? sel : 0);
}

static void update_add_clinics_controls(win_rec *dlg) {
    // With a Friday and Saturday weekend the five columns run from Sunday to Thursday. The check
    // ids stay the same and only the labels change.
    static const char *const weekdays[2][5] = {{"Mo", "Tu", "We", "Th", "Fr"},
                                               {"Su", "Mo", "Tu", "We", "Th"}};
    for (int k = 0; k < 5; k++)
        set_dlg_item_text(dlg, 1195 + k, weekdays[settings.weekend_fri_sat ? 1 : 0][k]);
    clinic_pattern_rec o = stored_clinic_pattern();
    check_radio_button(dlg, ADDCL_RANGE_WEEKS, ADDCL_RANGE_ROTATION, ADDCL_RANGE_WEEKS + o.range_mode);
    // Items 110 to 114 are the evening checks and can be used only with three halves per day.
    int eve = clinic_halves() == 3;
    check_dlg_button(dlg, ADDCL_EVE, eve ? CHECK_ON : CHECK_OFF);
    for (int k = 110; k <= 114; k++) enable_dlg_item(dlg, k, eve);
    enable_dlg_item(dlg, ADDCL_ROTATION, o.range_mode == 2);
    enable_dlg_item(dlg, ADDCL_START, o.range_mode == 0);
    enable_dlg_item(dlg, ADDCL_WEEKS, o.range_mode == 0);
    // A range of a single week has nothing to alternate, so the every-other controls are off for
    // it. The start and period controls also need the every-other check itself.
    int alternate = !(o.range_mode == 0 && o.weeks == 0);
    enable_dlg_item(dlg, 1084, alternate);
    enable_dlg_item(dlg, 1085, alternate && o.every_other);
    enable_dlg_item(dlg, ADDCL_PERIOD, alternate && o.every_other);
    const char *period = o.period ? "month" : "week";
    char text[NAME_SIZE + 48];
    snprintf(text, sizeof text, "Start on 2nd %s", period);
    set_dlg_item_text(dlg, 1085, text);
    // Builds the object of the clear caption: "week" for one week, "weeks" for several, "year", or
    // the chosen rotation's name followed by "blocks".
    char what[NAME_SIZE] = "week";
    const char *plural = o.weeks > 0 ? "s" : "";
    if (o.range_mode == 1) {
        snprintf(what, sizeof what, "year");
        plural = "";
    } else if (o.range_mode == 2) {
        win_rec *rc = get_item(dlg, ADDCL_ROTATION);
        int i = rc ? list_get_sel(rc) : -1;
        if (i >= 0) list_get_text(rc, i, what, sizeof what);
        plural = " blocks";
    }
    snprintf(text, sizeof text, "Clear %s%s of existing clinics", what, plural);
    set_dlg_item_text(dlg, 1083, text);
    // Keeping continuity clinics can be chosen for a year only together with clearing, for a
    // rotation in either case.
    enable_dlg_item(dlg, 1088, (o.clear_first && o.range_mode == 1) || o.range_mode == 2);
    page_rec *cp = find_page_by_type(PAGE_CLINIC);
    if (cp && cp->publ) {
        char md[16];
        // The caption shows the day before publ as the last one locked.
        date_md(cp->publ - 1, md, '/');
        snprintf(text, sizeof text, "Lock published months (to %s)", md);
        set_dlg_item_text(dlg, 1087, text);
        enable_dlg_item(dlg, 1087, 1);
    } else {
        set_dlg_item_text(dlg, 1087, "Lock published months");
        enable_dlg_item(dlg, 1087, 0);
    }
    set_dlg_item_text(dlg, ADDCL_APPLY, o.clear_first ? "Clear && apply" : "Apply");
    if (o.range_mode == 0 && week_list_first) {
        win_rec *sc = get_item(dlg, ADDCL_START);
        int i = sc ? list_get_sel(sc) : -1;
        // The start entry's item data is a day index, and weeks is one less than the count, so a
        // stored 3 marks 28 days in the clinic scheduling box. The other ranges remove the mark.
        if (i >= 0) mark_halfd_range((int)list_get_data(sc, i), 7 * (o.weeks + 1));
    } else {
        mark_halfd_range(0, 0);
    }
}

static void init_add_clinics_box(win_rec *dlg) {
    win_rec *pc = get_item(dlg, ADDCL_PERIOD);
    // The test for an empty list matters because this function runs again whenever a tutorial
    // refuses a change; without it the two entries would pile up.
    if (pc && list_count(pc) == 0) {
        list_add(pc, "week");
        list_add(pc, "month");
    }
    if (pc) list_set_sel(pc, clinic_option(CLOPT_PERIOD) ? 1 : 0);
    refresh_add_clinics_box();
    for (const check_bind_rec &b : check_binds)
        check_dlg_button(dlg, b.id, clinic_option(b.option) ? CHECK_ON : CHECK_OFF);
}

int refresh_add_clinics_box() {
    win_rec *dlg = addcl_hwnd;
    if (!dlg) return 0;
    staff_rec *p = row_person();
    filling++;
    // Everything is enabled first, and update_add_clinics_controls later disables what does not
    // apply. In the opposite order its choices would be lost.
    enable_children(dlg, p != nullptr);
    if (!p) {
        filling--;
        return 1;
    }
    clinic_pattern_rec o = stored_clinic_pattern();
    // The week list is rebuilt only for another staff type or after start_list_type was reset,
    // which keeps the chosen week across ordinary refreshes.
    if (p->kind_field != start_list_type) {
        start_list_type = p->kind_field;
        // The span counts the days after the first one: a single week gives 6, four weeks give 27,
        // so an entry ends on the last day of its range.
        fill_week_list(p->kind_field, get_item(dlg, ADDCL_START), 7 * o.weeks + 6, nullptr);
        win_rec *sc = get_item(dlg, ADDCL_START);
        if (sc) list_set_sel(sc, start_index < list_count(sc) ? start_index : 0);
    }
    win_rec *tc = get_item(dlg, ADDCL_TARGET);
    if (tc) {
        list_reset(tc);
        char t[NAME_SIZE + 20];
        snprintf(t, sizeof t, "to %s", p->name);
        list_add(tc, t);
        const obj_rec *type = find_obj(OBJ_SKILL, p->kind_field);
        snprintf(t, sizeof t, "to all %s staff", type ? type->name : "");
        list_add(tc, t);
        list_add(tc, "to all staff");
        list_set_sel(tc, o.target);
        char caption[NAME_SIZE + 40];
        list_get_text(tc, o.target, t, sizeof t);
        // Skipping three characters drops the leading "to ", so "to all staff" becomes "Add
        // clinics for all staff".
        snprintf(caption, sizeof caption, "Add clinics for %s", t + 3);
        set_window_text(dlg, caption);
    }
    fill_clinic_choices(dlg, p);
    win_rec *rc = get_item(dlg, ADDCL_ROTATION);
    if (rc) {
        list_reset(rc);
        for (obj_rec *s = service_list; s; s = s->next) list_set_data(rc, list_add(rc, s->name), s->id);
        // The stored option is a position in the service list and not an id, so it falls back to
        // the first entry when the list has become shorter.
        list_set_sel(rc, clinic_option(CLOPT_ROTATION) < list_count(rc) ? clinic_option(CLOPT_ROTATION) : 0);
    }
    update_add_clinics_controls(dlg);
    // While a tutorial runs the remembered choices are left alone, because
    // keep_settings_in_tutorial restores the combos from them.
    if (!tutorial_panel)
        for (int k = 0; k < 2; k++) {
            win_rec *c = get_item(dlg, k ? ADDCL_TARGET : ADDCL_CLINIC);
            kept_combo_sel[k] = c ? list_get_sel(c) : -1;
        }
    filling--;
    return 1;
}

void select_add_clinics_clinic(int clinic_id) {
    win_rec *c = addcl_hwnd ? get_item(addcl_hwnd, ADDCL_CLINIC) : nullptr;
    // An id that is not in the list leaves the selection as it was, and a closed box ends the loop
    // at once.
    for (int i = 0; c && i < list_count(c); i++)
        if (list_get_data(c, i) == clinic_id) list_set_sel(c, i);
}

// Apply: the range, the clinic and the checks from the box.
static void apply_from_box(win_rec *dlg) {
    staff_rec *p = row_person();
    if (!p) return;
    clinic_pattern_rec o = stored_clinic_pattern();
    clinic_apply_rec a{};
    win_rec *sc = get_item(dlg, ADDCL_START);
    int si = sc ? list_get_sel(sc) : -1;
    // A range in weeks starts at the chosen entry and gets its end from the pattern. The year and
    // rotation ranges both pass the whole week list; range_mode and a.rotation tell them apart.
    if (o.range_mode == 0) {
        a.first = si >= 0 ? (int)list_get_data(sc, si) : week_list_first;
        a.last = clinic_pattern_last(&o, a.first);
    } else {
        a.first = week_list_first;
        a.last = week_list_last;
    }
    win_rec *cc = get_item(dlg, ADDCL_CLINIC);
    int ci = cc ? list_get_sel(cc) : -1;
    a.clinic = ci >= 0 ? (int)list_get_data(cc, ci) : 0;
    // The checks are taken from the controls at this moment, since unlike the options they are not
    // stored anywhere here.
    for (int k = 0; k < CLINIC_CHECKS; k++) a.checks[k] = is_dlg_button_checked(dlg, 100 + k) ? 1 : 0;
    win_rec *rc = get_item(dlg, ADDCL_ROTATION);
    int ri = rc ? list_get_sel(rc) : -1;
    a.rotation = ri >= 0 ? (int)list_get_data(rc, ri) : 0;
    // The high bit of the key state tells that the key is down now.
    a.ctrl = (key_state(VKEY_CONTROL) & 0x8000) != 0;
    apply_clinic_pattern(p, &o, &a);
    if (o.range_mode == 1) refresh_clinic_dialog();
}

// While a help tutorial plays, the box keeps its settings: a slot check
// clicked is set back, the clinic and target combos get back the choice
// they had before, the option checks are set again from the stored
// options, and the user is told. The range radios and the opening of a
// combo go on as usual. 1 when the command was taken here.
static int keep_settings_in_tutorial(win_rec *dlg, int item, unsigned code) {
    // kept is the index into kept_combo_sel, 0 for the clinic and 1 for the target; -1 means the
    // item has no remembered choice.
    int kept = item == ADDCL_CLINIC ? 0 : item == ADDCL_TARGET ? 1 : -1;
    win_rec *c = get_item(dlg, item);
    // Opening a combo records its choice before the user can pick another, also during a tutorial.
    // A finished change is recorded only outside one, or the refused choice would replace the one
    // to restore.
    if (kept >= 0 && (code == COMBO_DROPDOWN || (!tutorial_panel && code == COMBO_SELCHANGE)))
        kept_combo_sel[kept] = c ? list_get_sel(c) : -1;
    if (!tutorial_panel) return 0;
    if (item >= ADDCL_RANGE_WEEKS && item <= ADDCL_RANGE_ROTATION) return 0;
    if (code == COMBO_DROPDOWN && kept >= 0) return 1;
    int combo = kept >= 0 || item == ADDCL_START || item == ADDCL_WEEKS || item == ADDCL_ROTATION ||
                item == ADDCL_PERIOD;
    if (kept >= 0 && (code == COMBO_SELCHANGE || code == COMBO_CLOSEUP)) {
        if (c && kept_combo_sel[kept] >= 0 && list_get_sel(c) != kept_combo_sel[kept]) {
            // The counter is raised so that commands caused by setting the selection back are
            // ignored.
            filling++;
            list_set_sel(c, kept_combo_sel[kept]);
            filling--;
        } else if (code == COMBO_CLOSEUP) {
            return 1; // closed on the same choice
        }
    } else if (combo ? code != COMBO_SELCHANGE : code != BUTTON_CLICKED) {
        return 1; // focus and edit notices change nothing
    }
    // The check has already flipped when its command arrives, so inverting its present state
    // restores the old one.
    if (item >= 100 && item <= ADDCL_EVE)
        check_dlg_button(dlg, item, is_dlg_button_checked(dlg, item) ? CHECK_OFF : CHECK_ON);
    filling++;
    init_add_clinics_box(dlg);
    filling--;
    refuse_during_tutorial("change clinic settings");
    if (tutorial_panel) set_focus(tutorial_panel);
    return 1;
}

static intptr_t add_clinics_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG: {
        addcl_hwnd = dlg;
        place_dialog(dlg, settings.add_cl_pos);
        // The start list of a newly opened dialog is empty, so the staff type remembered from an
        // earlier opening must not suppress the fill.
        start_list_type = -1;
        win_rec *wc = get_item(dlg, ADDCL_WEEKS);
        if (wc && list_count(wc) == 0)
            for (int k = 1; k <= 9; k++) {
                char t[16];
                snprintf(t, sizeof t, "%d week%s", k, k > 1 ? "s" : "");
                list_add(wc, t);
            }
        if (wc) list_set_sel(wc, clinic_option(CLOPT_WEEKS) > 8 ? 0 : clinic_option(CLOPT_WEEKS));
        init_add_clinics_box(dlg);
        set_item_tip(dlg, ADDCL_CLINICS, "Add / modify clinics", nullptr);
        // Posting the command, in place of handling it here, lets the initialisation finish before
        // the message and the setup box appear.
        if (!clinic_list) post_message(dlg, MSG_COMMAND, ADDCL_NO_CLINICS, 0);
        return 1;
    }
    case MSG_MOVE:
        save_box_pos(dlg, settings.add_cl_pos);
        return 0;
    case MSG_CLOSE:
        close_add_clinics_box();
        return 1;
    case MSG_COMMAND: {
        int item = (int)(wparam & 0xFFFF);
        unsigned code = (unsigned)(wparam >> 16);
        if (filling) return 0;
        if (keep_settings_in_tutorial(dlg, item, code)) return 1;
        auto sel_of = [&](int id) {
            win_rec *c = get_item(dlg, id);
            return c ? list_get_sel(c) : -1;
        };
        switch (item) {
        case ADDCL_START:
        case ADDCL_WEEKS:
        case ADDCL_ROTATION:
        case ADDCL_PERIOD:
        case ADDCL_TARGET: {
            if (code != COMBO_SELCHANGE) return 0;
            int i = sel_of(item);
            if (i < 0) return 1;
            // The start week is kept in a static variable and not in the options, so it lasts only
            // as long as the program runs.
            if (item == ADDCL_START) start_index = i;
            if (item == ADDCL_WEEKS) {
                clinic_option(CLOPT_WEEKS) = (uint8_t)i;
                // The week entries contain the end of the range, so a new length makes their texts
                // out of date.
                start_list_type = -1;
            }
            if (item == ADDCL_ROTATION) clinic_option(CLOPT_ROTATION) = (uint8_t)i;
            if (item == ADDCL_PERIOD) clinic_option(CLOPT_PERIOD) = (uint8_t)i;
            if (item == ADDCL_TARGET) clinic_option(CLOPT_TARGET) = (uint8_t)i;
            refresh_add_clinics_box();
            return 1;
        }
        case ADDCL_RANGE_WEEKS:
        case ADDCL_RANGE_YEAR:
        case ADDCL_RANGE_ROTATION:
            // The three radio ids must stay consecutive and in the order of range_mode, because
            // the option is computed as their distance from the first.
            clinic_option(CLOPT_RANGE) = (uint8_t)(item - ADDCL_RANGE_WEEKS);
            refresh_add_clinics_box();
            return 1;
        case ADDCL_APPLY:
            apply_from_box(dlg);
            return 1;
        case ADDCL_NO_CLINICS:
            if (!setup_hwnd)
                msg_ok("There are no clinics entered yet.\rI'll open the clinic list so you can\renter the "
                       "names of your clincs...");
            open_setup_at_tab(GENERAL_SETUP_CLINICS);
            return 1;
        case ADDCL_CLINICS:
            open_setup_at_tab(GENERAL_SETUP_CLINICS);
            return 1;
        case ADDCL_EVE:
            // The number of halves is switched first, since the reload, the redraw and the refresh
            // depend on it. The refresh then sets the check from clinic_halves() and not from the
            // click.
            toggle_evening_clinics();
            if (staff_rec *p = row_person()) clinic_box_load(p, 1);
            redraw_all_cells();
            refresh_add_clinics_box();
            return 1;
        }
        for (const check_bind_rec &b : check_binds)
            if (b.id == item) {
                // The option is stored before the refresh, which reads it back to build captions,
                // lists and enabled states.
                clinic_option(b.option) = is_dlg_button_checked(dlg, item) ? 1 : 0;
                if (item == 1090 && clinic_option(b.option)) {
                    refresh_add_clinics_box();
                    win_rec *c = get_item(dlg, ADDCL_CLINIC);
                    // The selection has to follow the refresh, because refilling the clinic list
                    // restores the earlier choice.
                    if (c && list_count(c) > 1) list_set_sel(c, 1);
                } else {
                    refresh_add_clinics_box();
                }
                return 1;
            }
        return 0;
    }
    }
    return 0;
}

int show_add_clinics(int start, int weekday, int am) {
    if (!addcl_hwnd &&
        !open_box_once(&addcl_hwnd, "ADD_CL", nullptr, add_clinics_proc, &settings.add_cl_open))
        return 0;
    if (!addcl_hwnd) return 0;
    set_focus(addcl_hwnd);
    // A negative start keeps the week chosen before. Zero or more picks that position in the week
    // list, and a position past its end selects nothing here.
    if (start >= 0) {
        start_index = start;
        win_rec *sc = get_item(addcl_hwnd, ADDCL_START);
        if (sc && start < list_count(sc)) list_set_sel(sc, start);
        refresh_add_clinics_box();
    }
    // A start of 0 leaves the slot checks alone; other values, negative ones included, clear all
    // 15 and then set the one for the given day.
    if (start != 0) {
        for (int k = 100; k <= 114; k++) check_dlg_button(addcl_hwnd, k, CHECK_OFF);
        if (weekday >= 1 && weekday <= 5)
            check_dlg_button(addcl_hwnd, 98 + 2 * weekday + (am ? 0 : 1), CHECK_ON);
    }
    return 1;
}

void close_add_clinics_box() {
    if (addcl_hwnd && refuse_during_tutorial("close toolboxes")) return;
    // The range marked in the clinic scheduling box belongs to this box and goes with it, but only
    // once the tutorial check has let the closing through.
    mark_halfd_range(0, 0);
    close_box(&addcl_hwnd, &settings.add_cl_open);
}
