// The staff requirement box. See staff_req_box.h.
//
// Rows: every staff type in list order (item data the index of its entry
// when that entry is a group of one, else -1), then one row per or-group
// (item data the index of its last entry, offset by 1000). The counts'
// columns sit at the list's right edge; a click picks the row and the
// column under the mouse.
#include "panels/staff_req_box.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/pools.h"
#include "model/rows.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "rules/list_item.h"
#include "rules/side_box.h"
#include "rules/staffing.h"
#include "shell/box_common.h"
#include "shell/dialog_layout.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/hotspots.h"
#include "views/redraw.h"
#include "views/staffing_marks.h"

win_rec *staff_req_hwnd;
int staff_req_col;
static int16_t req_min_size[2];
static intptr_t req_selected = -2; // item data of the selected row, -2 none
static int req_block;              // the chosen block or clinic half-day, 0 all
static int req_combo_count = -1;   // entries in the combo as last built, -1 none
static int32_t req_last_unid;      // unique id of the record the box edited last, 0 none

// A record the box edited before, by unique id: null once it is gone.
static service_rec *edited_before(int32_t unid) {
    if (!unid) return nullptr;
    for (int kind : {OBJ_SERVICE, OBJ_LINE, OBJ_CLINIC})
        if (obj_rec *o = find_obj_uid(kind, unid)) return (service_rec *)o;
    return nullptr;
}

enum {
    SRQ_ANCHOR = ANCHOR_RIGHT | ANCHOR_BOTTOM,
    GROUP_ROW = 1000,
    MAX_COUNT = 40,
    SRQ_PICK = MSG_USER + 2,
    MAX_OR_CHOICES = 200, // staff types the "or.." popup offers
};

service_rec *staff_req_target() {
    return side_box_bound ? side_box_bound : side_box_shift(1);
}

int staff_req_columns() {
    return !acad_sched || shift_page ? 2 : 3;
}

int staff_req_row_of(int col) {
    if (!acad_sched && !shift_page) return col == 0 ? 0 : 2; // Day, Night
    return col < 0 ? 0 : col > 2 ? 2 : col;
}

static int8_t *req_row(service_rec *r, int row) {
    return row == 0 ? r->req.req_norm : row == 1 ? r->req.req_min : r->req.req_night;
}

// With a block or half-day chosen its types and normal counts stand in the
// record's default rows while the box reads or edits them; swapping twice
// restores the record.
static void swap_block_rows(service_rec *r) {
    if (!r || req_block < 1 || req_block >= MAX_BLOCKS) return;
    staff_req_rec &q = r->req;
    block_req_rows_rec *rows = edit_block_req_rows(q);
    if (!rows) return;
    for (int i = 0; i <= MAX_REQ_ENTRIES; i++) {
        std::swap(q.req_types[i], rows->block_req_types[req_block][i]);
        std::swap(q.req_norm[i], rows->block_req_norm[req_block][i]);
    }
}

// One undo step of the record as stored (called while the rows are swapped).
static void push_req_undo(service_rec *r) {
    if (side_box_bound) return;
    swap_block_rows(r);
    undo_push(9, r, 0, 0);
    swap_block_rows(r);
}

// Runs an edit of the entries; a block has only its own normal counts, so
// the record's minimum and night rows are kept as they were.
template <class F> static void edit_entries(service_rec *r, F f) {
    int8_t min[MAX_REQ_ENTRIES + 1], night[MAX_REQ_ENTRIES + 1];
    memcpy(min, r->req.req_min, sizeof min);
    memcpy(night, r->req.req_night, sizeof night);
    f();
    if (req_block) {
        memcpy(r->req.req_min, min, sizeof min);
        memcpy(r->req.req_night, night, sizeof night);
    }
}

// The combo's entries: "All blocks" and a row per block column on a block
// page in block columns, "All sessions" and the ten half-days on clinic
// pages; rebuilt when their number changes. Entry k is block number k.
static void fill_block_combo(win_rec *w) {
    win_rec *c = get_item(w, SRQ_BLOCK);
    int blocks = block_page && block_view && col_days == 0 && cpg ? cpg->block_count : 0;
    if (blocks > MAX_BLOCKS - 1) blocks = MAX_BLOCKS - 1;
    int n = clinic_page ? 11 : blocks + 1;
    if (n != req_combo_count) {
        static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri"};
        list_reset(c);
        list_add(c, clinic_page ? "All sessions" : "All blocks");
        char t[32];
        for (int k = 1; k < n; k++) {
            if (clinic_page)
                snprintf(t, sizeof t, "%cm %s", k <= 5 ? 'a' : 'p', days[(k - 1) % 5]);
            else
                snprintf(t, sizeof t, "Block %d", k);
            list_add(c, t);
        }
        req_combo_count = n;
        if (req_block >= n) req_block = 0;
    }
    list_set_sel(c, req_block);
}

