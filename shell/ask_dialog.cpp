// Question dialogs from templates.
#include "shell/ask_dialog.h"

#include <cstring>

#include "platform/dialog.h"
#include "platform/messages.h"
#include "shell/messages.h"

// Shows a question template as a modal dialog and turns the button pressed into an answer.
// ask_dialog and ask_ync leave the texts in file statics, the dialog procedure puts them into the
// controls when the box opens, and the statics are cleared once it closes. They hold one question
// at a time and keep only pointers, so the texts must live until the answer is in.
win_rec *question_box;
int (*ask_clinic_page_hook)();

namespace {

int ask_item;
const char *ask_text;
const char *ync_caption, *ync_yes, *ync_no; // ask_ync's texts while its dialog is up

intptr_t ask_dialog_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        question_box = dlg;
        if (ask_item == ASK_YNC_ITEM) {
            if (ask_text) set_dlg_item_text(dlg, YNC_QUESTION, ask_text);
            if (ync_yes) set_dlg_item_text(dlg, 6, ync_yes);
            if (ync_no) set_dlg_item_text(dlg, 7, ync_no);
            if (ync_caption) set_window_text(dlg, ync_caption);
        } else if (ask_item && ask_text)
            set_dlg_item_text(dlg, ask_item, ask_text);
        if (ask_item == ASK_MESSAGE_ITEM && ask_clinic_page_hook && ask_clinic_page_hook())
            set_dlg_item_text(dlg, 7, "Create a new clinic");
        return 1;
    case MSG_COMMAND:
        // The low word of wparam is the control's id, which becomes the dialog's result.
        end_dialog(dlg, (intptr_t)(wparam & 0xFFFF));
        return 1;
    case MSG_CLOSE:
        end_dialog(dlg, 2);
        return 1;
    }
    return 0;
}

// Item and text go unused here because the dialog procedure reads them from the statics; a
// replacement runner gets them as arguments.
intptr_t run_template(const char *template_name, int, const char *) {
    return dialog_box(template_name, main_hwnd, ask_dialog_proc, 0);
}

} // namespace

intptr_t (*ask_dialog_runner)(const char *template_name, int item, const char *text) = run_template;

intptr_t ask_dialog(const char *template_name, int item, const char *text) {
    cancelled = 0;
    ask_item = item;
    ask_text = text;
    intptr_t r = ask_dialog_runner ? ask_dialog_runner(template_name, item, text) : -1;
    ask_item = 0;
    ask_text = nullptr;
    question_box = nullptr;
    // Cancel and No both return 0, so a caller that must tell them apart has to look at cancelled,
    // which is cleared at the start of each question.
    switch (r) {
    case 2:
        cancelled = 1;
        return 0;
    case 6:
        return 1;
    case 7:
        return 0;
    }
    return r;
}

intptr_t ask_dialog_run(const char *template_name) {
    return ask_dialog(template_name, 0, nullptr);
}

intptr_t ask_ync(const char *caption, const char *question, const char *yes_text, const char *no_text) {
    ync_caption = caption;
    ync_yes = yes_text;
    ync_no = no_text;
    // The length picks the template; a null question takes YNC3 and leaves the template's own text
    // standing.
    intptr_t r = ask_dialog(question && strlen(question) >= 100 ? "YNC4" : "YNC3", ASK_YNC_ITEM, question);
    ync_caption = ync_yes = ync_no = nullptr;
    return r;
}
