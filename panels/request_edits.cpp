// Edits of the request and holiday tables. See request_edits.h.
//
// The table edits themselves (packing, sorting, freeing a slot) are the
// tables' own (model/requests.h); this file adds the questions, the
// repaints and the box that follows every edit. Clearing and converting
// are final: they record no undo step, as the questions say.
#include "panels/request_edits.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/requests.h"
#include "model/row_preds.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/clinic_slots.h"
#include "panels/note_ops.h"
#include "panels/refresh.h"
#include "panels/requests_box.h"
#include "platform/system.h"
#include "rules/avail.h"
#include "rules/request_entry.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "views/highlight.h"
#include "views/redraw.h"

// Adds, removes, retypes and converts entries of a request_block_rec, which is either one person's
// own table or the shared holiday table; request_table picks which. A typical edit changes the
// slots, packs or sorts them, refills the box through requests_box_refill (skipped while null),
// repaints what the view needs and calls mark_modified. Empty slots have a begin of 0, and several
// loops stop at the first one, so they rely on the table being packed. The current entry is
// tracked in t->selected.
void (*requests_box_refill)(int table);
// While set, remove_requests drops a single entry without asking first.
unsigned char assign_box_open;

// Splits short from long requests in convert_requests_to_vac: from 3 days up, blank weekdays
// become away; below that, blank days become DC_OFF.
enum { SHORT_REQUEST_DAYS = 3 };

staff_rec *current_row_person() {
    if (person_view) return person_view_staff();
    // The id is looked up among the staff and the pointers compared, which proves that the row is
    // a person before the cast; a row of another type falls through.
    if (cur_row && find_obj(OBJ_STAFF, cur_row->id) == cur_row) return (staff_rec *)cur_row;
    // On a page of lines the person is the one in the cursor cell.
    obj_rec *r = current_row_record();
    return r && find_obj(OBJ_STAFF, r->id) == r ? (staff_rec *)r : nullptr;
}

// Returns a pointer into the live record, not a copy. It is null for TABLE_REQUESTS when the
// cursor is on no person, so callers test it before use.
request_block_rec *request_table(int table) {
    if (table == TABLE_HOLIDAYS) return &holiday_tab;
    staff_rec *s = current_row_person();
    return s ? &s->req : nullptr;
}

int cursor_day() {
    if (!cpg) return today_jd;
    if (cursor_col >= 1 && (svc_rows || block_page || person_view)) return c2jd(cursor_col);
    int d = today_jd;
    if (d < cpg->jd) d = cpg->jd;
    if (d > cpg->jd + cpg->ndays) d = cpg->jd + cpg->ndays;
    return d;
}

// ============================================================================
// Repainting a slot's days
// ============================================================================

// The page column of a day for a repaint: 0 before the page, the last
// column when the day lies past it.
static int repaint_column(int jd) {
    if (jd < cpg->jd) return 0;
    if (jd >= cpg->jd + cpg->ndays) return page_col_count;
    int c = day_to_column(jd);
    return c > 0 ? c : page_col_count;
}

