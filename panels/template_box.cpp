// The template box. See template_box.h.
//
// The box shares the days to fill and the day kinds with the autoscheduler
// box: both show the same values, and a change in one refreshes the other.
// Its options live in the settings block (settings.template_opts) and,
// for the three the schedule keeps, in the schedule's header (flag
// switches, jump over unstaffed days, repeat week 1).
#include "panels/template_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/term.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/autosched_box.h"
#include "panels/refresh.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "schedfile/header.h"
#include "shell/box_common.h"
#include "model/shell_hooks.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "tally/fill.h"
#include "tally/period_box.h"
#include "tally/templates.h"
#include "views/draw.h"
#include "views/icon_button.h"
#include "views/owner_button.h"
#include "views/redraw.h"

// The dialog procedure sets this at MSG_INITDIALOG, before its first refresh, because
// refresh_template_box returns at once while it is null.
win_rec *template_hwnd;

// LONG_TEMPLATE is a length in days used by store_template to pick the "handful of weeks"
// question; the others are positions in the options bytes of a line's template, not bit masks.
enum { LONG_TEMPLATE = 100, ANONYMOUS = 0, RESTART = 1, WRAP = 2 };

// Templates belong to the call and shift pages seen for all staff; elsewhere this returns 0 and
// the refresh keeps the box's controls disabled.
static int template_page() {
    return cpg && (call_page || shift_page) && !person_view;
}

// The cursor row's line, or null.
static service_rec *cursor_line() {
    if (!cpg || cursor_row < 1) return nullptr;
    // select_row answers through the global cur_row, so the caller's row is kept and put back once
    // the cursor's object has been read.
    obj_rec *kept = cur_row;
    select_row(cursor_row);
    obj_rec *o = cur_row;
    cur_row = kept;
    // The lookup by id must give back this very object before it is cast to service_rec; a row
    // that holds something other than a line ends as null.
    return o && o->days && find_obj(OBJ_LINE, o->id) == o ? (service_rec *)o : nullptr;
}

// What the page's lines hold: some current template, some that is an
// anonymous pattern; the length of the first.
static void templates_held(int *exists, int *anonymous, int *length) {
    *exists = *anonymous = *length = 0;
    // Static keeps the large array off the stack; the entries mean something only up to n and only
    // during this call.
    static service_rec *lines[ROW_LIMIT];
    int n = cpg ? template_row_lines(lines, ROW_LIMIT) : 0;
    for (int i = 0; i < n; i++) {
        const line_template_rec &t = lines[i]->tpl;
        if (!t.tplt) continue;
        // Taken only while *exists is still 0, so later templates of another length do not change
        // it. With lines of 14 and 28 days in that order the result is 14.
        if (!*exists) *length = t.length;
        *exists = 1;
        // One anonymous line is enough to mark the whole page, and the refresh then turns off
        // Apply and Clear for all of it.
        if (t.options[ANONYMOUS]) *anonymous = 1;
    }
    // The person at the cursor may keep a template of the cursor line.
    staff_rec *p = cursor_person();
    // A personal template sets *exists alone. If it is the only one, *length stays 0 and the
    // refresh falls back to the page's number of days.
    service_rec *l = cursor_line();
    if (p && l && personal_template(p, l->id, 0)) *exists = 1;
}

static void check(win_rec *w, int id, int on) {
    check_dlg_button(w, id, on ? CHECK_ON : CHECK_OFF);
}

// The names combo and its delete button: shown while named templates
// exist, with the active name selected. Left alone while the user types.
static void refresh_names(win_rec *w) {
    win_rec *names = get_item(w, TB_NAMES);
    if (edit_hook_on && edit_item == TB_NAMES) return;
    char list[NAMED_TEMPLATES][TEMPLATE_NAME_SIZE];
    // With no named templates the list is never filled, but n is 0, so the loop below does not
    // read it and both controls are hidden.
    int n = count_named_templates() ? list_template_names(list) : 0;
    show_window(names, n ? SHOW_NORMAL : SHOW_HIDE);
    show_window(get_item(w, TB_DELETE_NAME), n ? SHOW_NORMAL : SHOW_HIDE);
    list_reset(names);
    for (int i = 0; i < n; i++) {
        int k = list_add(names, list[i]);
        // The match is exact, including case; when no entry equals the active name, nothing is
        // selected here.
        if (!strcmp(list[i], template_name)) list_set_sel(names, k);
    }
}

