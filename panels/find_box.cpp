// The find, replace and remove box (templates "REPL", "FIND", "REMV").
//
// The box follows the cursor cell: its Find combo lists the records of the
// cell's kind (people, rotations, services, clinics, or cross-cover groups
// in X-cover mode) with the cell's own entry selected. Its commands read
// both combos' texts afresh each time, so what they act on is always what
// the box shows. The work itself is in panels/find_ops.cpp.
#include "panels/find_box.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/references.h"
#include "model/remove.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/find_ops.h"
#include "panels/refresh.h"
#include "panels/refresh_boxes.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "views/cursor.h"
#include "views/draw.h"
#include "views/redraw.h"
#include "views/text_layout.h"
#include "views/xcover_marks.h"

// Drives a modeless dialog between two flows. In one, find_proc parses the combos into searched_id
// and replacement_id on each command, and the command functions use those ids to search, replace
// or remove. In the other, refresh_find_dialog takes the cursor cell, refills the combos and
// switches the controls on or off. find_hwnd is null while the box is closed, which turns
// refreshes and commands into no-ops. find_busy holds back refills while a command runs, since a
// search moves the cursor that the refill would follow.
win_rec *find_hwnd;
// Also the index into find_templates, so it stays within 0 to 2. It has to be set before the
// dialog is created, because the first refresh runs during creation and reads it.
unsigned char find_mode;

