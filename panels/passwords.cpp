// The password box and the alternate publish date box. See passwords.h.
//
// Both boxes borrow the Content box's list code: while either handles a
// message the Content box's mode is 16 and its notify mode off, and both
// come back afterwards.
#include "panels/passwords.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/content_box.h"
#include "panels/content_button.h"
#include "panels/content_presets.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/box_common.h"
#include "model/shell_hooks.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "views/redraw.h"

// Null while the box is closed. MSG_INITDIALOG sets it before the first fill, and the fill, open
// and close functions test it, so a call to fill or close without a box does nothing.
win_rec *password_hwnd;
// 0 is off and 1 is on by a plain click on ALT_HIDE; a click with Alt held sets 2.
uint8_t hide_off_past_publish;

enum {
    // Control ids, which must match the ids in the dialog templates.
    PW_COMBO = 1539,
    PW_VIEW_ALL = 1540,
    PW_VIEW = 1542,
    PW_ADMIN = 1543,
    PW_CLEAR = 1474,
    PW_HELP = 1509,
    ALT_DATE = 1395,
    ALT_HIDE = 1519,
};

// Reset at MSG_INITDIALOG, because a newly created box starts with an empty combo.
static int combo_filled; // the combo lists the 32 pages
// While set, password_box_proc ignores the edit and combo notifications, so a fill isn't taken for
// the user's input.
static int filling;      // the box sets its own fields

// The page whose passwords the box edits: in the statistics view of a call
// schedule the page it tallies, else the current page.
static page_rec *password_page() {
    if (class_view && !acad_sched) {
        // Without a tallied page the current page serves, which may itself be null.
        page_rec *p = find_tally_page();
        if (p) return p;
    }
    return cpg;
}

// Returns the address of the string pointer, so the caller can replace the password in place; null
// without a page. Each kind takes eight slots: preset 5 of kind 2 is slot 5 + 8 * 2 = 21. Where
// views have no presets the kind counts as 0, which leaves slots 0 to 7.
char **password_slot(int admin) {
    page_rec *p = password_page();
    if (!p) return nullptr;
    int i = (view_preset & 7) + (views_have_presets() ? 8 * (view_preset_kind & 3) : 0);
    return admin ? &p->pw_admin[i] : &p->pw_view[i];
}

// Counts over all presets and kinds of the page, not just the pair shown; a slot with both a view
// and an admin password adds 2.
int count_passwords() {
    page_rec *p = password_page();
    if (!p) return 0;
    int n = 0;
    for (int i = 0; i < PAGE_PASSWORDS; i++) n += (p->pw_view[i] != nullptr) + (p->pw_admin[i] != nullptr);
    return n;
}

int password_box_open() {
    return password_hwnd != nullptr;
}

// Refreshes the open box from the current page and preset; returns 0 when there is no box. The
// page names go in once per box, while the selection is set on each call.
int fill_password_dialog() {
    win_rec *w = password_hwnd;
    if (!w) return 0;
    filling = 1;
    enable_window(w, cpg != nullptr);
    char title[60];
    snprintf(title, sizeof title, "Passwords for page %d:", setup_number());
    set_window_text(w, title);
    char **v = password_slot(0), **a = password_slot(1);
    set_dlg_item_text(w, PW_VIEW, v && *v ? *v : "");
    set_dlg_item_text(w, PW_ADMIN, a && *a ? *a : "");
    if (get_item(w, PW_VIEW_ALL)) set_dlg_item_text(w, PW_VIEW_ALL, settings.view_all_pwd);
    enable_dlg_item(w, PW_CLEAR, count_passwords() > 0);
    win_rec *combo = get_item(w, PW_COMBO);
    if (combo) {
        if (!combo_filled) {
            list_reset(combo);
            for (int i = 1; i <= 32; i++) {
                char t[16];
                snprintf(t, sizeof t, "Page %d", i);
                list_add(combo, t);
            }
            combo_filled = 1;
        }
        // List entries count from 0 and setup numbers from 1, so page 7 is entry 6.
        list_set_sel(combo, setup_number() - 1);
        enable_window(combo, !cur_site_id);
    }
    filling = 0;
    return 1;
}

