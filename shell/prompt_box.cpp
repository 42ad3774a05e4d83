// The prompt's procedure: prompt_dialog (shell/prompts.cpp) runs it through
// prompt_hooks. It fills the template's controls by kind and checks the
// answer before it lets the dialog end; a refused answer keeps the prompt
// open with a warning.
#include "shell/prompt_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/rect.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "panels/paging_options.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "rules/list_item.h"
#include "rules/node_listbox.h"
#include "schedfile/open_addon.h"
#include "shell/dialog_helpers.h"
#include "shell/dialog_layout.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "shell/timers.h"
#include "web/client_state.h"
#include "web/hosted.h"

static unsigned char prompt_enlarge; // kind 6 with a long bar text: the box opens larger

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

// Ends the prompt with a result.
static void prompt_end(win_rec *dialog, intptr_t result) {
    if (prompt_kind == PROMPT_ADMIN_PWD) open_dialog_field = nullptr;
    end_dialog(dialog, result);
}

// The OK and close path: reads and validates; 1 when the prompt ended.
static int prompt_accept(win_rec *dialog) {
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
        if (prompt_enlarge) {
            move_window(dlg, x, y, cr.right * 3 / 2, cr.bottom * 3 / 2, 1);
            // The long text gets the room: the field follows the wider box.
            if (win_rec *e = get_item(dlg, PROMPT_EDIT)) dialog_layout(dlg, e, ANCHOR_RIGHT);
        } else {
            move_window(dlg, x, y, cr.right, cr.bottom, 0);
        }
    }
}

// The record the cursor cell refers to for the panels: the service or
// clinic of the cell, else the row's line or service on pages whose rows
// are services; null when there is none.
static obj_rec *cursor_record() {
    if (!cpg) return nullptr;
    int ck = cursor_cell_kind();
    if (ck == CK_SERVICE || ck == CK_CLINIC) return cur_cell_obj();
    return svc_rows ? cur_row : nullptr;
}

// Replaces the first "%s" of a control's text by a name. The text is the
// template's; the name is put in as it stands, never read as a format.
static void fill_in_name(win_rec *dlg, int id, const char *name) {
    char t[200], out[300];
    if (!get_dlg_item_text(dlg, id, t, sizeof t)) return;
    const char *at = strstr(t, "%s");
    if (!at) return;
    snprintf(out, sizeof out, "%.*s%s%s", (int)(at - t), t, name ? name : "", at + 2);
    set_dlg_item_text(dlg, id, out);
}

// Kind 6: the colour combo, the row's bar colour chosen.
static void fill_bar_colors(win_rec *dlg, const service_rec *row) {
    fill_color_combo(dlg, PROMPT_BAR_COLOR);
    win_rec *c = get_item(dlg, PROMPT_BAR_COLOR);
    for (int i = 0; c && row && i < list_count(c); i++)
        if (list_get_data(c, i) == row->bar_color) list_set_sel(c, i);
}

// Kind 7: "-- blank --" and every off-schedule service; the last whose
// name begins with "v" is chosen.
static void fill_reassign_combo(win_rec *dlg) {
    win_rec *c = get_item(dlg, PROMPT_SVC_COMBO);
    if (!c) return;
    list_reset(c);
    list_add(c, "-- blank --");
    int pick = -1;
    for (obj_rec *o = service_list; o; o = o->next) {
        if (((service_rec *)o)->nlines >= 0) continue;
        int at = list_add(c, o->name);
        list_set_data(c, at, o->id);
        if (o->name[0] == 'v' || o->name[0] == 'V') pick = at;
    }
    if (pick >= 0) list_set_sel(c, pick);
}