namespace {

const char *const find_templates[3] = {"REPL", "FIND", "REMV"};
int32_t find_pos[2];  // the box's saved place
uint8_t find_busy;    // a Find next or Replace runs: the refresh waits
uint8_t find_enabled; // the controls' state as last switched
// Parsed at the top of MSG_COMMAND, before the command is chosen. find_next_command and
// replace_all_command take these values as they stand and don't parse the combos for ids
// themselves, so a new caller must set them first.
int searched_id, replacement_id;

// The X-cover mode: the option on a block page, the cursor inside the grid,
// not in Remove mode.
int xcover_mode() {
    return find_xcover && block_page && cursor_col >= 1 && cursor_row >= 1 && find_mode != FIND_MODE_REMOVE;
}

// The record kind the box works on for the cursor cell.
int find_kind() {
    // The order of these tests decides the kind: X-cover mode wins over the clinic layer, and the
    // clinic layer over the cell's own kind. In column 0 the row heading supplies the kind instead
    // of a cell. A cell without a record kind counts as OBJ_SERVICE, so list_of and list_name
    // still get a usable value.
    if (xcover_mode()) return OBJ_XCOV;
    if (clinic_layer && cursor_col >= 1) return OBJ_CLINIC;
    int ck = cursor_col == 0 ? row_heading_kind() : cursor_cell_kind();
    int k = obj_kind_of_cell(ck);
    return k < 0 ? OBJ_SERVICE : k;
}

obj_rec *list_of(int kind) {
    switch (kind) {
    case OBJ_STAFF:
        return staff_list;
    case OBJ_CLINIC:
        return clinic_list;
    case OBJ_XCOV:
        return xcov_list;
    case OBJ_LINE:
        return line_list;
    default:
        return service_list;
    }
}

const char *list_name(int kind) {
    switch (kind) {
    case OBJ_STAFF:
        return "staff";
    case OBJ_CLINIC:
        return "clinic";
    case OBJ_XCOV:
        return "cross-cover";
    case OBJ_LINE:
        return "shift line";
    default:
        return acad_sched ? "rotation" : "service";
    }
}

// The id a combo's text names (0 for "(blank)" or nothing).
int combo_id(win_rec *dlg, int item, int kind) {
    char text[NAME_SIZE + 2] = "";
    get_dlg_item_text(dlg, item, text, sizeof text);
    if (!text[0] || strcmp(text, "(blank)") == 0) return 0;
    return find_obj_by_name(kind, text, kind == OBJ_SERVICE);
}

void combo_text(win_rec *dlg, int item, char *out, int size) {
    out[0] = 0;
    get_dlg_item_text(dlg, item, out, size);
}

int staff_type_of_search() {
    // On service rows the people searched for may be of a type other than the page's, so the type
    // comes from the person found under searched_id. In the other cases, or when that id finds no
    // one, the page's own type is used, and 0 without a page.
    if (svc_rows && find_kind() == OBJ_STAFF) {
        obj_rec *p = find_obj(OBJ_STAFF, searched_id);
        if (p) return p->kind_field;
    }
    return cpg ? cpg->staff_type : 0;
}

const char *skill_text(int type) {
    obj_rec *s = find_obj(OBJ_SKILL, type);
    return s ? s->name : "--";
}

// The name the Find combo selects for the cursor cell.
void cursor_entry_text(char *out, int size) {
    out[0] = 0;
    if (cursor_col == 0 && svc_rows && cursor_row >= 1) {
        obj_rec *r = cell_obj(0, cursor_row);
        service_rec *s = r ? (service_rec *)r : nullptr;
        // A service row with a parent is shown in the combo under the parent's name, not its own.
        // If the parent id finds no record, the result is an empty string, and fill_find_combo
        // then tries "(blank)".
        obj_rec *master = s && s->parent > 0 ? find_obj(OBJ_SERVICE, s->parent) : r;
        snprintf(out, size, "%s", master ? master->name : "");
        return;
    }
    if (xcover_mode()) {
        const char *x = cursor_xcov_name();
        snprintf(out, size, "%s", x ? x : "");
        return;
    }
    obj_rec *r = cursor_col >= 1 ? cur_cell_obj() : nullptr;
    if (r) {
        snprintf(out, size, "%s", r->name);
        return;
    }
    cell_text(out, size);
}

// Whether the entry is used on the other pages of the current page's type:
// on block pages the people of the other staff types.
int matches_on_other_pages(int kind, int id, int xmode) {
    if (!block_page || !cpg || (kind != OBJ_SERVICE && kind != OBJ_XCOV)) return 0;
    // In the day arrays a cross-cover group stands as 10000 plus its id, while a rotation stands
    // as its plain id. Group 7 is therefore looked for as 10007 and can't be mistaken for rotation
    // 7.
    int value = kind == OBJ_XCOV ? 10000 + id : id;
    for (obj_rec *o = staff_list; o; o = o->next) {
        // People of the page's own type are passed over, as the search on the page has covered
        // them. One matching day anywhere in another person's array settles the answer.
        if (o->kind_field == cpg->staff_type) continue;
        day_array_rec *a = xmode ? ((staff_rec *)o)->xc_days : o->days;
        if (!a) continue;
        for (int i = 1; i <= DAY_LAST_INDEX; i++)
            if (a->v[i] == value) return 1;
    }
    return 0;
}

} // namespace

// ============================================================================
// The combo
// ============================================================================

void fill_find_combo(win_rec *dialog, int item, const char *text) {
    win_rec *c = get_item(dialog, item);
    if (!c) return;
    int kind = find_kind();
    std::vector<std::string> names;
    for (obj_rec *o = list_of(kind); o; o = o->next)
        if (o->name[0]) names.push_back(o->name);
    // X-cover cells can name a rotation as well as a group, so services whose xcfr is 2 join the
    // groups before sorting and the two kinds end up mixed in one alphabetical list.
    if (kind == OBJ_XCOV)
        for (obj_rec *o = service_list; o; o = o->next)
            if (((service_rec *)o)->xcfr == 2) names.push_back(o->name);
    std::sort(names.begin(), names.end(),
              [](const std::string &a, const std::string &b) { return name_less(a.c_str(), b.c_str()); });
    list_reset(c);
    for (const std::string &n : names) list_add(c, n.c_str());
    if (cursor_col >= 1 && cursor_row >= 1) list_add(c, "(blank)");
    int at = text && text[0] ? list_find(c, -1, text, 1) : -1;
    // "(blank)" is added only inside the grid. In the heading row or column this second lookup can
    // fail too, and the selection is then set with a negative index instead of an entry.
    if (at < 0) at = list_find(c, -1, "(blank)", 1);
    list_set_sel(c, at);
}

