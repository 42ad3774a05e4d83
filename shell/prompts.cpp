// Prompts and popup menus.
//
// A prompt is a modal dialog over the main window whose procedure fills
// the template's controls by kind and checks the answer before it lets the
// dialog end; a refused answer keeps the prompt open with a warning.
#include "shell/prompts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/rect.h"
#include "model/term.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "shell/dialog_helpers.h"
#include "shell/dispatch.h"
#include "shell/mainwin.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "web/hosted.h"

char *prompt_buf;
int prompt_len;
const char *prompt_msg;
unsigned char prompt_kind;
win_rec *prompt_hwnd;
obj_rec *prompt_type_list;

unsigned char popup_letter;
int popup_pos;
const unsigned char *popup_checks;

static const char *const month_names[] = {"January",  "February", "March",  "April",     "May",
                                          "June",     "July",     "August", "September", "October",
                                          "November", "December", nullptr};

// Copies at most size-1 bytes and a NUL.
static void copy_bounded(char *dst, int size, const char *src) {
    if (!dst || size <= 0) return;
    snprintf(dst, (size_t)size, "%s", src ? src : "");
}

// ===========================================================================
// The prompt's procedure
// ===========================================================================

void prompt_end(win_rec *dialog, intptr_t result) {
    end_dialog(dialog, result);
}

int prompt_accept(win_rec *dialog) {
    int accepted = 1;
    if (get_item(dialog, PROMPT_EDIT)) get_dlg_item_text(dialog, PROMPT_EDIT, prompt_buf, prompt_len);
    switch (prompt_kind) {
    case PROMPT_NEW_TYPE:
        if (match_objs(OBJ_SKILL, prompt_buf, MATCH_EXACT)) {
            char t[160];
            snprintf(t, sizeof t, "A page for %s already exists", prompt_buf);
            msg_box_flags(t, MBF_ICONWARNING);
            accepted = 0;
        }
        break;
    case PROMPT_ROTATIONS: {
        int v = atoi(prompt_buf);
        if (v < 1 || v > 60) {
            msg_box_flags("Enter a value from 1 to 60.", MBF_ICONWARNING);
            accepted = 0;
        }
        break;
    }
    case PROMPT_PICK_TYPE: {
        win_rec *l = get_item(dialog, PROMPT_TYPE_LIST);
        int sel = l ? list_get_sel(l) : -1;
        if (sel >= 0)
            list_get_text(l, sel, prompt_buf, prompt_len);
        else
            copy_bounded(prompt_buf, prompt_len, "");
        break;
    }
    case PROMPT_REASSIGN:
    case PROMPT_DEPARTMENT:
    case PROMPT_MONTH: {
        int id = prompt_kind == PROMPT_REASSIGN     ? 1442
                 : prompt_kind == PROMPT_DEPARTMENT ? 1414
                                                    : PROMPT_MONTH_COMBO;
        char t[80];
        get_combo_text(dialog, id, t);
        copy_bounded(prompt_buf, prompt_len, t);
        if (prompt_kind == PROMPT_DEPARTMENT) accepted = 0;
        break;
    }
    case PROMPT_ADMIN_PWD:
        cancelled = 1;
        break;
    default:
        break;
    }
    term_printf("dbok %d\n", accepted);
    if (accepted) prompt_end(dialog, 1);
    return accepted;
}

