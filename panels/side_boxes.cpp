// The Works at, Staff with and paging-list side boxes. See side_boxes.h.
//
// One dialog procedure serves the three: each shows one owner-drawn list
// of records (sites, or staff types) with the chosen ones marked, and a
// click toggles one. An id list that names every record is stored empty
// (empty means all); a person's only site unmarked is stored as -1 (no
// site), never as the empty list that would mean every site.
#include "panels/side_boxes.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "model/calendar.h"
#include "model/colors.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/content_box.h"
#include "panels/refresh.h"
#include "panels/setup.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "rules/coverage.h"
#include "rules/list_item.h"
#include "rules/person_lines.h"
#include "rules/request_entry.h"
#include "rules/side_box.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/dialog_layout.h"
#include "model/shell_hooks.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/redraw.h"

// Edits one id list or field of the current person or shift line through a list window. side_proc
// takes the messages of the boxes and tells them apart by window handle. refresh_box asks
// box_record for the record in force at that moment, then fills the list and the marks array from
// it. A click flips a mark, and store_marks turns the marks back into ids, after which
// after_change redraws the views and refills the box from what was stored. The paging box skips
// the marks on a click and sets the line's single lops id. Marks follow list positions, so a
// refresh must come after a change of record or record list.
win_rec *works_at_hwnd, *staffed_with_hwnd, *paging_list_hwnd;

enum { SIDE_LIST = 1104, WKAT_NONE = 1137, WKAT_ALL = 1139, WKAT_BY_SHIFT = 1316 };
// These values index marks, side_min, the caption formats and the template names, so the order
// must be the same in all of them.
enum { BOX_WKAT = 0, BOX_STBY = 1, BOX_LOPS = 2 };
enum { UNDO_LINE_STAFF = 8, UNDO_PERSON_SITES = 27 };

static int16_t side_min[3][2];
// Rebuilt by refresh_side_box_list, flipped by item_clicked, and read when a row is drawn or the
// list is stored.
static std::vector<uint8_t> marks[3]; // chosen, by list position

// A window that matches neither of the other two counts as Works at, even one whose handle is not
// stored yet. That is why MSG_INITDIALOG takes the box number from lparam.
static int box_of(win_rec *w) {
    return w == staffed_with_hwnd ? BOX_STBY : w == paging_list_hwnd ? BOX_LOPS : BOX_WKAT;
}
// Returns a reference, so that side_proc can store the new handle through it and close_box can be
// given the address of the global itself.
static win_rec *&box_window(int box) {
    return box == BOX_STBY ? staffed_with_hwnd : box == BOX_LOPS ? paging_list_hwnd : works_at_hwnd;
}
static int32_t *box_pos(int box) {
    return box == BOX_STBY ? settings.stby_pos : box == BOX_LOPS ? settings.lops_pos : settings.wkat_pos;
}
static int32_t *box_size(int box) {
    return box == BOX_STBY ? settings.stby_size : box == BOX_LOPS ? settings.lops_size : settings.wkat_size;
}
static uint8_t *box_open(int box) {
    return box == BOX_STBY   ? &settings.stby_open
           : box == BOX_LOPS ? &settings.lops_open
                             : &settings.wkat_open;
}
static obj_rec *box_list(int box) {
    return box == BOX_WKAT ? site_list : skill_list;
}

staff_rec *side_box_person() {
    if (person_view) return person_view_staff();
    // The lookup among staff must give back this very row. A matching id alone would not do, since
    // a row of another kind could carry the same number and be cast to staff_rec.
    if (cur_row && find_obj(OBJ_STAFF, cur_row->id) == cur_row) return (staff_rec *)cur_row;
    return nullptr;
}

// The record and id list a box edits (null when it has none).
static obj_rec *box_record(int box, int16_t **ids, int *max) {
    if (box == BOX_WKAT) {
        staff_rec *p = side_box_person();
        *ids = p ? p->sites : nullptr;
        *max = MAX_SITES;
        return p;
    }
    // The paging box gets a record but no id list, because its choice is the one field lops. Code
    // that uses ids must therefore handle that box first, as item_clicked does.
    service_rec *l = side_box_shift(0);
    *ids = l && box == BOX_STBY ? l->standby : nullptr;
    *max = MAX_STANDBY;
    return l;
}