// Compares the slot's former days (old_first, old_len) with those it has now and repaints
// according to the kind of page. A slot of -1 stands for a removed entry, an old_len of 0 for one
// without former days. Unless forced, it does nothing while requests are not shown.
void redraw_request_days(int old_first, int old_len, staff_rec *s, int slot, int force) {
    if (!cpg || (!settings.show_requests && !force)) return;
    const request_block_rec *t = s ? &s->req : &holiday_tab;
    int new_first = old_first, new_len = 0;
    if (slot >= 0 && slot < MAX_REQUESTS && t->begin[slot]) {
        new_first = t->begin[slot];
        new_len = t->length[slot] > 0 ? t->length[slot] : 1;
    }
    // With no old days the start comes from the new range, so that a stray old_first cannot
    // stretch the union below.
    if (old_len <= 0) old_first = new_first;
    if (old_len < 0) old_len = 0;
    int first = old_first < new_first ? old_first : new_first;
    // The end is exclusive. Old days 100 to 102 and new days 102 to 105 give first 100 and end
    // 106; the loop at the bottom then picks 100, 101 and 103 to 105, and leaves 102 alone.
    int end = old_first + old_len > new_first + new_len ? old_first + old_len : new_first + new_len;
    if (end <= first) return;
    if (class_view) {
        if (force) {
            compute_tallies(cpg->col_unit);
            redraw_all_cells();
        }
        return;
    }
    if (block_page || clinic_page) {
        if (clinic_page && s) s->clinic_cache_count = -1;
        int c1 = repaint_column(first), c2 = repaint_column(end);
        if (c1 < 1) c1 = 1;
        if (c2 >= c1) redraw_cells(c1, cursor_row, c2, cursor_row);
        return;
    }
    if (calendar_view && force) {
        redraw_cells(repaint_column(first), 0, repaint_column(end - 1), page_row_count);
        return;
    }
    if (!calendar_view && !svc_rows) return;
    if (clinic_layer && s) s->clinic_cache_count = -1;
    if (s && !force && (call_page || shift_page) && !person_view) {
        set_highlight_code(s->id);
        return;
    }
    // Only the days in exactly one of the two ranges changed their mark.
    for (int jd = first; jd < end; jd++) {
        int in_old = jd >= old_first && jd < old_first + old_len;
        int in_new = jd >= new_first && jd < new_first + new_len;
        if (in_old == in_new || jd < cpg->jd || jd >= cpg->jd + cpg->ndays) continue;
        int c = day_to_column(jd);
        if (c < 1) continue;
        if (force && !calendar_view)
            redraw_cells(c, 0, c, page_row_count);
        else
            redraw_cell(c, cursor_row);
    }
}

// Repaints what an edit of the table changed and counts the change.
static void after_edit(int table) {
    if (requests_box_refill) requests_box_refill(table);
    redraw_all_cells();
    mark_modified();
}

// Repaints a new slot: every cell for a holiday; for a person the cursor
// cell, or on call and shift pages every cell of that person.
static void repaint_added(int table, staff_rec *s) {
    if (table == TABLE_HOLIDAYS || !s)
        redraw_all_cells();
    else if (!(call_page || shift_page) || person_view)
        redraw_cursor_cell();
    else
        set_highlight_code(s->id);
}

// Repaints a removed slot's days (first, len): all cells in calendar view,
// the heading row for a holiday, the cursor row on a clinic layer page, the
// person's cells where the rows are services, else the days themselves.
static void repaint_removed(int table, staff_rec *s, int first, int len) {
    if (calendar_view)
        redraw_all_cells();
    else if (table == TABLE_HOLIDAYS)
        redraw_row(0);
    else if (clinic_layer && s) {
        s->clinic_cache_count = -1;
        redraw_row(cursor_row);
    } else if (svc_rows && s && (call_page || shift_page) && !person_view)
        set_highlight_code(s->id);
    else
        redraw_request_days(first, len, s, -1, 1);
}

int add_request(int table, int search_first) {
    request_block_rec *t = request_table(table);
    if (!t) return -1;
    staff_rec *s = table == TABLE_REQUESTS ? current_row_person() : nullptr;
    int d = cursor_day();
    // In block schedules the day is kept within the page of the person's staff type, both ends
    // included: a page starting on day 1000 with 365 days allows 1000 to 1364.
    if (s && acad_sched) {
        if (page_rec *bp = find_skill_page(s->kind_field)) {
            if (d < bp->jd) d = bp->jd;
            if (d > bp->jd + bp->ndays - 1) d = bp->jd + bp->ndays - 1;
        }
    }
    int slot = -1;
    // table_slot_at counts from 1, with 0 for no entry, hence the subtraction. A match is selected
    // instead of adding a second entry on that day.
    if (col_days == 1 || search_first) {
        slot = table_slot_at(t, d) - 1;
        if (slot >= 0) t->selected = (int8_t)slot;
    }
    if (slot < 0) {
        slot = add_table_slot(t, d, table == TABLE_HOLIDAYS ? 0 : settings.request_color % 5);
        if (slot < 0) {
            msg_ok(table == TABLE_HOLIDAYS ? "There's no room for more holidays."
                                           : "There's no room for another request.");
            return -1;
        }
    }
    // Sorting can move the entry, so the return value comes from t->selected and not from slot.
    sort_requests(t);
    if (clinic_layer && s) s->clinic_cache_count = -1;
    if (requests_box_refill) requests_box_refill(table);
    repaint_added(table, s);
    mark_modified();
    return t->selected;
}