// Puts the prompt at its saved place, or in the middle of the work area,
// when the middle of its top edge and its centre lie on a monitor.
static void place_prompt(win_rec *dlg) {
    rect_rec r, wa;
    get_window_rect(dlg, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = settings.prompt_pos[0], y = settings.prompt_pos[1];
    if (x == 0 && y == 0) {
        work_area(&wa);
        x = wa.right / 2 - w / 2;
        y = wa.bottom / 2 - h / 2;
    }
    if (hosted_app) return;
    if (point_on_monitor(x + w / 2, y) && point_on_monitor(x + w / 2, y + h / 2)) {
        rect_rec cr;
        get_client_rect(dlg, &cr);
        move_window(dlg, x, y, cr.right, cr.bottom, 0);
    }
}

static void prompt_init(win_rec *dlg) {
    prompt_hwnd = dlg;
    if (prompt_msg && *prompt_msg) set_window_text(dlg, prompt_msg);
    if (prompt_kind == PROMPT_PICK_TYPE) {
        fill_node_listbox(dlg, PROMPT_TYPE_LIST, prompt_type_list ? prompt_type_list : skill_list);
    } else if (prompt_kind == PROMPT_MONTH) {
        win_rec *c = fill_combo(dlg, PROMPT_MONTH_COMBO, month_names, nullptr);
        int m = default_acad_start_month();
        if (c && m >= 1 && m <= 12) list_set_sel(c, m - 1);
    } else if (win_rec *e = get_item(dlg, PROMPT_EDIT)) {
        edit_limit_text(e, prompt_len - 1);
        set_window_text(e, prompt_buf ? prompt_buf : "");
        edit_set_sel(e, 0, -1);
    }
    if (prompt_kind == PROMPT_REASSIGN) set_window_text(dlg, "Off-schedule reassignment");
    if (prompt_kind == PROMPT_REASSIGN && prompt_msg) set_dlg_item_text(dlg, 1367, prompt_msg);
    place_prompt(dlg);
    if (win_rec *e = get_item(dlg, PROMPT_EDIT)) set_focus(e);
}

static intptr_t prompt_proc(win_rec *dlg, unsigned msg, uintptr_t wp, intptr_t lp) {
    (void)lp;
    switch (msg) {
    case MSG_INITDIALOG:
        prompt_init(dlg);
        return 1;
    case MSG_MOVE: {
        rect_rec r;
        if (get_window_rect(dlg, &r) && is_visible(dlg)) {
            settings.prompt_pos[0] = r.left;
            settings.prompt_pos[1] = r.top;
        }
        return 0;
    }
    case MSG_CLOSE:
        prompt_accept(dlg);
        return 1;
    case MSG_COMMAND: {
        int id = (int)lo_word(wp);
        unsigned code = hi_word(wp);
        if (id == ID_OK) {
            prompt_accept(dlg);
        } else if (id == ID_CANCEL) {
            cancelled = 1;
            copy_bounded(prompt_buf, prompt_len, "");
            prompt_end(dlg, 0);
        } else if (id == PROMPT_EDIT || id == PROMPT_TYPE_LIST || id == 1353 || id == 1442 ||
                   id == PROMPT_MONTH_COMBO || id == 1498 || id == 1499) {
            // The field's own notices (focus, typing) and the lists' choices end nothing.
        } else if (code == BUTTON_CLICKED) {
            prompt_end(dlg, 0);
        }
        return 1;
    }
    default:
        return 0;
    }
}

int prompt_dialog(const char *template_name, const char *message, char *buffer, int length, int kind) {
    cancelled = 0;
    prompt_buf = buffer;
    prompt_len = length;
    prompt_msg = message;
    prompt_kind = (unsigned char)kind;
    dialog_box(template_name, main_hwnd, prompt_proc, 0);
    prompt_hwnd = nullptr;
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
        append_menu(m, MENU_STRING | MENU_DISABLED, 270, title);
        append_menu(m, MENU_SEPARATOR, 0, nullptr);
    }
    for (int i = 0; items && items[i]; i++) {
        if (!*items[i]) {
            append_menu(m, MENU_SEPARATOR, 0, nullptr);
            continue;
        }
        unsigned f = MENU_STRING | (checks && checks[i] ? (unsigned)MENU_CHECKED : 0u);
        append_menu(m, f, (uintptr_t)(271 + i), items[i]);
    }
    int x, y;
    if (popup_pos >= 2) {
        x = popup_pos & 0xFFFF;
        y = (popup_pos >> 16) & 0xFFFF;
    } else {
        point_rec p = cursor_pos();
        x = p.x;
        y = p.y;
    }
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
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}
