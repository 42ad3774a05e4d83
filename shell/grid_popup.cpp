// The right click on the grid, the menu of a person's name, the Who's on
// toggle of a line and its separator caption, and the menus of the
// view-switch, view-preset and requests toolbar buttons.
#include "shell/grid_popup.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_list.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/box_refresh.h"
#include "panels/content_presets.h"
#include "panels/pending_boxes.h"
#include "panels/refresh.h"
#include "platform/queue.h"
#include "panels/request_edits.h"
#include "panels/requests_box.h"
#include "panels/side_boxes.h"
#include "rules/rule_writer.h"
#include "schedfile/header.h"
#include "shell/block_popups.h"
#include "shell/cell_popup.h"
#include "shell/clinic_popup.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "shell/popup_items.h"
#include "shell/pref_flags_popup.h"
#include "shell/popup_state.h"
#include "shell/prompts.h"
#include "shell/row_popup.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "views/cell_marks.h"
#include "views/cursor.h"
#include "views/geometry.h"
#include "views/redraw.h"
#include "views/repaint.h"
#include "web/swaps.h"

// Person view counts only when the first cell of row 1 holds a person. staff_name_build then takes
// the person from the cursor's row instead of from the corner cell.
int staff_rows() {
    return person_view && cell_kind_at(0, 1) == CK_PERSON;
}

// Counts types whose shown flag is set. staff_name_build compares this with skill_count: 2 shown
// out of 3 brings up "Show all in the tallies", and 3 out of 3 leaves it out.
int count_skills_shown() {
    int n = 0;
    for (obj_rec *o = skill_list; o; o = o->next) n += ((skill_rec *)o)->shown != 0;
    return n;
}

// True for a block page of column unit 4 with exactly 12 blocks, each starting on the 1st of a
// month. One block starting on the 2nd makes the answer 0. block_starts is read from index 1.
int columns_are_months() {
    if (!block_page || !cpg || cpg->col_unit != 4 || cpg->block_count != 12) return 0;
    for (int b = 1; b <= 12; b++)
        if (day_of_month(cpg->block_starts[b]) != 1) return 0;
    return 1;
}

// The person there covers from another service, and the click lies in the
// upper left quarter of a cell whose line shows cross-cover sources.
static int covering_corner(int x, int y) {
    // Negative coordinates never match, so a caller without a mouse position gets the ordinary
    // menu.
    if (x < 0 || y < 0) return 0;
    // Row 0 is the heading and has no line, so the null line ends the test below.
    service_rec *line = cursor_row >= 1 ? (service_rec *)cell_obj(0, cursor_row) : nullptr;
    if (!line || !line->xcfr) return 0;
    rect_rec r;
    if (!cell_rect(cursor_col, cursor_row, &r)) return 0;
    // The midpoints themselves still count as inside: in a cell from 100 to 140 across, x = 120
    // passes and 121 does not.
    if (x > (r.left + r.right) / 2 || y > (r.top + r.bottom) / 2) return 0;
    staff_rec *p = (staff_rec *)cur_cell_obj();
    return p && draw_rotation_label(p, column_day_index(cursor_col), nullptr, line) == 1;
}

// Tries the views in a fixed order, with `done` stopping the later ones: class view, block page,
// then the academic pages. rm_pop is the fallback for whatever is left. Keep the single exit,
// because popup_busy is cleared only at the end.
void grid_popup(int kind, int x, int y) {
    popup_busy = 1;
    int done = 0;
    if (class_view) {
        // On an academic schedule a person's cell is not taken here and falls through to the
        // branches below.
        if (kind == CK_PERSON && !acad_sched) {
            staff_name_popup();
            done = 1;
        } else if (cursor_row == 0 && cursor_col >= 1 && settings.tally_kind != 0) {
            tally_column_popup();
            done = 1;
        }
    }
    if (!done && block_page) {
        if (kind == CK_DATE)
            block_heading_popup(0);
        else if (kind == CK_SERVICE)
            block_cell_popup();
        // Set for other cell kinds too: a block page click with no menu of its own must not reach
        // rm_pop.
        done = 1;
    }
    if (!done && acad_sched) {
        if (call_page || shift_page) {
            if (kind == CK_PERSON) {
                if (covering_corner(x, y))
                    covering_from_popup();
                else
                    rm_pop();
            } else if (kind == CK_SERVICE) {
                row_heading_popup(0);
            }
        } else if (clinic_layer) {
            if (kind == CK_CLINIC)
                clinic_cell_popup(0);
            else if (kind == CK_PERSON && !calendar_view)
                clinic_staff_popup();
        }
        // As on block pages, an academic click that matched no menu ends here without one.
        done = 1;
    }
    if (!done) rm_pop();
    popup_busy = 0;
}

