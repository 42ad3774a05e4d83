// The staffing-link box. See xwl_box.h.
//
// The box edits the link fields of one record in place: the cursor row's
// service, line or clinic, or a person's alter-ego link. The schedule list
// is fetched once per department name and login (web operation 10 through
// the main window), the targets when their list is dropped down.
#include "panels/xwl_box.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/contacts.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/contact_box.h"
#include "panels/pending_boxes.h"
#include "panels/refresh.h"
#include "panels/refresh_boxes.h"
#include "panels/toolbox.h"
#include "panels/xwl_links.h"
#include "panels/xwl_list.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "rules/request_entry.h"
#include "shell/box_common.h"
#include "shell/commands.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/redraw.h"

// Finds the record under the cursor on each refresh and lets the user change its link through two
// combos and a row of check boxes. The handlers ask xwl_edited for the link and write straight
// into it, then mark the schedule modified and show the box again where the change affects it. A
// person's link is also stored as a contact entry, so those paths keep the contact dialog in step.
// While a refresh fills the controls, the filling count makes the procedure ignore the commands
// this causes.
win_rec *xwl_hwnd;
service_rec *xwl_row;
// The constant exists only so that watch_record gets the pointer's address during static
// initialization; the same goes for xwl_staff below.
[[maybe_unused]] static const int xwl_row_watched = watch_record(&xwl_row);
staff_rec *xwl_staff;
[[maybe_unused]] static const int xwl_staff_watched = watch_record(&xwl_staff);
// xwl_list_loaded goes up when the schedule list is asked for, not when its entries arrive.
unsigned char xwl_ego_mode, xwl_list_loaded;

// No sum of characters can be -1, so the first check_list counts as a change of department.
static int dept_sum = -1;   // the character sum of the department name the list was fetched for
static char targets_of[62]; // the schedule whose targets the target combo holds
// Above zero while refresh_xwl_box sets the controls; each increment needs its decrement, or the
// box would stop reacting to commands.
static uint8_t filling;
// A hook that may be null, so callers test it first; a nonzero result makes take_combo_text redraw
// the cells.
int (*xwl_resolve_link)(staff_rec *p);

// Gives null while the box is closed, and callers test for that.
win_rec *xwl_combo(int id) {
    return xwl_hwnd ? get_item(xwl_hwnd, id) : nullptr;
}

// A person's link wins only in alter-ego mode. xwl_staff can also be set without that mode, for
// the person in a service cell, and then the row's link is still the one edited. Null means that
// there is nothing to edit.
xwl_link_rec *xwl_edited() {
    if (xwl_ego_mode && xwl_staff) return &xwl_staff->xwl;
    return xwl_row ? &xwl_row->xwl : nullptr;
}

// The record under the cursor: the row's service, line or clinic, and the
// person of an alter-ego link.
static void find_records() {
    // Cleared first, so that each early return below leaves no record from an earlier cursor
    // position.
    xwl_row = nullptr;
    xwl_staff = nullptr;
    xwl_ego_mode = 0;
    if (!cpg) return;
    // Here the person comes from the view itself, so the cursor row does not matter.
    if (person_view && !acad_sched) {
        xwl_staff = person_view_staff();
        xwl_ego_mode = xwl_staff != nullptr;
        return;
    }
    if (cursor_row < 1) return;
    select_row(cursor_row);
    obj_rec *r = cur_row;
    if (!r) return;
    // Getting the same object back from the staff lookup proves that the row is a person, which
    // makes the cast valid.
    if (find_obj(OBJ_STAFF, r->id) == r) {
        xwl_staff = (staff_rec *)r;
        xwl_ego_mode = 1;
        return;
    }
    if (svc_rows) {
        xwl_row = (service_rec *)r;
        // The row stays the edited record; the person in the cell is only noted, and xwl_ego_mode
        // stays 0.
        if (cursor_col > 0 && !xwl_is_by_individual(&xwl_row->xwl)) {
            int id = cell_obj_id(cursor_col, cursor_row);
            staff_rec *p = id > 0 ? (staff_rec *)find_obj(OBJ_STAFF, id) : nullptr;
            if (p && !call_page) {
                xwl_staff = p;
            }
        }
    }
}