// ============================================================================
// Commands
// ============================================================================

int find_next_command(int item) {
    win_rec *dlg = find_hwnd;
    if (!dlg) return 0;
    // Each return below this line has to clear the flag again. If one left it set,
    // refresh_find_dialog would stop halfway from then on and the combos would no longer follow
    // the cursor.
    find_busy = 1;
    char notes[90] = "";
    if (find_mode == FIND_MODE_FIND && !acad_sched) combo_text(dlg, FIND_NOTES, notes, sizeof notes);
    str_trim(notes);
    // Text in the notes field takes precedence over the Find combo: the note search runs and the
    // record search below is skipped.
    if (notes[0]) {
        search_notes(notes);
        find_busy = 0;
        return 1;
    }
    int kind = find_kind(), xmode = xcover_mode();
    int layers = xmode ? 2 : 1;
    if (item == FIND_REPLACE_ONE) {
        int half = 0;
        // Replacing happens only when the cursor cell really holds the searched entry, and half
        // passes on which part of the cell matched. The first press on a cell without it merely
        // searches. After a replacement the code falls through to the search, so one press
        // replaces here and moves on to the next match.
        if (cell_holds_id(searched_id, cursor_col, cursor_row, layers, &half) & 1) {
            day_array_rec *days = row_day_array(cursor_row);
            // In X-cover mode the write must go to the person's xc_days, the layer that was
            // searched; otherwise the ordinary assignment of that day would be overwritten. The
            // undo step is pushed before the span is written, so that it precedes the change it
            // belongs to.
            if (xmode && cur_row) days = ((staff_rec *)cur_row)->xc_days;
            if (days && cur_row) {
                undo_push(1, cur_row, 0, 0);
                set_day_span(cursor_col, days, replacement_id, half);
                mark_modified();
                tally_if_needed(cursor_row);
                redraw_cursor_cell();
            }
        }
    }
    if (find_next_cell(searched_id, find_all_pages, 1, layers, 0)) {
        if (main_hwnd) set_focus(main_hwnd);
        find_busy = 0;
        return 1;
    }
    refresh_all_views();
    char text[NAME_SIZE + 2];
    combo_text(dlg, FIND_COMBO, text, sizeof text);
    // With all pages searched there is no "elsewhere" left. Otherwise this result adds "other" to
    // the messages and, in the grid, blocks the offer to delete the entry from its list.
    int elsewhere = find_all_pages ? 0 : matches_on_other_pages(kind, searched_id, xmode);
    char msg[600];
    if (cursor_col == 0) {
        snprintf(msg, sizeof msg, "There are no %sschedule lines for \"%s\".", elsewhere ? "other " : "",
                 text);
        if (!elsewhere) {
            const char *what = kind == OBJ_STAFF ? nullptr : acad_sched ? "call" : "shift";
            char kind_text[NAME_SIZE + 8];
            if (kind == OBJ_STAFF) {
                obj_rec *p = find_obj(OBJ_STAFF, searched_id);
                snprintf(kind_text, sizeof kind_text, "%s block", skill_text(p ? p->kind_field : 0));
                what = kind_text;
            }
            // The longer text starts with msg itself, so it is built in a separate string first;
            // printing msg into its own buffer would overlap. The copy back is limited to the size
            // of msg.
            std::string more = std::string(msg) + "\r\rCheck the Schedule Content box for the " + what +
                               " schedule\rto make sure\"" + text + "\" is set to be visible.";
            str_copy_n(more.c_str(), msg, (int)sizeof msg - 1);
        }
    } else {
        // Deleting is offered only for a real entry (id not 0) outside X-cover mode that has no
        // use on other pages and a reference count of 0. The count is a second check, since
        // matches_on_other_pages looks just at people of other types on block pages.
        if (!elsewhere && !xmode && searched_id && !count_references(kind, searched_id, REF_COUNT, 0)) {
            char q[600];
            snprintf(
                q, sizeof q,
                "There are no more references to \"%s\".\r\rDo you want to remove \"%s\"\rfrom the %s list?",
                text, text, list_name(kind));
            if (ask_yes_no(q) == 1) {
                delete_obj(kind, searched_id);
                mark_modified();
                refresh_all_views();
                refresh_find_dialog();
            }
            find_busy = 0;
            return 1;
        }
        // With a match on another page and an entry named ICU, this gives: There are no other
        // references to "ICU" on this page. "Other" can't appear without "on this page", because
        // elsewhere is forced to 0 when all pages are searched.
        snprintf(msg, sizeof msg, "There are no %s%s to \"%s\"%s.", elsewhere ? "other " : "",
                 xmode ? "x-covers" : "references", text, find_all_pages ? "" : " on this page");
    }
    msg_ok(msg);
    find_busy = 0;
    return 0;
}