// ---- A person's name ---------------------------------------------------------------------------

static struct {
    // The person and type the last staff_name_build found, and the list position of each item it
    // added. staff_name_act compares the choice with these positions, so they hold only for the
    // list built last.
    staff_rec *person;
    skill_rec *type;
    int hide_type, only_type, show_all, reminders, sunday, monday, untimed[4], pcso, hide_contact, directory,
        all_type, everyone, no_directory, full_name, by_day, paging, feed;
} sn;

static int skill_count() {
    int n = 0;
    for (obj_rec *o = skill_list; o; o = o->next) n++;
    return n;
}

// The person's last name: before the first comma, else after the first
// blank, else the whole name.
static void last_name(const char *name, char *out, int size) {
    // "Smith, Ann" gives "Smith", and "Ann Smith" gives "Smith" as well. Only the first blank is
    // looked at, so "Ann B Smith" gives "B Smith". A result too long for `size` is cut short.
    const char *comma = strchr(name, ',');
    const char *blank = strchr(name, ' ');
    if (comma) {
        int n = (int)(comma - name);
        snprintf(out, (size_t)size, "%.*s", n, name);
    } else if (blank) {
        snprintf(out, (size_t)size, "%s", blank + 1);
    } else {
        snprintf(out, (size_t)size, "%s", name);
    }
}