// ============================================================================
// Marks and lists
// ============================================================================

// Whether the id stands in the 0-ended list.
static int listed(const int16_t *ids, int max, int id) {
    // Stops at the first 0 or after max entries. The entry -1 matches no record's id in practice,
    // so a person with no site gets no marks.
    for (int i = 0; i < max && ids[i]; i++)
        if (ids[i] == id) return 1;
    return 0;
}

// Works on marks and ids in parallel. With records 4, 7 and 9 and marks 1, 0, 1 it stores 4, 9, 0
// and returns 2; with all three marked it stores just 0 and returns 0.
int rebuild_id_list(const uint8_t *chosen, const int16_t *record_ids, int n, int16_t *ids, int max,
                    int one_site) {
    // The old length has to be counted before ids is overwritten, since the one_site case below
    // depends on it.
    int before = 0;
    while (before < max && ids[before]) before++;
    int marked = 0;
    for (int i = 0; i < n; i++) marked += chosen[i] != 0;
    // The n > 0 test keeps an empty record list from counting as everything chosen.
    if (marked == n && n > 0) {
        ids[0] = 0;
        return 0;
    }
    // Chosen records past max are dropped. The closing 0 may land at ids[max], which is why the
    // array needs one entry more than max.
    int k = 0;
    for (int i = 0; i < n && k < max; i++)
        if (chosen[i]) ids[k++] = record_ids[i];
    ids[k] = 0;
    // A person with the list 4, 0 who has site 4 unmarked arrives here with k 0 and before 1, and
    // gets -1, 0. The returned 1 counts the -1 as a stored entry.
    if (one_site && k == 0 && before == 1) {
        ids[0] = -1;
        ids[1] = 0;
        return 1;
    }
    return k;
}

// Fills the list and marks[box] in one walk from head, so that row i and marks[box][i] stand for
// the same record. This holds only while the list control keeps rows in the order they are added.
int refresh_side_box_list(win_rec *w, const char *format, obj_rec *record, obj_rec *head, const int16_t *ids,
                          int max) {
    int box = box_of(w);
    char cap[NAME_SIZE + 60];
    snprintf(cap, sizeof cap, format, record ? record->name : "");
    set_window_text(w, cap);
    win_rec *list = get_item(w, SIDE_LIST);
    list_reset(list);
    marks[box].clear();
    for (obj_rec *o = head; o; o = o->next) {
        int chosen = 0;
        // The paging box compares the line's single id; the others read the id list, where a first
        // entry of 0 marks every row. Without a record nothing is marked.
        if (record && box == BOX_LOPS)
            chosen = ((service_rec *)record)->lops == o->id;
        else if (record && ids)
            chosen = !ids[0] ? 1 : listed(ids, max, o->id);
        // The mark is stored before its row is added, so a row drawn at once already finds its
        // mark. The record id goes with the row for drawing and for paging clicks.
        marks[box].push_back((uint8_t)chosen);
        list_set_data(list, list_add(list, o->name), o->id);
    }
    // With no record the list still shows its rows, but disabled, and MSG_DRAWITEM picks another
    // colour for them.
    enable_window(list, record != nullptr);
    return 1;
}

static int refresh_box(int box) {
    win_rec *w = box_window(box);
    if (!w) return 0;
    int16_t *ids;
    int max;
    obj_rec *r = box_record(box, &ids, &max);
    static const char *const formats[3] = {"%s Works at:", "Staff %s with:", "For paging, include %s under:"};
    refresh_side_box_list(w, formats[box], r, box_list(box), ids, max);
    return 1;
}

int refresh_works_at_box() {
    return refresh_box(BOX_WKAT);
}
int refresh_staffed_with_box() {
    return refresh_box(BOX_STBY);
}
int refresh_paging_groups() {
    return refresh_box(BOX_LOPS);
}

// ============================================================================
// Changes
// ============================================================================

// What follows a change: the person view's lines, the views, the box.
static void after_change(int box, int lines_before) {
    staff_rec *p = person_view_staff();
    // lines_before must have been taken before the change. A different number of lines for the
    // viewed person calls for a redraw of the whole client area; otherwise only a site change on a
    // call or shift page repaints the cells here.
    if (p && list_staff_lines(p, nullptr, 0) != lines_before)
        redraw_client();
    else if (box == BOX_WKAT && (call_page || shift_page)) {
        link_coverage_rows();
        redraw_all_cells();
    }
    mark_modified();
    refresh_all_views();
    // Comes last and reads the stored list again, so the marks show what was really kept, for
    // example after rebuild_id_list cut the list at max.
    refresh_box(box);
}