// The entry of a staff type when it is a group of one, else -1.
static int single_entry(const service_rec *r, int skill) {
    for (int e = 0; e < MAX_REQ_ENTRIES && r->req.req_types[e]; e++)
        if (r->req.req_types[e] == skill && r->req.req_norm[e] >= 0 && !(e > 0 && r->req.req_norm[e - 1] < 0))
            return e;
    return -1;
}

// The entry a row's counts belong to, -1 none.
static int row_entry(const service_rec *r, intptr_t data) {
    if (!r || data == -2) return -1;
    if (data >= GROUP_ROW) return (int)(data - GROUP_ROW);
    return (int)data;
}

// The first entry of the group whose last entry is e.
static int group_first(const service_rec *r, int e) {
    while (e > 0 && r->req.req_norm[e - 1] < 0) e--;
    return e;
}

// Whether a staff type is already a member of the group ending at e.
static int in_group(const service_rec *r, int e, int skill) {
    for (int k = group_first(r, e); k <= e; k++)
        if (r->req.req_types[k] == skill) return 1;
    return 0;
}

// The staff types that may still join the group ending at e, at most max.
static int joinable_types(const service_rec *r, int e, const obj_rec **out, int max) {
    int n = 0;
    for (const obj_rec *o = skill_list; o && n < max; o = o->next)
        if (!in_group(r, e, o->id)) out[n++] = o;
    return n;
}

static int fill_list(win_rec *w, service_rec *r);
static int column_left(const rect_rec &item, int c);

// The staff type of the selected row in the record the box showed (its
// chosen block's rows while one is chosen); 0 for an or-group or none.
static int selected_type(const service_rec *r) {
    if (!r || req_selected == -2 || req_selected >= GROUP_ROW) return 0;
    if (req_selected < 0) return (int)(-req_selected - 10);
    const int8_t *types =
        req_block >= 1 && req_block < MAX_BLOCKS ? block_req_types(r->req, req_block) : r->req.req_types;
    return req_selected < MAX_REQ_ENTRIES ? types[req_selected] : 0;
}

int fill_staff_req_list() {
    win_rec *w = staff_req_hwnd;
    if (!w) return 0;
    service_rec *r = staff_req_target();
    if ((r ? r->unid : 0) != req_last_unid) {
        // The rows are the same staff types for every record: the selected
        // type stays selected by its entry in this record. An or-group
        // belongs to the record it was made in.
        service_rec *before = edited_before(req_last_unid);
        int type = selected_type(before);
        // Block rows left equal to the defaults go; the box starts on all blocks.
        tidy_block_req_rows(before, 0);
        tidy_block_req_rows(r, 0);
        req_last_unid = r ? r->unid : 0;
        req_block = 0;
        int e = r && type > 0 ? single_entry(r, type) : -1;
        req_selected = !r || type <= 0 ? -2 : e >= 0 ? e : -(intptr_t)type - 10;
    }
    fill_block_combo(w);
    swap_block_rows(r);
    int done = fill_list(w, r);
    swap_block_rows(r);
    return done;
}

// Puts each shown column's label centred over the counts of its column,
// at the height the template gave it: the counts stand at the list's right
// edge, which the template's grid does not know.
static void place_column_labels(win_rec *w) {
    win_rec *l = get_item(w, SRQ_LIST);
    rect_rec item;
    if (!l || list_count(l) <= 0 || list_item_rect(l, 0, &item) <= 0) return;
    rect_rec row = {item.left, item.top, item.right - 1, item.bottom - 1};
    const int labels[3] = {SRQ_NORM, SRQ_MIN, SRQ_NIGHT};
    for (int c = 0; c < staff_req_columns(); c++) {
        point_rec mid{column_left(row, c) + SRQ_COL_WIDTH / 2, 0};
        if (client_to_screen(l, &mid)) centre_dlg_item(w, labels[c], mid.x);
    }
}

