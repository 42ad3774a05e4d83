// The prerequisites box. See pq_box.h.
//
// The list holds every other service (item data its id) and then one row
// per "or" group (item data minus one less its last slot). A standalone
// entry's days are spun directly; a group's days are those of its last
// entry.
#include "rules/pq_box.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "model/objects.h"
#include "model/undo.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/queue.h"
#include "platform/timer.h"
#include "rules/list_item.h"
#include "rules/prereq.h"
#include "rules/side_box.h"
#include "shell/box_common.h"
#include "shell/dialog_layout.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"

win_rec *pq_hwnd;
static int16_t pq_min[2];
static intptr_t pq_selected; // item data of the selected row, 0 none

enum {
    PQ_ANCHOR = ANCHOR_RIGHT | ANCHOR_BOTTOM,
    MAX_DAYS = 40,
    PQ_PICK = MSG_USER + 1,
    PQ_TYPING_TIMER = 30
};
static unsigned char pq_typing; // a digit was typed less than a second ago

static service_rec *pq_service() {
    return side_box_shift(0);
}

// The slot of the prerequisite service prq, -1 when it is none.
static int slot_of(const service_rec *svc, int prq) {
    for (int k = 0; svc && k < MAX_PREREQS && svc->pq[k][0] != 0; k++)
        if (svc->pq[k][0] == prq) return k;
    return -1;
}

// Whether slot k stands alone: no "or" member, and not the end of a group.
static int standalone(const service_rec *svc, int k) {
    return k >= 0 && svc->pq[k][1] >= 0 && !(k > 0 && svc->pq[k - 1][1] < 0);
}

// The slot a row's days belong to, -1 for none.
static int row_slot(const service_rec *svc, intptr_t data) {
    if (!svc || !data) return -1;
    if (data < 0) return (int)(-data - 1);
    int k = slot_of(svc, (int)data);
    return standalone(svc, k) ? k : -1;
}

static std::string group_text(const service_rec *svc, int last) {
    int first = last;
    while (first > 0 && svc->pq[first - 1][1] < 0) first--;
    std::string out;
    for (int k = first; k <= last; k++) {
        const obj_rec *o = find_obj(OBJ_SERVICE, svc->pq[k][0]);
        if (k > first) out += k == last ? " or " : ", ";
        out += o ? o->name : "??";
    }
    return out;
}

// The spinner and "or.." stand at the right end of the selected row,
// where a row's days are spun without looking away from them.
static void place_beside_selected(win_rec *w, win_rec *l, int sel) {
    rect_rec row;
    if (sel < 0 || list_item_rect(l, sel, &row) <= 0) return;
    point_rec end{row.right, (row.top + row.bottom) / 2};
    client_to_screen(l, &end);
    const int beside[2] = {PQ_SPIN, PQ_OR};
    place_beside_row(w, beside, 2, end.x, end.y);
}

int pq_refresh() {
    win_rec *w = pq_hwnd;
    if (!w) return 0;
    win_rec *l = get_item(w, PQ_LIST);
    service_rec *svc = pq_service();
    for (int id : {PQ_LIST, PQ_SPIN, PQ_OR}) enable_dlg_item(w, id, svc != nullptr);
    list_reset(l);
    if (!svc) {
        list_add(l, "");
        set_window_text(w, "Prerequisites");
        return 1;
    }
    char caption[NAME_SIZE + 16];
    snprintf(caption, sizeof caption, "%s %s", svc->name, "Prerequisites");
    set_window_text(w, caption);
    for (obj_rec *o = service_list; o; o = o->next)
        if (o != svc) list_set_data(l, list_add(l, o->name), o->id);
    for (int k = 0; k < MAX_PREREQS && svc->pq[k][0] != 0; k++)
        if (svc->pq[k][1] >= 0 && k > 0 && svc->pq[k - 1][1] < 0)
            list_set_data(l, list_add(l, group_text(svc, k).c_str()), -(intptr_t)(k + 1));
    int sel = LIST_NONE;
    for (int i = 0; i < list_count(l); i++)
        if (pq_selected && list_get_data(l, i) == pq_selected) sel = i;
    list_set_sel(l, sel);
    place_beside_selected(w, l, sel);
    int slot = row_slot(svc, pq_selected);
    int del = pq_selected < 0;
    set_dlg_item_text(w, PQ_OR, del ? "del" : "or..");
    enable_dlg_item(w, PQ_OR, del || (slot >= 0 && svc->pq[slot][1] > 0));
    return 1;
}

// Spins the selected row's days by step within 0..40.
static void spin_days(int step) {
    service_rec *svc = pq_service();
    if (!svc || !pq_selected) return;
    int slot = row_slot(svc, pq_selected);
    if (pq_selected > 0 && slot < 0 && slot_of(svc, (int)pq_selected) >= 0) return; // an "or" member
    int days = slot >= 0 ? svc->pq[slot][1] : 0;
    days += step;
    if (days < 0) days = 0;
    if (days > MAX_DAYS) days = MAX_DAYS;
    int prq = slot >= 0 ? svc->pq[slot][0] : (int)pq_selected;
    if (set_prereq_days(svc, prq, days)) {
        mark_modified();
        // A group whose days went to 0 ends; its row then names no slot.
        if (pq_selected < 0 && slot_of(svc, prq) < 0) pq_selected = 0;
    }
    pq_refresh();
}

