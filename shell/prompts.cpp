// Prompts and popup menus.
//
// A prompt is a modal dialog over the main window whose procedure
// (shell/prompt_box.cpp, through prompt_hooks) fills
// the template's controls by kind and checks the answer before it lets the
// dialog end; a refused answer keeps the prompt open with a warning.
#include "shell/prompts.h"

#include <cstdio>
#include <cstring>

#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "shell/messages.h"

// Runs modal prompts and popup menus, both of which pass their results through globals.
// prompt_dialog publishes the request in the prompt variables, lets the hooked procedure work on
// them until the dialog ends, then clears the one-time ones. popup_menu_titled numbers its items
// from 271, popup_track turns the pick into a posted command and dispatches it, and
// popup_note_command converts that id back to an index, from which the letter is taken.
char *prompt_buf;
int prompt_len;
const char *prompt_msg;
unsigned char prompt_kind;
win_rec *prompt_hwnd;
obj_rec *prompt_type_list;
unsigned char prompt_password;
win_rec *open_dialog_field;

unsigned char popup_letter;
unsigned char popup_capture;
unsigned char popup_choice = 255;
unsigned char popup_tracking;
int popup_pos;
const unsigned char *popup_checks;
prompt_hooks_rec prompt_hooks;

int prompt_dialog(const char *template_name, const char *message, char *buffer, int length, int kind) {
    cancelled = 0;
    prompt_buf = buffer;
    prompt_len = length;
    prompt_msg = message;
    prompt_kind = (unsigned char)kind;
    // The calls with 0 before the dialog and 1 after it bracket the prompt and must stay paired.
    if (prompt_hooks.hold_timers) prompt_hooks.hold_timers(0);
    if (prompt_hooks.proc) dialog_box(template_name, main_hwnd, prompt_hooks.proc, 0);
    if (prompt_hooks.hold_timers) prompt_hooks.hold_timers(1);
    prompt_hwnd = nullptr;
    prompt_password = 0;
    open_dialog_field = nullptr;
    return 0;
}

// ===========================================================================
// Popup menus
// ===========================================================================

int menu_text_letter(const char *text) {
    if (!text || !*text) return 0;
    const char *p = text;
    for (;;) {
        const char *amp = strchr(p, '&');
        if (!amp) return (unsigned char)*p;
        if (amp[1] == '&') {
            // A doubled ampersand is a literal one, so the search resumes after it: "Save &&
            // E&xit" gives 'x'.
            p = amp + 2;
            continue;
        }
        return (unsigned char)amp[1];
    }
}

void popup_note_command(unsigned id) {
    if ((id >= 271 && id <= 330) || popup_capture) popup_choice = (unsigned char)(id - 271);
}

void popup_track(menu_rec *menu, int x, int y) {
    popup_tracking = 1;
    // The choice is posted as the command it is, then every waiting command is taken and dispatched.
    int id = track_popup_menu(menu, TRACK_LEFTALIGN | TRACK_RETURNCMD, x, y, main_hwnd);
    if (id > 0 && main_hwnd)
        post_message(main_hwnd, MSG_COMMAND, (uintptr_t)id, 0);
    else if (id > 0)
        popup_note_command((unsigned)id);
    msg_rec m;
    while (peek_message(&m, nullptr, MSG_COMMAND, MSG_COMMAND, PEEK_REMOVE)) {
        // The id is noted first so that the handler dispatched next finds popup_choice already
        // set.
        popup_note_command(lo_word(m.wparam));
        dispatch_message(&m);
    }
    drop_mouse_messages();
    popup_tracking = 0;
}

int popup_menu(const char *const *items, const unsigned char *checks) {
    return popup_menu_titled(nullptr, items, checks);
}

int popup_menu_titled(const char *title, const char *const *items, const unsigned char *checks) {
    popup_checks = checks;
    menu_rec *m = create_popup_menu();
    if (title && *title) {
        // Id 270 lies just below the choice range and the entry is disabled, so the title takes up
        // no index.
        append_menu(m, MENU_STRING | MENU_DISABLED, 270, title);
        append_menu(m, MENU_SEPARATOR, 0, nullptr);
    }
    for (int i = 0; items && items[i]; i++) {
        if (!*items[i]) {
            append_menu(m, MENU_SEPARATOR, 0, nullptr);
            continue;
        }
        unsigned f = MENU_STRING | (checks && checks[i] ? (unsigned)MENU_CHECKED : 0u);
        // Separators use up an index too: for "Cut", "", "Paste" the ids are 271 and 273, and
        // Paste comes back as choice 2, its place in items.
        append_menu(m, f, (uintptr_t)(271 + i), items[i]);
    }
    int x, y;
    if (popup_pos >= 2) {
        // The packed form holds x in the low half: 13107500 is 200 * 65536 + 300, so x is 300 and
        // y is 200.
        x = popup_pos & 0xFFFF;
        y = (popup_pos >> 16) & 0xFFFF;
    } else {
        point_rec p = cursor_pos();
        x = p.x;
        y = p.y;
    }
    // Set before tracking so that a dismissed menu still reads 255 afterwards.
    popup_choice = 255;
    popup_track(m, x, y);
    drop_mouse_messages();
    destroy_menu(m);
    popup_checks = nullptr;
    popup_pos = 0;
    if (popup_choice == 255 || !items) {
        popup_letter = 0;
        return 0;
    }
    int n = 0;
    while (items[n]) n++;
    popup_letter = popup_choice < n ? (unsigned char)menu_text_letter(items[popup_choice]) : 0;
    int c = popup_letter;
    // popup_letter keeps the case as written; just the returned letter is lowered.
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}