// Writes the controls from the settings, the schedule header and the page, so handlers change the
// stored value first and then call this. It also writes back: a restart period too long for the
// template is cut down in the settings. The mode is ignored and the result is always 0.
int refresh_template_box(int mode) {
    (void)mode;
    win_rec *w = template_hwnd;
    if (!w) return 0;
    int on = template_page();
    // This sweeps over the children with one state, so it must come before the finer
    // enable_if_changed calls below, which narrow it control by control.
    enable_children(w, on);
    if (!cpg) return 0;
    char a[DATE_TEXT_SIZE], b[DATE_TEXT_SIZE], text[80];
    date_mdy(cpg->jd, a, '/');
    // The last day is inclusive, hence the minus 1: a 28-day page that starts on the 1st ends on
    // the 28th.
    date_mdy(cpg->jd + cpg->ndays - 1, b, '/');
    snprintf(text, sizeof text, "%s to %s - what's onscreen", a, b);
    set_text_if_changed(get_item(w, TB_SHOWN), text);
    snprintf(text, sizeof text, "%s to %s", a, b);
    set_text_if_changed(get_item(w, TB_PERIOD), text);
    const settings_rec::template_opts_rec &o = settings.template_opts;
    check_radio_button(w, TB_SHOWN, TB_FROM, o.use_shown ? TB_SHOWN : TB_FROM);
    // Relies on the ids of holidays, weekends and weekdays being consecutive (1276 to 1278) and in
    // the same order as fill_day_kinds.
    for (int k = 0; k < 3; k++) check(w, TB_HOLIDAYS + k, settings.fill_day_kinds[k]);
    int exists, anonymous, length;
    templates_held(&exists, &anonymous, &length);
    // The anonymous and wrap options show the cursor row's template.
    service_rec *l = cursor_line();
    // Without a template on the cursor's line the two boxes show the settings instead, which are
    // the values the user last chose.
    const uint8_t *opts = l && l->tpl.tplt ? l->tpl.options : nullptr;
    check(w, TB_ANONYMOUS, opts ? opts[ANONYMOUS] : o.anonymous);
    check(w, TB_WRAP, opts ? opts[WRAP] : o.wrap);
    check(w, TB_MONTH_ALIGN, o.month_align);
    check(w, TB_ASSIGN_ALL, o.assign_all);
    check(w, TB_FLAG_SWITCHES, sch_hdr.fdif);
    check(w, TB_FILLED_ONLY, o.filled_only);
    check(w, TB_JUMP_UNSTAFFED, sch_hdr.tpju);
    check(w, TB_REPEAT_WEEK1, sch_hdr.tpr1);
    store_button_text(text, sizeof text);
    // The store button is drawn by the box itself in MSG_DRAWITEM, so a changed text needs an
    // explicit repaint.
    if (set_text_if_changed(get_item(w, TB_STORE), text)) invalidate_item(w, TB_STORE);
    // The restart period: 0 to the template's days.
    int days = length > 0 ? length : cpg->ndays;
    // The restart period is stored in a single byte, so the choices stop at 255 even when a page
    // shows 300 days.
    if (days > 255) days = 255;
    // Clamped before the combo is selected, since the value is used as the entry's index. A stored
    // 20 becomes 14 when the template has 14 days.
    if (settings.template_opts.restart > days) settings.template_opts.restart = (uint8_t)days;
    win_rec *restart = get_item(w, TB_RESTART);
    // Entries run from 0 in steps of 1, so an entry's index is its number of days and a 14-day
    // template has 15 entries. The count alone tells whether the list still fits, which avoids
    // refilling it on each refresh.
    if (list_count(restart) != days + 1) fill_number_combo(w, TB_RESTART, 0, days, 1, "%d days");
    list_set_sel(restart, settings.template_opts.restart);
    int anonymous_on = on && anonymous;
    // Apply and Clear need a template to work with and are off as soon as one line on the page
    // holds an anonymous pattern.
    enable_if_changed(get_item(w, TB_APPLY), on && exists && !anonymous);
    enable_if_changed(get_item(w, TB_CLEAR), on && exists && !anonymous);
    enable_if_changed(get_item(w, TB_ANONYMOUS), on && exists);
    for (int id : {TB_RESTART, TB_RESTART_LABEL, TB_JUMP_UNSTAFFED})
        enable_if_changed(get_item(w, id), anonymous_on);
    int r = settings.template_opts.restart;
    // Wrapping is offered only for a restart inside the template: with 14 days, 1 to 13 enable it,
    // while 0 and 14 do not.
    enable_if_changed(get_item(w, TB_WRAP), anonymous_on && r >= 1 && r <= days - 1);
    for (int id : {TB_FLAG_SWITCHES, TB_FILLED_ONLY, TB_MONTH_ALIGN})
        enable_if_changed(get_item(w, id), on && !anonymous);
    enable_if_changed(get_item(w, TB_REPEAT_WEEK1), on && o.month_align);
    set_item_tip(
        w, TB_APPLY,
        exists ? "" : "Use the buttons below to store a template.\rThen you can apply it to other months.",
        nullptr);
    refresh_names(w);
    // The two dates are worked out when the buttons are painted, not here, so a changed fill range
    // shows only after these repaints.
    invalidate_item(w, TB_FIRST_DAY);
    invalidate_item(w, TB_LAST_DAY);
    invalidate_item(w, TB_PERIOD);
    default_fill_range();
    return 0;
}