// The ids of the box's records in list order.
static std::vector<int16_t> record_ids(int box) {
    std::vector<int16_t> v;
    for (obj_rec *o = box_list(box); o; o = o->next) v.push_back((int16_t)o->id);
    return v;
}

// Stores the marks in the record's list, with its undo step.
static void store_marks(int box, obj_rec *r, int16_t *ids, int max) {
    // The ids and the marks both follow box_list from its head, so that list must not have changed
    // since the box was last refreshed.
    std::vector<int16_t> all = record_ids(box);
    int lines_before = person_view_staff() ? list_staff_lines(person_view_staff(), nullptr, 0) : 0;
    if (box == BOX_STBY) {
        service_rec *l = (service_rec *)r;
        // The old list is copied before the rebuild, because the other lines of the rotation are
        // compared with what this line had, not with what it gets.
        int16_t old[MAX_STANDBY + 1];
        memcpy(old, l->standby, sizeof old);
        undo_push(UNDO_LINE_STAFF, l, 0, 0);
        rebuild_id_list(marks[box].data(), all.data(), (int)all.size(), ids, max, 0);
        // On a condensed rotation the lines that had the same list follow.
        service_rec *m = (service_rec *)find_obj(OBJ_SERVICE, l->parent);
        if (m && m->cond)
            for (int k = 0; k < svc_line_slots(m) && k < MAX_MEMBERS; k++) {
                service_rec *o = (service_rec *)find_obj(OBJ_LINE, m->members[k]);
                // Only lines whose array equals the old one follow; a line with a list of its own
                // keeps it. The whole array is copied, so the lines stay equal byte for byte and
                // match again at the next change.
                if (o && o != l && !memcmp(o->standby, old, sizeof old)) {
                    undo_push(UNDO_LINE_STAFF, o, 0, 0);
                    memcpy(o->standby, l->standby, sizeof old);
                }
            }
    } else {
        undo_push(UNDO_PERSON_SITES, r, 0, 0);
        rebuild_id_list(marks[box].data(), all.data(), (int)all.size(), ids, max, 1);
    }
    after_change(box, lines_before);
}

static void item_clicked(win_rec *w) {
    int box = box_of(w);
    win_rec *list = get_item(w, SIDE_LIST);
    int i = list_get_sel(list);
    // Covers a click with no row selected as well as a row that has no mark.
    if (i < 0 || i >= (int)marks[box].size()) return;
    int16_t *ids;
    int max;
    obj_rec *r = box_record(box, &ids, &max);
    if (!r) return;
    if (box == BOX_LOPS) {
        service_rec *l = (service_rec *)r;
        int id = (int)list_get_data(list, i);
        // A click on the type already set clears it to 0, and a click on another replaces it, so
        // at most one row is marked. refresh_box then rebuilds the marks from lops.
        l->lops = (int16_t)(l->lops == id ? 0 : id);
        mark_modified();
        refresh_box(box);
        return;
    }
    // An empty list shows every row marked, so the first click on a row takes that one out: the
    // ids of all the others are then stored.
    marks[box][(size_t)i] = !marks[box][(size_t)i];
    store_marks(box, r, ids, max);
}

// "A" marks every site, "X" none (the single entry -1).
static void all_or_none(win_rec *w, int all) {
    int16_t *ids;
    int max;
    obj_rec *r = box_record(BOX_WKAT, &ids, &max);
    if (!r) return;
    int lines_before = person_view_staff() ? list_staff_lines(person_view_staff(), nullptr, 0) : 0;
    undo_push(UNDO_PERSON_SITES, r, 0, 0);
    // Writes the list directly and leaves the marks alone; after_change rebuilds them. The 0 after
    // it ends the list behind -1, so that older entries are not read on.
    ids[0] = (int16_t)(all ? 0 : -1);
    ids[1] = 0;
    (void)w;
    after_change(BOX_WKAT, lines_before);
}