static int fill_list(win_rec *w, service_rec *r) {
    win_rec *l = get_item(w, SRQ_LIST);
    remove_hotspots(w, nullptr); // the selected row's marks register theirs again
    list_reset(l);
    int cols = staff_req_columns(), call_form = !acad_sched && !shift_page;
    set_dlg_item_text(w, SRQ_NORM, call_form ? "Day" : "Norm.");
    set_dlg_item_text(w, SRQ_MIN, call_form ? "Night" : "Min.");
    show_window(get_item(w, SRQ_NIGHT), cols == 3 ? SHOW_NORMAL : SHOW_HIDE);
    show_window(get_item(w, SRQ_BLOCK), acad_sched && !shift_page ? SHOW_NORMAL : SHOW_HIDE);
    for (int id : {SRQ_LIST, SRQ_SPIN, SRQ_OR}) enable_dlg_item(w, id, r != nullptr);
    if (!r) {
        list_add(l, "");
        set_window_text(w, "Staff requirements");
        place_column_labels(w);
        return 1;
    }
    char cap[NAME_SIZE + 32];
    snprintf(cap, sizeof cap, "%s %s", r->name, "Staff requirements");
    set_window_text(w, cap);
    int sel = LIST_NONE;
    for (obj_rec *o = skill_list; o; o = o->next) {
        int e = single_entry(r, o->id);
        // A type without an entry of its own is named by its id (minus).
        intptr_t data = e >= 0 ? e : -(intptr_t)o->id - 10;
        int k = list_add(l, o->name);
        list_set_data(l, k, data);
        if (data == req_selected) sel = k;
    }
    for (int e = 1; e < MAX_REQ_ENTRIES && r->req.req_types[e]; e++) {
        if (r->req.req_norm[e] < 0 || r->req.req_norm[e - 1] >= 0) continue;
        int first = e;
        while (first > 0 && r->req.req_norm[first - 1] < 0) first--;
        std::string text;
        for (int k = first; k <= e; k++) {
            const obj_rec *t = find_obj(OBJ_SKILL, r->req.req_types[k]);
            if (k > first) text += k == e ? " or " : ", ";
            text += t ? t->name : "??";
        }
        int k = list_add(l, text.c_str());
        list_set_data(l, k, GROUP_ROW + e);
        if (GROUP_ROW + e == req_selected) sel = k;
    }
    list_set_sel(l, sel);
    place_column_labels(w);
    // The spin bar and "or.." move to the selected row's middle, just left
    // of its counts, which stay in sight while they are spun.
    rect_rec row;
    if (sel >= 0 && list_item_rect(l, sel, &row) > 0) {
        point_rec counts{row.right - staff_req_columns() * SRQ_COL_WIDTH, (row.top + row.bottom) / 2};
        client_to_screen(l, &counts);
        const int beside[2] = {SRQ_OR, SRQ_SPIN};
        place_beside_row(w, beside, 2, counts.x, counts.y);
    }
    int e = row_entry(r, req_selected);
    int group = req_selected >= GROUP_ROW;
    int value = e >= 0 ? req_row(r, staff_req_row_of(staff_req_col))[e] : 0;
    // "del" once every shown count of the group is 0.
    int del = group && e >= 0;
    for (int c = 0; del && c < cols; c++)
        if (req_row(r, staff_req_row_of(c))[e] != 0) del = 0;
    set_dlg_item_text(w, SRQ_OR, del ? "del" : "or..");
    const obj_rec *types[1];
    enable_dlg_item(w, SRQ_OR, del || (e >= 0 && value != 0 && joinable_types(r, e, types, 1) > 0));
    return 1;
}

// The page row showing a record. The row walk leaves the last row it
// looked at in cur_row, which the side boxes read for the cursor's row:
// it is put back.
static int page_row_of(int id) {
    obj_rec *was = cur_row;
    int row = row_of_obj(id);
    cur_row = was;
    return row;
}

// The page row that shows the first line of the record's service (the
// record's own row when it is not a line of a service with lines).
static int first_line_row(const service_rec *r) {
    const service_rec *svc = r->parent ? (const service_rec *)find_obj(OBJ_SERVICE, r->parent) : r;
    int id = svc && svc_line_slots(svc) > 0 && svc->members[0] ? svc->members[0] : r->id;
    return page_row_of(id);
}

