// The InfoBox core: showing and hiding the box, re-targeting it to the
// cursor cell, and assigning what the user picks or types.
//
// The one idea: every cursor move calls update_infobox, so it must be
// cheap when nothing changed. The page's controls are copied only when the
// page changes (moving between two person cells only refills them), and
// the people's tallies are kept per person with the assignment change
// count as key (infobox_list.cpp).
//
// Sections: state; showing and hiding; the cursor cell's record;
// re-targeting; assigning.
#include "panels/infobox.h"

#include <cstdio>
#include <cstring>

#include "model/block_window.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/display_name.h"
#include "model/entry.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/periods.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/term.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "panels/infobox_cmds.h"
#include "panels/infobox_gme.h"
#include "panels/infobox_proc.h"
#include "panels/refresh.h"
#include "panels/setup.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/window.h"
#include "rules/avail.h"
#include "rules/linked_members.h"
#include "schedfile/paste_setter.h"
#include "schedfile/save.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "views/highlight.h"
#include "views/hotspots.h"
#include "views/inplace_edit.h"
#include "views/redraw.h"
#include "views/text_layout.h"
#include "views/toolbar.h"

// ============================================================================
// State
// ============================================================================

win_rec *infobox_hwnd;
int infobox_kind = IBK_RESET;
const char *infobox_page;
// The kind the selection list was last built for; update_infobox rebuilds the list only when the
// cell's kind differs from it.
int infobox_cell_kind = IBK_RESET;
win_rec *infobox_ctls[INFOBOX_MAX_CTLS];
int infobox_ctl_count;
unsigned char infobox_hold;
unsigned char infobox_opening;
char infobox_text[INFOBOX_TEXT];
obj_rec *infobox_match;
// The constant exists only for its initialiser, which registers the pointer with the record hooks
// at start-up.
[[maybe_unused]] static const int infobox_match_watched = watch_record(&infobox_match);
int infobox_day_kind;
unsigned char infobox_site_mode;
unsigned char infobox_multi;
unsigned char split_half_mode;
// 2 selects the second service of a split block; any other value selects the first.
unsigned char half_edit = 1;
unsigned char heading_hover;
obj_rec *infobox_cell_rec;
[[maybe_unused]] static const int infobox_cell_rec_watched = watch_record(&infobox_cell_rec);
unsigned char infobox_retargeting;
// List indexes in the order the entries were typed or picked, which list order alone would lose.
// select_parts fills it from text and chosen_entries brings it in line with the list's selection.
sel_marks_rec sel_marks;

unsigned char list_show_tallies = 1;
unsigned char list_tally_line_only;
unsigned char list_busy_bar;
unsigned char list_hide_overlaps;
unsigned char list_hide_conflicts;
unsigned char list_multi_column;

// Holds the real cursor only while cursor_tracked is set.
static int saved_cursor[2];
static unsigned char cursor_tracked;

// KIND_CURSOR, passed as the kind, makes update_infobox read kind and text from the cursor cell
// instead of its arguments.
enum { UNDO_CELLS = 1, KIND_CURSOR = -100 };

win_rec *infobox_item(int id) {
    return infobox_hwnd ? get_item(infobox_hwnd, id) : nullptr;
}

const char *tri_state_name(int i) {
    static const char *const names[3] = {"AM", "PM", "EVE"};
    return i >= 0 && i < 3 ? names[i] : "--";
}

// ============================================================================
// Showing and hiding
// ============================================================================

int infobox_place_first(win_rec *dlg) {
    // Puts the box 8 pixels inside the main window's right edge and 90 below its top: with the
    // edge at 1920 and a width of 300, x is 1612. The right and bottom limits are applied before
    // left and top, so a box larger than the screen still shows its upper left corner. The
    // position is read back from the window before it is stored.
    rect_rec r, m, screen;
    if (!dlg || !get_window_rect(dlg, &r)) return 0;
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = r.left, y = r.top;
    if (main_hwnd && get_window_rect(main_hwnd, &m)) {
        x = m.right - w - 8;
        y = m.top + 90;
    }
    if (work_area(&screen)) {
        if (x + w > screen.right) x = screen.right - w;
        if (y + h > screen.bottom) y = screen.bottom - h;
        if (x < screen.left) x = screen.left;
        if (y < screen.top) y = screen.top;
    }
    move_window_to(dlg, x, y, 0);
    get_window_rect(dlg, &r);
    settings.infobox_pos[0] = r.left;
    settings.infobox_pos[1] = r.top;
    return 1;
}