// ============================================================================
// Removing
// ============================================================================

// The last day number of a slot.
static int last_day(const request_block_rec *t, int i) {
    // Inclusive: begin 100 with length 3 gives 102, and a length of 0 counts as one day and gives
    // 100.
    return t->begin[i] + (t->length[i] > 0 ? t->length[i] : 1) - 1;
}

// Alt with "-": the person's requests that ended long ago become sticky
// notes. Returns the requests moved.
static int move_old_requests(staff_rec *s) {
    request_block_rec *t = &s->req;
    int n = 0, days = 0;
    // Tries the strictest age first and stops at the first one that catches something. With
    // requests that ended 40 and 20 days ago, 60 finds none and 30 finds one, so just the older
    // one is offered and the other stays.
    for (int try_days : {60, 30, 15}) {
        n = 0;
        for (int i = 0; i < MAX_REQUESTS && t->begin[i]; i++)
            if (last_day(t, i) < today_jd - try_days) n++;
        days = try_days;
        if (n) break;
    }
    if (!n) return 0;
    char q[160];
    snprintf(q, sizeof q,
             "Move %d old requests to sticky notes?   (no undo)\r\rOld notes are > %d days in the past.", n,
             days);
    if (!ask_yes_no(q)) return 0;
    for (int i = 0; i < MAX_REQUESTS && t->begin[i]; i++) {
        if (last_day(t, i) >= today_jd - days) continue;
        int index = day_index(t->begin[i]);
        // A request without text has nothing to put in a note and is just cleared below.
        if (t->note[i] && t->note[i][0] && index >= 1 && index <= DAY_LAST_INDEX)
            note_set(s, nullptr, 1, 0, index, 0, t->length[i], 0, 0, 0, t->note[i], 0, 0);
        str_free(&t->note[i]);
        t->begin[i] = t->length[i] = 0;
    }
    // Packed after the loop, because moving slots while i advances would skip entries.
    pack_requests(t);
    after_edit(TABLE_REQUESTS);
    return n;
}

// Frees every request of every person (of one staff type when skill > 0).
static int clear_everybody(int skill) {
    int n = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        if (skill > 0 && p->kind_field != skill) continue;
        for (int i = 0; i < MAX_REQUESTS; i++)
            if (p->req.begin[i]) {
                free_table_slot(&p->req, i);
                n++;
            }
        p->clinic_cache_count = -1;
    }
    refresh_all_views();
    redraw_all_cells();
    if (n) mark_modified();
    return n;
}