// Applies a spin of the selected value.
static int spin_in_rows(service_rec *r, int step);

static void spin_value(int step) {
    service_rec *r = staff_req_target();
    if (!r || req_selected == -2) return;
    swap_block_rows(r);
    int changed = spin_in_rows(r, step);
    swap_block_rows(r);
    if (!changed) return;
    mark_modified();
    fill_staff_req_list();
    // The marks of the edited line's service on the page follow the count.
    if (call_page && settings.show_staffing_problems && staff_req_col != 0) {
        int row = first_line_row(r);
        if (row > 0) redraw_cells(1, row, page_col_count, row);
    }
    copy_req_to_pool(r);
}

// 1 when the selected value changed.
static int spin_in_rows(service_rec *r, int step) {
    int row = staff_req_row_of(staff_req_col);
    int e = row_entry(r, req_selected);
    int8_t *counts = req_row(r, row);
    int old = e >= 0 ? counts[e] : 0;
    if (old < 0) return 0;
    int v = old + step;
    if (v < 0) v = 0;
    if (v > MAX_COUNT) v = MAX_COUNT;
    if (v == old) return 0;
    push_req_undo(r);
    if (e < 0) {
        // A type without an entry gets the first free one.
        int skill = (int)(-req_selected - 10), k = 0;
        while (k < MAX_REQ_ENTRIES && r->req.req_types[k]) k++;
        if (k >= MAX_REQ_ENTRIES) return 0;
        r->req.req_types[k] = (int8_t)skill;
        r->req.req_types[k + 1] = 0;
        r->req.req_norm[k] = 0;
        // With a block chosen the minimum and night rows are the record's
        // own, whose entry k may be in use: they are left alone.
        if (!req_block) r->req.req_min[k] = r->req.req_night[k] = 0;
        e = k;
        req_selected = k;
    }
    counts[e] = (int8_t)v;
    return 1;
}

// "or..": a popup of the staff types not yet in the selected group; the
// chosen one becomes the group's new last entry, which takes over the
// counts, and the group's row is selected.
static int add_or_in_rows(win_rec *w, service_rec *r);

static void add_or_type(win_rec *w) {
    service_rec *r = staff_req_target();
    if (!r) return;
    swap_block_rows(r);
    int head = add_or_in_rows(w, r);
    swap_block_rows(r);
    if (head < 0) return;
    mark_modified();
    copy_req_to_pool(r);
    req_selected = GROUP_ROW + head;
    fill_staff_req_list();
}

// The new head's index, -1 for no change.
static int add_or_in_rows(win_rec *w, service_rec *r) {
    int e = row_entry(r, req_selected);
    if (e < 0) return -1;
    const obj_rec *types[MAX_OR_CHOICES];
    int n = joinable_types(r, e, types, MAX_OR_CHOICES);
    if (n == 0) return -1;
    const char *items[MAX_OR_CHOICES + 1];
    for (int i = 0; i < n; i++) items[i] = types[i]->name;
    items[n] = nullptr;
    win_rec *l = get_item(w, SRQ_LIST);
    char name[200], title[220];
    if (list_get_text(l, list_get_sel(l), name, sizeof name) < 0) name[0] = 0;
    snprintf(title, sizeof title, "%s or...", name);
    // Up to 200 entries: the choice is taken by its index, not its letter.
    unsigned char capture = popup_capture;
    popup_capture = 1;
    popup_menu_titled(title, items, nullptr);
    popup_capture = capture;
    int pick = popup_choice;
    if (pick >= n) return -1;
    push_req_undo(r);
    int head = -1;
    edit_entries(r, [&] { head = add_req_or_type(r, e, types[pick]->id); });
    return head;
}

// The column under the mouse in the list's row.
static int column_at_mouse(win_rec *l, int row) {
    rect_rec r;
    if (list_item_rect(l, row, &r) <= 0) return staff_req_col;
    point_rec p = cursor_pos();
    screen_to_client(l, &p);
    int cols = staff_req_columns();
    int c = cols - 1 - (r.right - 1 - p.x) / SRQ_COL_WIDTH;
    return c < 0 ? staff_req_col : c;
}

// The left edge of shown column c in an item: the counts' columns sit at
// the item's right edge, where a click finds them.
static int column_left(const rect_rec &item, int c) {
    return item.right + 1 - (staff_req_columns() - c) * SRQ_COL_WIDTH;
}