// ---- Storing ------------------------------------------------------------------

// Asks for a template's name; 1 with a name, 0 when cancelled or empty.
static int ask_template_name(char *name, int size) {
    name[0] = 0;
    prompt_dialog("GETSTR", "Choose a name for the template:", name, size, PROMPT_TEXT);
    // The prompt reports a cancel through the global cancelled, which must be read before another
    // prompt can change it.
    return !cancelled && name[0];
}

int store_template() {
    if (!cpg) return 0;
    template_source_option();
    int mods = key_modifiers();
    // Ctrl with no person at the cursor leaves this null, and the store goes on as an ordinary one
    // for the page's lines.
    staff_rec *personal = (mods & KEY_MOD_CTRL) ? cursor_person() : nullptr;
    term_printf("Store Tmplt, tpfro = %d\n", (int)person_day_source);
    int first = cpg->jd, days = cpg->ndays;
    char prompt[200];
    if (settings.template_opts.use_shown) {
        if (days >= LONG_TEMPLATE) {
            snprintf(prompt, sizeof prompt,
                     "Templates usually span a handful of weeks.\r\rAre you sure you want to use a %d-day "
                     "template?",
                     days);
            if (ask_yes_no(prompt) != 1) {
                // Answering no leads to the offer to set other dates; cancelling skips that offer.
                // In both cases nothing is stored.
                if (!cancelled && ask_yes_no("Set the template dates now?") == 1) open_view_period_box();
                return 0;
            }
            // An empty prompt makes the later test skip its question, so the user is not asked
            // twice about a long template.
            prompt[0] = 0; // answered
        } else {
            snprintf(prompt, sizeof prompt, "Store the %d-day schedule you have onscreen as a template?",
                     days);
        }
    } else {
        // The fill range is cut to the schedule's own days. If it lies wholly outside, last ends
        // up before first, days falls below 1 and nothing is stored.
        first = settings.fill_range[0] < sched_first_jd ? sched_first_jd : settings.fill_range[0];
        int last = settings.fill_range[1] > sched_last_jd ? sched_last_jd : settings.fill_range[1];
        days = last - first + 1;
        if (days < 1) return 0;
        if (days > LONG_TEMPLATE)
            snprintf(prompt, sizeof prompt,
                     "Templates usually span a handful of weeks.\r\rAre you sure you want to use a %d-day "
                     "template?",
                     days);
        else if (personal)
            snprintf(prompt, sizeof prompt, "Store %d-day template for %s?", days, personal->name);
        else
            snprintf(prompt, sizeof prompt, "Store %d-day template?", days);
    }
    char name[TEMPLATE_NAME_SIZE] = "";
    // Asking for a name takes the place of the yes/no question, so cancelling it or leaving it
    // empty also stops the store. A personal template is never given a name.
    if (!personal && (count_named_templates() || (mods & KEY_MOD_ALT))) {
        if (!ask_template_name(name, sizeof name)) return 0;
    } else if (prompt[0] && ask_yes_no(prompt) != 1) {
        return 0;
    }
    // The page and the fill range count in day numbers while the store takes an index into the
    // schedule, hence day_index; a null name means an unnamed template.
    int stored = store_templates(personal, name[0] ? name : nullptr, day_index(first), days);
    // With flag switches on, cells are marked where they differ from the template, so a new
    // template can change the marks on the whole page.
    if (sch_hdr.fdif) redraw_all_cells();
    // The new name is made active before the refresh, so that the names combo comes up with it
    // selected.
    if (name[0]) select_template(name);
    refresh_template_box(0);
    msg_ok("Template set.\r\rYou can now change the schedule\rwithout affecting the template.");
    personal_template_notes();
    return stored;
}