// A hidden box is shown again as it is; only a missing one is created, with its state reset first.
// infobox_opening is set for the whole time, including the refresh that fills the first page.
int show_infobox() {
    infobox_opening = 1;
    int made = 0;
    if (infobox_hwnd) {
        show_window(infobox_hwnd, SHOW_NA);
        settings.infobox_open = 1;
        refresh_toolbar_button(TB_INFOBOX);
    } else {
        infobox_kind = IBK_RESET;
        infobox_cell_kind = IBK_RESET;
        // A box made anew holds no marked entries of an earlier list.
        sel_marks.count = 0;
        load_list_options();
        // A stored position of 0,0 counts as never placed.
        int placed = settings.infobox_pos[0] || settings.infobox_pos[1];
        infobox_hwnd = create_dialog("DET", main_hwnd, infobox_proc, 0);
        made = infobox_hwnd && !placed;
        if (infobox_hwnd) {
            settings.infobox_open = 1;
            refresh_toolbar_button(TB_INFOBOX);
        }
    }
    refresh_all_views();
    // The first page gives the box its size: a box never placed before
    // goes to the main window's right edge again with that size.
    if (made) infobox_place_first(infobox_hwnd);
    infobox_opening = 0;
    if (tutorial_playing && main_hwnd) set_focus(main_hwnd);
    return 0;
}

// force passes over the novice rule but not the tutorial's refusal. The window is only hidden, so
// infobox_hwnd stays valid and show_infobox can use it again.
int hide_infobox(int force) {
    if (refuse_during_tutorial("close toolboxes")) return 0;
    if (!force && settings.skill_level != 0) {
        msg_ok("The InfoBox helps you fill in and configure schedules.  It is \rcontext-sensitive and will "
               "change as you move from cell to cell.\r\rYou can't close the InfoBox in novice mode.  When "
               "ready,\rswitch to expert mode via File/Preferences/System.");
        return 0;
    }
    if (infobox_hwnd) show_window(infobox_hwnd, SHOW_HIDE);
    settings.infobox_open = 0;
    infobox_page = nullptr;
    refresh_toolbar_button(TB_INFOBOX);
    return 0;
}

// ============================================================================
// The cursor cell's record
// ============================================================================

void infobox_track_cursor(int on) {
    // While a heading is hovered, the cursor is moved to column 1, row 0, so that code reading the
    // cursor sees the heading; a call with 0 puts it back. A second call with 1 is ignored, as it
    // would save the substitute position over the real one.
    if (!heading_hover) return;
    if (on) {
        if (cursor_tracked) return;
        saved_cursor[0] = cursor_col;
        saved_cursor[1] = cursor_row;
        cursor_col = 1;
        cursor_row = 0;
        cursor_tracked = 1;
    } else if (cursor_tracked) {
        cursor_col = saved_cursor[0];
        cursor_row = saved_cursor[1];
        cursor_tracked = 0;
    }
}

// The person the person view shows: the record of the cursor row's heading.
static staff_rec *shown_person() {
    // A cursor on the heading row falls back to row 1. Looking the id up again and comparing
    // pointers proves that the heading is a staff record, since a record of another kind could
    // carry the same id.
    if (!cpg || !person_view) return nullptr;
    obj_rec *r = cell_obj(0, cursor_row > 0 ? cursor_row : 1);
    return r && find_obj(OBJ_STAFF, r->id) == r ? (staff_rec *)r : nullptr;
}

// Returns 1 only when the person's day holds a value, staff_avail gives a code from 7 to 9 and the
// service exists. It then leaves the service in infobox_service and found_obj, and the code in
// infobox_day_kind. On every other path infobox_service stays null.
int infobox_person_day() {
    infobox_service = nullptr;
    staff_rec *p = shown_person();
    if (!p || cursor_row < 1 || (person_table_view && cursor_col < 1)) return 0;
    int index = column_day_index(cursor_col > 0 ? cursor_col : 1);
    int v = row_day_value(index, cursor_row);
    if (!v) return 0;
    int code = staff_avail(p, index, nullptr);
    if (code < 7 || code > 9) return 0;
    // The service id sits above the low four bits: 0x0123 gives 0x12, or 18. The mask also removes
    // the sign bits that shifting a negative value brings in.
    service_rec *s = (service_rec *)find_obj(OBJ_SERVICE, (v >> 4) & 0xFFF);
    if (!s) return 0;
    infobox_service = s;
    infobox_day_kind = code;
    found_obj = s;
    return 1;
}