// The shown column that edits a requirement row, -1 when none does.
static int column_of_row(int row) {
    for (int c = 0; c < staff_req_columns(); c++)
        if (staff_req_row_of(c) == row) return c;
    return -1;
}

// The staffing marks of the selected row, with the staffing problems shown
// on a call page and the cursor on a staff cell: the cursor cell's tally
// for the edited record. On a working day the whole tally against the
// normal count in the middle of its column, and the morning shortfall
// (above the middle) and the afternoon one (below it) against the minimum;
// on a weekend day the whole tally against the night count.
static void draw_req_marks(win_rec *l, const draw_item_rec *di, service_rec *r, int e, const rect_rec &item) {
    if (!settings.show_staffing_problems || !call_page || e < 0 || cursor_cell_kind() != CK_PERSON) return;
    int row = page_row_of(r->id);
    if (row <= 0) return;
    static staff_rec *listed[SHORTFALL_LISTED + 1], *listed_pm[SHORTFALL_LISTED + 1];
    staffing_shortfall(cursor_col, row, r, listed, listed_pm);
    rect_rec at;
    if (list_item_rect(l, (int)di->item_id, &at) <= 0) at = {0, 0, 0, 0};
    const staff_req_rec &q = r->req;
    int mid = (item.top + item.bottom) / 2;
    // Marks stand right of a count centred in its column.
    auto beside = [&](int c) { return column_left(item, c) + SRQ_COL_WIDTH / 2 + 7; };
    auto marks = [&](int x, int y, int d, double anchor, int kind, staff_rec **who) {
        staffing_tip_origin = {at.left, at.top};
        draw_staffing_marks(y, x, d, anchor, &item, kind, l, r, e, who);
    };
    if (!tally_workday) {
        int c = column_of_row(2);
        if (c >= 0) marks(beside(c), mid, tally_all[e] - q.req_night[e], 0.5, 0, nullptr);
        return;
    }
    marks(beside(0), mid, tally_all[e] - q.req_norm[e], 0.5, 0, nullptr);
    int c = column_of_row(1);
    // Without a minimum column the half-day marks go left of the first count.
    int x = c >= 0 ? beside(c) : column_left(item, 0) + 1;
    if (tally_am[e] < q.req_min[e]) marks(x, mid - 2, tally_am[e] - q.req_min[e], 0, 1, listed);
    if (tally_pm[e] < q.req_min[e]) marks(x, mid + 1, tally_pm[e] - q.req_min[e], 1, 2, listed_pm);
}

// The counts of a list row, each centred in its column (colour 15, 0 in
// 7), and for the selected row its staffing marks.
static void draw_req_counts(win_rec *w, const draw_item_rec *di, service_rec *r, int e, int selected) {
    int counts[3] = {0, 0, 0}, cols = staff_req_columns();
    swap_block_rows(r);
    for (int c = 0; e >= 0 && c < cols; c++) counts[c] = req_row(r, staff_req_row_of(c))[e];
    swap_block_rows(r);
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc) return;
    rect_rec item = {di->rect.left, di->rect.top, di->rect.right - 1, di->rect.bottom - 1};
    draw_state_rec st;
    save_window_draw_state(dc, &item, &st);
    set_clip_r(&item);
    dc_set_text_align(dc, TEXT_ALIGN_BASELINE);
    set_bk_transparent(1);
    int th = line_height(), baseline = item.top + (item.bottom - item.top + 1 - th) / 2 + th * 4 / 5;
    for (int c = 0; c < cols; c++) {
        char t[8];
        int n = snprintf(t, sizeof t, "%d", counts[c]);
        set_text_colors(counts[c] ? 15 : 7, -2);
        draw_text(t, column_left(item, c) + (SRQ_COL_WIDTH - text_width(t, n)) / 2, baseline, n);
    }
    // The count the spinner steps is outlined while the box is active.
    if (selected && staff_req_col >= 0 && staff_req_col < cols && get_active_window() == staff_req_hwnd) {
        int left = column_left(item, staff_req_col);
        draw_rect_outline(left, item.top, left + SRQ_COL_WIDTH - 1, item.bottom, 12);
    }
    if (selected) {
        // The box's hover regions are those of the selected row's marks.
        remove_hotspots(w, nullptr);
        draw_req_marks(di->control, di, r, e, item);
    }
    draw_end_dc(di->canvas, &st);
    dc_release_window(dc);
}

