// Message boxes: a text, a caption, buttons and an icon; the answer.
//
// Texts are the program's bytes with "\r" (or "\r\n") as line breaks.
// In test mode nothing is shown: answers come from a script the test
// pushed, and every box that would have been shown is recorded.
#pragma once

struct win_rec;

// Button sets and icons, by their Win32 values, which callers combine.
enum {
    MBF_OK = 0,
    MBF_OKCANCEL = 1,
    MBF_ABORTRETRYIGNORE = 2,
    MBF_YESNOCANCEL = 3,
    MBF_YESNO = 4,
    MBF_RETRYCANCEL = 5,
    MBF_ICONSTOP = 16,
    MBF_ICONQUESTION = 32,
    MBF_ICONWARNING = 48,
    MBF_ICONINFO = 64,
    MBF_DEFBUTTON2 = 256,
    MBF_DEFBUTTON3 = 512,
};

// Results.
enum { ID_OK = 1, ID_CANCEL = 2, ID_ABORT = 3, ID_RETRY = 4, ID_IGNORE = 5, ID_YES = 6, ID_NO = 7 };

// Shows a modal box over owner's window (null: no owner) and returns the
// button id. The program's timers and posted messages keep being
// dispatched while the box is up.
int plat_message_box(win_rec *owner, const char *text, const char *caption, int flags);

// Test mode: while on, plat_message_box shows nothing, records the box and
// returns the next scripted answer, or the box's default button when the
// script is empty (the first button, or the second/third with DEFBUTTON2/3).
void msgbox_test_mode(int on);
// In a test program a box shown for real (test mode off) is answered by the
// test within ms milliseconds, or it is closed with its default button and
// report gets its text, so that the test fails instead of waiting for a
// person who is not there. 0 (the program) waits as long as the user does.
void msgbox_answer_limit(int ms, void (*report)(const char *text));
void msgbox_push_answer(int id);
void msgbox_clear();                  // empties the script and the record
int msgbox_shown_count();             // boxes recorded since the last clear
const char *msgbox_shown_text(int i); // text of box i (0 first), null past the end
const char *msgbox_shown_caption(int i);
int msgbox_shown_flags(int i);
win_rec *msgbox_shown_owner(int i); // the owner box i was given
