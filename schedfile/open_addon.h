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
