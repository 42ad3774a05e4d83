// The "Calendar subscriptions & notifications" box (CSO1).
//
// Recipient texts are stored with their line breaks coded (CR as "}", LF as
// "|") so that a multi-line list fits the file's one-line fields; the box
// shows them on their lines again. The notice lead is 1 to 255 days, or a
// fixed end date typed as a date.
#include "panels/notify_box.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/content_box.h"
#include "panels/refresh_boxes.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "schedfile/header.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"

win_rec *notify_hwnd;
uint8_t (&notify_opts)[14] = settings.notify_opts;
int notify_end_day;
service_rec *notify_record;
[[maybe_unused]] static const int notify_record_watched = watch_record(&notify_record);
uint8_t notify_text_big;

enum { CSUA_NOTICES = 4, CSUA_OWN_LEAD = 5 }; // a service's notice flag and own lead

// ============================================================================
// Texts
// ============================================================================

void code_recipients(const char *text, char *out, int size) {
    int k = 0;
    for (const char *p = text ? text : ""; *p && k < size - 1; p++)
        out[k++] = *p == '\r' ? '}' : *p == '\n' ? '|' : *p;
    out[k] = 0;
}

void decode_recipients(const char *text, char *out, int size) {
    int k = 0;
    for (const char *p = text ? text : ""; *p && k < size - 1; p++)
        out[k++] = *p == '}' ? '\r' : *p == '|' ? '\n' : *p;
    out[k] = 0;
}

static void show_lead_text(const char *text) {
    if (notify_hwnd) set_text_if_changed(get_item(notify_hwnd, NOTIFY_LEAD), text);
}

static void show_end_date() {
    char d[24];
    date_mdy(notify_end_day, d, '/');
    show_lead_text(d);
}

// Three numbers of a date text: month, day, year (day first where dates
// are written so); 0 when it is no date.
static int parse_date3(const char *text) {
    int n[3] = {0, 0, 0}, k = 0;
    for (const char *p = text; *p && k < 3;) {
        if (isdigit((unsigned char)*p)) {
            n[k++] = (int)strtol(p, (char **)&p, 10);
        } else {
            p++;
        }
    }
    if (k < 3) return 0;
    int month = day_month_order ? n[1] : n[0], day = day_month_order ? n[0] : n[1], year = n[2];
    if (year < 100) year += 2000;
    if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
    return day_number(day, month, year);
}

int show_notify_days(int mode, int days, const char *text) {
    (void)mode;
    if (text && (int)strlen(text) > 5 && strpbrk(text, "/-, ")) {
        int jd = parse_date3(text);
        if (jd) {
            notify_end_day = jd;
            show_end_date();
            return 0;
        }
    }
    if (!text && days < -100 && notify_end_day) {
        show_end_date();
        return 0;
    }
    if (text) days = atoi(text);
    int ctrl = (key_modifiers() & KEY_MOD_CTRL) != 0;
    int own = notify_record && (ctrl || notify_record->csua[CSUA_OWN_LEAD]);
    uint8_t *store = own ? &notify_record->csua[CSUA_OWN_LEAD] : &notify_opts[11];
    if (own && !*store) *store = notify_opts[11];
    if (days < -99) days = *store;
    if (days <= 0) {
        days = NOTIFY_LEAD_DEFAULT;
        if (own) {
            *store = 0; // the record follows the general lead again
            store = &notify_opts[11];
            own = 0;
            days = notify_opts[11] ? (int)notify_opts[11] : (int)NOTIFY_LEAD_DEFAULT;
        }
    }
    if (days > NOTIFY_LEAD_MAX) days = NOTIFY_LEAD_MAX;
    if (*store != days) mark_modified();
    *store = (uint8_t)days;
    if (!own) notify_end_day = 0;
    char t[24];
    snprintf(t, sizeof t, "%d day%s%s", days, plural_s(days), own ? "*" : "");
    show_lead_text(t);
    return days;
}