// Builds the menu for the person at the cursor and records each item's position in `sn`. Returns
// the number of items, or 0 when the cell holds no staff member. Which items appear depends on the
// view, the Ctrl key, the header's settings and the person's type.
int staff_name_build(pop_list *l) {
    pop_clear(l);
    // Filling with -1 bytes makes every int field -1, a position no list item has, so an item left
    // out below can't match a choice. The two pointers are then set to null, since the fill leaves
    // them unusable.
    memset(&sn, -1, sizeof sn);
    sn.person = nullptr;
    sn.type = nullptr;
    obj_rec *who = nullptr;
    if (class_view || staff_rows())
        who = cursor_row >= 1 ? cell_obj(0, cursor_row) : nullptr;
    else if (person_view)
        who = cell_obj(0, 0);
    // The lookup by id must return this very object; a cell object of another kind with the same
    // id is turned away.
    if (!who || find_obj(OBJ_STAFF, who->id) != who) return 0;
    staff_rec *p = sn.person = (staff_rec *)who;
    // A person without a type leaves t null, and the items about a type are skipped.
    skill_rec *t = sn.type = p->kind_field ? (skill_rec *)find_obj(OBJ_SKILL, p->kind_field) : nullptr;
    int ctrl = (popup_keys() & KEY_MOD_CTRL) != 0;
    int types = skill_count();
    int directory = sch_hdr.pgdr >= 0;
    if (class_view) {
        // With a single type shown, hiding it or showing only it would be pointless, so both items
        // need at least two.
        if (t && count_skills_shown() > 1) {
            sn.hide_type = pop_addf(l, 0, "&Hide '%s' staff from the tallies", t->name);
            sn.only_type = pop_addf(l, 0, "Show &only '%s' staff", t->name);
        }
        if (count_skills_shown() < types) {
            sn.show_all = pop_add(l, "Show &all in the tallies", 0);
            pop_sep(l);
        }
    }
    pop_addf(l, 0, "%s prefers Kavri personal calendars with:", p->name);
    // The person's pbca is a signed offset from the group's monday_first. With monday_first 1 and
    // pbca -1 the sum is 0, which ticks Sunday; with pbca 0 the person follows the group and
    // Monday is ticked.
    int week = settings.monday_first + (int8_t)p->pbca;
    sn.sunday = pop_add(l, "    &Sunday in 1st column && Mon on right", week <= 0);
    sn.monday = pop_add(l, "    &Monday in 1st column && Sun on right", week >= 1);
    pop_sep(l);
    pop_addf(l, 0, "%s prefers Kavri subscription calendars to have:", p->name);
    // The index into untimed is the cspu value the item stands for, whatever the order on the
    // menu. staff_name_act relies on this when it stores k.
    sn.untimed[1] = pop_add(l, "    All &untimed events", p->cspu == 1);
    sn.untimed[2] = pop_add(l, "    &No untimed events", p->cspu == 2);
    sn.untimed[3] = pop_add(l, "    Only &24-hr events untimed", p->cspu == 3);
    sn.untimed[0] = pop_add(l, "    The &group's default settings", p->cspu == 0);
    pop_sep(l);
    if (!acad_sched) {
        sn.pcso = pop_add(l, "In Kavri personal calendars, sort multiple same-day shifts by start time",
                          sch_hdr.pcso != 0);
        pop_sep(l);
    }
    // Ctrl swaps the pager directory items for the ones that hide contact info. Without Ctrl, the
    // directory items appear only while pgdr is not negative.
    if (ctrl)
        sn.hide_contact =
            pop_addf(l, p->hfrl, "Hide contact &info for %s from Kavri staffing links", p->name);
    else if (directory)
        sn.directory =
            pop_addf(l, p->aopd, "&Include %s in pager directory even if not on schedule", p->name);
    if (t) {
        if (ctrl)
            sn.all_type =
                pop_addf(l, t->hfrl, "Hide a&ll %s contact info from Kavri staffing links", t->name);
        else if (directory)
            sn.all_type = pop_addf(l, t->aopd, "Include a&ll %s staff in pager directory", t->name);
    }
    if (types > 1) {
        // These start as 1 and drop to 0 at the first type without the flag, so the item is ticked
        // only when all types have it.
        int all_hide = 1, all_dir = 1;
        for (obj_rec *o = skill_list; o; o = o->next) {
            all_hide &= ((skill_rec *)o)->hfrl != 0;
            all_dir &= ((skill_rec *)o)->aopd != 0;
        }
        if (ctrl)
            sn.everyone = pop_add(l, "Hide contact info for &everyone from Kavri staffing links", all_hide);
        else if (directory) {
            sn.everyone = pop_add(l, "Include &everyone in pager directory", all_dir);
            pop_sep(l);
        }
        sn.no_directory = pop_add(l, "Don't show pager directory below Kavri &calendar", sch_hdr.pgdr < 0);
    }
    if (settings.cal_last_names) {
        pop_sep(l);
        sn.full_name =
            pop_addf(l, p->lnoo, "Use &full name \"%s\" in calendar instead of last name only", p->name);
    }
    pop_sep(l);
    if (t && !sch_hdr.wsrq[0])
        sn.by_day =
            pop_addf(l, t->rqyn, "At Kavri, %s staff submit requests by &day only, not by shift", t->name);
    if (t && sch_hdr.pgrp)
        sn.paging = pop_addf(l, t->ngpg, "Don't allow group &paging to %s   (Hold Ctrl for all)", t->name);
    int has_id = 0;
    // The contact list ends at its first null entry or at MAX_CONTACTS. An entry beginning with
    // "ID" and a tab makes the override item below available.
    for (int k = 0; k < MAX_CONTACTS && p->contacts[k]; k++)
        if (strncmp(p->contacts[k], "ID\t", 3) == 0) has_id = 1;
    if (has_id) {
        pop_sep_if(l);
        char last[NAME_SIZE], d[24];
        last_name(p->name, last, sizeof last);
        int today = today_day_number();
        // Shows the stored end date, or, when there is none, the date a click would set: today
        // plus 7, as in staff_name_act.
        date_md(p->cido ? p->cido : today + 7, d, '/');
        sn.feed = pop_addf(l, p->cido >= today && p->cido,
                           "Override central feed && use %s's contact info until %s", last, d);
    }
    while (l->n > 0 && !l->items[l->n - 1][0]) l->items[--l->n] = nullptr;
    // Entries with empty text have been taken off the end by now, so the menu doesn't finish on a
    // separator and the count matches what is displayed.
    return l->n;
}

// Mode 0 shows every type, mode 1 only t, and mode 2 hides t and leaves the others as they were.
// With A and B shown and C hidden, mode 2 on A leaves just B. Mode 0 doesn't use t, which may then
// be null.
static void show_types(int mode, skill_rec *t) {
    for (obj_rec *o = skill_list; o; o = o->next) {
        skill_rec *s = (skill_rec *)o;
        s->shown = mode == 0 ? 1 : mode == 1 ? s == t : (s == t ? 0 : s->shown);
    }
    // The tallies are recomputed after the flags change and before the redraw, so that the redraw
    // shows the new figures. Without a page the unit passed is 0.
    compute_tallies(cpg ? cpg->col_unit : 0);
    select_row(999);
    clamp_cursor(1);
    full_redraw();
}