// Decides whether the schedule list has to be fetched or dropped. The department name is watched
// through the sum of its characters: "AB" gives 131, and a change to "AC" gives 132 and so a new
// fetch.
static void check_list() {
    int sum = 0;
    for (const char *c = settings.dept_name; *c; c++) sum += (unsigned char)*c;
    if (sum != dept_sum) {
        dept_sum = sum;
        xwl_list_loaded = 0;
    }
    win_rec *c = xwl_combo(XWL_SCHEDULE);
    if (settings.web_sid[0] && !xwl_list_loaded) {
        if (c) list_reset(c);
        // Raised before any answer comes, so that further refreshes in the meantime do not ask
        // again.
        xwl_list_loaded = 1;
        // Posted rather than called, so the request runs from the message queue after the current
        // refresh is done.
        if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_WEB_OP10, 0);
    } else if (!settings.web_sid[0] && xwl_list_loaded) {
        // Without a login the old list goes, and the lowered flag makes the next login fetch it
        // again.
        if (c) list_reset(c);
        xwl_list_loaded = 0;
    }
}

// Shows a text in a combo: its entry when listed, else as typed.
static void show_combo_text(win_rec *c, const char *text) {
    if (!c) return;
    int i = text[0] ? list_find(c, -1, text, 1) : -1;
    // An empty field shows the prompt entry when the combo has one.
    if (i < 0 && !text[0]) i = list_find(c, -1, XWL_SELECT, 1);
    if (i >= 0)
        list_set_sel(c, i);
    else
        set_window_text(c, text);
}

int refresh_xwl_box() {
    if (!xwl_hwnd) return 0;
    filling++;
    find_records();
    xwl_link_rec *x = xwl_edited();
    // With no record all controls are switched off; the calls further down then set single ones by
    // the same test.
    enable_children(xwl_hwnd, x != nullptr);
    if (x) check_list();
    // Being static it is all zeroes, so without a record the controls show blank texts and no
    // ticks.
    static xwl_link_rec empty;
    const xwl_link_rec *shown = x ? x : &empty;
    show_combo_text(xwl_combo(XWL_SCHEDULE), shown->xwld);
    show_combo_text(xwl_combo(XWL_TARGET), shown->xwls);
    // A target can be picked only once a schedule is named, since the targets belong to it.
    enable_dlg_item(xwl_hwnd, XWL_TARGET, x && shown->xwld[0]);
    char caption[NAME_SIZE + 40];
    if (xwl_ego_mode && xwl_staff)
        snprintf(caption, sizeof caption, "Alter ego for %s ...", xwl_staff->name);
    else if (xwl_row)
        snprintf(caption, sizeof caption, "%s cross-department coverage ...", xwl_row->name);
    else
        snprintf(caption, sizeof caption, "Cross-department coverage %s ...", "");
    set_window_text(xwl_hwnd, caption);
    check_dlg_button(xwl_hwnd, XWL_MY_HOURS, shown->xwlt ? CHECK_ON : CHECK_OFF);
    check_dlg_button(xwl_hwnd, XWL_UNSTAFFED, shown->xwlb ? CHECK_ON : CHECK_OFF);
    check_dlg_button(xwl_hwnd, XWL_FULL, shown->xwts ? CHECK_ON : CHECK_OFF);
    check_dlg_button(xwl_hwnd, XWL_PAGER, shown->xwlc ? CHECK_ON : CHECK_OFF);
    check_dlg_button(xwl_hwnd, XWL_STOP, shown->xwej ? CHECK_ON : CHECK_OFF);
    int entire = strcmp(shown->xwls, XWL_ENTIRE_SCHEDULE) == 0;
    // A row's options lock as soon as its link is set and open again after a delete; a person's
    // options stay open.
    int editable = x && (!xwl_is_set(shown) || xwl_ego_mode);
    enable_dlg_item(xwl_hwnd, XWL_UNSTAFFED, editable);
    // A link to the entire schedule leaves only the unstaffed and pager options open.
    enable_dlg_item(xwl_hwnd, XWL_MY_HOURS, editable && !entire);
    enable_dlg_item(xwl_hwnd, XWL_FULL, editable && !entire);
    enable_dlg_item(xwl_hwnd, XWL_STOP, editable && !entire);
    // Needs a row with text in pcds_head. In alter-ego mode there is no row, so the box is off for
    // a person.
    enable_dlg_item(xwl_hwnd, XWL_PAGER, editable && xwl_row && xwl_row->pcds_head[0]);
    enable_dlg_item(xwl_hwnd, XWL_DELETE, xwl_has_text(shown));
    show_window(get_item(xwl_hwnd, XWL_ADD), xwl_ego_mode && xwl_is_set(shown));
    char stop[40], md[16];
    // The label shows the stored stop day, else the page's first day, else today. XWL_STOP picks
    // its day in the same order, so a click stores the day the label showed.
    date_md(shown->xwej ? shown->xwej : cpg ? cpg->jd : today_day_number(), md, '/');
    snprintf(stop, sizeof stop, "Stop link on %s", md);
    set_dlg_item_text(xwl_hwnd, XWL_STOP, stop);
    filling--;
    return 1;
}

