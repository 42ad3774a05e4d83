// The schedule file dialog with its added part, and the hosted edition's
// password prompts in its place.
//
// Opening shows the common dialog with the part "Kavri admin password:"
// (field 1390, masked) and "Open from Kavri" (1353), which opens the
// schedule from the service instead of a file. The field's text is a
// password: it is never written to the debug log, and every copy the part
// keeps aside is wiped once it is put back.
#pragma once

#include <cstdint>

struct win_rec;

enum { ADDON_FIELD = 1390, ADDON_OPEN = 1353, ADDON_TEXT = 22 };

// The dialog behind choose_schedule_file (flags 1 save, 2 open): 1 with
// the chosen path in buffer, 0 for none.
int open_schedule_dialog(const char *title, char *buffer, int size, int flags);
// The added part's procedure.
intptr_t open_addon_hook(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam);
// The part's commands, also handed the OK of the hosted password prompt
// (whose field is then the part's field). 1 when the open is complete and
// the dialog may close.
int open_addon_command(win_rec *dlg, int id);

// What the part asks of the web client, set by the shell at start
// (shell/layer_hooks.cpp); a null hook answers no.
struct open_addon_hooks_rec {
    // The held admin password the part shows in place of the login, or null.
    const char *(*held_password)();
    // 1 when the web client asks for "Open from Kavri" at once.
    int (*open_at_once)();
    // 1 while the command that restores a server backup runs.
    int (*restoring_backup)();
    // Opens the schedule from the service with the field's trimmed text as
    // the login: 1 when it was read, 0 when the service said no.
    int (*open_from_service)(const char *login);
};
extern open_addon_hooks_rec open_addon_hooks;