// Chooses the scope from the held keys and the slot. For requests, Alt alone in a call schedule
// moves the current person's old ones to notes, Alt alone on a block or clinic page clears one
// staff type, and Ctrl with Alt, or REMOVE_ALL_QUIETLY, clears every person's. Ctrl alone clears
// the chosen table; with no key one entry goes. Returns the number of entries removed or moved, 0
// when the user declines.
int remove_requests(int table, int slot) {
    request_block_rec *t = request_table(table);
    int mods = key_modifiers();
    int ctrl = (mods & KEY_MOD_CTRL) != 0, alt = (mods & KEY_MOD_ALT) != 0;
    staff_rec *s = table == TABLE_REQUESTS ? current_row_person() : nullptr;
    if (!acad_sched && s && alt && !ctrl && slot != REMOVE_ALL_QUIETLY) return move_old_requests(s);
    int all = ctrl || slot == REMOVE_ALL_QUIETLY;
    if (table == TABLE_REQUESTS && all && (alt || slot == REMOVE_ALL_QUIETLY)) {
        if (slot == REMOVE_ALL_QUIETLY || ask_yes_no("Clear all requests for all staff?  (no undo)"))
            return clear_everybody(0);
        refresh_all_views();
        return 0;
    }
    if (table == TABLE_REQUESTS && alt && !ctrl && (block_page || clinic_page) && cpg) {
        skill_rec *k = (skill_rec *)find_obj(OBJ_SKILL, cpg->staff_type);
        char q[NAME_SIZE + 60];
        snprintf(q, sizeof q, "Clear all requests for all %s staff?  (no undo)", k ? k->name : "");
        if (k && ask_yes_no(q)) return clear_everybody(k->id);
        return 0;
    }
    // Tested this late because clearing for all staff or for one staff type needs no current
    // person.
    if (!t) return 0;
    if (all) {
        char q[80];
        snprintf(q, sizeof q, "Clear all %s?  (no undo)", table == TABLE_HOLIDAYS ? "holidays" : "requests");
        if (!ask_yes_no(q)) return 0;
    } else if (slot >= 0 && slot < MAX_REQUESTS) {
        t->selected = (int8_t)slot;
    }
    int removed = 0;
    int first_day = 0, last = 0;
    for (int i = 0; i < MAX_REQUESTS; i++) {
        if (!t->begin[i] || (!all && i != t->selected)) continue;
        if (!all && !assign_box_open) {
            char text[300], q[360];
            format_request(t, i, text, sizeof text, 1);
            snprintf(q, sizeof q, "Remove %s:  \"%s\"",
                     table == TABLE_HOLIDAYS ? "holiday" : "special request", text);
            if (!ask_yes_no(q)) return 0;
        }
        // Both days are read before free_table_slot empties the slot; 0 in first_day means that no
        // entry was seen yet.
        if (!first_day || t->begin[i] < first_day) first_day = t->begin[i];
        if (last_day(t, i) > last) last = last_day(t, i);
        free_table_slot(t, i);
        removed++;
    }
    if (!removed) {
        msg_ok(count_used_slots(t) ? "First you need to click on the entry you want to remove."
                                   : "There are no requests to remove.");
        return 0;
    }
    pack_requests(t);
    if (table == TABLE_HOLIDAYS && !count_used_slots(t)) {
        plat_beep(0);
        if (ask_yes_no("Reinitialize holidays?")) {
            init_holidays(0, -1);
            all = 1; // every holiday changed
        }
    }
    if (all) {
        after_edit(table);
        return removed;
    }
    if (requests_box_refill) requests_box_refill(table);
    repaint_removed(table, s, first_day, last - first_day + 1);
    mark_modified();
    return removed;
}

// ============================================================================
// Kinds and conversion
// ============================================================================