void fetch_xwl_targets() {
    xwl_link_rec *x = xwl_edited();
    win_rec *c = xwl_combo(XWL_TARGET);
    if (!x || !c) return;
    list_reset(c);
    // Remembers which schedule the list belongs to; the drop-down handler compares this name to
    // tell whether to fetch again.
    snprintf(targets_of, sizeof targets_of, "%s", x->xwld);
    // Only the low 16 bits of the schedule's number are passed: 65541 goes out as 5.
    if (xwl_web_op) xwl_web_op(11, x->xwln & 0xffff);
    // Put in at index 0, ahead of the targets already there; a person cannot be linked to an
    // entire schedule.
    if (!xwl_ego_mode) list_insert(c, 0, XWL_ENTIRE_SCHEDULE);
    refresh_xwl_box();
}

// A combo's text went into its field.
static void take_combo_text(win_rec *dlg, int id, int selected) {
    xwl_link_rec *x = xwl_edited();
    if (!x) return;
    char text[62] = "";
    win_rec *c = get_item(dlg, id);
    // After a selection the text comes from the chosen entry; i stays -1 for typed text, which is
    // then read from the control.
    int i = selected && c ? list_get_sel(c) : -1;
    if (i >= 0)
        list_get_text(c, i, text, sizeof text);
    else
        get_dlg_item_text(dlg, id, text, sizeof text);
    str_trim(text);
    // The prompt entry counts as an empty field and must not be stored as a name.
    if (!strcmp(text, XWL_SELECT)) text[0] = 0;
    // Taken before the write, so that the end of the function can tell whether the link came or
    // went and redraw the cells only then.
    int was_set = xwl_is_set(x);
    char *field = id == XWL_SCHEDULE ? x->xwld : x->xwls;
    // Leaving a combo without a change ends here and does not mark the schedule modified.
    if (!strcmp(field, text)) return;
    snprintf(field, 62, "%s", text);
    if (i >= 0) {
        int32_t data = (int32_t)list_get_data(c, i);
        // A newly chosen schedule drops the target and its number, which belonged to the previous
        // schedule. Typed text has no item data, so it does not come through here.
        if (id == XWL_SCHEDULE) {
            x->xwln = data;
            x->xwls[0] = 0;
            x->xwli = 0;
        } else {
            x->xwli = data;
        }
    }
    staff_rec *person = xwl_ego_mode ? xwl_staff : nullptr;
    if (person) {
        // A person's link lives in the "LinkTo" contact entry too, and it
        // replaces any alter ego of this staff.
        x->xwly = text[0] ? 'E' : 0;
        person->alter_ego = 0;
        // Comes after the fields are written, because the entry is made from the person's link as
        // it stands.
        store_link_entry(person);
        if (contact_hwnd) refresh_contact_dialog(2);
        if (xwl_resolve_link && xwl_resolve_link(person)) redraw_all_cells();
    }
    mark_modified();
    if (xwl_is_set(x) != was_set) redraw_all_cells();
}

// A person's "LinkTo" entry goes with the link: the entry is found (as the
// link now reads), taken out of the contacts, and the link resolved again.
static void delete_person_link(staff_rec *p) {
    int slot = store_link_entry(p);
    if (slot >= 0) {
        remove_contact_at(p, slot);
        // The removed slot must not stay current, neither here nor as the selection of a contact
        // dialog showing this person.
        link_entry_index = -1;
        if (contact_person == p) contact_sel = -1;
    }
    p->xwl.xwld[0] = p->xwl.xwls[0] = 0;
    p->xwl.xwly = 0;
    p->xwl.xwln = p->xwl.xwli = 0;
    if (xwl_resolve_link) xwl_resolve_link(p);
    p->clinic_cache_count = -1;
    if (contact_hwnd) refresh_contact_dialog(1);
    if (!class_view) refresh_all_views();
}

