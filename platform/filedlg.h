// The common open and save dialogs for files.
//
// In test mode nothing is shown: each dialog takes the next scripted
// answer (a path, or a cancel) and is recorded.
#pragma once

#include "platform/dialog.h"

struct win_rec;

enum { FILEDLG_SAVE = 1, FILEDLG_OPEN = 2 };

// Shows the open (FILEDLG_OPEN: the file must exist) or save (FILEDLG_SAVE:
// an existing file is overwritten only after a question) dialog, modal over
// owner, which is disabled meanwhile. filter is "text|patterns|text|patterns"
// ("Scheduler files (*.sch)|*.sch|All files (*.*)|*"); default_ext is added
// to a saved name without one; start_dir, when given, is where it starts,
// else the folder of the path in buffer. *x, *y (when given and *y >= 20)
// place the dialog's corner and receive where the user left it. buffer
// (size bytes) holds the starting name and receives the chosen path.
// Returns 1 for a chosen file, 0 for a cancel.
int plat_file_dialog(win_rec *owner, int flags, const char *title, const char *filter,
                     const char *default_ext, const char *start_dir, char *buffer, int size, int *x, int *y);

// An added part of a file dialog: the controls of a dialog template shown
// below the dialog's own, with a procedure of the program's that gets
// MSG_INITDIALOG, the controls' notifications and MSG_DESTROY like any
// dialog. end_dialog on the added part closes the whole dialog without a
// file. While the dialog is up the program's messages keep being dispatched.
struct file_addon {
    const char *template_name;
    dlg_proc proc;
    intptr_t param;
};
int plat_file_dialog_addon(win_rec *owner, int flags, const char *title, const char *filter,
                           const char *default_ext, const char *start_dir, char *buffer, int size, int *x,
                           int *y, const file_addon *addon);

// The schedule files' dialog: "Scheduler files (*.sch)" and "All files
// (*.*)", default extension "sch", a 200-byte path. Until the user has
// moved it during this run, it opens 250 pixels left of and 150 above the
// centre of the owner's client area; afterwards where the user left it.
int plat_schedule_dialog(win_rec *owner, int flags, const char *title, const char *start_dir, char *buffer,
                         int size, const file_addon *addon);

// Test mode.
void filedlg_test_mode(int on);
// In test mode: act runs while a dialog is "shown", with its added part
// (null without one) made and initialised, before the scripted answer is
// taken. Null stops it.
void filedlg_test_act(void (*act)(win_rec *addon));
void filedlg_push_answer(const char *path); // null scripts a cancel
void filedlg_clear();
int filedlg_shown_count();
const char *filedlg_shown_title(int i);
int filedlg_shown_flags(int i);
const char *filedlg_shown_filter(int i);
