// The OTSIDS box: the outside system's ids of the last fetch, listed as
// "<kind>   <surname>, <first name>" with the id; choosing one gives the id
// to the person (staff ids) or the line (shift ids) of the cursor row.
#include <cstdio>
#include <cstring>
#include <string>

#include "model/cells.h"
#include "model/contact_id.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "rules/list_item.h"
#include "shell/box_common.h"
#include "shell/dialog_layout.h"
#include "shell/messages.h"
#include "views/redraw.h"
#include "web/otsids_box.h"
#include "web/outside_ids.h"

// Shows the fetched outside ids in a resizable box and writes a chosen id into the record of the
// cursor row. open_otsids stores the file path and opens the dialog, whose init message fills the
// list from that file; a selection change goes to choose_item, which reads the id back out of the
// item's text. What a choice does depends on otsids_mode, shared with web/outside_ids.cpp; it has
// to be set before the box opens, because the title is taken from it too. close_otsids puts the
// mode back to 0.
enum { OTSIDS_LIST = 1556, CMD_OTSIDS_CHANGED = 1008, OTSIDS_LINE_MAX = 420 };
enum { OTSIDS_ANCHOR = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM };

win_rec *otsids_hwnd;
static uint8_t otsids_open;
static std::string otsids_file;
static int16_t otsids_min[2];
static int32_t otsids_pos[2], otsids_size[2]; // kept for the run

// Lines with fewer than four fields are skipped and further fields ignored. When nothing was
// listed, a file that cannot be opened included, one error line is added; it has no TAB, so
// item_id gives an empty id for it and choosing it changes nothing.
void fill_otsids_list() {
    if (!otsids_hwnd) return;
    win_rec *l = get_item(otsids_hwnd, OTSIDS_LIST);
    list_reset(l);
    FILE *f = fopen(otsids_file.c_str(), "rb");
    char line[OTSIDS_LINE_MAX + 1];
    int any = 0;
    while (f && fgets(line, sizeof line, f)) {
        line[strcspn(line, "\r\n")] = 0;
        std::string x[4];
        if (split_fields(line, x, 4) < 4) continue;
        // A later line whose first name marks a change replaces the earlier
        // lines of its id.
        if (x[2].find("(-->", 1) != std::string::npos)
            for (int i = list_count(l) - 1; i >= 0; i--)
                if (list_get_data(l, i) == atoi(x[0].c_str())) list_delete(l, i);
        char item[OTSIDS_LINE_MAX + 20];
        // The id follows a TAB so that item_id can find it again. Its number also becomes the
        // item's data, which the replacement search above compares, so "12" and "012" count as the
        // same id there.
        snprintf(item, sizeof item, "%s   %s, %s\t%s", x[3].c_str(), x[1].c_str(), x[2].c_str(),
                 x[0].c_str());
        list_set_data(l, list_add(l, item), atoi(x[0].c_str()));
        any = 1;
    }
    if (f) fclose(f);
    if (!any) list_add(l, "Error pulling ShiftAdmin IDs.");
}

// The id text of an item (after its TAB).
static std::string item_id(win_rec *l, int i) {
    char text[OTSIDS_LINE_MAX + 20] = "";
    list_get_text(l, i, text, sizeof text);
    const char *tab = strrchr(text, '\t');
    return tab ? tab + 1 : "";
}

// The lookup result is compared by address because the unique id alone does not prove the kind: a
// line whose unid a person also has finds that person's record, not itself, and gives 0.
static int is_person(const obj_rec *r) {
    return r && r->unid && find_obj_uid(OBJ_STAFF, r->unid) == r;
}