static intptr_t xwl_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        // Needed before the refresh below, which does nothing while xwl_hwnd is null.
        xwl_hwnd = dlg;
        place_dialog(dlg, settings.xwl_pos);
        set_item_tip(dlg, XWL_DELETE, "Delete link", nullptr);
        set_item_tip(dlg, XWL_ADD, "Add another link", nullptr);
        refresh_xwl_box();
        if (xwl_ego_mode && xwl_staff) {
            // The first refresh has found the person; now the link is read from the contacts, and
            // the second refresh shows what came in.
            fill_link_from_contacts(xwl_staff);
            int slot = select_link_entry(xwl_staff);
            // The contact dialog follows only when it shows the same person; otherwise its
            // selection would point into someone else's entries.
            if (contact_hwnd && contact_person == xwl_staff) {
                contact_sel = slot;
                refresh_contact_dialog(2);
            }
            refresh_xwl_box();
        }
        set_focus(get_item(dlg, XWL_SCHEDULE));
        return 1;
    case MSG_MOVE:
        save_box_pos(dlg, settings.xwl_pos);
        return 0;
    case MSG_CLOSE:
        close_xwl_box();
        return 1;
    case MSG_COMMAND: {
        int item = (int)(wparam & 0xFFFF);
        unsigned code = (unsigned)(wparam >> 16);
        // Setting texts and selections in a refresh can send commands back; taking them as user
        // input would write into the record.
        if (filling) return 0;
        xwl_link_rec *x = xwl_edited();
        switch (item) {
        case ID_OK:
        case ID_CANCEL:
            close_xwl_box();
            return 1;
        case XWL_MY_HOURS:
        case XWL_UNSTAFFED:
        case XWL_FULL:
        case XWL_PAGER:
            if (!x) return 1;
            {
                // A reference to the field that belongs to the clicked box, so the assignment
                // below changes the record itself.
                uint8_t &f = item == XWL_MY_HOURS    ? x->xwlt
                             : item == XWL_UNSTAFFED ? x->xwlb
                             : item == XWL_FULL      ? x->xwts
                                                     : x->xwlc;
                f = is_dlg_button_checked(dlg, item) ? 1 : 0;
            }
            mark_modified();
            if (main_hwnd) set_focus(main_hwnd);
            return 1;
        case XWL_STOP:
            if (!x) return 1;
            // Works as a switch: with a page starting on day 2460000 the first click stores
            // 2460000 and the next one stores 0, which means no stop day.
            x->xwej = x->xwej ? 0 : cpg ? cpg->jd : today_day_number();
            mark_modified();
            refresh_xwl_box();
            return 1;
        case XWL_SCHEDULE:
        case XWL_TARGET:
            if (item == XWL_TARGET && code == COMBO_DROPDOWN) {
                win_rec *c = get_item(dlg, XWL_TARGET);
                // Fetches when the list is empty or was made for another schedule; otherwise the
                // entries already there serve again.
                if (x && (!c || list_count(c) == 0 || strcmp(targets_of, x->xwld))) fetch_xwl_targets();
                return 1;
            }
            if (code == COMBO_EDITCHANGE) {
                // Typing takes the text at once; the box is shown again only
                // when the link came or went.
                int was_set = x && xwl_is_set(x);
                take_combo_text(dlg, item, 0);
                if (x && xwl_is_set(x) != was_set) refresh_xwl_box();
                refresh_spouse_box(1);
                return 1;
            }
            if (code == COMBO_SELCHANGE || code == COMBO_KILLFOCUS) {
                // Losing the focus takes the text in the field, while a selection takes the chosen
                // entry.
                take_combo_text(dlg, item, code == COMBO_SELCHANGE);
                if (item == XWL_SCHEDULE && code == COMBO_SELCHANGE) {
                    // The listed targets belong to the former schedule; emptying the list and the
                    // remembered name makes the next drop-down fetch.
                    if (win_rec *t = get_item(dlg, XWL_TARGET)) list_reset(t);
                    targets_of[0] = 0;
                }
                refresh_xwl_box();
                refresh_spouse_box(1);
            }
            return 1;
        case XWL_DELETE:
            if (!x) return 1;
            if (xwl_ego_mode && xwl_staff) {
                // A person's link needs this longer way because its contact entry has to go too,
                // or the link could be read back from there.
                delete_person_link(xwl_staff);
                mark_modified();
                refresh_xwl_box();
                return 1;
            }
            // Deleting clears the names, the numbers and the kind; the check box fields and the
            // stop day keep their values.
            x->xwld[0] = x->xwls[0] = 0;
            x->xwly = 0;
            x->xwln = x->xwli = 0;
            mark_modified();
            redraw_all_cells();
            refresh_xwl_box();
            return 1;
        case XWL_ADD:
            // Another link of the person: its own contact entry, made when
            // the new link is typed or chosen.
            if (!contact_hwnd) open_contact_dialog(nullptr);
            // Both indexes are cleared before the refresh, so that no existing entry counts as the
            // current one and the old link keeps its entry.
            contact_sel = -1;
            link_entry_index = -1;
            if (contact_hwnd) refresh_contact_dialog(2);
            if (x) x->xwld[0] = x->xwls[0] = 0;
            refresh_xwl_box();
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

int show_xwl() {
    return open_box_once(&xwl_hwnd, "XWL", nullptr, xwl_proc, &settings.xwl_open);
}

void close_xwl_box() {
    close_box(&xwl_hwnd, &settings.xwl_open);
    // Reopening the box creates empty combos, so the schedule list and the targets both have to be
    // fetched again.
    xwl_list_loaded = 0;
    targets_of[0] = 0;
}
