// The "Pairs" box. See pairs_box.h.
//
// Each row is a partner: the name, the days together and, from two days,
// a bar as long as the count in pixels; its hover tip says the count in
// words. Nothing is computed in the all-staff view, on transposed pages or
// with the cursor on a heading.
#include "tally/pairs_box.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/box_refresh.h"
#include "tally/pairs.h"

// Runs the dialog that lists the pairing partners of the person at the cursor. pairs_refresh takes
// person and service from the cursor cell, runs daytime_pairs on a block page or call_pairs on
// other pages, and fills the list from the marks these leave in the staff records. List rows carry
// staff ids; painting looks the record up again and reads its pair_days then, so a repaint shows
// the counts of the latest tally. pairs_hwnd is set when the dialog starts, and without it a
// refresh does nothing.
win_rec *pairs_hwnd;
// Run by the didactic button of the box; while it is null a click does nothing.
int (*pairs_open_didactic)();
static staff_rec *pairs_person; // whose pairings are listed
// The constant exists so that its initialiser runs at startup and registers the address of
// pairs_person with the record hooks.
[[maybe_unused]] static const int pairs_person_watched = watch_record(&pairs_person);
static int pairs_on_call;       // the list is of call pairings

// The person of the cursor cell on a call page: the cell's value on a
// line or service row.
static staff_rec *call_cell_person(const obj_rec *row) {
    int jd = c2jd(cursor_col);
    int i = day_index(jd);
    if (!row || !row->days || i < 1 || i > DAY_LAST_INDEX) return nullptr;
    // The low 12 bits of a day value are the person id, the same mask call_pairs uses, so flags
    // above them don't spoil the lookup.
    return (staff_rec *)find_obj(OBJ_STAFF, row->days->v[i] & 0x0fff);
}

// The service of a call-page row with member lines: the row itself, or
// the service of a line; null for other rows.
static const service_rec *row_team_service(const obj_rec *row) {
    if (!row) return nullptr;
    const service_rec *s = (const service_rec *)row;
    // Comparing the pointer found under the id with the row itself tells the kinds apart, since a
    // line and a service may carry the same id. The parent is read only once the row is known to
    // be a line.
    if (find_obj(OBJ_LINE, row->id) == row)
        s = (const service_rec *)find_obj(OBJ_SERVICE, s->parent);
    else if (find_obj(OBJ_SERVICE, row->id) != row)
        return nullptr;
    // Two slots is also the least call_pairs accepts, so a row passed here has a service that the
    // tally can count.
    return s && svc_line_slots(s) >= 2 ? s : nullptr;
}