// Carries out the item chosen from the list staff_name_build has just filled. The choice comes
// from popup_choice, where 255 means none, and not from the letter. Each branch that changes
// something runs on to mark_modified; an unknown item returns before it.
void staff_name_act(pop_list *l, int letter) {
    (void)letter;
    int c = popup_choice == 255 ? -1 : popup_choice;
    staff_rec *p = sn.person;
    skill_rec *t = sn.type;
    if (c < 0 || c >= l->n || !p) return;
    // Ctrl decides between hfrl and aopd here just as it does in staff_name_build. The two must
    // keep the same rule, or an item would change a flag its text doesn't name.
    int ctrl = (popup_keys() & KEY_MOD_CTRL) != 0;
    if (c == sn.pcso) {
        sch_hdr.pcso = !sch_hdr.pcso;
    } else if (c == sn.feed) {
        p->cido = p->cido ? 0 : today_day_number() + 7;
    } else if (c == sn.sunday || c == sn.monday) {
        // The inverse of the sum in staff_name_build: with monday_first 1, choosing Sunday stores
        // 0 - 1 = -1, kept as 255 in the byte and read back through int8_t.
        p->pbca = (uint8_t)(int8_t)((c == sn.monday ? 1 : 0) - settings.monday_first);
    } else if (c == sn.untimed[0] || c == sn.untimed[1] || c == sn.untimed[2] || c == sn.untimed[3]) {
        for (int k = 0; k < 4; k++)
            if (c == sn.untimed[k]) p->cspu = (uint8_t)k;
    } else if (c == sn.show_all || c == sn.only_type || c == sn.hide_type) {
        show_types(c == sn.show_all ? 0 : c == sn.only_type ? 1 : 2, t);
    } else if (c == sn.no_directory) {
        // Any value not below 0 counts as showing the directory, so 0 and 1 both go to -1, and -1
        // goes back to 1.
        sch_hdr.pgdr = sch_hdr.pgdr < 0 ? 1 : -1;
    } else if (c == sn.by_day && t) {
        // The new value is worked out once from t. With Ctrl, all types get that same value
        // instead of each flipping its own.
        uint8_t v = !t->rqyn;
        for (obj_rec *o = skill_list; o; o = o->next)
            if (o == t || ctrl) ((skill_rec *)o)->rqyn = v;
        if (class_view || person_view) redraw_all_cells();
    } else if (c == sn.everyone) {
        // The flag is cleared only when all types have it; otherwise it is set for all. With 2 of
        // 3 set, the first click sets the third and the next clears all three.
        int all = 1;
        for (obj_rec *o = skill_list; o; o = o->next)
            all &= ctrl ? ((skill_rec *)o)->hfrl : ((skill_rec *)o)->aopd;
        for (obj_rec *o = skill_list; o; o = o->next)
            (ctrl ? ((skill_rec *)o)->hfrl : ((skill_rec *)o)->aopd) = !all;
        if (staff_rows()) redraw_all_cells();
    } else if (c == sn.full_name) {
        p->lnoo = !p->lnoo;
    } else if (c == sn.hide_contact) {
        p->hfrl = !p->hfrl;
        redraw_cursor_cell();
    } else if (c == sn.directory) {
        p->aopd = !p->aopd;
        redraw_cursor_cell();
    } else if (c == sn.all_type && t) {
        uint8_t &f = ctrl ? t->hfrl : t->aopd;
        f = !f;
        if (staff_rows()) redraw_all_cells();
    } else if (c == sn.paging && t) {
        if (ctrl) {
            int n = 0, k = 0;
            for (obj_rec *o = skill_list; o; o = o->next) {
                n++;
                k += ((skill_rec *)o)->ngpg != 0;
            }
            // Goes against the majority: with 1 of 3 types already disabled, 2 < 3 disables all. A
            // tie enables, since 2 of 4 gives 4 < 4, which is false.
            int disable = 2 * k < n;
            char q[80];
            snprintf(q, sizeof q, "%s group paging for all staff types?", disable ? "Disable" : "Enable");
            if (!ask_yes_no_cancel(q, nullptr, 0)) return;
            for (obj_rec *o = skill_list; o; o = o->next) ((skill_rec *)o)->ngpg = (uint8_t)disable;
        } else {
            t->ngpg = !t->ngpg;
        }
    } else {
        return;
    }
    mark_modified();
}

void staff_name_popup() {
    pop_list *l = new pop_list;
    staff_name_build(l);
    // A zero letter means the menu closed without a choice, and nothing is changed.
    int letter = pop_show(l);
    if (letter) staff_name_act(l, letter);
    delete l;
}

