// Message boxes and questions: the few routines every subsystem calls to
// tell the user something or to ask.
#include "shell/messages.h"

#include "platform/input.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "schedfile/reader.h"
#include "shell/mainwin.h"

#include <cstring>

unsigned char cancelled;
const char *ask_caption;
int prompt_box;

static const char APP_CAPTION[] = "Tarvex Scheduler";

static int show_box(const char *text, const char *caption, int flags) {
    prompt_box = 1;
    int r = plat_message_box(main_hwnd, text, caption, flags);
    prompt_box = 0;
    return r;
}

void msg_ok(const char *text) { show_box(text, APP_CAPTION, MBF_OK); }

int msg_box_flags(const char *text, int flags) { return show_box(text, APP_CAPTION, flags); }

int ask_yes_no_cancel(const char *text, char *answer, int flags) {
    cancelled = 0;
    if (answer) answer[0] = 0;
    if (load_mode) {
        if (answer) answer[0] = 'y', answer[1] = 0;
        return 1;
    }
    int r = show_box(text, ask_caption ? ask_caption : APP_CAPTION, MBF_YESNOCANCEL | flags);
    if (r == ID_YES) {
        if (answer) answer[0] = 'y', answer[1] = 0;
        return 1;
    }
    if (r == ID_NO) {
        if (answer) answer[0] = 'n', answer[1] = 0;
        return 0;
    }
    cancelled = 1;
    return 0;
}

int ask_yes_no(const char *text) { return ask_yes_no_cancel(text, nullptr, MBF_ICONQUESTION); }

int ask_yes_no_captioned(const char *caption, const char *text, int flags) {
    if (load_mode) return 1;
    return show_box(text, caption ? caption : APP_CAPTION, MBF_YESNO | flags) == ID_YES;
}

int key_modifiers() {
    int bits = 0;
    if (key_state(VKEY_SHIFT) & 0x8000) bits |= KEY_MOD_SHIFT;
    if (key_state(VKEY_CONTROL) & 0x8000) bits |= KEY_MOD_CTRL;
    if (key_state(VKEY_MENU) & 0x8000) bits |= KEY_MOD_ALT;
    return bits;
}
