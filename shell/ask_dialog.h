// Question dialogs from templates: a template's buttons give the answer.
//
// The button with id 6 is Yes and id 7 No; id 2 (Cancel, Esc or closing
// the box) sets `cancelled`. Any other button's id comes back as it is.
#pragma once

#include <cstdint>

struct win_rec;

extern win_rec *question_box; // the question dialog now open, or null
// 1 while the current page is a clinic page (the shell asks the model); null: never.
extern int (*ask_clinic_page_hook)();

enum { ASK_MESSAGE_ITEM = 65535 }; // the template's message static
enum { ASK_YNC_ITEM = -2, YNC_QUESTION = 1405 };

// Runs the template modally over the main window: 1 for Yes, 0 for No, 0
// with `cancelled` set for Cancel, another button's id as it is, -1 when
// the template is missing.
intptr_t ask_dialog_run(const char *template_name);
// ask_dialog_run with one item's text replaced first (ASK_MESSAGE_ITEM the
// message static). On a clinic page the message dialogs' No button reads
// "Create a new clinic".
intptr_t ask_dialog(const char *template_name, int item, const char *text);
// The dialog behind ask_dialog_run; tests replace it to answer without a
// box (the template name and the item text it would show).
extern intptr_t (*ask_dialog_runner)(const char *template_name, int item, const char *text);
// A Yes/No/Cancel question with its own caption and button texts ("YNC4",
// with a taller question, from 100 characters on, else "YNC3"); answers as
// ask_dialog.
intptr_t ask_ync(const char *caption, const char *question, const char *yes_text, const char *no_text);