// ---- Names --------------------------------------------------------------------

void rename_or_delete_template(const char *text, int del) {
    char q[160];
    if (del) {
        if (!template_name[0]) return;
        snprintf(q, sizeof q, "Delete template \"%s\"?", template_name);
        if (ask_yes_no(q) != 1) return;
        delete_template(template_name);
    } else {
        // The combo calls this each time it loses focus, so empty or unchanged text must end here
        // without a question.
        if (!text || !text[0] || !strcmp(text, template_name)) return;
        char list[NAMED_TEMPLATES][TEMPLATE_NAME_SIZE];
        int n = list_template_names(list), known = 0;
        // An exact comparison decides between selecting and renaming: with "Ward" known, typing
        // "ward" asks to rename the active template.
        for (int i = 0; i < n && !known; i++) known = !strcmp(list[i], text);
        if (known) {
            select_template(text);
        } else {
            if (!template_name[0]) return;
            snprintf(q, sizeof q, "Rename template \"%s\" to \"%s\"?", template_name, text);
            if (ask_yes_no(q) != 1) return;
            // The copy cuts the name to the size of a template name, its terminating zero
            // included.
            char to[TEMPLATE_NAME_SIZE];
            snprintf(to, sizeof to, "%s", text);
            rename_template(template_name, to);
        }
    }
    // Reached only after a delete, a selection or a rename; each refused question has returned
    // earlier.
    redraw_all_cells();
    refresh_template_box(0);
}

// ---- The dialog ---------------------------------------------------------------

// The box's Apply: Shift asks for days to move the template by first.
static void apply_button() {
    // Stays 0 without Shift, and atoi also gives 0 for text that is no number. The buffer holds
    // four characters, so "-14" gives -14.
    int shift = 0;
    if (key_modifiers() & KEY_MOD_SHIFT) {
        char days[5] = "";
        prompt_dialog("GETSTR", "Days to shift template:", days, sizeof days, PROMPT_TEXT);
        if (cancelled) return;
        shift = atoi(days);
    }
    template_apply_button(shift);
}