// ---- Who's on ------------------------------------------------------------------------------------------

void whos_on_toggle(service_rec *line) {
    if (!line) return;
    // A line governed by a rule has no plain toggle: the click opens its rule in the rule writer
    // and leaves onwo alone.
    if (line->owru) {
        open_rule_writer(line->owru, 7);
        return;
    }
    int mods = popup_keys();
    int ctrl = (mods & KEY_MOD_CTRL) != 0, shift = (mods & KEY_MOD_SHIFT) != 0;
    if (ctrl && !shift) {
        open_rule_writer(-1, 7);
        return;
    }
    // Shift stores 255 whatever was there. A plain click turns any non-zero value, 255 included,
    // to 0, and 0 to 1.
    uint8_t v = shift ? 255 : line->onwo ? 0 : 1;
    line->onwo = v;
    service_rec *svc = line->parent > 0 ? (service_rec *)find_obj(OBJ_SERVICE, line->parent) : nullptr;
    int others = 0;
    // Ctrl without Shift has already returned, so this is Ctrl+Shift. It gives the value to every
    // line whose service is of the same sort, call or not call, as this one's.
    if (acad_sched && ctrl && shift && svc) {
        int call = is_call_svc(svc);
        for (obj_rec *o = line_list; o; o = o->next) {
            service_rec *s = (service_rec *)o;
            service_rec *os = s->parent > 0 ? (service_rec *)find_obj(OBJ_SERVICE, s->parent) : nullptr;
            if (os && is_call_svc(os) == call) s->onwo = v;
        }
    } else if (svc && (master_service_of(line) || line->cond)) {
        // With a master service the service record itself takes the value too, and all cells are
        // redrawn. In both cases every line of the service gets the same value.
        if (master_service_of(line)) {
            svc->onwo = v;
            others = 1;
        }
        for (obj_rec *o = line_list; o; o = o->next)
            if (((service_rec *)o)->parent == svc->id) ((service_rec *)o)->onwo = v;
    }
    mark_modified();
    if (others)
        redraw_all_cells();
    else
        redraw_cursor_cell();
}

void edit_whos_on_separator(service_rec *line) {
    if (!line) return;
    if (!line->whos_on_separator) line->whos_on_separator = 1;
    cur_row = line;
    char *buf = new char[800];
    // A line without a caption starts the prompt with empty text instead of a null pointer.
    pop_copy(buf, 800, line->wohd ? line->wohd : "");
    prompt_dialog("WHOONSEP", nullptr, buf, 800, PROMPT_SEPARATOR);
    // Cancelling keeps the old caption. The buffer is freed below either way.
    if (!cancelled) str_set(buf, &line->wohd);
    line->wose = line->whos_on_separator != 0;
    delete[] buf;
    mark_modified();
    redraw_cursor_cell();
}

// Shows or hides a whole service, given either the service or one of its lines. A row without a
// parent, or whose parent can't be found, is treated as the service itself. With refit 0, the row
// count, the cursor and the screen are left to the caller.
void toggle_service_shown(service_rec *row, int refit) {
    if (!row) return;
    service_rec *svc = row->parent > 0 ? (service_rec *)find_obj(OBJ_SERVICE, row->parent) : row;
    if (!svc) svc = row;
    int was = svc->vons != 0;
    svc->vons = (uint8_t)!was;
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        if (l->parent != svc->id) continue;
        // Lines are marked 255 when hidden, not 0, while the service's own vons is just 0 or 1.
        l->vons = was ? 255 : 1;
        // An away service's slots hold whoever the last fill found away: once
        // it is hidden they would read as assignments of its lines.
        if (was && is_off_svc(svc) && l->days)
            for (int i = 1; i <= DAY_LAST_INDEX; i++) l->days->v[i] = 0;
    }
    // Which rows the call and shift pages have changed.
    forget_service_caches();
    // The cached row list was built from the old flags. It is dropped before count_page_rows
    // below, and the version number moves on with it.
    row_list_cache = nullptr;
    row_list_version++;
    mark_modified();
    if (refit) {
        count_page_rows();
        int n = svc->nlines < 0 ? -svc->nlines : svc->nlines;
        // Hiding 4 lines of 20 leaves 16 rows: a cursor on row 19 goes to 15. The next line keeps
        // it from going above row 1. nlines can be negative, so its size is used.
        if (cursor_row > page_row_count) cursor_row -= n;
        if (cursor_row < 1) cursor_row = 1;
        full_redraw();
    }
}