static intptr_t side_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    int box = box_of(w);
    switch (msg) {
    case MSG_INITDIALOG:
        box = (int)lparam;
        // The handle must be stored before refresh_box, which does nothing for a box without one.
        box_window(box) = w;
        dialog_layout_init(w, get_item(w, SIDE_LIST), box == BOX_STBY ? 15 : 12, side_min[box], box_pos(box),
                           box_size(box), 0.4, 0.5);
        if (box == BOX_WKAT) set_item_tip(w, WKAT_BY_SHIFT, "Select by shift / service", nullptr);
        refresh_box(box);
        return 1;
    case MSG_SIZE:
        dialog_layout_control(w, get_item(w, SIDE_LIST), box == BOX_WKAT ? 12 : 15, side_min[box],
                              box_pos(box), box_size(box));
        return 1;
    case MSG_MOVE:
        save_box_pos(w, box_pos(box));
        return 1;
    case MSG_CLOSE:
        // The message is taken as handled but the box stays open while tutorial_panel is set, the
        // same rule as in close_staffed_with_box.
        if (box == BOX_STBY && tutorial_panel) return 1;
        close_box(&box_window(box), box_open(box));
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lparam;
        // A negative item id means there is no row to draw.
        if (di->ctl_id != SIDE_LIST || (int)di->item_id < 0) return 0;
        int i = (int)di->item_id;
        // The name is looked up by id at each drawing, so a row whose record is gone is drawn with
        // an empty name.
        const obj_rec *o = find_obj(box == BOX_WKAT ? OBJ_SITE : OBJ_SKILL, (int)di->item_data);
        int chosen = i < (int)marks[box].size() && marks[box][(size_t)i];
        int colour = !is_enabled(di->control) ? 7 : -1;
        draw_list_item(di, o ? o->name : "", chosen, colour, LI_MODE_OUTLINE_SELECTED, LI_CHECK, nullptr);
        return 1;
    }
    case MSG_COMMAND: {
        // The low 16 bits hold the control id and the high 16 the notification code.
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        if (id == SIDE_LIST && code == LIST_SELCHANGE)
            item_clicked(w);
        else if (id == WKAT_ALL || id == WKAT_NONE)
            all_or_none(w, id == WKAT_ALL);
        else
            return 0;
        return 1;
    }
    }
    return 0;
}

static void open_side_box(int box) {
    static const char *const tmpl[3] = {"WKAT", "STBY", "LOPS"};
    win_rec *&w = box_window(box);
    // A box already open is refilled for the current record and given the focus, so there is at
    // most one window of each kind.
    if (w) {
        refresh_box(box);
        set_focus(w);
        return;
    }
    // The box number travels as the lparam of MSG_INITDIALOG, where side_proc stores the handle.
    // If creation fails, the open flag in the settings keeps its value.
    win_rec *made = create_dialog(tmpl[box], main_hwnd, side_proc, box);
    if (!made) return;
    place_dialog(made, box_pos(box));
    show_window(made, SHOW_NORMAL);
    *box_open(box) = 1;
}

int open_works_at_box(int close_if_open) {
    if (close_if_open && works_at_hwnd) {
        close_works_at_box();
        return 0;
    }
    // Without sites (or, by departments, with Ctrl held) a person works at
    // lines: the Content box shows them instead.
    if ((!acad_sched && !site_list) || (micro_enterprise == 1 && (key_modifiers() & KEY_MOD_CTRL))) {
        close_works_at_box();
        content_works_at_command();
        return 0;
    }
    open_side_box(BOX_WKAT);
    return works_at_hwnd != nullptr;
}
void close_works_at_box() {
    close_box(&works_at_hwnd, &settings.wkat_open);
}
int open_staffed_with_box() {
    if (!skill_list && staffed_with_hwnd) close_staffed_with_box();
    open_side_box(BOX_STBY);
    return staffed_with_hwnd != nullptr;
}
void close_staffed_with_box() {
    if (tutorial_panel) return;
    close_box(&staffed_with_hwnd, &settings.stby_open);
}
// The line shown is the one side_box_shift(0) gives at each refresh.
int open_paging_list_box(service_rec *row) {
    (void)row;
    open_side_box(BOX_LOPS);
    return paging_list_hwnd != nullptr;
}
void close_paging_list_box() {
    close_box(&paging_list_hwnd, &settings.lops_open);
}
