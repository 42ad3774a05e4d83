// The template box. See template_box.h.
//
// The box shares the days to fill and the day kinds with the autoscheduler
// box: both show the same values, and a change in one refreshes the other.
#include "panels/template_box.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/autosched_box.h"
#include "panels/refresh.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "shell/box_common.h"
#include "shell/date_picker.h"
#include "shell/dialog_helpers.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/fill.h"
#include "tally/templates.h"
#include "views/owner_button.h"
#include "views/redraw.h"

win_rec *template_hwnd;

static int template_page() {
    return cpg && (call_page || shift_page) && !person_view;
}

// Whether some shown line has a current template.
static int template_exists() {
    for (obj_rec *o = line_list; o; o = o->next)
        if (((service_rec *)o)->tpl.tplt) return 1;
    return 0;
}

int refresh_template_box(int mode) {
    (void)mode;
    win_rec *w = template_hwnd;
    if (!w) return 0;
    int on = template_page();
    enable_children(w, on);
    if (!cpg) return 0;
    char a[DATE_TEXT_SIZE], b[DATE_TEXT_SIZE], text[80];
    date_mdy(cpg->jd, a, '/');
    date_mdy(cpg->jd + cpg->ndays - 1, b, '/');
    snprintf(text, sizeof text, "%s to %s - what's onscreen", a, b);
    set_text_if_changed(get_item(w, TB_SHOWN), text);
    check_radio_button(w, TB_SHOWN, TB_FROM, template_opts.use_shown ? TB_SHOWN : TB_FROM);
    for (int k = 0; k < 3; k++)
        check_dlg_button(w, TB_HOLIDAYS + k, settings.fill_day_kinds[k] ? CHECK_ON : CHECK_OFF);
    check_dlg_button(w, TB_ANONYMOUS, template_opts.anonymous ? CHECK_ON : CHECK_OFF);
    check_dlg_button(w, TB_MONTH_ALIGN, template_opts.month_align ? CHECK_ON : CHECK_OFF);
    check_dlg_button(w, TB_ASSIGN_ALL, template_opts.assign_all ? CHECK_ON : CHECK_OFF);
    int days = cpg->ndays;
    snprintf(text, sizeof text, "Store %d-day template", days);
    set_text_if_changed(get_item(w, TB_STORE), text);
    int exists = template_exists();
    enable_if_changed(get_item(w, TB_APPLY), on && exists && !template_opts.anonymous);
    enable_if_changed(get_item(w, TB_CLEAR), on && exists && !template_opts.anonymous);
    set_item_tip(
        w, TB_APPLY,
        exists ? "" : "Use the buttons below to store a template.\rThen you can apply it to other months.",
        nullptr);
    invalidate_item(w, TB_FIRST_DAY);
    invalidate_item(w, TB_LAST_DAY);
    default_fill_range();
    return 0;
}

// Stores the shown days of every line of the page as its template.
static void store_shown() {
    if (!cpg) return;
    char q[80];
    snprintf(q, sizeof q, "Store the %d-day schedule you have onscreen as a template?", cpg->ndays);
    if (ask_yes_no(q) != 1) return;
    select_row(ROW_COUNT_ONLY);
    int rows = page_row_count;
    for (int n = 1; n <= rows; n++) {
        select_row(n);
        obj_rec *o = cur_row;
        if (!o || !o->days || find_obj(OBJ_LINE, o->id) != o) continue;
        store_line_template((service_rec *)o, day_index(cpg->jd), cpg->ndays);
    }
    select_row(cursor_row);
    msg_ok("Template set.\r\rYou can now change the schedule\rwithout affecting the template.");
    refresh_template_box(0);
}

static intptr_t template_box_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        template_hwnd = w;
        place_dialog(w, settings.template_pos);
        refresh_template_box(0);
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.template_pos);
        return 1;
    case MSG_CLOSE:
        close_template_box();
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (const draw_item_rec *)lparam;
        if (di->ctl_id != TB_FIRST_DAY && di->ctl_id != TB_LAST_DAY) return 0;
        char text[DATE_TEXT_SIZE];
        int jd = settings.fill_range[di->ctl_id == TB_LAST_DAY];
        date_mdy(jd > 0 ? jd : today_day_number(), text, '/');
        if (di->control) set_window_text(di->control, text);
        draw_owner_button(w, (int)di->ctl_id, di);
        return 1;
    }
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff);
        switch (id) {
        case TB_SHOWN:
        case TB_FROM:
            template_opts.use_shown = id == TB_SHOWN;
            return 1;
        case TB_HOLIDAYS:
        case TB_WEEKENDS:
        case TB_WEEKDAYS:
            read_fill_day_kinds(w);
            return 1;
        case TB_FIRST_DAY:
        case TB_LAST_DAY:
            pick_fill_day(w, id);
            return 1;
        case TB_ANONYMOUS:
            template_opts.anonymous = !template_opts.anonymous;
            refresh_template_box(0);
            return 1;
        case TB_MONTH_ALIGN:
            template_opts.month_align = !template_opts.month_align;
            return 1;
        case TB_ASSIGN_ALL:
            template_opts.assign_all = !template_opts.assign_all;
            return 1;
        case TB_STORE:
            store_shown();
            return 1;
        case TB_APPLY:
        case TB_CLEAR:
            if (id == TB_APPLY)
                template_apply_button(0);
            else
                apply_template(1);
            redraw_all_cells();
            refresh_all_views();
            if (main_hwnd) set_focus(main_hwnd);
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

int open_template_box() {
    return open_box_once(&template_hwnd, "TEMPLATE", nullptr, template_box_proc, &settings.template_open);
}

void close_template_box() {
    remove_item_tips(template_hwnd);
    close_box(&template_hwnd, &settings.template_open);
}