static intptr_t template_box_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        template_hwnd = w;
        load_system_colors(); // the drawn buttons' faces are the system's
        place_dialog(w, settings.template_pos);
        set_item_tip(w, TB_FLAG_SWITCHES, "Flag assignments that do\rnot match the template.", nullptr);
        set_item_tip(w, TB_FILLED_ONLY, "Flag switches only where the\rtemplate has someone assigned.",
                     nullptr);
        set_item_tip(w, TB_NAMES, "Template name / active template", nullptr);
        set_item_tip(w, TB_DELETE_NAME, "Delete template", nullptr);
        refresh_template_box(0);
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.template_pos);
        return 1;
    case MSG_CLOSE:
        close_template_box();
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (const draw_item_rec *)lparam;
        int id = (int)di->ctl_id;
        if (id == TB_DELETE_NAME) return draw_icon_button(id, di);
        if (id == TB_STORE || id == TB_PERIOD) return draw_owner_button(w, id, di);
        if (id != TB_FIRST_DAY && id != TB_LAST_DAY) return 0;
        char text[DATE_TEXT_SIZE];
        // The comparison serves as the index: 0 for the first day, 1 for the last. A day number of
        // 0 or less is shown as today without being stored.
        int jd = settings.fill_range[id == TB_LAST_DAY];
        date_mdy(jd > 0 ? jd : today_day_number(), text, '/');
        if (di->control) set_window_text(di->control, text);
        draw_owner_button(w, id, di);
        return 1;
    }
    case MSG_COMMAND: {
        // The low 16 bits carry the control's id and the high 16 bits its notification, which only
        // the two combos look at.
        int id = (int)(wparam & 0xffff), note = (int)(wparam >> 16);
        settings_rec::template_opts_rec &o = settings.template_opts;
        switch (id) {
        case TB_SHOWN:
        case TB_FROM:
            o.use_shown = id == TB_SHOWN;
            return 1;
        case TB_HOLIDAYS:
        case TB_WEEKENDS:
        case TB_WEEKDAYS:
            read_fill_day_kinds(w);
            return 1;
        case TB_FIRST_DAY:
        case TB_LAST_DAY:
            pick_fill_day(w, id);
            return 1;
        case TB_FLAG_SWITCHES:
        case TB_FILLED_ONLY:
            // The first switch lives in the schedule's header and the second in the settings, but
            // both decide which cells are flagged, so either one redraws them.
            if (id == TB_FLAG_SWITCHES)
                sch_hdr.fdif = !sch_hdr.fdif;
            else
                o.filled_only = !o.filled_only;
            redraw_all_cells();
            return 1;
        case TB_ANONYMOUS:
        case TB_WRAP:
        case TB_MONTH_ALIGN:
            if (id == TB_ANONYMOUS) o.anonymous = !o.anonymous;
            if (id == TB_WRAP) o.wrap = !o.wrap;
            if (id == TB_MONTH_ALIGN) o.month_align = !o.month_align;
            // Runs before the refresh because the refresh shows the cursor line's own options,
            // where it has a template, in preference to the settings just changed.
            set_template_options();
            refresh_template_box(0);
            return 1;
        case TB_RESTART:
            if (note == COMBO_SELCHANGE) {
                int k = list_get_sel(get_item(w, TB_RESTART));
                // The entry's index is the number of days itself, as the list begins at 0; a
                // negative index means no selection and keeps the old value.
                if (k >= 0) o.restart = (uint8_t)k;
                set_template_options();
                refresh_template_box(0);
            }
            return 1;
        case TB_ASSIGN_ALL:
            o.assign_all = !o.assign_all;
            return 1;
        case TB_JUMP_UNSTAFFED:
            sch_hdr.tpju = !sch_hdr.tpju;
            return 1;
        case TB_REPEAT_WEEK1:
            sch_hdr.tpr1 = !sch_hdr.tpr1;
            return 1;
        case TB_STORE:
            store_template();
            return 1;
        case TB_PERIOD:
            if (view_period_hwnd)
                close_view_period_box();
            else
                open_view_period_box();
            return 1;
        case TB_APPLY:
        case TB_CLEAR:
            if (id == TB_APPLY)
                apply_button();
            else
                template_clear_button();
            redraw_all_cells();
            refresh_all_views();
            // Focus goes back to the main window, so that the next keys reach the schedule and not
            // the button.
            if (main_hwnd) set_focus(main_hwnd);
            return 1;
        case TB_NAMES: {
            win_rec *c = get_item(w, TB_NAMES);
            char text[TEMPLATE_NAME_SIZE + 1] = "";
            // Typing may begin without a focus notification having been seen, so the first edit
            // also starts the hook; the test keeps it from being started again at each key. While
            // edit_item names this combo, refresh_names leaves its text alone.
            if (note == COMBO_SETFOCUS ||
                (note == COMBO_EDITCHANGE && !(edit_hook_on && edit_item == TB_NAMES))) {
                edit_hook(1);
                edit_item = TB_NAMES;
            } else if (note == COMBO_SELCHANGE) {
                int k = list_get_sel(c);
                if (k >= 0 && list_get_text(c, k, text, sizeof text) > 0) select_template(text);
                redraw_all_cells();
                refresh_template_box(0);
            } else if (note == COMBO_KILLFOCUS) {
                // The hook is released before the text is acted on, since the rename ends in a
                // refresh that would otherwise skip the names combo.
                edit_hook(-1);
                get_dlg_item_text(w, TB_NAMES, text, sizeof text);
                // The buffer is one byte longer than a name, so the text is cut here to what a
                // template name can hold.
                text[TEMPLATE_NAME_SIZE - 1] = 0;
                rename_or_delete_template(text, 0);
            }
            return 1;
        }
        case TB_DELETE_NAME:
            rename_or_delete_template(nullptr, 1);
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

int open_template_box() {
    return open_box_once(&template_hwnd, "TEMPLATE", nullptr, template_box_proc, &settings.template_open);
}

void close_template_box() {
    // The tips go first, while template_hwnd still names the window they belong to.
    remove_item_tips(template_hwnd);
    close_box(&template_hwnd, &settings.template_open);
}