// The sources are tried in order: the service found for the person's day, the chosen half of a
// split block, the heading of a one-row calendar, and last the cell's own record. The result can
// be null.
obj_rec *cursor_service() {
    if (!cpg) return nullptr;
    if (person_view && infobox_service) return infobox_service;
    if (person_view && block_page) {
        // Not reached: the person view is no block page (block_page is off).
        return cur_cell_obj();
    }
    if (block_page && split_half_mode && cursor_col > 0 && cursor_row > 0) {
        staff_rec *p = (staff_rec *)cell_obj(0, cursor_row);
        // The block arrays are indexed by column, as the cells read them.
        if (p && cursor_col < MAX_BLOCKS) {
            int id = half_edit == 2 ? p->block_svc2[cursor_col] : p->block_svc[cursor_col];
            return find_obj(OBJ_SERVICE, id);
        }
    }
    // With a single row in the calendar, its heading stands for the service of every cell.
    if (calendar_view && page_row_count == 1 && !block_page && infobox_cell_kind == CK_SERVICE)
        return cell_obj(0, cursor_row);
    return cur_cell_obj();
}

// Turns a call line into the service it belongs to. The line itself comes back when it has no
// other master or the master's record is not found; a plain service is returned unchanged.
obj_rec *cursor_master_service() {
    obj_rec *s = cursor_service();
    if (!s) return nullptr;
    // Comparing the looked-up pointer with s tells a line from a service even when both kinds use
    // the same id.
    int kind = find_obj(OBJ_LINE, s->id) == s ? OBJ_LINE : OBJ_SERVICE;
    if (kind != OBJ_LINE) return s;
    int master = master_service_any((const service_rec *)s);
    if (master > 0 && master != s->id) {
        obj_rec *m = find_obj(OBJ_SERVICE, master);
        if (m) return m;
    }
    return s;
}

// ============================================================================
// Re-targeting
// ============================================================================

// Selects, in a list that takes several entries, the first entry beginning
// with each "/"-part of the text, keeping the indexes in typed order.
static void select_parts(win_rec *list, const char *text, int editing) {
    // The old selection and marks are dropped first, so the text alone decides the result. For
    // "Smi/Jon" where no entry begins with "Jon", one entry is selected and marked. The match
    // count is only added to, so the caller must zero it beforehand.
    int n = list_count(list);
    for (int i = 0; i < n; i++) list_select_item(list, i, 0);
    sel_marks.count = 0;
    char part[INFOBOX_TEXT];
    const char *p = text ? text : "";
    while (*p) {
        int len = 0;
        while (p[len] && p[len] != '/') len++;
        // An overlong part is cut for the search, but p still moves on by its full length, so the
        // next part starts in the right place.
        snprintf(part, sizeof part, "%.*s", len < (int)sizeof part - 1 ? len : (int)sizeof part - 1, p);
        str_trim(part);
        p += len;
        if (*p == '/') p++;
        if (!part[0]) continue;
        int at = list_find(list, -1, part, 0);
        if (at == LIST_NONE) continue;
        list_select_item(list, at, 1);
        // Entries beyond SEL_MARKS_KEPT are still selected in the list but get no mark.
        if (sel_marks.count < SEL_MARKS_KEPT) sel_marks.index[sel_marks.count++] = (int16_t)at;
        if (editing) typed_match_count++;
    }
}