// Kind 11: the Open Portal's user name and password are used only with it.
static void enable_portal_texts(win_rec *dlg, int on) {
    enable_dlg_item(dlg, PROMPT_PORTAL_USER, on);
    enable_dlg_item(dlg, PROMPT_PORTAL_PASSWORD, on);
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
        if (prompt_password) set_window_style_bits(e, CS_PASSWORD, 1);
        edit_limit_text(e, prompt_len - 1);
        set_window_text(e, prompt_buf ? prompt_buf : "");
        if (chko_busy)
            edit_set_sel(e, -1, -1);
        else
            edit_set_sel(e, 0, -1);
    }
    prompt_enlarge = 0;
    switch (prompt_kind) {
    case PROMPT_PAGER:
        if (obj_rec *svc = cursor_record()) fill_in_name(dlg, PROMPT_PAGER_TEXT, svc->name);
        break;
    case PROMPT_SEPARATOR:
        if (get_item(dlg, PROMPT_SEP_CHECK) && cur_row && svc_rows) {
            service_rec *row = (service_rec *)cur_row;
            fill_bar_colors(dlg, row);
            char t[160];
            snprintf(t, sizeof t, "Separator bar above %s", row->name);
            set_dlg_item_text(dlg, PROMPT_SEP_CHECK, t);
            check_dlg_button(dlg, PROMPT_SEP_CHECK, row->whos_on_separator ? CHECK_ON : CHECK_OFF);
            prompt_enlarge = prompt_buf && strlen(prompt_buf) >= 100;
        }
        break;
    case PROMPT_REASSIGN:
        set_window_text(dlg, "Off-schedule reassignment");
        if (prompt_msg) set_dlg_item_text(dlg, PROMPT_MESSAGE, prompt_msg);
        fill_reassign_combo(dlg);
        break;
    case PROMPT_DEPARTMENT:
        if (prompt_buf && (unsigned char)prompt_buf[0] == 255)
            enable_dlg_item(dlg, PROMPT_DEPT_COMBO, 0);
        else
            fill_xwl_targets(get_item(dlg, PROMPT_DEPT_COMBO));
        check_dlg_button(dlg, PROMPT_NO_CHECKOUT, no_checkout ? CHECK_ON : CHECK_OFF);
        check_dlg_button(dlg, PROMPT_NO_OPEN_LAST, no_open_last ? CHECK_ON : CHECK_OFF);
        break;
    case PROMPT_PAGING:
        check_dlg_button(dlg, PROMPT_WCTP, paging_wctp ? CHECK_ON : CHECK_OFF);
        check_dlg_button(dlg, PROMPT_PORTAL, paging_portal ? CHECK_ON : CHECK_OFF);
        set_dlg_item_text(dlg, PROMPT_PORTAL_USER, portal_user);
        set_dlg_item_text(dlg, PROMPT_PORTAL_PASSWORD, portal_password);
        enable_portal_texts(dlg, paging_portal);
        break;
    case PROMPT_ADMIN_PWD:
        open_dialog_field = get_item(dlg, PROMPT_EDIT);
        break;
    default:
        break;
    }
    place_prompt(dlg);
    if (win_rec *e = get_item(dlg, PROMPT_EDIT)) set_focus(e);
}

// Kind 8: a department chosen. The buffer gets its number; an entry that
// names the number and later "++" passes that part on with it.
static void take_department(win_rec *dlg) {
    win_rec *c = get_item(dlg, PROMPT_DEPT_COMBO);
    int sel = c ? list_get_sel(c) : -1;
    if (sel < 1) return;
    uintptr_t data = (uintptr_t)list_get_data(c, sel);
    int number = (int)(data & 0xFFFF);
    web_department = (unsigned char)((data >> 16) & 0xFF);
    char num[16], text[200];
    snprintf(num, sizeof num, "%d", number);
    list_get_text(c, sel, text, sizeof text);
    const char *at = strcasestr(text, num);
    const char *plus = at ? strstr(at + strlen(num), "++") : nullptr;
    if (plus)
        snprintf(prompt_buf, (size_t)prompt_len, "%s %s", num, plus);
    else
        copy_bounded(prompt_buf, prompt_len, num);
    prompt_end(dlg, 0);
}