int replace_all_command() {
    win_rec *dlg = find_hwnd;
    if (!dlg || !cpg) return 0;
    int kind = find_kind();
    obj_rec *from = searched_id ? find_obj(kind, searched_id) : nullptr;
    obj_rec *to = replacement_id ? find_obj(kind, replacement_id) : nullptr;
    const char *from_name = from ? from->name : "(blank)", *to_name = to ? to->name : "(blank)";
    char q[600];
    const char *x = find_xcover ? "x-coverage " : "";
    if (find_all_pages && !clinic_layer)
        snprintf(q, sizeof q, "Replace every  %s  %swith  %s\r\ron ALL block pages?  (No Undo.)", from_name,
                 x, to_name);
    else
        snprintf(q, sizeof q, "Replace all  %s  %s  %swith  %s?\r\r(No Undo.)",
                 cpg->staff_type ? skill_text(staff_type_of_search()) : "--", from_name, x, to_name);
    // The clinic layer asks too: its replacement may reach every row, half-day and day.
    if (ask_yes_no(q) != 1) return 0;
    if (clinic_layer) {
        replace_clinic(searched_id, replacement_id);
        refresh_find_dialog();
        return 1;
    }
    // On service rows the people are stored in the day arrays of the rows and their lines, so a
    // person is replaced there. Rotations are stored with the people and go through
    // replace_in_staff. The clinic layer has its own arrays and has returned above.
    if (svc_rows && kind == OBJ_STAFF)
        replace_on_lines(searched_id, replacement_id);
    else
        replace_in_staff(searched_id, replacement_id);
    // "(blank)" has no list entry that could be left unused, so filling blanks ends here.
    if (!searched_id) return 1;
    int used = count_references(kind, searched_id, REF_COUNT, find_xcover);
    if ((find_xcover || !find_all_pages) && used) return 1;
    remove_list_entry(kind, searched_id);
    refresh_find_dialog();
    return 1;
}

// ============================================================================
// The procedure
// ============================================================================