// Works in three steps: settle the cell's kind, find the record it names, then show the matching
// page or the plain list. While the in-place editor is drawing, the page is not refilled when a
// match is shown; only the selection and the name fields follow the typing. Does nothing without a
// box or while infobox_hold is set.
int update_infobox(int kind, const char *text) {
    if (!infobox_hwnd || infobox_hold) return 0;
    // Paired with the call near the end; all cursor reads in between may be seeing a hovered
    // heading.
    infobox_track_cursor(1);
    infobox_site_mode = 0;
    infobox_service = nullptr;
    remove_hotspots(infobox_hwnd, nullptr);
    int editing = editor_drawing == 1 || editor_drawing == 2;
    int ck = cpg ? cursor_cell_kind() : CK_NONE;
    split_half_mode = cpg && cursor_split_kind() == 2 && !editing;
    // Remembers whether the block year window was taken here, so that it is given back below only
    // in that case.
    int window_held = block_page && cursor_col > 0 && cursor_row > 0 && set_block_year_window(1);
    int k = kind;
    int found = 0;
    char cell[INFOBOX_TEXT] = "";
    // The person view leaves infobox_text and infobox_match at their former values; the other
    // branch sets both anew.
    if (cpg && person_view) {
        found_obj = shown_person();
        k = infobox_person_day() ? IBK_OFFSCH : IBK_PERSON;
        if (k == IBK_PERSON) found_obj = shown_person();
        found = found_obj != nullptr;
    } else {
        found_obj = nullptr;
        if (kind == KIND_CURSOR) {
            k = ck;
            if (cpg) cell_text(cell, sizeof cell);
        } else {
            snprintf(cell, sizeof cell, "%s", text ? text : "");
        }
        snprintf(infobox_text, sizeof infobox_text, "%s", cell);
        // match_objs hands its hit over in found_obj, which is therefore cleared again: a service
        // of the same name must not pass for the cell's own record.
        infobox_match = match_objs(OBJ_SERVICE, infobox_text, MATCH_EXACT) ? found_obj : nullptr;
        found_obj = nullptr;
        infobox_cell_rec = cpg ? cur_cell_obj() : nullptr;
        infobox_retargeting = 1;
        // In the block view the cell's record is not taken directly; the name match further down
        // has to find it.
        if (cpg && !block_view) {
            found_obj = infobox_cell_rec;
            found = found_obj != nullptr;
        }
    }
    // While the General setup box shows its sites, a service cell lists
    // the sites with the service's shares; a clinic cell names its clinic.
    if (acad_sched && cpg && !person_view && setup_hwnd && setup_tab == OBJ_SITE && site_list) {
        if (ck == CK_SERVICE && infobox_match) {
            infobox_site_mode = OBJ_SITE;
        } else if (ck == CK_CLINIC && infobox_cell_rec) {
            infobox_match = infobox_cell_rec;
            snprintf(infobox_text, sizeof infobox_text, "%s", infobox_cell_rec->name);
            // The clinic's record must not be shown as a site, so the name is matched again below,
            // this time among the sites.
            found = 0;
            infobox_site_mode = OBJ_SITE;
        }
        if (infobox_site_mode) k = OBJ_SITE;
    }
    // Kinds outside 1 to OBJ_KINDS - 1 are box pages rather than record kinds and have no list to
    // build.
    if (k != infobox_cell_kind) {
        infobox_cell_kind = k;
        if (k > 0 && k < OBJ_KINDS) build_sel_list(k);
    }
    if (!found && k > 0 && k < OBJ_KINDS && infobox_text[0]) {
        if (match_objs(k, infobox_text, MATCH_EXACT)) found = 1;
        // A row heading may name a call line as well as a record of the cell's kind.
        if (!found && cpg && svc_rows && cursor_col == 0 && match_objs(OBJ_LINE, infobox_text, MATCH_EXACT))
            found = 1;
    }
    typed_match_count = 0;
    // With the keystroke saver on, the beginning of a name is enough. Where one_letter applies, a
    // single typed letter counts only for a record whose display name is one letter long, so "A"
    // does not jump to "Adams".
    if (editing) {
        if (!found && settings.keystroke_saver && k > 0 && k < OBJ_KINDS && infobox_text[0]) {
            int one_letter = !acad_sched && strlen(infobox_text) == 1 && !keystroke_saver_on;
            if (match_objs(k, infobox_text, 2 | MATCH_FIRST) && found_obj &&
                !(one_letter && strlen(obj_display_name(found_obj)) > 1))
                found = 1;
        }
        typed_match_count = found ? 1 : 0;
    }
    obj_rec *shown = found ? found_obj : nullptr;
    if (found || k == IBK_PAGE || k == CK_DATE || (split_half_mode && !infobox_site_mode) ||
        (editing && infobox_multi && settings.keystroke_saver)) {
        if (!editing) fill_infobox_page(k);
        win_rec *list = infobox_item(IB_LIST);
        if (infobox_multi && list) {
            // The single match counted above is dropped, because select_parts counts one for each
            // part it finds.
            if (editing) typed_match_count = 0;
            // While sel_state is set, the entries selected in the list are left alone unless text
            // is being typed.
            if (!sel_state || editing) select_parts(list, infobox_text, editing);
        } else {
            if (list && shown) list_select_string(list, -1, shown->name);
            set_text_if_changed(infobox_item(IB_NAME), shown ? shown->name : "");
            set_text_if_changed(infobox_item(IB_ABBR), shown ? shown->abbr : "");
        }
        invalidate_item(infobox_hwnd, IB_CLINIC_BLOCKS);
    } else {
        fill_infobox_page(IBK_LIST);
        win_rec *list = infobox_item(IB_LIST);
        // A cell of several entries ("A/B") names no one record: each part
        // is selected in the list that takes several.
        if (list && infobox_multi && (!sel_state || editing))
            select_parts(list, infobox_text, editing);
        else if (list && infobox_kind == IBK_LIST)
            list_set_sel(list, LIST_NONE);
    }
    if (window_held) set_block_year_window(0);
    infobox_track_cursor(0);
    infobox_retargeting = 0;
    // Leaves found_obj on the record shown, whatever filling the page did to it in between.
    found_obj = shown;
    return 0;
}