// ============================================================================
// The box
// ============================================================================

void show_notify_choices() {
    win_rec *d = notify_hwnd;
    if (!d) return;
    for (int g = 0; g < NOTIFY_GROUPS; g++) {
        int choice = notify_opts[g] <= 2 ? notify_opts[g] : 0;
        check_radio_button(d, NOTIFY_FIRST_RADIO + 3 * g, NOTIFY_FIRST_RADIO + 3 * g + 2,
                           NOTIFY_FIRST_RADIO + 3 * g + choice);
        enable_dlg_item(d, NOTIFY_CHOOSE + g, choice == 2);
    }
}

// The record the box shows: the cursor cell's clinic on clinic pages, else
// the cursor row's line or service.
static service_rec *find_notify_record() {
    if (!cpg || cursor_row < 1) return nullptr;
    obj_rec *r = clinic_page ? cur_cell_obj() : cell_obj(0, cursor_row);
    if (!r) return nullptr;
    if (clinic_page) return find_in_list(r->id, clinic_list) == r ? (service_rec *)r : nullptr;
    if (find_in_list(r->id, line_list) == r || find_in_list(r->id, service_list) == r)
        return (service_rec *)r;
    return nullptr;
}

// The recipients field in the form shown: one line, or several for a long
// list, one on several lines, or while the large form is asked for.
static int recipients_big;

static int recipients_id() {
    return recipients_big ? NOTIFY_RECIPIENTS : NOTIFY_RECIPIENTS_LINE;
}

// Where the box's template put the large form, the lead's row and the box's
// client height; the small form takes the large one's top line, and the
// lead's row and the box's bottom move up by the lines it leaves empty.
static struct {
    win_rec *box;
    rect_rec field;
    int line_height, client_height, laid_big;
    rect_rec lead[3];
} form_geometry;

static const int lead_row[3] = {NOTIFY_LEAD_LABEL, NOTIFY_LEAD, NOTIFY_LEAD_BAR};

// A control's rectangle in the box's client coordinates.
static rect_rec item_rect(win_rec *d, int id) {
    rect_rec r = {0, 0, 0, 0};
    win_rec *w = get_item(d, id);
    if (!w || !get_window_rect(w, &r)) return r;
    point_rec a = {r.left, r.top}, b = {r.right, r.bottom};
    screen_to_client(d, &a);
    screen_to_client(d, &b);
    return {a.x, a.y, b.x, b.y};
}

static void lay_out_recipients(win_rec *d, int big) {
    auto &g = form_geometry;
    if (g.box != d) {
        g.box = d;
        g.field = item_rect(d, NOTIFY_RECIPIENTS);
        rect_rec line = item_rect(d, NOTIFY_RECIPIENTS_LINE);
        g.line_height = line.bottom - line.top;
        for (int i = 0; i < 3; i++) g.lead[i] = item_rect(d, lead_row[i]);
        rect_rec c;
        get_client_rect(d, &c);
        g.client_height = c.bottom;
        g.laid_big = -1;
    }
    if (g.laid_big == big) return;
    g.laid_big = big;
    int up = big ? 0 : (g.field.bottom - g.field.top) - g.line_height;
    if (up < 0) up = 0;
    if (win_rec *w = get_item(d, NOTIFY_RECIPIENTS_LINE))
        move_window(w, g.field.left, g.field.top, g.field.right - g.field.left, g.line_height, 1);
    for (int i = 0; i < 3; i++)
        if (win_rec *w = get_item(d, lead_row[i]))
            move_window(w, g.lead[i].left, g.lead[i].top - up, g.lead[i].right - g.lead[i].left,
                        g.lead[i].bottom - g.lead[i].top, 1);
    rect_rec outer, c;
    get_window_rect(d, &outer);
    get_client_rect(d, &c);
    if (c.bottom != g.client_height - up)
        move_window(d, outer.left, outer.top, c.right, g.client_height - up, 1);
}