// One entry of the Find or Replace combo: a selected entry on colour 18 in
// colour 0, else colour 15 on 0; in X-cover mode the colour dots of the
// rotation or cross-cover group of that name come first.
static void draw_find_item(const draw_item_rec *di) {
    char text[NAME_SIZE + 2] = "";
    if (di->item_id != (unsigned)-1) list_get_text(di->control, (int)di->item_id, text, sizeof text);
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc) return;
    // r holds inclusive edges, one less than the item's right and bottom, hence the + 1 when it
    // goes to fill_rect. The text position below uses the inclusive edges too.
    rect_rec r = {di->rect.left, di->rect.top, di->rect.right - 1, di->rect.bottom - 1};
    draw_state_rec st;
    save_window_draw_state(dc, &r, &st);
    int selected = (di->state & STATE_SELECTED) != 0;
    fill_rect(r.left, r.top, r.right + 1, r.bottom + 1, selected ? 18 : 0);
    int x = r.left + 1;
    if (xcover_mode() && text[0] && strcmp(text, "(blank)") != 0) {
        // Group names are tried before rotation names, so a group wins where both share a name. An
        // unknown name draws no dots, and the text then starts at the left edge.
        int id = find_obj_by_text(OBJ_XCOV, text);
        if (!id) id = find_obj_by_text(OBJ_SERVICE, text);
        if (id) x = draw_group_dots(id, x, (r.top + r.bottom) / 2, nullptr, 0, 0) + 2;
    }
    // The text's height centred in the entry, placed at its baseline: the
    // entries of the list that drops down are no taller than the text.
    set_bk_transparent(1);
    set_text_colors(selected ? 0 : 15, -2);
    dc_set_text_align(dc, TEXT_ALIGN_BASELINE);
    int th = line_height();
    // The baseline is taken at four fifths of the line height. For an entry with r.top 0 and
    // r.bottom 15 and a line height of 10, the gap above is (15 - 0 + 1 - 10) / 2 = 3 and the
    // baseline lies at 3 + 8 = 11.
    draw_text(text, x, r.top + (r.bottom - r.top + 1 - th) / 2 + th * 4 / 5, (int)strlen(text));
    draw_end_dc(di->canvas, &st);
    dc_release_window(dc);
}