// Matches are counted only while editor_drawing is 1 or 2.
int infobox_typed_match(int cell_kind, const char *text) {
    update_infobox(cell_kind, text);
    return typed_match_count;
}

int refresh_infobox_all() {
    update_infobox(KIND_CURSOR, nullptr);
    return 0;
}

int refresh_infobox_reset() {
    infobox_owner_page = 255;
    update_infobox(KIND_CURSOR, nullptr);
    return 0;
}

// ============================================================================
// Assigning
// ============================================================================

// The chosen entries' record ids, in selection order, into ids; their count.
static int chosen_entries(win_rec *list, int source, int *ids, int max) {
    // Source 1 stores the current entry and source 2 uses the stored one instead of the list's
    // selection; this matters only in a list that takes one entry.
    static int remembered = LIST_NONE;
    int n = 0;
    if (infobox_multi) {
        int count = list_count(list);
        // Marks no longer selected go; newly selected ones are appended.
        int keep = 0;
        // Compacts in place without disturbing the order. With marks 5 and 2, where 2 was
        // deselected and 7 newly picked, this leaves 5 and the loop below makes it 5, 7.
        for (int i = 0; i < sel_marks.count; i++)
            if (list_is_selected(list, sel_marks.index[i])) sel_marks.index[keep++] = sel_marks.index[i];
        sel_marks.count = (int8_t)keep;
        int seen = 0;
        // Stops after SEL_MARKS_KEPT selected entries, which bounds the work on a long list.
        for (int i = 0; i < count && seen < SEL_MARKS_KEPT; i++) {
            if (!list_is_selected(list, i)) continue;
            seen++;
            int known = 0;
            for (int j = 0; j < sel_marks.count; j++) known |= sel_marks.index[j] == i;
            if (!known && sel_marks.count < SEL_MARKS_MAX) sel_marks.index[sel_marks.count++] = (int16_t)i;
        }
        for (int i = 0; i < sel_marks.count && n < max; i++)
            ids[n++] = (int)list_get_data(list, sel_marks.index[i]);
        return n;
    }
    int at = source == 2 ? remembered : list_get_sel(list);
    if (source == 1) remembered = at;
    if (at == LIST_NONE || at < 0) return 0;
    ids[n++] = (int)list_get_data(list, at);
    return n;
}