// Stores the text of the recipients field of that id (one of its forms).
static void store_recipients(int id) {
    static char raw[NOTIFY_TEXT_MAX + 2], coded[NOTIFY_TEXT_MAX + 2];
    get_dlg_item_text(notify_hwnd, id, raw, sizeof raw);
    str_trim(raw);
    code_recipients(raw, coded, sizeof coded);
    char **slot = notify_record ? &notify_record->cemo : &sch_hdr.cema;
    if (strcmp(*slot ? *slot : "", coded) == 0) return;
    str_set(coded, slot);
    mark_modified();
}

// Set while the box moves the keyboard between the recipients field's forms.
static int switching_form;

static intptr_t notify_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        notify_hwnd = dlg;
        place_dialog(dlg, settings.cso1_pos);
        refresh_notify_box(0);
        return 1;
    case MSG_MOVE:
        save_box_pos(dlg, settings.cso1_pos);
        return 0;
    case MSG_CLOSE:
        close_notify_dialog();
        return 1;
    case MSG_VSCROLL: {
        unsigned code = (unsigned)(wparam & 0xFFFF);
        int step = code == SCROLL_LINEUP ? 1 : code == SCROLL_LINEDOWN ? -1 : 0;
        if (!step) return 1;
        if (notify_end_day) {
            notify_end_day += step;
            show_end_date();
        } else {
            int now = notify_record && notify_record->csua[CSUA_OWN_LEAD] ? notify_record->csua[CSUA_OWN_LEAD]
                      : notify_opts[11]                                   ? notify_opts[11]
                                                                          : (uint8_t)NOTIFY_LEAD_DEFAULT;
            show_notify_days(1, now + step < 1 ? 1 : now + step, nullptr);
        }
        (void)lparam;
        return 1;
    }
    case MSG_COMMAND: {
        int item = (int)(wparam & 0xFFFF);
        unsigned code = (unsigned)(wparam >> 16);
        if (item >= NOTIFY_FIRST_RADIO && item < NOTIFY_FIRST_RADIO + 3 * NOTIFY_GROUPS &&
            code == BUTTON_CLICKED) {
            int g = (item - NOTIFY_FIRST_RADIO) / 3, choice = (item - NOTIFY_FIRST_RADIO) % 3;
            if (notify_opts[g] != choice) mark_modified();
            notify_opts[g] = (uint8_t)choice;
            if (choice == 2) OpContBox(11 + g);
            show_notify_choices();
            refresh_notify_box(0);
            return 1;
        }
        if (item >= NOTIFY_CHOOSE && item < NOTIFY_CHOOSE + NOTIFY_GROUPS && code == BUTTON_CLICKED) {
            OpContBox(11 + item - NOTIFY_CHOOSE);
            return 1;
        }
        if (item == NOTIFY_SMS && code == BUTTON_CLICKED) {
            notify_opts[13] = is_dlg_button_checked(dlg, NOTIFY_SMS) ? 1 : 0;
            mark_modified();
            return 1;
        }
        int recipients = item == NOTIFY_RECIPIENTS || item == NOTIFY_RECIPIENTS_LINE;
        if (recipients && code == EDIT_SETFOCUS && (key_modifiers() & KEY_MOD_CTRL) && !switching_form) {
            // The other form takes the text and the keyboard; the focus
            // moves that hiding and showing the forms make are not the user's.
            store_recipients(item);
            notify_text_big = !notify_text_big;
            switching_form = 1;
            refresh_notify_box(0);
            if (win_rec *w = get_item(dlg, recipients_id())) set_focus(w);
            switching_form = 0;
            return 1;
        }
        if (recipients && code == EDIT_KILLFOCUS && !switching_form) {
            store_recipients(item);
            return 1;
        }
        if (item == NOTIFY_LEAD && code == EDIT_KILLFOCUS) {
            char t[40];
            get_dlg_item_text(dlg, NOTIFY_LEAD, t, sizeof t);
            if (strstr(t, "day")) return 1; // the shown value, not a typed one
            show_notify_days(1, 0, t);
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

int open_notify_dialog() {
    if (notify_hwnd) {
        set_focus(notify_hwnd);
        return 1;
    }
    if (!create_dialog("CSO1", main_hwnd, notify_proc, 0)) return 0;
    settings.cso1_open = 1;
    return 1;
}

void close_notify_dialog() {
    win_rec *w = notify_hwnd;
    notify_hwnd = nullptr;
    form_geometry.box = nullptr;
    settings.cso1_open = 0;
    if (w) {
        remove_item_tips(w);
        end_dialog(w, 0);
    }
}

int refresh_notify_box(int mode) {
    (void)mode;
    win_rec *d = notify_hwnd;
    if (!d) return 0;
    remove_item_tips(d);
    show_notify_choices();
    notify_record = find_notify_record();
    char label[NAME_SIZE + 60];
    int on;
    if (notify_record) {
        snprintf(label, sizeof label, "For '%s', send notices to providers and:", notify_record->name);
        on = notify_opts[4] == 1 || (notify_opts[4] == 2 && notify_record->csua[CSUA_NOTICES]);
    } else {
        snprintf(label, sizeof label, "Send a copy of all change notices to:");
        on = notify_opts[4] != 0;
    }
    set_text_if_changed(get_item(d, NOTIFY_RECIPIENTS_LABEL), label);
    enable_dlg_item(d, NOTIFY_RECIPIENTS_LABEL, on);
    static char shown[NOTIFY_TEXT_MAX * 2 + 2];
    decode_recipients(notify_record ? notify_record->cemo : sch_hdr.cema, shown, NOTIFY_TEXT_MAX + 1);
    // The field shows CR LF line breaks; a lone CR or LF becomes one too.
    static char lines[NOTIFY_TEXT_MAX * 2 + 2];
    int k = 0;
    for (const char *p = shown; *p && k < (int)sizeof lines - 3; p++) {
        if (*p == '\r' && p[1] == '\n') continue;
        if (*p == '\r' || *p == '\n') {
            lines[k++] = '\r';
            lines[k++] = '\n';
        } else {
            lines[k++] = *p;
        }
    }
    lines[k] = 0;
    int big = notify_text_big || strlen(shown) >= 50 || strpbrk(shown, "\r\n");
    recipients_big = big != 0;
    set_text_if_changed(get_item(d, recipients_id()), lines);
    set_text_if_changed(get_item(d, big ? NOTIFY_RECIPIENTS_LINE : NOTIFY_RECIPIENTS), "");
    if (win_rec *w = get_item(d, NOTIFY_RECIPIENTS)) show_window(w, big ? 1 : 0);
    if (win_rec *w = get_item(d, NOTIFY_RECIPIENTS_LINE)) show_window(w, big ? 0 : 1);
    lay_out_recipients(d, recipients_big);
    for (int id : {NOTIFY_LEAD_LABEL, NOTIFY_LEAD, NOTIFY_LEAD_BAR}) {
        if (win_rec *w = get_item(d, id)) show_window(w, big ? 0 : 1);
        enable_dlg_item(d, id, notify_opts[4] != 0);
    }
    char tip[NAME_SIZE + 80];
    snprintf(tip, sizeof tip, "Email addresses of people who need to\rknow about changes for %s.",
             notify_record ? notify_record->name : "all services");
    set_item_tip(d, NOTIFY_RECIPIENTS, tip, nullptr);
    set_item_tip(d, NOTIFY_RECIPIENTS_LINE, tip, nullptr);
    show_notify_days(0, -999, nullptr);
    check_dlg_button(d, NOTIFY_SMS, notify_opts[13]);
    return 0;
}