static intptr_t find_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_DRAWITEM: {
        auto *di = (const draw_item_rec *)lparam;
        if (!di || (di->ctl_id != FIND_COMBO && di->ctl_id != FIND_REPLACEMENT)) return 0;
        draw_find_item(di);
        return 1;
    }
    case MSG_INITDIALOG:
        // Stored here and not from create_dialog's result, because the refresh three lines down
        // runs before create_dialog returns and does nothing while find_hwnd is null.
        find_hwnd = dlg;
        find_enabled = 2; // unknown: the first refresh switches
        place_dialog(dlg, find_pos);
        refresh_find_dialog();
        return 1;
    case MSG_MOVE:
        save_box_pos(dlg, find_pos);
        return 0;
    case MSG_CLOSE:
        close_find_box();
        return 1;
    case MSG_COMMAND: {
        // The low 16 bits carry the control and the high bits the notification. A wparam of
        // 0x00010445 is item 1093, FIND_COMBO, with code 1.
        int item = (int)(wparam & 0xFFFF);
        unsigned code = (unsigned)(wparam >> 16);
        int kind = find_kind();
        replacement_id = find_mode == FIND_MODE_REPLACE ? combo_id(dlg, FIND_REPLACEMENT, kind) : 0;
        searched_id = combo_id(dlg, FIND_COMBO, kind);
        switch (item) {
        case FIND_ALL_PAGES:
        case FIND_ALL_ROWS:
        case FIND_ALL_HOURS:
        case FIND_ALL_YEAR: {
            if (code != BUTTON_CLICKED) return 0;
            // These four options go straight into the settings bytes and need no refresh, as they
            // are read when the next search or replacement runs. FIND_XCOVER is handled apart
            // because it can change the kind of record and with it the contents of the combos.
            uint8_t *opt = item == FIND_ALL_PAGES   ? &find_all_pages
                           : item == FIND_ALL_ROWS  ? &find_all_rows
                           : item == FIND_ALL_HOURS ? &find_all_hours
                                                    : &find_all_year;
            *opt = is_dlg_button_checked(dlg, item) ? 1 : 0;
            return 1;
        }
        case FIND_XCOVER:
            if (code != BUTTON_CLICKED) return 0;
            find_xcover = is_dlg_button_checked(dlg, item) ? 1 : 0;
            refresh_find_dialog();
            return 1;
        case FIND_COMBO:
            if (code != COMBO_SELCHANGE) return 0;
            // Notes left in the field would make find_next_command search them instead of the
            // entry just picked, so the field is emptied before the search starts.
            set_dlg_item_text(dlg, FIND_NOTES, "");
            if (find_mode == FIND_MODE_REMOVE) {
                char text[NAME_SIZE + 2];
                combo_text(dlg, FIND_COMBO, text, sizeof text);
                enable_dlg_item(dlg, FIND_REMOVE, strcmp(text, "(blank)") != 0 && text[0]);
            }
            find_next_command(FIND_NEXT);
            return 1;
        case FIND_REMOVE:
            if (code != BUTTON_CLICKED) return 0;
            if (searched_id) remove_list_entry(kind, searched_id);
            refresh_all_views();
            if (main_hwnd) set_focus(main_hwnd);
            return 1;
        case FIND_REMOVE_ALL:
            if (code != BUTTON_CLICKED) return 0;
            // Removes a whole staff type on a block page of people, or the unused entries for
            // rotations and clinics. For other kinds nothing is removed, which matches the
            // disabled "---" button set in refresh_find_dialog.
            if (block_page && kind == OBJ_STAFF && cpg)
                clear_page_staff(cpg->staff_type, 1);
            else if (kind == OBJ_SERVICE || kind == OBJ_CLINIC)
                collect_unused_items(kind, 0);
            if (main_hwnd) set_focus(main_hwnd);
            return 1;
        case FIND_NEXT:
        case FIND_REPLACE_ONE:
            if (code != BUTTON_CLICKED) return 0;
            find_next_command(item);
            return 1;
        case FIND_REPLACE_ALL:
            if (code != BUTTON_CLICKED) return 0;
            replace_all_command();
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

int show_find_mode(int mode) {
    if (mode < 0 || mode > 2) return 0;
    if (find_hwnd && find_mode != mode) close_find_box();
    if (find_hwnd) {
        set_focus(find_hwnd);
        return 1;
    }
    find_mode = (unsigned char)mode;
    return create_dialog(find_templates[mode], main_hwnd, find_proc, 0) != nullptr;
}

int show_replace_box() {
    return show_find_mode(FIND_MODE_REPLACE);
}
int show_find_box() {
    return show_find_mode(FIND_MODE_FIND);
}
int show_remove_box() {
    return show_find_mode(FIND_MODE_REMOVE);
}

void close_find_box() {
    win_rec *w = find_hwnd;
    // Cleared before the window goes, so a refresh set off during destruction stops at its null
    // test instead of working on a window that is being torn down.
    find_hwnd = nullptr;
    if (w) destroy_window(w); // a modeless box is destroyed, not only ended
}

// ============================================================================
// Refreshing
// ============================================================================

int refresh_find_dialog() {
    win_rec *d = find_hwnd;
    if (!d || arrow_key) return 0;
    if (cursor_row >= 1) select_row(cursor_row);
    // Block pages also count the heading row as a place to work from, provided the cursor is in a
    // column of the grid; other pages need a real row. enable_children runs only when this state
    // changes, and it must come before the single switches further down, which refine it.
    int enable = cpg && cur_row && !class_view && (cursor_row >= 1 || (block_page && cursor_col >= 1));
    if (enable != find_enabled) {
        enable_children(d, enable);
        find_enabled = (uint8_t)enable;
    }
    int kind = find_kind();
    int meaningful = (block_page && kind == OBJ_SERVICE) || (svc_rows && kind == OBJ_STAFF) ||
                     (clinic_layer && kind == OBJ_CLINIC);
    enable_dlg_item(d, FIND_XCOVER, block_page && cursor_col >= 1 && cursor_row >= 1);
    // During a search or a replacement the combos keep their contents. A refill would select the
    // entry of the cell the cursor has just reached.
    if (find_busy) return 0;
    char text[NAME_SIZE + 2];
    cursor_entry_text(text, sizeof text);
    fill_find_combo(d, FIND_COMBO, text);
    if (find_mode == FIND_MODE_REPLACE) {
        char keep[NAME_SIZE + 2];
        // Read before the refill, because fill_find_combo empties the list. The user's choice of
        // replacement thus survives cursor moves as long as the new list still has that name; if
        // not, "(blank)" is tried.
        combo_text(d, FIND_REPLACEMENT, keep, sizeof keep);
        if (meaningful)
            fill_find_combo(d, FIND_REPLACEMENT, keep);
        else if (win_rec *c = get_item(d, FIND_REPLACEMENT))
            list_reset(c);
        enable_dlg_item(d, FIND_REPLACEMENT, meaningful);
        enable_dlg_item(d, FIND_REPLACE_ONE, meaningful);
    }
    auto show = [d](int id, int on) {
        // The three templates don't need to hold the same controls: an item the current one lacks
        // gives null and is skipped.
        if (win_rec *w = get_item(d, id)) show_window(w, on ? 1 : 0);
    };
    show(FIND_ALL_ROWS, clinic_layer);
    show(FIND_ALL_HOURS, clinic_layer);
    show(FIND_ALL_YEAR, clinic_layer);
    show(FIND_ALL_PAGES, block_page);
    show(FIND_XCOVER, block_page);
    show(FIND_NOTES_LABEL, find_mode == FIND_MODE_FIND && !acad_sched);
    show(FIND_NOTES, find_mode == FIND_MODE_FIND && !acad_sched);
    check_dlg_button(d, FIND_ALL_PAGES, find_all_pages);
    check_dlg_button(d, FIND_XCOVER, find_xcover);
    check_dlg_button(d, FIND_ALL_ROWS, find_all_rows);
    check_dlg_button(d, FIND_ALL_HOURS, find_all_hours);
    check_dlg_button(d, FIND_ALL_YEAR, find_all_year);
    if (find_mode != FIND_MODE_REMOVE) {
        char caption[60];
        snprintf(caption, sizeof caption, "Find%s%s", find_mode == FIND_MODE_REPLACE ? " & Replace" : "",
                 xcover_mode() ? " X-coverage" : "");
        set_window_text(d, caption);
        if (find_mode == FIND_MODE_REPLACE) {
            int locked = 0;
            if (block_page && !xcover_mode()) {
                char name[NAME_SIZE + 2];
                // Read after the refill above, so the lock follows the rotation now selected. A
                // rotation with lok set turns off both replace buttons, overriding the earlier
                // switch of FIND_REPLACE_ONE.
                combo_text(d, FIND_COMBO, name, sizeof name);
                int id = find_id_by_name(OBJ_SERVICE, name);
                service_rec *s = id ? (service_rec *)find_obj(OBJ_SERVICE, id) : nullptr;
                locked = s && s->lok;
            }
            enable_dlg_item(d, FIND_REPLACE_ONE, meaningful && !locked);
            enable_dlg_item(d, FIND_REPLACE_ALL, meaningful && !locked);
        }
    } else {
        char label[NAME_SIZE + 40];
        // Cleared by the comma expression in the last branch below. That assignment belongs to the
        // else only because of the comma; as a separate statement it would need braces, or the
        // button would be off for each kind.
        int on = 1;
        if (block_page && kind == OBJ_STAFF && cursor_col >= 1)
            snprintf(label, sizeof label, "Remove &all %s staff...", skill_text(cpg ? cpg->staff_type : 0));
        else if (kind == OBJ_SERVICE)
            snprintf(label, sizeof label, "Remove &all unused rotations...");
        else if (kind == OBJ_CLINIC)
            snprintf(label, sizeof label, "Remove &all unused clinics...");
        else
            snprintf(label, sizeof label, "---"), on = 0;
        set_dlg_item_text(d, FIND_REMOVE_ALL, label);
        enable_dlg_item(d, FIND_REMOVE_ALL, on);
        char name[NAME_SIZE + 2];
        combo_text(d, FIND_COMBO, name, sizeof name);
        enable_dlg_item(d, FIND_REMOVE, name[0] && strcmp(name, "(blank)") != 0);
    }
    return 0;
}