// With text_out given, the names are only written there, joined by "/", and nothing is assigned.
// Otherwise the choice goes into the cursor cell and the return value tells whether something was
// done.
int apply_infobox_selection(char *text_out, int mode, int source) {
    win_rec *list = infobox_item(IB_LIST);
    if (!list || !cpg) return 0;
    // Without the marks, the entries come out in list order instead of the order picked.
    if (mode == 2) sel_marks.count = 0;
    int ids[SEL_MARKS_MAX];
    int n = chosen_entries(list, source, ids, SEL_MARKS_MAX);
    if (infobox_site_mode) {
        // A site is chosen, not assigned.
        if (n > 0) gme_site_pick(infobox_hwnd, ids[0]);
        return 0;
    }
    // When the cell's kind is no record kind, the ids are looked up as staff.
    int kind = infobox_cell_kind > 0 && infobox_cell_kind < OBJ_KINDS ? infobox_cell_kind : OBJ_STAFF;
    char text[INFOBOX_TEXT] = "";
    int first_id = 0;
    for (int i = 0; i < n; i++) {
        obj_rec *r = find_obj(kind, ids[i]);
        if (!r) continue;
        size_t have = strlen(text), add = strlen(r->name) + (have ? 1 : 0);
        // A name that does not fit is left out whole, so the text never ends in half a name; a
        // shorter one after it may still fit.
        if (have + add > INFOBOX_TEXT - 1) continue;
        snprintf(text + have, sizeof text - have, "%s%s", have ? "/" : "", r->name);
        if (!first_id) first_id = r->id;
    }
    if (n > 1 || first_id) {
        if (text_out) {
            snprintf(text_out, INFOBOX_TEXT, "%s", text);
            return 0;
        }
        int done = 0;
        // One person who already holds the cursor's linked shift is taken
        // off the group, and highlighted.
        if (n == 1 && first_id && kind == OBJ_STAFF && (call_page || shift_page) &&
            holds_cursor_shift(first_id)) {
            // A zero code means nothing was taken off, and the ordinary assignment below goes
            // ahead.
            int code = unassign_linked(first_id);
            if (code) {
                compute_tallies(0);
                full_redraw();
                refresh_all_views();
                set_highlight_code(code);
                if (main_hwnd) set_focus(main_hwnd);
                return 1;
            }
        }
        if (cursor_col > 0 && cursor_row > 0) {
            unsigned char keep_hold = refresh_hold;
            // Holding Ctrl raises refresh_hold for this one assignment; the former value is put
            // back right after.
            if (key_state(VKEY_CONTROL) & 0x8000) refresh_hold = 1;
            // A single record is passed by id, several as joined text with id 0.
            done = set_cursor_cell(n > 1 ? 0 : first_id, n > 1 ? text : nullptr, 0);
            refresh_hold = keep_hold;
        }
        if (main_hwnd) set_focus(main_hwnd);
        return done;
    }
    return 0;
}

// Completes each "/"-part to the full name of the first list entry beginning with it. Parts
// without a match stay as typed: "Smi/xyz" can become "Smith/xyz". Without a list, the parts come
// back as they were.
void infobox_apply_text(int kind, const char *text, char *out, int size) {
    if (!out || size < 1) return;
    out[0] = 0;
    win_rec *list = infobox_item(IB_LIST);
    // On a call page the whole text is tried first as one person, and taken only when exactly one
    // matches, so an ambiguous beginning goes on to the list search.
    if (call_page && cursor_col > 0 && cursor_row > 0 && kind == CK_PERSON) {
        if (match_objs(OBJ_STAFF, text, 2) && match_count == 1 && found_obj) {
            snprintf(out, (size_t)size, "%s", found_obj->name);
            return;
        }
    }
    const char *p = text ? text : "";
    while (*p) {
        int len = 0;
        while (p[len] && p[len] != '/') len++;
        char part[INFOBOX_TEXT];
        snprintf(part, sizeof part, "%.*s", len < (int)sizeof part - 1 ? len : (int)sizeof part - 1, p);
        int at = list ? list_find(list, -1, part, 0) : LIST_NONE;
        const char *whole = part;
        obj_rec *r = at != LIST_NONE ? find_obj(kind, (int)list_get_data(list, at)) : nullptr;
        if (r) whole = r->name;
        size_t have = strlen(out);
        // out stays terminated within size, so at least one byte is left here and a long result is
        // cut rather than overrun.
        snprintf(out + have, (size_t)size - have, "%s%s", have ? "/" : "", whole);
        p += len;
        if (*p == '/') p++;
    }
}

// Needs an exact name of the cell's kind and otherwise returns 0 without a change. In a body cell
// the record is assigned; in the heading column the name only moves the cursor to its row, and the
// result is 0.
int infobox_enter_name() {
    if (!cpg) return 0;
    char text[91];
    get_dlg_item_text(infobox_hwnd, IB_NAME, text, sizeof text);
    str_trim(text);
    int kind = cursor_cell_kind();
    if (kind <= 0 || kind >= OBJ_KINDS) return 0;
    int id = match_objs(kind, text, MATCH_EXACT);
    // Cells of a call page may also name a call line, tried only after the cell's own kind has
    // failed.
    if (!id && call_page) id = match_objs(OBJ_LINE, text, MATCH_EXACT);
    if (!id) return 0;
    int changed = 0;
    if (cursor_col > 0 && cursor_row > 0) {
        changed = set_cursor_cell(id, nullptr, 0);
    } else if (cursor_col == 0) {
        // The first row whose heading has this id wins; with none, the cursor stays where it is.
        for (int r = 1; r <= page_row_count; r++) {
            obj_rec *o = cell_obj(0, r);
            if (o && o->id == id) {
                cursor_row = r;
                break;
            }
        }
    }
    refresh_all_views();
    if (main_hwnd) set_focus(main_hwnd);
    return changed;
}