static intptr_t staff_req_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        staff_req_hwnd = w;
        req_selected = -2;
        dialog_layout_init(w, get_item(w, SRQ_LIST), SRQ_ANCHOR, req_min_size, settings.staff_req_pos,
                           settings.staff_req_size, 0.75, 0.5);
        fill_staff_req_list();
        return 1;
    case MSG_SIZE:
        dialog_layout_control(w, get_item(w, SRQ_LIST), SRQ_ANCHOR, req_min_size, settings.staff_req_pos,
                              settings.staff_req_size);
        place_column_labels(w);
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.staff_req_pos);
        return 1;
    case MSG_CLOSE:
        close_staff_req_box();
        return 1;
    case MSG_VSCROLL: {
        int code = (int)(wparam & 0xffff);
        if (code == SCROLL_LINEUP) spin_value(1);
        if (code == SCROLL_LINEDOWN) spin_value(-1);
        return 1;
    }
    case SRQ_PICK: {
        win_rec *l = get_item(w, SRQ_LIST);
        int i = list_get_sel(l);
        if (i < 0) return 1;
        req_selected = list_get_data(l, i);
        staff_req_col = (int)wparam;
        fill_staff_req_list();
        return 1;
    }
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lparam;
        if (di->ctl_id != SRQ_LIST) return 0;
        service_rec *r = staff_req_target();
        char name[200];
        list_get_text(di->control, (int)di->item_id, name, sizeof name);
        int e = r ? row_entry(r, (intptr_t)di->item_data) : -1;
        if ((intptr_t)di->item_data < 0) e = -1;
        int selected = (int)di->item_id == list_get_sel(di->control);
        draw_list_item(di, name, selected, -1, LI_MODE_OUTLINE_SELECTED, 0, nullptr);
        if (r) draw_req_counts(w, di, r, e, selected);
        return 1;
    }
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        if (id == SRQ_LIST && code == LIST_SELCHANGE) {
            win_rec *l = get_item(w, SRQ_LIST);
            int i = list_get_sel(l);
            post_message(w, SRQ_PICK, (uintptr_t)column_at_mouse(l, i < 0 ? 0 : i), 0);
            return 1;
        }
        if (id == SRQ_BLOCK && code == COMBO_SELCHANGE) {
            int k = list_get_sel(get_item(w, SRQ_BLOCK));
            service_rec *r = staff_req_target();
            if (k < 0 || k >= MAX_BLOCKS || !r) return 1;
            // Editing a block starts from the defaults.
            tidy_block_req_rows(r, k);
            req_block = k;
            req_selected = -2;
            fill_staff_req_list();
            return 1;
        }
        if (id == SRQ_OR) {
            char t[8];
            get_dlg_item_text(w, SRQ_OR, t, sizeof t);
            service_rec *r = staff_req_target();
            if (strcmp(t, "del") != 0) {
                add_or_type(w);
            } else if (r && req_selected >= GROUP_ROW) {
                swap_block_rows(r);
                push_req_undo(r);
                edit_entries(r, [&] { delete_req_group(r, (int)(req_selected - GROUP_ROW)); });
                swap_block_rows(r);
                mark_modified();
                copy_req_to_pool(r);
                req_selected = -2;
                fill_staff_req_list();
            }
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

void open_staff_req_box() {
    open_staff_req_box_beside(nullptr);
}

void open_staff_req_box_beside(win_rec *window) {
    open_box_once(&staff_req_hwnd, "STAFF_REQ", "Staff Requirements box", staff_req_proc,
                  &settings.staff_req_open);
    rect_rec box, near;
    if (!staff_req_hwnd || !window || !get_window_rect(staff_req_hwnd, &box) ||
        !get_window_rect(window, &near))
        return;
    // The box's corner on the window or within 20 pixels of it.
    int over = box.left >= near.left - 20 && box.left <= near.right + 20 && box.top >= near.top - 20 &&
               box.top <= near.bottom + 20;
    if (!over) return;
    int width = box.right - box.left;
    int x = near.left > 200 ? near.left - width / 2 : near.right + 10;
    move_window_to(staff_req_hwnd, x, box.top, 1);
}

void close_staff_req_box() {
    close_box(&staff_req_hwnd, &settings.staff_req_open);
    side_box_bound = nullptr;
    req_combo_count = -1;
    req_block = 0;
    req_last_unid = 0;
}