int set_request_kind(int table, int slot, int kind) {
    request_block_rec *t = request_table(table);
    if (!t) return 0;
    if (kind < 0) {
        if (slot >= 0 && slot < MAX_REQUESTS && t->begin[slot]) t->selected = (int8_t)slot;
        if (table == TABLE_HOLIDAYS) {
            int keep = t->selected;
            show_holidays_dialog();
            t->selected = (int8_t)keep;
            fill_requests_list(table);
        } else
            show_requests_dialog();
        return 0;
    }
    int changed = 0;
    // Ctrl gives the kind to every request of every person; slot is ignored then.
    if (table == TABLE_REQUESTS && (key_modifiers() & KEY_MOD_CTRL)) {
        for (obj_rec *o = staff_list; o; o = o->next) {
            request_block_rec *r = &((staff_rec *)o)->req;
            for (int i = 0; i < MAX_REQUESTS && r->begin[i]; i++)
                if (r->kind[i] != kind) r->kind[i] = (uint8_t)kind, changed = 1;
        }
    } else if (slot >= 0 && slot < MAX_REQUESTS && t->begin[slot] && t->kind[slot] != kind) {
        t->kind[slot] = (uint8_t)kind;
        if (requests_box_refill) requests_box_refill(table);
        // The old length of 0 makes all of the slot's days count as new, so they are repainted
        // although none moved.
        redraw_request_days(t->begin[slot], 0, table == TABLE_REQUESTS ? current_row_person() : nullptr, slot,
                            1);
        mark_modified();
        return 1;
    }
    if (changed) after_edit(table);
    return changed;
}

// The first service whose name begins with "Vac": in call schedules an
// away service only.
static service_rec *vac_service() {
    for (obj_rec *o = service_list; o; o = o->next) {
        service_rec *s = (service_rec *)o;
        if (!str_prefix_nocase("Vac", s->name)) continue;
        if (!acad_sched && !is_off_svc(s)) continue;
        return s;
    }
    return nullptr;
}

// Writes the request days of every person into the day arrays as the service found by vac_service.
// Returns the number of days changed, or -1 when the user backs out or there is no such service;
// both are settled before anything is written.
int convert_requests_to_vac() {
    char answer[4] = "";
    ask_yes_no_cancel("Convert all requests for all staff to Vac?  (no undo)", answer, 0);
    if (answer[0] != 'y') return -1;
    int remove_after = 0;
    if (acad_sched) {
        // Emptied so that a cancelled second question can be told from a No: cancelling ends the
        // command, No converts and keeps the requests.
        answer[0] = 0;
        ask_yes_no_cancel("Remove special requests after converting?", answer, 0);
        if (!answer[0]) return -1;
        remove_after = answer[0] == 'y';
    }
    service_rec *vac = vac_service();
    if (!vac) return -1;
    // Call schedules store a packed code: the low 12 bits of the service id, shifted up by 4,
    // combined with DC_AWAY. An id of 5 gives 80 combined with DC_AWAY.
    int away_code = (vac->id & 0xfff) << 4 | DC_AWAY;
    int changed = 0, removed = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        if (!p->req.begin[0]) continue;
        if (!p->days) p->base_days = p->days = new_day_array(p->id);
        if (!p->days) continue;
        for (int i = 0; i < MAX_REQUESTS && p->req.begin[i]; i++) {
            int len = p->req.length[i] > 0 ? p->req.length[i] : 1;
            for (int k = 0; k < len; k++) {
                int jd = p->req.begin[i] + k, d = day_index(jd);
                // A request may reach past the ends of the day array; those days are skipped and
                // the rest converted.
                if (d < 1 || d > DAY_LAST_INDEX) continue;
                int v = p->days->v[d], nv;
                // Block schedules store the plain id. In call schedules an occupied day becomes
                // away whatever the request's length. On blank days a two-day request gives DC_OFF
                // twice, while a four-day one gives away on weekday numbers 1 to 5 and DC_OFF on
                // the others.
                if (acad_sched)
                    nv = vac->id;
                else if (v)
                    nv = away_code;
                else {
                    int wd = weekday(jd);
                    nv = len >= SHORT_REQUEST_DAYS && wd >= 1 && wd <= 5 ? away_code : DC_OFF;
                }
                if (nv != v) p->days->v[d] = (int16_t)nv, changed++;
            }
        }
    }
    term_printf("Rmvrq:  %d\n", remove_after);
    if (remove_after) removed = clear_everybody(0);
    if (acad_sched) compute_tallies(cpg ? cpg->col_unit : 0);
    // clear_everybody has already marked the document when it removed something.
    if (changed && !removed) mark_modified();
    redraw_all_cells();
    return changed;
}
