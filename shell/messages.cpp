// Message boxes and questions: the few routines every subsystem calls to
// tell the user something or to ask.
#include "shell/messages.h"

#include "platform/input.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/window.h"

#include <cstdio>

#include <cstring>

// Shows message boxes, asks yes/no questions and reads keyboard and mouse state. The msg_ and ask_
// routines go through show_box, which passes main_hwnd as owner to message_box, and message_box
// holds prompt_box at 1 during the platform call. A Yes/No/Cancel question reports through its
// return value and through cancelled, so a caller reads cancelled before asking again. With
// load_mode set, the questions return yes before they reach show_box.
win_rec *main_hwnd;
unsigned char cancelled;
unsigned char load_mode;
point_rec mouse_pos = {0, 0};
int (*held_mod_keys_hook)();
const char *ask_caption;
int prompt_box;

static const char APP_CAPTION[] = "Tarvex Scheduler";

int message_box(win_rec *owner, const char *text, const char *caption, int flags) {
    prompt_box = 1;
    int r = plat_message_box(owner, text, caption, flags);
    prompt_box = 0;
    return r;
}

static int show_box(const char *text, const char *caption, int flags) {
    return message_box(main_hwnd, text, caption, flags);
}

void msg_ok(const char *text) { show_box(text, APP_CAPTION, MBF_OK); }

int msg_ok_captioned(const char *text, const char *caption) {
    return show_box(text, caption ? caption : APP_CAPTION, MBF_OK);
}

// The program's string table.
static const char *const string_table[] = {
    nullptr,
    "Could not open file.",
    "You cannot swap these two cells;  they contain different types of information.",
};

const char *string_of_id(int id) {
    // Entry 0 is a null placeholder, so id 0 is refused; with three entries the valid ids are 1
    // and 2.
    if (id < 1 || id >= (int)(sizeof string_table / sizeof string_table[0])) return nullptr;
    return string_table[id];
}

int msg_string_id(int id) {
    const char *text = string_of_id(id);
    if (!text) return 0;
    char shown[501];
    snprintf(shown, sizeof shown, "%s", text);
    return show_box(shown, APP_CAPTION, MBF_OK);
}

int msg_box_flags(const char *text, int flags) { return show_box(text, APP_CAPTION, flags); }

// No and Cancel both return 0. Cancel leaves answer empty and sets cancelled, so a caller that
// passes a null answer can tell them apart only by cancelled.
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
    // The hook's bits are merged with the real keys: Shift held (3) and a hook answering Ctrl (4)
    // give 7.
    if (held_mod_keys_hook) bits |= held_mod_keys_hook();
    return bits;
}

// The result is 0x8000 rather than 1 for a pressed key, so test it for non-zero.
int key_down(int vk) {
    return key_state(vk) & 0x8000;
}

int key_repeat_pending(int vk) {
    msg_rec m;
    // The peek yields one key-down message of whichever key; if it belongs to another key the
    // answer is 0.
    if (!peek_message(&m, nullptr, MSG_KEYDOWN, MSG_KEYDOWN, PEEK_NOREMOVE | PEEK_NOYIELD)) return 0;
    return m.wparam == (uintptr_t)vk;
}

int cursor_client_pos(win_rec *w) {
    point_rec p = cursor_pos();
    if (w) screen_to_client(w, &p);
    mouse_pos = p;
    return p.x;
}

void mouse_pos_from_lparam(intptr_t lparam) {
    mouse_pos.x = (int)(uint16_t)(lparam & 0xFFFF);
    mouse_pos.y = (int)(uint16_t)((lparam >> 16) & 0xFFFF);
}

void drop_mouse_messages() {
    purge_messages(nullptr, MSG_LBUTTONDOWN, MSG_MOUSEWHEEL);
}
