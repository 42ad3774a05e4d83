// The travel time box. See travel_box.h.
//
// Each row is another site with the minutes stored for it in the chosen
// site's table; the spinner changes the picked row's minutes, by 5 for the
// first 10 steps of a press and by 10 after, and set_travel_minutes keeps
// both sites' tables alike.
#include "rules/travel_box.h"

#include <cstdio>

#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/undo.h"
#include "platform/dialog.h"
#include "rules/conflicts.h"
#include "rules/list_item.h"
#include "rules/side_box.h"
#include "shell/box_common.h"
#include "shell/dialog_layout.h"
#include "shell/settings.h"

// Keeps one modeless box in step with the travel times stored per site. The spinner and typed
// minutes both end in set_travel_minutes; when it succeeds, the schedule is marked modified and
// the conflict lists are rebuilt. Rows hold just a site's name and id, and the minutes are looked
// up as a row is drawn, so a repaint is enough to show a new value. travel_hwnd is null while the
// box is closed, and the refresh and typed-entry calls then return 0.
win_rec *travel_hwnd;
site_rec *travel_from;
// Its initializer runs at start-up to register the address of travel_from; the constant itself is
// never read.
[[maybe_unused]] static const int travel_from_watched = watch_record(&travel_from);
static int16_t travel_min[2];
static int spin_steps; // steps of the current press

enum { TT_ANCHOR = ANCHOR_RIGHT | ANCHOR_BOTTOM, SLOW_STEPS = 10 };

site_rec *travel_site() {
    // A choice counts only while its id still finds the same record. Otherwise it is dropped, and
    // later calls follow the side box again.
    if (travel_from && find_obj(OBJ_SITE, travel_from->id) == travel_from) return travel_from;
    travel_from = nullptr;
    if (service_rec *r = side_box_shift(1))
        if (int id = line_site_id(r))
            if (site_rec *s = (site_rec *)find_obj(OBJ_SITE, id)) return s;
    // Null when there are no sites at all, so callers check for it.
    return (site_rec *)site_list;
}

void refresh_travel_times() {
    lines_changed = 1;
    build_conflict_lists(1);
}

int refresh_travel_box() {
    win_rec *w = travel_hwnd;
    if (!w) return 0;
    site_rec *from = travel_site();
    win_rec *combo = get_item(w, TT_FROM), *list = get_item(w, TT_LIST);
    // Read before the reset, which loses the selection. It is put back by position, not by site:
    // with sites A, B and C, row 0 is B when A is chosen and A when B is chosen.
    int picked = list_get_sel(list);
    list_reset(combo);
    list_reset(list);
    char t[NAME_SIZE + 8];
    for (obj_rec *o = site_list; o; o = o->next) {
        snprintf(t, sizeof t, "%s to:", o->name);
        int k = list_add(combo, t);
        list_set_data(combo, k, o->id);
        if (o == from) list_set_sel(combo, k);
        // The chosen site is left out, so row numbers differ from the combo's, and code finds a
        // row's site through the id stored with it.
        if (o != from) list_set_data(list, list_add(list, o->name), o->id);
    }
    if (picked >= 0 && picked < list_count(list)) list_set_sel(list, picked);
    enable_dlg_item(w, TT_SPIN, from != nullptr);
    return 1;
}

// Changes the picked row's minutes by step.
static void spin_minutes(win_rec *w, int dir) {
    site_rec *from = travel_site();
    win_rec *list = get_item(w, TT_LIST);
    int i = list_get_sel(list);
    site_rec *to = i >= 0 ? (site_rec *)find_obj(OBJ_SITE, (int)list_get_data(list, i)) : nullptr;
    if (!from || !to) return;
    // Steps 1 to 10 of a press move 5 minutes and the 11th moves 10: held up from 0, the row
    // reaches 50 and then 60.
    int step = ++spin_steps <= SLOW_STEPS ? 5 : 10;
    int m = travel_minutes(from, to->id) + dir * step;
    if (m < 0) m = 0;
    if (m > TRAVEL_MAX_MINUTES) m = TRAVEL_MAX_MINUTES;
    // At either limit the clamped value equals the stored one, so nothing is marked modified and
    // no conflicts are rebuilt.
    if (m == travel_minutes(from, to->id)) return;
    if (set_travel_minutes(from, to, m) == 0) {
        mark_modified();
        refresh_travel_times();
    }
    invalidate_rect(list, nullptr, 0);
}

int set_picked_travel_minutes(int minutes) {
    win_rec *w = travel_hwnd;
    if (!w) return 0;
    site_rec *from = travel_site();
    win_rec *list = get_item(w, TT_LIST);
    int i = list_get_sel(list);
    site_rec *to = i >= 0 ? (site_rec *)find_obj(OBJ_SITE, (int)list_get_data(list, i)) : nullptr;
    if (!from || !to) return 0;
    if (minutes < 0) minutes = 0;
    if (minutes > TRAVEL_MAX_MINUTES) minutes = TRAVEL_MAX_MINUTES;
    if (minutes != travel_minutes(from, to->id) && set_travel_minutes(from, to, minutes) == 0) {
        mark_modified();
        refresh_travel_times();
    }
    invalidate_rect(list, nullptr, 0);
    // 1 means a row was picked, even if its minutes stayed the same.
    return 1;
}

static intptr_t travel_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        // Must be set before refresh_travel_box, which does nothing while travel_hwnd is null.
        travel_hwnd = w;
        dialog_layout_init(w, get_item(w, TT_LIST), TT_ANCHOR, travel_min, settings.tt_pos, settings.tt_size, 0.75,
                           0.5);
        refresh_travel_box();
        return 1;
    case MSG_SIZE:
        dialog_layout_control(w, get_item(w, TT_LIST), TT_ANCHOR, travel_min, settings.tt_pos, settings.tt_size);
        dialog_layout(w, get_item(w, TT_FROM), ANCHOR_RIGHT);
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.tt_pos);
        return 1;
    case MSG_CLOSE:
        close_travel_box();
        return 1;
    case MSG_VSCROLL: {
        int code = (int)(wparam & 0xffff);
        if (code == SCROLL_LINEUP) spin_minutes(w, 1);
        if (code == SCROLL_LINEDOWN) spin_minutes(w, -1);
        // The end of a press resets the count, so the next one starts slowly again.
        if (code == SCROLL_ENDSCROLL) spin_steps = 0;
        return 1;
    }
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lparam;
        if (di->ctl_id != TT_LIST) return 0;
        const obj_rec *to = find_obj(OBJ_SITE, (int)di->item_data);
        char t[NAME_SIZE + 16];
        snprintf(t, sizeof t, "%s\t%d", to ? to->name : "??", to ? travel_minutes(travel_site(), to->id) : 0);
        draw_list_item(di, t, (int)di->item_id == list_get_sel(di->control), -1, LI_MODE_OUTLINE_SELECTED, 0,
                       nullptr);
        return 1;
    }
    case MSG_COMMAND:
        if ((wparam & 0xffff) == TT_FROM && (wparam >> 16) == COMBO_SELCHANGE) {
            win_rec *c = get_item(w, TT_FROM);
            travel_from = (site_rec *)find_obj(OBJ_SITE, (int)list_get_data(c, list_get_sel(c)));
            refresh_travel_box();
            return 1;
        }
        return 0;
    }
    return 0;
}

void open_travel_box() {
    open_box_once(&travel_hwnd, "TT", nullptr, travel_proc, &settings.tt_open);
}

void close_travel_box() {
    // travel_from is left alone here, so a reopened box can show the same site.
    close_box(&travel_hwnd, &settings.tt_open);
}