static void prompt_command(win_rec *dlg, int id, unsigned code) {
    service_rec *row = prompt_kind == PROMPT_SEPARATOR && svc_rows ? (service_rec *)cur_row : nullptr;
    switch (id) {
    case ID_OK:
        if (prompt_kind == PROMPT_ADMIN_PWD) {
            if (open_addon_command(dlg, ID_OK)) prompt_end(dlg, 0);
            return;
        }
        if (prompt_kind == PROMPT_PAGING) {
            // Read back before the box goes; 19 characters each.
            if (get_item(dlg, PROMPT_PORTAL_USER))
                get_dlg_item_text(dlg, PROMPT_PORTAL_USER, portal_user, sizeof portal_user);
            if (get_item(dlg, PROMPT_PORTAL_PASSWORD))
                get_dlg_item_text(dlg, PROMPT_PORTAL_PASSWORD, portal_password, sizeof portal_password);
        }
        prompt_accept(dlg);
        return;
    case ID_CANCEL:
        cancelled = 1;
        copy_bounded(prompt_buf, prompt_len, "");
        prompt_end(dlg, 0);
        return;
    case PROMPT_SEP_CHECK:
        if (code != BUTTON_CLICKED) return;
        if (row) {
            row->whos_on_separator = !row->whos_on_separator;
            enable_dlg_item(dlg, PROMPT_EDIT, row->whos_on_separator);
        }
        return;
    case PROMPT_BAR_COLOR:
        if (code == COMBO_SELCHANGE && row) {
            win_rec *c = get_item(dlg, PROMPT_BAR_COLOR);
            int sel = list_get_sel(c);
            if (sel >= 0) row->bar_color = (int8_t)list_get_data(c, sel);
        }
        return;
    case PROMPT_NO_CHECKOUT:
    case PROMPT_NO_OPEN_LAST:
        if (code == BUTTON_CLICKED) {
            unsigned char &b = id == PROMPT_NO_CHECKOUT ? no_checkout : no_open_last;
            b = !b;
        }
        return;
    case PROMPT_PORTAL:
    case PROMPT_WCTP:
        if (code != BUTTON_CLICKED) return;
        // The two ways are one or the other.
        if (id == PROMPT_PORTAL) {
            paging_portal = !paging_portal;
            paging_wctp = 0;
            check_dlg_button(dlg, PROMPT_WCTP, CHECK_OFF);
        } else {
            paging_wctp = !paging_wctp;
            paging_portal = 0;
            check_dlg_button(dlg, PROMPT_PORTAL, CHECK_OFF);
        }
        enable_portal_texts(dlg, paging_portal);
        return;
    case PROMPT_DEPT_COMBO:
        if (code == COMBO_SELCHANGE) take_department(dlg);
        return;
    case PROMPT_EDIT:
    case PROMPT_TYPE_LIST:
    case 1353:
    case PROMPT_SVC_COMBO:
    case PROMPT_MONTH_COMBO:
    case PROMPT_PORTAL_USER:
    case PROMPT_PORTAL_PASSWORD:
        // The fields' own notices (focus, typing) and the lists' choices end nothing.
        return;
    default:
        if (code == BUTTON_CLICKED) prompt_end(dlg, 0);
        return;
    }
}

intptr_t prompt_proc(win_rec *dlg, unsigned msg, uintptr_t wp, intptr_t lp) {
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
    case MSG_SETCURSOR: {
        // The tips of the box's regions follow the pointer.
        point_rec p = cursor_pos();
        screen_to_client(dlg, &p);
        update_hover_cursor(dlg, make_lparam(p.x, p.y));
        return 1;
    }
    case MSG_DRAWITEM: {
        auto *di = (const draw_item_rec *)lp;
        if (!di || di->ctl_id != PROMPT_BAR_COLOR || (int)di->item_id < 0) return 0;
        // A swatch of the entry's colour with its label.
        list_item_override = (int)di->item_data;
        list_item_override_fade = 0;
        draw_list_item(di, "Bar color", 0, -1, LI_MODE_PLAIN, 0, nullptr);
        list_item_override = -1;
        return 1;
    }
    case MSG_COMMAND:
        prompt_command(dlg, (int)lo_word(wp), hi_word(wp));
        return 1;
    default:
        return 0;
    }
}