// Takes an edit's text into its setting (at most PASSWORD_MAX characters).
static void take_edit(win_rec *w, int id) {
    char text[PASSWORD_MAX + 1];
    get_dlg_item_text(w, id, text, sizeof text);
    // This password belongs to the settings, not to a page, so the schedule isn't marked modified.
    if (id == PW_VIEW_ALL) {
        snprintf(settings.view_all_pwd, sizeof settings.view_all_pwd, "%s", text);
        settings.view_all_pwd_set = text[0] != 0;
    } else {
        char **slot = password_slot(id == PW_ADMIN);
        // An empty edit compares as null, so leaving a blank field on a slot without a password
        // neither stores anything nor marks the schedule modified.
        if (slot && !str_equal(*slot, text[0] ? text : nullptr)) {
            str_set(text, slot);
            mark_modified();
        }
    }
    enable_dlg_item(w, PW_CLEAR, count_passwords() > 0);
}

static intptr_t password_box_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    (void)lparam;
    switch (msg) {
    case MSG_INITDIALOG:
        password_hwnd = w;
        combo_filled = 0;
        for (int id : {PW_VIEW, PW_ADMIN, PW_VIEW_ALL}) {
            win_rec *e = get_item(w, id);
            if (e) edit_limit_text(e, PASSWORD_MAX);
        }
        fill_password_dialog();
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.coset_pwd_pos);
        return 1;
    case MSG_CLOSE:
        close_passwords_box();
        return 1;
    case MSG_COMMAND: {
        // The low 16 bits hold the control id, the high 16 bits the notification code.
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        // Text is taken when the field loses the focus, not at each keystroke.
        if ((id == PW_VIEW || id == PW_ADMIN || id == PW_VIEW_ALL) && code == EDIT_KILLFOCUS && !filling) {
            take_edit(w, id);
            return 1;
        }
        if (id == PW_COMBO && code == COMBO_SELCHANGE && !filling) {
            int i = list_get_sel(get_item(w, PW_COMBO));
            // A negative index means nothing is selected. The views are redrawn only if
            // select_view_preset returns nonzero.
            if (i >= 0 && select_view_preset(i, 99, 0)) full_redraw();
            return 1;
        }
        if (id == PW_CLEAR && code == BUTTON_CLICKED) {
            char q[80];
            snprintf(q, sizeof q, "Clear all page passwords?  (%d)", count_passwords());
            if (ask_yes_no(q) == 1) {
                if (page_rec *p = password_page()) {
                    // The length is passed in groups of TEXT_GROUP strings, not in single strings.
                    free_str_array(p->pw_view, PAGE_PASSWORDS / (int)TEXT_GROUP);
                    free_str_array(p->pw_admin, PAGE_PASSWORDS / (int)TEXT_GROUP);
                }
                mark_modified();
            }
            fill_password_dialog();
            return 1;
        }
        if (id == ID_OK || id == ID_CANCEL) {
            close_passwords_box();
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

void open_password_dialog() {
    // Works as a toggle: a second call closes the box and hands the focus back to the main window.
    if (password_hwnd) {
        close_passwords_box();
        if (main_hwnd) set_focus(main_hwnd);
        return;
    }
    open_box_once(&password_hwnd, cur_site_id ? "COSET_PWD1" : "COSET_PWD", nullptr, password_box_proc,
                  &settings.coset_pwd_open);
    if (content_hwnd) {
        win_rec *b = get_item(content_hwnd, CONT_PASSWORDS);
        if (b) invalidate_rect(b, nullptr, 0);
    }
}

void close_passwords_box() {
    if (!password_hwnd) return;
    close_box(&password_hwnd, &settings.coset_pwd_open);
    if (content_hwnd) {
        win_rec *b = get_item(content_hwnd, CONT_PASSWORDS);
        if (b) invalidate_rect(b, nullptr, 0);
    }
}

// ---- The alternate publish date box ----

static win_rec *altpub_hwnd;
static int altpub_saved_date;

// Needs both a date on the first call page and at least one marked line; either alone gives 0.
int has_alt_publish_lines() {
    page_rec *p = first_call_page();
    if (!p || !p->puba) return 0;
    for (obj_rec *o = line_list; o; o = o->next)
        if (((service_rec *)o)->alt_publish) return 1;
    return 0;
}

// Puts the list's mode in place for one message and back after it.
struct altpub_mode {
    // The values found on entry. Messages can nest, for instance while the date picker runs, so an
    // inner message puts back the alternate publish mode and the outermost one the Content box's
    // own.
    signed char mode;
    uint8_t notify;
    win_rec *box;
    altpub_mode(win_rec *w) : mode(content_mode), notify(notify_mode), box(content_hwnd) {
        content_mode = CM_ALT_PUBLISH;
        notify_mode = 0;
        // The shared list code then works on this dialog instead of the Content box.
        content_hwnd = w;
    }
    ~altpub_mode() {
        content_mode = mode;
        notify_mode = notify;
        content_hwnd = box;
    }
};

// Ends the box with the answer.
static void close_altpub(int answer) {
    if (!altpub_hwnd) return;
    // The handle is cleared before the dialog ends, so a repeated close returns at the test above.
    win_rec *w = altpub_hwnd;
    altpub_hwnd = nullptr;
    end_dialog(w, answer);
}

// The date button shows the alternate last day to publish.
static void show_altpub_date(win_rec *w) {
    page_rec *p = first_call_page();
    char t[DATE_TEXT_SIZE] = "Date";
    // puba holds the day after the last day to publish, and 0 means no date: a stored 101 shows
    // day 100.
    if (p && p->puba) date_mdy(p->puba - 1, t, '/');
    set_dlg_item_text(w, ALT_DATE, t);
}

// Undoes the edits from the copies taken at MSG_INITDIALOG. The marks of the lines hold the old
// flags, so nothing else may use them while the box is open.
static void altpub_restore() {
    for (obj_rec *o = line_list; o; o = o->next) ((service_rec *)o)->alt_publish = o->mark;
    page_rec *p = first_call_page();
    if (p) p->puba = altpub_saved_date;
}

static intptr_t altpub_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    altpub_mode in_mode(w);
    switch (msg) {
    case MSG_INITDIALOG: {
        altpub_hwnd = w;
        for (obj_rec *o = line_list; o; o = o->next) o->mark = ((service_rec *)o)->alt_publish;
        page_rec *p = first_call_page();
        altpub_saved_date = p ? p->puba : 0;
        content_force_refill();
        fill_content_list(CM_ALT_PUBLISH);
        show_altpub_date(w);
        return 1;
    }
    case MSG_CLOSE:
        altpub_restore();
        close_altpub_box();
        return 1;
    case MSG_DRAWITEM:
        return content_dialog_proc(w, msg, wparam, lparam);
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff);
        if (id == ALT_DATE) {
            page_rec *p = first_call_page();
            // The picker starts at the stored last day, or at today when none is set.
            int day = p && p->puba ? p->puba - 1 : today_jd;
            int d = pick_date(w, ALT_DATE, &day, 0, 0, 0);
            // A result of 0 leaves the date as it was; picking day 100 stores 101.
            if (d && p) p->puba = d + 1;
            show_altpub_date(w);
            return 1;
        }
        if (id == ALT_HIDE) {
            // A plain click turns 0 into 1, and either 1 or 2 back into 0.
            if (key_modifiers() & KEY_MOD_ALT)
                hide_off_past_publish = 2;
            else
                hide_off_past_publish = hide_off_past_publish ? 0 : 1;
            invalidate_rect(get_item(w, ALT_HIDE), nullptr, 0);
            return 1;
        }
        if (id == ID_CANCEL) {
            altpub_restore();
            close_altpub_box();
            return 1;
        }
        // The picked date is already in the page, so OK just ends the dialog and skips the
        // restore.
        if (id == ID_OK) {
            close_altpub(ID_OK);
            return 1;
        }
        return content_dialog_proc(w, msg, wparam, lparam);
    }
    }
    return 0;
}

// Runs the box until it is answered and returns 1 for OK, else 0. By then the saved mode is back,
// so the refill rebuilds the Content box's list in its own mode.
int run_altpub(win_rec *owner) {
    intptr_t r = dialog_box("ALTPUB", owner ? owner : main_hwnd, altpub_proc, 0);
    content_force_refill();
    fill_content_list(content_mode);
    return r == ID_OK;
}

// Ends the dialog without undoing edits; the cancel paths in altpub_proc call altpub_restore
// first.
void close_altpub_box() {
    close_altpub(ID_CANCEL);
}