int pairs_refresh() {
    win_rec *w = pairs_hwnd;
    if (!w) return 0;
    // Leaving here happens before anything is reset, so the box keeps the caption, rows and person
    // of its last refresh.
    if (!cpg || class_view || transposed_view || swapped_axes || cursor_row < 1 || cursor_col < 1) return 0;
    pairs_person = nullptr;
    pairs_on_call = 0;
    char caption[NAME_SIZE + 40] = "Team pairing tallies";
    char message[2 * NAME_SIZE + 120] = "";
    int block = cpg->kind_field == PAGE_BLOCK;
    int partners = 0;
    const obj_rec *row = cur_row;
    if (block) {
        staff_rec *p = row && find_obj(OBJ_STAFF, row->id) == row ? (staff_rec *)row : nullptr;
        int jd = c2jd(cursor_col), i = day_index(jd);
        int v = p && p->days && i >= 1 && i <= DAY_LAST_INDEX ? p->days->v[i] : 0;
        // In block view the service stored for the block takes precedence over the value of the
        // column's first day; a block without one keeps the day's value. The MAX_BLOCKS test
        // guards the array index.
        if (p && block_view && cursor_col < MAX_BLOCKS && p->block_svc[cursor_col])
            v = p->block_svc[cursor_col];
        const service_rec *svc = (const service_rec *)find_obj(OBJ_SERVICE, v);
        if (p) {
            pairs_person = p;
            snprintf(caption, sizeof caption, "%s Daytime pairings", p->name);
            partners = daytime_pairs(p, svc, 0);
            // A message is made only when there is a service to name. With an empty cell the text
            // stays blank, which also keeps the didactic button hidden below.
            if (!partners && svc) {
                if (!is_didactic(svc))
                    snprintf(
                        message, sizeof message,
                        "Staff pairings are tallied for didactic services only.  '%s' is not set up as a "
                        "didactic service.",
                        svc->name);
                else {
                    const obj_rec *t = find_obj(OBJ_SKILL, p->kind_field);
                    snprintf(
                        message, sizeof message,
                        "Only %s staff is scheduled to %s for this block. There are no pairings to tally.",
                        t ? t->name : "--", svc->name);
                }
            }
        }
    } else if (row_team_service(row)) {
        staff_rec *p = call_cell_person(row);
        if (p) {
            pairs_person = p;
            pairs_on_call = 1;
            snprintf(caption, sizeof caption, "%s Call pairings", p->name);
            partners = call_pairs(p);
        }
    } else {
        snprintf(message, sizeof message,
                 "A service must have multiple lines in the call schedule to generate team pairings.");
    }
    set_window_text(w, caption);
    win_rec *list = get_item(w, PRB_LIST);
    list_reset(list);
    if (pairs_person)
        for (obj_rec *o = staff_list; o; o = o->next) {
            staff_rec *s = (staff_rec *)o;
            // Call candidates are marked before their days are counted, so those with 0 days are
            // dropped here. Daytime partners have already passed the share test and stay listed
            // with 0 days, drawn as a dash.
            if (!s->tally.pair_mark || (pairs_on_call && !s->tally.pair_days)) continue;
            // The id is stored at the position list_add returns, so tips and painting find the
            // person without relying on the order of staff_list.
            list_set_data(list, list_add(list, o->name), o->id);
        }
    (void)partners;
    int rows = list_count(list);
    // Each row's tip says the count in words.
    remove_item_tips(w);
    for (int k = 0; k < rows; k++) {
        const staff_rec *s = (const staff_rec *)find_obj(OBJ_STAFF, (int)list_get_data(list, k));
        rect_rec r;
        // A tip is tied to a rectangle of the list, not to a row, so the tips are built after the
        // list is filled; a row without a rectangle gets none.
        if (!s || !list_item_rect(list, k, &r)) continue;
        int days = s->tally.pair_days;
        char tip[3 * NAME_SIZE + 60];
        const char *who = pairs_person ? pairs_person->name : "--";
        if (pairs_on_call)
            snprintf(tip, sizeof tip, "%s takes %d day%s of call with %s.", who, days, days == 1 ? "" : "s",
                     s->name);
        else
            snprintf(tip, sizeof tip, "%s is paired with %s for %d day%s.", who, s->name, days,
                     days == 1 ? "" : "s");
        set_item_tip(w, PRB_LIST, tip, &r);
    }
    set_text_if_changed(get_item(w, PRB_MESSAGE), message);
    // List and message take turns: one row is enough to hide the message. The didactic button
    // accompanies the message, and just on block pages.
    show_window(list, rows ? SHOW_NORMAL : SHOW_HIDE);
    show_window(get_item(w, PRB_MESSAGE), rows ? SHOW_HIDE : SHOW_NORMAL);
    show_window(get_item(w, PRB_DIDACTIC), block && !rows && message[0] ? SHOW_NORMAL : SHOW_HIDE);
    return 0;
}