int pq_type_digit(int digit) {
    service_rec *svc = pq_service();
    if (!pq_hwnd || !svc || !pq_selected || digit < 0 || digit > 9) return 0;
    int slot = row_slot(svc, pq_selected);
    if (pq_selected > 0 && slot < 0 && slot_of(svc, (int)pq_selected) >= 0) return 1; // an "or" member
    int days = slot >= 0 ? svc->pq[slot][1] : 0;
    days = pq_typing && days >= 0 && days <= 19 ? days * 10 + digit : digit;
    int prq = slot >= 0 ? svc->pq[slot][0] : (int)pq_selected;
    if (set_prereq_days(svc, prq, days)) {
        mark_modified();
        if (pq_selected < 0 && slot_of(svc, prq) < 0) pq_selected = 0;
    }
    pq_refresh();
    pq_typing = 1;
    set_timer(pq_hwnd, PQ_TYPING_TIMER, 1000);
    return 1;
}

// A click on a row: with Ctrl held another service joins the selected
// entry as an "or" alternative.
static void pick_row(win_rec *w, int i, int ctrl) {
    service_rec *svc = pq_service();
    if (i < 0) return; // the list settles its selection after the click
    intptr_t data = list_get_data(get_item(w, PQ_LIST), i);
    if (svc && data > 0 && ctrl && pq_selected > 0 && row_slot(svc, pq_selected) >= 0 &&
        slot_of(svc, (int)data) < 0) {
        int k = add_prereq_alternative(svc, (int)pq_selected, (int)data);
        if (k >= 0) {
            mark_modified();
            data = -(intptr_t)(k + 1);
        }
    }
    pq_selected = data;
    pq_refresh();
}

static void press_or(win_rec *) {
    service_rec *svc = pq_service();
    if (!svc) return;
    if (pq_selected < 0) {
        if (remove_prereq_group(svc, row_slot(svc, pq_selected))) mark_modified();
        pq_selected = 0;
        pq_refresh();
        return;
    }
    msg_ok("Hold <Ctrl> and pick another service from the list.");
}

static intptr_t pq_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        pq_hwnd = w;
        pq_selected = 0;
        dialog_layout_init(w, get_item(w, PQ_LIST), PQ_ANCHOR, pq_min, settings.pq_pos, settings.pq_size,
                           0.75, 0.5);
        pq_refresh();
        return 1;
    case MSG_SIZE:
        dialog_layout_control(w, get_item(w, PQ_LIST), PQ_ANCHOR, pq_min, settings.pq_pos, settings.pq_size);
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.pq_pos);
        return 1;
    case MSG_TIMER:
        if (wparam != PQ_TYPING_TIMER) return 0;
        kill_timer(w, PQ_TYPING_TIMER);
        pq_typing = 0;
        return 1;
    case MSG_CLOSE:
        close_pq();
        return 1;
    case PQ_PICK:
        pick_row(w, list_get_sel(get_item(w, PQ_LIST)), (int)wparam);
        return 1;
    case MSG_VSCROLL: {
        int code = (int)(wparam & 0xffff);
        if (code == SCROLL_LINEUP) spin_days(1);
        if (code == SCROLL_LINEDOWN) spin_days(-1);
        return 1;
    }
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lparam;
        if (di->ctl_id != PQ_LIST) return 0;
        service_rec *svc = pq_service();
        char name[200];
        list_get_text(di->control, (int)di->item_id, name, sizeof name);
        int slot = row_slot(svc, (intptr_t)di->item_data);
        int days = slot >= 0 ? svc->pq[slot][1] : 0;
        int listed = svc && ((intptr_t)di->item_data < 0 || slot_of(svc, (int)di->item_data) >= 0);
        char text[220];
        snprintf(text, sizeof text, "%d\t%s", days, name);
        draw_list_item(di, text, (int)di->item_id == list_get_sel(di->control), listed ? 15 : 7,
                       LI_MODE_OUTLINE_SELECTED, 0, nullptr);
        return 1;
    }
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        if (id == PQ_LIST && code == LIST_SELCHANGE) {
            // Read once the click is over: a Ctrl-click tells the change
            // before the list has moved its selection.
            post_message(w, PQ_PICK, (key_state(VKEY_CONTROL) & 0x8000) ? 1 : 0, 0);
            return 1;
        }
        if (id == PQ_OR) {
            press_or(w);
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

void show_pq() {
    open_box_once(&pq_hwnd, "PQ", "Prerequisites box", pq_proc, &settings.pq_open);
}

void close_pq() {
    close_box(&pq_hwnd, &settings.pq_open);
    pq_typing = 0;
}
