// The prior-year rotations box. See prior_rotations.h.
//
// A prior year is read beside the open one through the other-year loader,
// counted, and let go at once: the open year's lists are the live ones
// throughout, and the borrowed links to the other year's persons are
// cleared before the other year goes.
#include "panels/prior_rotations.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "schedfile/header.h"
#include "schedfile/new_year.h"
#include "schedfile/other_year.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/redraw.h"
#include "views/text_layout.h"

win_rec *pyro_hwnd;
unsigned char pyro_two_years;
unsigned char pyro_loaded[2];

static int collecting; // a prior year is being read: refreshes wait
enum { ROTATION_IDS = 500, FIRST_COUNTED = 30 };

static intptr_t pyro_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam);

int show_prior_rotations() {
    return open_box_once(&pyro_hwnd, "PYRO", nullptr, pyro_proc, &settings.pyro_open);
}

void close_prior_rotations() {
    close_box(&pyro_hwnd, &settings.pyro_open);
}

// ---- Collecting ----

int collect_prior_rotations(int slot) {
    if (slot < 0 || slot > 1) return 0;
    const char *names[ROTATION_IDS] = {};
    for (obj_rec *o = other_year_list(OBJ_SERVICE); o; o = o->next)
        if (o->id >= 1 && o->id < ROTATION_IDS) names[o->id] = o->name;
    int found = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *s = (staff_rec *)o;
        staff_rec *then = (staff_rec *)year_match(s);
        s->prior_link[slot] = then;
        if (!then) {
            s->prior_status[slot] = 255;
            continue;
        }
        found++;
        s->prior_status[slot] = 1;
        int days[ROTATION_IDS] = {};
        if (then->days)
            for (int i = FIRST_COUNTED; i <= DAY_LAST_INDEX; i++) {
                int v = then->days->v[i];
                if (v >= 1 && v < ROTATION_IDS) days[v]++;
            }
        std::string text;
        for (int id = 1; id < ROTATION_IDS && text.size() < PYRO_TEXT_LIMIT; id++) {
            if (!days[id] || !names[id]) continue;
            char line[NAME_SIZE + 20];
            snprintf(line, sizeof line, "%s\t%d\n", names[id], days[id]);
            text += line;
        }
        if (text.empty()) {
            char none[40];
            snprintf(none, sizeof none, "No '%02d assignmnents", (sched_year - 1) % 100);
            text = none;
        }
        str_set(text.c_str(), &s->prior_rot_text[slot]);
    }
    return found;
}

// ---- Refreshing ----

// The person the box shows: the cursor row's, on a block page of a block
// schedule outside the transposed view.
static staff_rec *shown_person() {
    if (!acad_sched || !block_page || transposed_view || !cur_row) return nullptr;
    return find_obj(OBJ_STAFF, cur_row->id) == cur_row ? (staff_rec *)cur_row : nullptr;
}

// Reads the prior year of the slot beside the open one and counts it.
static void look_up_year(int slot) {
    for (obj_rec *o = staff_list; o; o = o->next) ((staff_rec *)o)->prior_link[slot] = nullptr;
    collecting++;
    int year = sched_year - slot - 1;
    if (advance_year(year, nullptr, OBJ_STAFF, 1, 1) > 0 && other_loaded && other_year == year)
        collect_prior_rotations(slot);
    for (obj_rec *o = staff_list; o; o = o->next) ((staff_rec *)o)->prior_link[slot] = nullptr;
    unload_other_year(0);
    collecting--;
    pyro_loaded[slot] = 1;
}

static void fill_year_list(int id, const staff_rec *p, int slot) {
    win_rec *list = get_item(pyro_hwnd, id);
    if (!list) return;
    list_reset(list);
    if (!p) return;
    const char *text = p->prior_rot_text[slot];
    if (!text || !text[0]) {
        list_add(list, "No match");
        return;
    }
    for (const char *at = text; *at;) {
        const char *end = strchr(at, '\n');
        size_t n = end ? (size_t)(end - at) : strlen(at);
        std::string line(at, n);
        if (!line.empty()) list_add(list, line.c_str());
        at = end ? end + 1 : at + n;
    }
}

static void lay_out_box(win_rec *w);

int refresh_prior_rotations() {
    if (!pyro_hwnd || collecting) return 0;
    staff_rec *p = shown_person();
    int years = pyro_two_years ? 2 : 1;
    if (p && !(p->prior_status[0] && (years == 1 || p->prior_status[1]))) {
        int loaded = 0;
        for (int j = 0; j < years; j++)
            if (!pyro_loaded[j]) {
                look_up_year(j);
                loaded = 1;
            }
        if (loaded) redraw_client();
    }
    if (p) sch_hdr.pyrt = today_jd;
    int on = p && p->prior_status[0] == 1;
    enable_dlg_item(pyro_hwnd, PYRO_LIST, on);
    enable_dlg_item(pyro_hwnd, PYRO_LIST2, on);
    enable_dlg_item(pyro_hwnd, PYRO_TWO_YEARS, on || pyro_two_years);
    fill_year_list(PYRO_LIST, p, 0);
    if (pyro_two_years) fill_year_list(PYRO_LIST2, p, 1);
    set_named_caption(pyro_hwnd, "Prior year rotations", " for ", p ? p->name : nullptr);
    return 1;
}

// ---- The box ----

