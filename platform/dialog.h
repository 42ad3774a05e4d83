// Dialogs from templates: modal and modeless, with their controls by id.
//
// A dialog is a top-level window of the dialog class whose messages go to
// the program's dialog procedure. The procedure answers non-zero for what
// it handled; what it leaves the dialog does itself: MSG_CLOSE presses
// Cancel (ID_CANCEL), Enter in a field presses the default button (ID_OK
// when there is none), Esc presses Cancel, Tab moves between controls.
// MSG_INITDIALOG comes once its controls exist (wparam the first control,
// lparam the caller's parameter); a non-zero answer gives the focus to the
// first control that takes it.
//
// Templates are resources/dialog/NAME.txt, one dialog a file, "#" starting a
// comment, texts in double quotes ("" inside is one quote, \r a line break):
//     caption "Enter a value"          the title
//     font "Sans Serif" 9              optional face and point size
//     size 240 100                     optional smallest client size in pixels
//     resizable                        optional: the user may size the box
//     colstretch 1 1 / rowstretch 2 1  optional: which grid columns and rows take spare room
//     KIND ID "TEXT" ROW COL [ROWS COLS] [FLAGS]
// KIND is static, button, check, radio, group, edit, list, combo, trackbar,
// scrollbar or tab; ROW and COL place the control on a grid (0 first), ROWS and COLS
// are how many cells it spans (1 1 when left out). The grid's rows and columns
// take the size their controls need; a group box frames the cells it spans.
// FLAGS: default ownerdraw multiline password readonly number sorted
// droplist newgroup wrap center multisel vert disabled hidden, "width N" and
// "height N" (the control's least size), "limit N" (an edit's longest text).
#pragma once

#include <cstdint>

#include "platform/control.h"
#include "platform/window.h"

// The dialog procedure: non-zero when it handled the message.
typedef intptr_t (*dlg_proc)(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam);

// Opens a modeless box from the template, a tool window owned by owner,
// shown at once. Returns the dialog, null when there is no such template.
win_rec *create_dialog(const char *name, win_rec *owner, dlg_proc proc, intptr_t param);
// While on, modeless boxes made by create_dialog are shown without taking
// the keyboard from the window that has it (the boxes reopened at start,
// where the main window keeps the keyboard). Returns the setting before.
int dialogs_show_inactive(int on);
// Makes a dialog from the template as a part of parent's window: no
// frame, at the parent's corner, sized by its template; ended (destroyed)
// with end_dialog or with its parent. Null when there is no such template.
win_rec *create_child_dialog(const char *name, win_rec *parent, dlg_proc proc, intptr_t param);
// Runs a modal dialog: the owner is disabled until the dialog ends, the
// program's messages keep being dispatched meanwhile. Returns the value
// given to end_dialog, -1 when the template is missing.
intptr_t dialog_box(const char *name, win_rec *owner, dlg_proc proc, intptr_t param);
// In a test program a modal dialog is ended by the test within ms
// milliseconds, or it is ended with IDCANCEL (2) and report gets its
// template's name, so that the test fails instead of waiting for a person
// who is not there. 0 (the program) waits as long as the user does.
void dialog_answer_limit(int ms, void (*report)(const char *name));
// Ends a dialog with a value: a modal dialog's loop returns it; a modeless
// box is destroyed. Returns 1, 0 for a window that is no dialog.
int end_dialog(win_rec *dlg, intptr_t value);
// 1 when w is a live dialog.
int is_dialog(win_rec *w);
// A control the program made by hand in a box gets the box's handling of
// its controls' keys and pointer moves (hover tips), as the template's do.
void dialog_watch_control(win_rec *dlg, win_rec *ctl);
// The innermost modal dialog running now, or null.
win_rec *active_modal_dialog();

// ---- Items by id ---------------------------------------------------------------
// get_item (platform/window.h) gives a control by id; these are shortcuts.
int set_dlg_item_text(win_rec *dlg, int id, const char *text);
int get_dlg_item_text(win_rec *dlg, int id, char *buf, int size);
// Writes a number as decimal text.
int set_dlg_item_int(win_rec *dlg, int id, int value);
// Reads the item's text as a whole number; *ok (when given) tells whether
// the whole text was one.
int get_dlg_item_int(win_rec *dlg, int id, int *ok);
int check_dlg_button(win_rec *dlg, int id, int state);
int is_dlg_button_checked(win_rec *dlg, int id);
// Checks radio id and clears the others first..last.
int check_radio_button(win_rec *dlg, int first, int last, int id);
int enable_dlg_item(win_rec *dlg, int id, int enable);
// Sends a notification to the dialog as if the control had sent it.
intptr_t send_dlg_command(win_rec *dlg, int id, unsigned code);

// ---- Templates ------------------------------------------------------------------
// How many controls the template holds, -1 when it is missing or wrong
// (the number of the first wrong line goes to *bad_line when given).
int dialog_template_check(const char *name, int *bad_line);
