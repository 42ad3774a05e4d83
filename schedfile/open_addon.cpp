// The schedule file dialog's added part and the hosted password prompts.
//
// The part may put the held admin password in place of the web login
// while the dialog is up; the login is kept aside and put back when the
// dialog ends without the service having been asked, or when the service
// says no. A kept copy is wiped as soon as it is put back.
#include "schedfile/open_addon.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "model/virtual_host.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/filedlg.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "schedfile/save.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "shell/settings.h"

open_addon_hooks_rec open_addon_hooks;

static char kept_login[sizeof settings.web_login]; // the web login kept aside
static unsigned char login_kept;
static unsigned char addon_busy; // "Open from Kavri" runs

// Overwrites a text that held a password, in a way the compiler keeps.
static void wipe(char *text, size_t size) {
    volatile char *p = text;
    for (size_t i = 0; i < size; i++) p[i] = 0;
}

static void keep_login() {
    if (login_kept) return;
    memcpy(kept_login, settings.web_login, sizeof kept_login);
    login_kept = 1;
}

static void put_login_back() {
    if (!login_kept) return;
    memcpy(settings.web_login, kept_login, sizeof settings.web_login);
    wipe(kept_login, sizeof kept_login);
    login_kept = 0;
}

static void forget_kept_login() {
    wipe(kept_login, sizeof kept_login);
    login_kept = 0;
}

// The field the part works on: its own, or the hosted prompt's.
static win_rec *addon_field(win_rec *dlg) {
    if (win_rec *f = get_item(dlg, ADDON_FIELD)) return f;
    return open_dialog_field;
}

static void show_in_field(win_rec *field, const char *text) {
    if (field) set_window_text(field, text);
}

static void addon_init(win_rec *dlg) {
    win_rec *field = addon_field(dlg);
    char login[sizeof settings.web_login + 1];
    snprintf(login, sizeof login, "%.*s", (int)sizeof settings.web_login, settings.web_login);
    show_in_field(field, login);
    wipe(login, sizeof login);
    const char *held = open_addon_hooks.held_password ? open_addon_hooks.held_password() : nullptr;
    if (held && held[0]) {
        keep_login();
        show_in_field(field, held);
    }
    int at_once = open_addon_hooks.open_at_once && open_addon_hooks.open_at_once();
    if (at_once || (doc_fn && strstr(doc_fn, "checkout")))
        post_message(dlg, MSG_COMMAND, make_wparam(ADDON_OPEN, BUTTON_CLICKED), 0);
}

// "Open from Kavri": the schedule comes from the service, asked with the
// field's text as the login.
static int open_from_service(win_rec *dlg) {
    if (addon_busy) return 0;
    addon_busy = 1;
    win_rec *field = addon_field(dlg);
    char text[ADDON_TEXT + 1] = "";
    if (field) get_window_text(field, text, sizeof text);
    // Trimmed of blanks at both ends.
    char *t = text;
    while (*t == ' ') t++;
    size_t n = strlen(t);
    while (n > 0 && t[n - 1] == ' ') t[--n] = 0;
    keep_login();
    int read = open_addon_hooks.open_from_service && open_addon_hooks.open_from_service(t);
    int done = 0;
    if (!read) {
        // The service said no: the login and the field are as they were.
        put_login_back();
        if (field) {
            show_in_field(field, t);
            edit_set_sel(field, 0, -1);
            set_focus(field);
        }
    } else {
        forget_kept_login();
        done = 1;
    }
    wipe(text, sizeof text);
    addon_busy = 0;
    return done;
}

int open_addon_command(win_rec *dlg, int id) {
    if (id == ADDON_OPEN || id == ID_OK) return open_from_service(dlg);
    return 0;
}

intptr_t open_addon_hook(win_rec *dlg, unsigned msg, uintptr_t wp, intptr_t lp) {
    (void)lp;
    switch (msg) {
    case MSG_INITDIALOG:
        addon_init(dlg);
        return 0;
    case MSG_COMMAND: {
        int id = (int)lo_word(wp);
        unsigned code = hi_word(wp);
        if (id == ADDON_FIELD) {
            if (code == EDIT_SETFOCUS) {
                edit_item = ADDON_FIELD;
                edit_hook(1);
            } else if (code == EDIT_KILLFOCUS) {
                edit_hook(-1);
            }
            return 1;
        }
        if (id == ADDON_OPEN && code == BUTTON_CLICKED) {
            if (open_from_service(dlg)) end_dialog(dlg, 0);
            return 1;
        }
        return 0;
    }
    case MSG_DESTROY:
        edit_hook(-1);
        return 0;
    default:
        return 0;
    }
}

int open_schedule_dialog(const char *title, char *buffer, int size, int flags) {
    if (hosted_app) {
        // No file dialog in the hosted edition: the service password is
        // asked into the web login instead.
        keep_login();
        if (flags & 2) {
            char pwd[sizeof settings.web_login] = "";
            prompt_password = 1;
            int backup = open_addon_hooks.restoring_backup && open_addon_hooks.restoring_backup();
            prompt_dialog(backup ? "BUFRAM" : "OPENFRAM", "Kavri admin password:", pwd, sizeof pwd,
                          PROMPT_ADMIN_PWD);
            wipe(pwd, sizeof pwd);
        }
        put_login_back();
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    file_addon part{"OPEN_ADDON", open_addon_hook, 0};
    int got = plat_schedule_dialog(main_hwnd, (flags & 1) ? FILEDLG_SAVE : FILEDLG_OPEN, title, nullptr,
                                   buffer, size, (flags & 2) ? &part : nullptr);
    put_login_back();
    return got;
}