// ---- Toolbar buttons -----------------------------------------------------------------------------------

static int va_calendar = -1, va_table = -1;

// Keeps the positions of the two choices for view_as_act. The title line is an item too, but its
// position isn't kept, so choosing it does nothing.
int view_as_build(pop_list *l) {
    pop_clear(l);
    pop_add(l, "View as:", 0);
    va_calendar = pop_add(l, "    &Calendar - one person at a time", settings.view_as_table == 0);
    va_table = pop_add(l, "    &Table - everyone listed down left", settings.view_as_table == 1);
    return l->n;
}

void view_as_act(pop_list *l, int letter) {
    (void)l, (void)letter;
    int c = popup_choice == 255 ? -1 : popup_choice;
    if (c != va_calendar && c != va_table) return;
    int v = c == va_table;
    // Choosing the form already set must stop here: the posted command would close a person view
    // that is open in that form.
    if (settings.view_as_table == v) return;
    settings.view_as_table = (uint8_t)v;
    // The setting is changed first because person_view_cmd reads it when the message arrives.
    // Finding the open view in the other form, it switches the form instead of closing. An lparam
    // of 0 keeps Ctrl from flipping the choice.
    if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_PERSON_VIEW, 0);
}

void view_as_popup() {
    pop_list l;
    view_as_build(&l);
    int letter = pop_show(&l);
    if (letter) view_as_act(&l, letter);
}

// Returns 0 when the content mode has no presets, and view_preset_popup then shows no menu. The
// pages are numbered from 1, while view_preset counts from 0.
int view_preset_build(pop_list *l) {
    pop_clear(l);
    if (!content_mode_has_presets()) return 0;
    for (int n = 1; n <= 8; n++) pop_addf(l, n - 1 == view_preset, "Page &%d", n);
    return l->n;
}

void view_preset_popup() {
    if (cur_site_id) return;
    pop_list l;
    if (!view_preset_build(&l)) return;
    int letter = pop_show(&l);
    // The page's digit is its menu letter, so "3" selects preset 2.
    if (letter >= '1' && letter <= '8') select_view_preset(letter - '1', 4, 1);
}

// List positions from the last requests_button_build; -1 marks an item that was not offered.
static int rb_load = -1, rb_flag = -1, rb_clear = -1, rb_switch = -1, rb_new = -1, rb_all = -1;

int requests_button_build(pop_list *l) {
    pop_clear(l);
    rb_load = pop_add(l, "&Load new requests on opening", settings.load_requests_on_open);
    rb_flag = pop_add(l, "&Flag new requests", settings.flag_new_requests);
    rb_clear = settings.flag_new_requests ? pop_add(l, "&Clear all new-request flags", 0) : -1;
    pop_sep(l);
    // Names the form the view would change to, not the current one.
    rb_switch = pop_addf(l, 0, "&Switch to %s view", settings.view_as_table ? "calendar" : "table");
    pop_sep(l);
    rb_new = requests_since ? pop_add(l, "Dowload &new requests", 0) : -1;
    rb_all = pop_add(l, "Dowload &all requests for entire year", 0);
    return l->n;
}

void requests_button_act(pop_list *l, int letter) {
    (void)l, (void)letter;
    int c = popup_choice == 255 ? -1 : popup_choice;
    if (c == rb_all || c == rb_new) {
        // Set before the command, because do_command runs the dispatcher directly instead of
        // posting a message. The dispatcher's handler fetches nothing while setup_opt is set.
        if (c == rb_all) request_fetch_all = -1;
        do_command(CMD_GET_REQUESTS, 0);
    } else if (c == rb_clear) {
        free_request_flags();
        redraw_all_cells();
    } else if (c == rb_flag) {
        settings.flag_new_requests = !settings.flag_new_requests;
        redraw_all_cells();
    } else if (c == rb_load) {
        settings.load_requests_on_open = !settings.load_requests_on_open;
    } else if (c == rb_switch) {
        settings.view_as_table = !settings.view_as_table;
        // Follows the same route as view_as_act: the setting is flipped first, then the person
        // view command changes the form of an open view or opens a closed one.
        if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_PERSON_VIEW, 0);
    }
}

void requests_button_popup() {
    pop_list l;
    requests_button_build(&l);
    int letter = pop_show(&l);
    // The list lives on the stack and is used only until this call returns; the choice itself is
    // read from popup_choice.
    if (letter) requests_button_act(&l, letter);
}