static void choose_item(win_rec *l, int i) {
    std::string id = item_id(l, i);
    if (id.empty()) return;
    obj_rec *row = cursor_row > 0 ? cell_obj(0, cursor_row) : nullptr;
    if (otsids_mode == SHAD_STAFF) {
        if (!is_person(row)) return;
        staff_rec *p = (staff_rec *)row;
        // The old marker goes first, so mark_extid_rows below numbers this row afresh or gives it
        // the marker of another row with the same id.
        clear_extid_marker(p);
        // abbr2 takes only the first nine characters; the contact entry is given the whole id.
        snprintf(p->abbr2, sizeof p->abbr2, "%.9s", id.c_str());
        set_contact_id(p, id.c_str());
        mark_extid_rows(p->abbr2, 0, nullptr);
    } else if (otsids_mode == SHAD_SHIFTS && svc_rows && !person_view && row && !is_person(row)) {
        // A line that already carries the id keeps its marker; only the redraw below follows.
        if (strcmp(row->abbr2, id.c_str())) {
            snprintf(row->abbr2, sizeof row->abbr2, "%.9s", id.c_str());
            clear_extid_marker(row);
            mark_extid_rows(row->abbr2, 0, nullptr);
        }
    } else {
        return;
    }
    invalidate_rect(l, nullptr, 0);
    redraw_client();
    if (main_hwnd) set_focus(main_hwnd);
}

static intptr_t otsids_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        // Set before the list is filled, since fill_otsids_list returns at once while otsids_hwnd
        // is null.
        otsids_hwnd = w;
        set_window_text(w, otsids_mode == SHAD_SHIFTS ? "Shift IDs" : "Staff IDs");
        dialog_layout_init(w, get_item(w, OTSIDS_LIST), OTSIDS_ANCHOR, otsids_min, otsids_pos, otsids_size,
                           0.65, 0.65);
        fill_otsids_list();
        return 1;
    case MSG_SIZE:
        dialog_layout_control(w, get_item(w, OTSIDS_LIST), OTSIDS_ANCHOR, otsids_min, otsids_pos,
                              otsids_size);
        return 1;
    case MSG_MOVE:
        save_box_pos(w, otsids_pos);
        return 1;
    case MSG_CLOSE:
        close_otsids();
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lparam;
        if (di->ctl_id != OTSIDS_LIST) return 0;
        char text[OTSIDS_LINE_MAX + 20] = "";
        list_get_text(di->control, (int)di->item_id, text, sizeof text);
        int changed = strlen(text) > 1 && strstr(text + 1, "(-->");
        draw_list_item(di, text, 0, changed ? 74 : 15, 0, LI_NOROUND | LI_ID_MARKS, nullptr);
        return 1;
    }
    case MSG_COMMAND:
        // The low 16 bits of wparam hold the control's id, the high 16 bits its notification.
        if ((wparam & 0xffff) == OTSIDS_LIST && (wparam >> 16) == LIST_SELCHANGE) {
            win_rec *l = get_item(w, OTSIDS_LIST);
            choose_item(l, list_get_sel(l));
            return 1;
        }
        return 0;
    }
    return 0;
}

void open_otsids(const char *file) {
    otsids_file = file ? file : "";
    // close_box is called directly because close_otsids would also reset otsids_mode, which
    // fetch_shad_ids has already set for the box about to open.
    if (otsids_hwnd) close_box(&otsids_hwnd, &otsids_open);
    open_box_once(&otsids_hwnd, "OTSIDS", nullptr, otsids_proc, &otsids_open);
    if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_OTSIDS_CHANGED, 0);
}

void close_otsids() {
    // With no box open the mode is left as it is, so a caller that needs it at 0 sets that itself.
    if (!otsids_hwnd) return;
    close_box(&otsids_hwnd, &otsids_open);
    otsids_mode = 0;
    if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_OTSIDS_CHANGED, 0);
}

// Returns 1 when a box was open, else 0.
int clear_otsids_selection() {
    if (!otsids_hwnd) return 0;
    list_set_sel(get_item(otsids_hwnd, OTSIDS_LIST), LIST_NONE);
    return 1;
}