// One partner's row: name, days and the bar.
static void draw_pair_row(const draw_item_rec *di) {
    // The record may be gone by the time a row is painted, so a failed lookup leaves the row
    // undrawn, and the device context is still released.
    const staff_rec *s = (const staff_rec *)find_obj(OBJ_STAFF, (int)di->item_data);
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc || !s) {
        if (dc) dc_release_window(dc);
        return;
    }
    rect_rec r = di->rect;
    gdi_obj *back = gdi_create_solid_brush(rgb_color(255, 255, 255));
    dc_fill_rect(dc, r.left, r.top, r.right, r.bottom, back);
    gdi_delete_object(back);
    dc_set_bk_mode(dc, BK_TRANSPARENT);
    dc_set_text_color(dc, rgb_color(0, 0, 0));
    dc_set_text_align(dc, TEXT_ALIGN_LEFT | TEXT_ALIGN_TOP);
    int tw = 0, th = 0;
    // The height of one digit serves to centre the text vertically in the row.
    dc_text_extent(dc, "0", 1, &tw, &th);
    int y = r.top + (r.bottom - r.top - th) / 2;
    dc_text_out(dc, r.left + 3, y, s->name, (int)strlen(s->name));
    int days = s->tally.pair_days;
    char n[16];
    // With 0 days the format is a plain dash and the extra argument is ignored.
    snprintf(n, sizeof n, days ? "%d" : "-", days);
    int x = r.left + (r.right - r.left) / 2;
    dc_set_text_align(dc, TEXT_ALIGN_RIGHT | TEXT_ALIGN_TOP);
    dc_text_out(dc, x + 30, y, n, (int)strlen(n));
    if (days >= 2) {
        colorref c = rgb_color(60, 90, 160);
        if (settings.color_by_type) {
            const skill_rec *k = (const skill_rec *)find_obj(OBJ_SKILL, s->kind_field);
            // The multipliers spread neighbouring colour numbers apart, and the remainders keep
            // each channel below 256. Colour 3 gives 40 + 111 = 151, 60 + 213 % 180 = 93 and 90 +
            // 159 = 249.
            if (k)
                c = rgb_color(40 + (k->color * 37) % 200, 60 + (k->color * 71) % 180,
                              90 + (k->color * 53) % 160);
        }
        // The count ends at x + 30, so the bar starts 6 pixels further on. In a row from 0 to 200,
        // x is 100 and the bar starts at 136: 12 days end at 148, while 90 days would reach 226
        // and are cut at 198.
        int left = x + 36, right = left + days;
        if (right > r.right - 2) right = r.right - 2;
        gdi_obj *bar = gdi_create_solid_brush(c);
        dc_fill_rect(dc, left, r.top + 3, right, r.bottom - 3, bar);
        gdi_delete_object(bar);
    }
    dc_release_window(dc);
}

static intptr_t pairs_dlg_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        // The handle has to be stored first, because pairs_refresh returns at once while
        // pairs_hwnd is null.
        pairs_hwnd = w;
        pairs_refresh();
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.pairs_pos);
        return 1;
    case MSG_SIZE:
        save_box_size(w, settings.pairs_size);
        return 1;
    case MSG_CLOSE:
        close_pairs();
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lparam;
        // Draw requests for other controls are left unhandled by returning 0.
        if (di->ctl_id != PRB_LIST) return 0;
        draw_pair_row(di);
        return 1;
    }
    case MSG_COMMAND:
        // The low 16 bits of wparam hold the control id; the upper ones carry the notification
        // code and are masked off.
        if ((wparam & 0xffff) == PRB_DIDACTIC) {
            if (pairs_open_didactic) pairs_open_didactic();
            return 1;
        }
        return 0;
    }
    return 0;
}

void show_pairs() {
    open_box_once(&pairs_hwnd, "PAIRS", "Didactic Pairings box", pairs_dlg_proc, &settings.pairs_open);
}

void close_pairs() {
    // The tips are removed while pairs_hwnd still names the window; close_box receives the address
    // of that handle and may change it.
    remove_item_tips(pairs_hwnd);
    close_box(&pairs_hwnd, &settings.pairs_open);
}