// The year statics: the academic years before the schedule's, "2024 - 25 ".
static void year_statics(win_rec *w) {
    char t[40];
    snprintf(t, sizeof t, "%d - %02d ", sched_year - 1, sched_year % 100);
    set_dlg_item_text(w, PYRO_YEARS, t);
    snprintf(t, sizeof t, "%d - %02d ", sched_year - 2, (sched_year - 1) % 100);
    set_dlg_item_text(w, PYRO_YEARS2, t);
}

// The statics over the lists, the button at the right; with two years the
// lists share the width.
static void lay_out_box(win_rec *w) {
    rect_rec cr;
    get_client_rect(w, &cr);
    int wd = cr.right - cr.left, ht = cr.bottom - cr.top;
    int lists = pyro_two_years ? 2 : 1, top = 26, button_w = 40;
    int each = (wd - 8 - 4 * (lists - 1)) / lists;
    show_window(get_item(w, PYRO_LIST2), pyro_two_years ? SHOW_NORMAL : SHOW_HIDE);
    show_window(get_item(w, PYRO_YEARS2), pyro_two_years ? SHOW_NORMAL : SHOW_HIDE);
    move_window(get_item(w, PYRO_YEARS), 4, 6, each - (lists == 1 ? button_w + 4 : 0), 18, 1);
    if (pyro_two_years) move_window(get_item(w, PYRO_YEARS2), 8 + each, 6, each - button_w - 4, 18, 1);
    move_window(get_item(w, PYRO_TWO_YEARS), wd - button_w - 4, 3, button_w, 22, 1);
    move_window(get_item(w, PYRO_LIST), 4, top, each, ht - top - 4, 1);
    if (pyro_two_years) move_window(get_item(w, PYRO_LIST2), 8 + each, top, each, ht - top - 4, 1);
}

// One line: the rotation at the left in black, its days right-aligned in
// colour 44.
static void draw_line_item(const draw_item_rec *di) {
    char text[NAME_SIZE + 20] = "";
    list_get_text(di->control, (int)di->item_id, text, sizeof text);
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc) return;
    rect_rec r = {di->rect.left, di->rect.top, di->rect.right - 1, di->rect.bottom - 1};
    draw_state_rec st;
    save_window_draw_state(dc, &r, &st);
    fill_rect(r.left, r.top, r.right + 1, r.bottom + 1, 0);
    set_text_colors(15, -2);
    // Top-aligned at the item's top: placed by its baseline at the view
    // font's ascent, the text fell below the item and was cut off.
    dc_set_text_align(dc, TEXT_ALIGN_TOP);
    char *tab = strchr(text, '\t');
    int n = tab ? (int)(tab - text) : (int)strlen(text);
    draw_text(text, r.left + 2, r.top, n);
    if (tab) {
        const char *days = tab + 1;
        int dn = (int)strlen(days);
        set_text_colors(44, -2);
        draw_text(days, r.right - 4 - text_width(days, dn), r.top, dn);
    }
    draw_end_dc(di->canvas, &st);
    dc_release_window(dc);
}

static intptr_t pyro_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG: {
        pyro_hwnd = w;
        pyro_loaded[0] = pyro_loaded[1] = 0;
        place_dialog(w, settings.pyro_pos);
        if (settings.pyro_size[0] >= 90 && settings.pyro_size[1] >= 90) {
            // The saved size is the window's; move_window sizes it within its frame.
            rect_rec r, cr;
            get_window_rect(w, &r);
            get_client_rect(w, &cr);
            int fw = (r.right - r.left) - cr.right, fh = (r.bottom - r.top) - cr.bottom;
            move_window(w, r.left, r.top, settings.pyro_size[0] - fw, settings.pyro_size[1] - fh, 0);
        }
        set_item_tip(w, PYRO_TWO_YEARS, "Look back 2 years", nullptr);
        lay_out_box(w);
        refresh_prior_rotations();
        year_statics(w);
        return 1;
    }
    case MSG_MOVE:
        save_box_pos(w, settings.pyro_pos);
        return 1;
    case MSG_SIZE:
        save_box_size(w, settings.pyro_size);
        lay_out_box(w);
        return 1;
    case MSG_CLOSE:
        // Ctrl+close forgets every person's counts, so that they are read again.
        if (key_modifiers() & KEY_MOD_CTRL)
            for (obj_rec *o = staff_list; o; o = o->next) {
                staff_rec *s = (staff_rec *)o;
                for (int j = 0; j < 2; j++) {
                    s->prior_status[j] = 0;
                    str_free(&s->prior_rot_text[j]);
                }
            }
        close_prior_rotations();
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (const draw_item_rec *)lparam;
        if (di->ctl_id == PYRO_LIST || di->ctl_id == PYRO_LIST2) {
            draw_line_item(di);
            return 1;
        }
        return 0;
    }
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff);
        if (id == PYRO_TWO_YEARS) {
            pyro_two_years = !pyro_two_years;
            rect_rec r, cr;
            get_window_rect(w, &r);
            get_client_rect(w, &cr);
            int wd = pyro_two_years ? cr.right * 2 : cr.right / 2;
            move_window(w, r.left, r.top, wd, cr.bottom, 1);
            lay_out_box(w);
            refresh_prior_rotations();
            return 1;
        }
        if (id == ID_CANCEL) {
            close_prior_rotations();
            return 1;
        }
        return 0;
    }
    }
    return 0;
}
