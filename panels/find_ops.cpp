// The work behind the find, replace and remove box, apart from its window:
// the Replace-all workers over day arrays, the search for unused rotations
// and clinics, removing a staff type's people, the note-text search and the
// moving of residents to another staff type's page.
//
// Every worker reads and writes day indexes 1-1164 only. Uses of a rotation
// or clinic are looked for over every day index: an entry used only early
// or late in the schedule is still used. Removals delete only the entries
// the question named, so a user is never surprised by a deletion.
#include "panels/find_ops.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/blocks.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/range_sel.h"
#include "model/records.h"
#include "model/references.h"
#include "model/remove.h"
#include "model/rows.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/note_ops.h"
#include "panels/refresh.h"
#include "panels/refresh_boxes.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "views/cursor.h"
#include "views/redraw.h"

// Rewrites or looks up record ids in the schedule's arrays on behalf of the box. Each replacement
// has its own worker because ids live in different places: people's day and block arrays, the
// rows' and lines' day arrays, and three clinic half-day arrays. These option names are references
// into settings, so a checkbox and the workers share one value. find_unused leaves its result in
// unused_ids and unused_count, which removal_question and collect_unused_items read next, so it
// has to run first. The staff moves ask, push an undo step and only then change records.
uint8_t &find_all_pages = settings.find_all_pages;
uint8_t &find_xcover = settings.find_xcover;
uint8_t &find_all_rows = settings.find_all_rows;
uint8_t &find_all_hours = settings.find_all_hours;
uint8_t &find_all_year = settings.find_all_year;

// Shared by both kinds. The clinic search stops at UNUSED_CLINICS_MAX instead, so that limit must
// not exceed this array's size.
int unused_ids[UNUSED_SERVICES_MAX];
int unused_count;

enum {
    UNDO_REMOVE_STAFF = 14,  // snapshot before a staff type's people go
    UNDO_REMOVE_UNUSED = 15, // snapshot before unused rotations go
    UNDO_ONE_PERSON = 22,    // one person's staff type
    CLINIC_FLAGS = 0x3000,   // cancelled and kept bits of a clinic half-day
    CLINIC_ID_LIMIT = 1260,  // clinic ids lie below; values above carry flag bits
    NOTE_SEARCH_STEPS = 10000,
};

// ============================================================================
// Replace all
// ============================================================================

int replace_in_days(int key, int value, int16_t *days) {
    if (!days) return 0;
    int changed = 0;
    // The whole array is covered, not just the days of the current page. A key of 0 matches the
    // empty days, which is how "(blank)" gets replaced.
    for (int i = 1; i <= DAY_LAST_INDEX; i++)
        if (days[i] == key) {
            days[i] = (int16_t)value;
            changed = 1;
        }
    return changed;
}

static int replace_in_blocks(int key, int value, int16_t *a, int16_t *b) {
    int changed = 0;
    for (int n = 0; n < MAX_BLOCKS; n++) {
        if (a[n] == key) a[n] = (int16_t)value, changed = 1;
        if (b[n] == key) b[n] = (int16_t)value, changed = 1;
    }
    return changed;
}

int replace_in_staff(int key, int value) {
    if (!cpg) return 0;
    int changed = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        if (!find_all_pages && p->kind_field != cpg->staff_type) continue;
        day_array_rec *days = find_xcover ? p->xc_days : p->days;
        int c = days ? replace_in_days(key, value, days->v) : 0;
        // Block assignments are kept beside the day array and hold ids of their own. Both are
        // replaced in the same layer, ordinary or x-cover; with only one changed, a person's
        // blocks and days would disagree.
        c |= find_xcover ? replace_in_blocks(key, value, p->xc_block_svc, p->xc_block_svc2)
                         : replace_in_blocks(key, value, p->block_svc, p->block_svc2);
        changed |= c;
    }
    // Runs even when nothing was replaced, and ahead of the redraw so that the views show the new
    // tallies.
    compute_tallies(cpg->col_unit);
    if (changed) {
        mark_modified();
        full_redraw();
        refresh_all_views();
    }
    return changed;
}

int replace_on_lines(int key, int value) {
    if (!cpg) return 0;
    // Both ends are inclusive and cut to the array. A page starting at index 1150 with 28 days
    // would end at 1177, which is past the last index 1164 and is lowered to it; a start of -3 is
    // raised to 1.
    int first = day_index(cpg->jd), last = first + cpg->ndays - 1;
    if (first < 1) first = 1;
    if (last > DAY_LAST_INDEX) last = DAY_LAST_INDEX;
    int changed = 0;
    auto replace_row = [&](obj_rec *r) {
        if (!r || !r->days) return;
        for (int i = first; i <= last; i++)
            if (r->days->v[i] == key) r->days->v[i] = (int16_t)value, changed = 1;
    };
    for (int row = 1; row <= page_row_count; row++) {
        obj_rec *r = cell_obj(0, row);
        replace_row(r);
        // A condensed service row stands for several lines, so the page's days are replaced in its
        // member lines as well as in the row's own record. A member of 0 is an empty place and is
        // skipped.
        service_rec *s = svc_rows ? (service_rec *)r : nullptr;
        if (s && s->condense)
            for (int m = 1; m <= s->nlines && m < MAX_MEMBERS; m++)
                if (s->members[m]) replace_row(find_obj(OBJ_LINE, s->members[m]));
    }
    if (changed) {
        mark_modified();
        full_redraw();
        refresh_all_views();
    }
    return changed;
}

// A clinic half-day value matches when it equals the key without its flags.
static int replace_clinic_value(int16_t *v, int key, int value) {
    // The mask 0xCFFF drops the two bits of CLINIC_FLAGS. With key 0x39 and value 0x54, a half-day
    // of 0x1039 matches and becomes 0x1054, keeping its flag, while a plain 0x39 simply becomes
    // 0x54.
    if ((*v & 0xCFFF) != key) return 0;
    *v = (int16_t)(*v == key ? value : (value | (*v & CLINIC_FLAGS)));
    return 1;
}

int replace_clinic(int key, int value) {
    // A key of 0 is refused, since it would match the empty half-days and fill them with the new
    // clinic.
    if (!cpg || !key) return 0;
    int first = day_index(cpg->jd), last = first + cpg->ndays - 1;
    if (find_all_year) first = 1, last = DAY_LAST_INDEX;
    if (first < 1) first = 1;
    if (last > DAY_LAST_INDEX) last = DAY_LAST_INDEX;
    // Null when the cursor is in the heading row. Unless all rows are asked for, no record then
    // equals it and nothing is changed.
    obj_rec *cursor_person = cursor_row >= 1 ? cell_obj(0, cursor_row) : nullptr;
    int count = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        if (!find_all_rows && o != cursor_person) continue;
        if (find_all_rows && !o->row) continue; // the page's rows
        staff_rec *p = (staff_rec *)o;
        day_array_rec *layers[3] = {p->clinic_am, p->clinic_pm, p->clinic_eve};
        for (int h = 0; h < 3; h++) {
            // h runs over morning, afternoon and evening in the order of layers, and clinic_half
            // is compared with the same numbering. Reordering layers would send a replacement to
            // the wrong part of the day.
            if (!find_all_hours && h != clinic_half) continue;
            if (!layers[h]) continue;
            for (int i = first; i <= last; i++) count += replace_clinic_value(&layers[h]->v[i], key, value);
        }
    }
    if (count) {
        mark_modified();
        full_redraw();
        refresh_all_views();
    }
    return count;
}

// ============================================================================
// Unused rotations and clinics
// ============================================================================

static int array_holds(const day_array_rec *a, int id) {
    if (!a) return 0;
    for (int i = 1; i <= DAY_LAST_INDEX; i++)
        if (a->v[i] == id) return 1;
    return 0;
}

static int clinic_used(int id) {
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        if (array_holds(p->clinic_am, id) || array_holds(p->clinic_pm, id) || array_holds(p->clinic_eve, id))
            return 1;
    }
    return 0;
}

static int in_xcov_group(int id) {
    for (obj_rec *o = xcov_list; o; o = o->next) {
        xcov_rec *g = (xcov_rec *)o;
        for (int i = 0; i < g->count && i < MAX_XCOV_MEMBERS; i++)
            if (g->members[i] == id) return 1;
    }
    return 0;
}

// Days the service's lines hold someone (a linked line counts as 100).
static int line_days_used(const service_rec *s) {
    int total = 0;
    for (int m = 0; m <= s->nlines && m < MAX_MEMBERS; m++) {
        service_rec *l = s->members[m] ? (service_rec *)find_obj(OBJ_LINE, s->members[m]) : nullptr;
        if (!l) continue;
        // A line with xwld text is counted by a fixed amount and its days aren't read. A service
        // with one such line and another with 5 filled days comes to LINKED_LINE_USE + 5.
        if (l->xwl.xwld[0]) {
            total += LINKED_LINE_USE;
            continue;
        }
        if (!l->days) continue;
        for (int i = 1; i <= DAY_LAST_INDEX; i++) total += l->days->v[i] != 0;
    }
    return total;
}

static int service_used(const service_rec *s) {
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        if (array_holds(p->days, s->id) || array_holds(p->xc_days, s->id)) return 1;
    }
    if (in_xcov_group(s->id)) return 1;
    // Filled lines save a service from removal only when it has a call_type and the total exceeds
    // LINE_USE_MIN. A total equal to the minimum still counts as unused, unless a person's days or
    // a cross-cover group already named the service.
    return s->nlines >= 0 && s->call_type && line_days_used(s) > LINE_USE_MIN;
}

static int find_unused(int kind) {
    unused_count = 0;
    if (kind == OBJ_CLINIC) {
        for (obj_rec *o = clinic_list; o && unused_count < UNUSED_CLINICS_MAX; o = o->next)
            if (o->id < CLINIC_ID_LIMIT && !clinic_used(o->id)) unused_ids[unused_count++] = o->id;
    } else {
        // The list is cut off when the array is full. Entries beyond that aren't reported in this
        // run; a later run can find them once earlier ones are gone.
        for (obj_rec *o = service_list; o && unused_count < UNUSED_SERVICES_MAX; o = o->next)
            if (!service_used((service_rec *)o)) unused_ids[unused_count++] = o->id;
    }
    return unused_count;
}

// Builds the removal question; returns how many entries it names.
static int removal_question(int kind, const char *what, std::string *q) {
    *q = "Remove";
    int named = 0;
    for (int i = 0; i < unused_count; i++) {
        obj_rec *r = find_obj(kind, unused_ids[i]);
        char entry[NAME_SIZE + 16];
        snprintf(entry, sizeof entry, " %s%s,", i == unused_count - 1 ? "and " : "", r ? r->name : "--");
        // Stops before the question grows past UNUSED_TEXT_MAX. The returned count then is lower
        // than unused_count, and the caller deletes just the entries that were named.
        if (q->size() + strlen(entry) >= UNUSED_TEXT_MAX) break;
        *q += entry;
        named++;
        // Breaks the line after the 6th, 11th, 16th name and so on, but not after the last entry.
        if ((named == 6 || (named > 6 && (named - 6) % 5 == 0)) && i < unused_count - 1) *q += "\r";
    }
    // A line break can be left at the end when the loop stopped for length, so it goes first and
    // the comma after it. Three rotations A, B and C give "Remove A, B, and C", followed by a line
    // break and "from the rotation list?".
    if (!q->empty() && q->back() == '\r') q->pop_back();
    if (!q->empty() && q->back() == ',') q->pop_back();
    char tail[80];
    if (unused_count < 20)
        snprintf(tail, sizeof tail, "\rfrom the %s list?", what);
    else
        snprintf(tail, sizeof tail, "?");
    *q += tail;
    return named;
}

int collect_unused_items(int kind, int mode) {
    int k = kind == OBJ_CLINIC ? OBJ_CLINIC : OBJ_SERVICE;
    const char *what = k == OBJ_CLINIC ? "clinic" : "rotation";
    int found = find_unused(k);
    // A positive mode only counts, 0 reports or asks before removing, and a negative mode removes
    // without a question. A declined question still returns the number found, so the result
    // doesn't tell whether anything was deleted.
    if (mode > 0) return found;
    if (!found) {
        if (mode == 0) {
            char t[200];
            snprintf(t, sizeof t,
                     "All %ss have people scheduled to work.\r\rThere are no unused %ss to delete.", what,
                     what);
            msg_ok(t);
        }
        return 0;
    }
    if (found == 1 && mode == 0) {
        remove_list_entry(k, unused_ids[0]);
        refresh_all_views();
        return 1;
    }
    int named = found;
    if (mode == 0) {
        std::string q;
        named = removal_question(k, what, &q);
        if (ask_yes_no(q.c_str()) != 1) return found;
        if (k == OBJ_SERVICE) undo_push(UNDO_REMOVE_UNUSED, nullptr, 0, 0);
    }
    for (int i = 0; i < named; i++) {
        // References are cleared while the entry still exists. Deleting first would leave its id
        // behind in the schedule, pointing to no record.
        count_references(k, unused_ids[i], REF_CLEAR, 0);
        delete_obj(k, unused_ids[i]);
    }
    mark_modified();
    // The rows may have changed with the deletions, so they are counted again and the cursor is
    // brought back into range before the redraw uses it.
    if (call_page) {
        count_page_rows();
        clamp_cursor_row();
        full_redraw();
    }
    refresh_all_views();
    return found;
}

// ============================================================================
// A staff type's people
// ============================================================================

int delete_staff_of_type(int type) {
    int n = 0;
    obj_rec *o = staff_list;
    while (o) {
        // The link is read before the deletion, because the record can't be relied on afterwards.
        obj_rec *next = o->next;
        if (o->kind_field == type) {
            delete_obj(OBJ_STAFF, o->id);
            n++;
        }
        o = next;
    }
    return n;
}

static const char *skill_name(int type) {
    obj_rec *s = find_obj(OBJ_SKILL, type);
    return s ? s->name : "--";
}

int clear_page_staff(int type, int mode) {
    // A negative mode skips the question. Only a positive mode rebuilds the page's rows and
    // redraws; with 0 or less the caller has to do that.
    if (mode >= 0) {
        char q[200];
        snprintf(q, sizeof q, "Are you sure you want to delete\rall the staff from the %s block page?",
                 skill_name(type));
        if (ask_yes_no(q) != 1) return 0;
    }
    for (obj_rec *o = staff_list; o; o = o->next) o->mark = o->kind_field == type;
    undo_push(UNDO_REMOVE_STAFF, nullptr, 0, 0);
    delete_staff_of_type(type);
    mark_modified();
    if (mode > 0) {
        add_empty_row();
        count_page_rows();
        clamp_cursor_row();
        full_redraw();
        refresh_all_views();
    }
    return 1;
}

// ============================================================================
// Searching note texts
// ============================================================================

static int note_holds(const note_rec *n, const char *text) {
    return n && n->text && str_find_nocase(n->text, text) >= 0;
}

// Whether the row's cell on the day index holds a note with the text: the
// row's own note, outside the person view the note of the record assigned
// there, and a condensed master's member lines.
static int cell_note_holds(obj_rec *row, int index, const char *text) {
    if (!row) return 0;
    if (note_holds(note_at_day(row, index), text)) return 1;
    if (!person_view && row->days) {
        // Only the low 12 bits are the id. A cell of 0x1025 gives 0x025, that is 37. The id is a
        // person on service rows and a rotation on the others.
        int id = row->days->v[index] & 0x0fff;
        int kind = svc_rows ? OBJ_STAFF : OBJ_SERVICE;
        obj_rec *r = id ? find_obj(kind, id) : nullptr;
        if (r && note_holds(note_at_day(r, index), text)) return 1;
    }
    service_rec *s = svc_rows ? (service_rec *)row : nullptr;
    if (s && s->condense && s->nlines > 0)
        for (int m = 1; m <= s->nlines && m < MAX_MEMBERS; m++)
            if (s->members[m] && note_holds(note_at_day(find_obj(OBJ_LINE, s->members[m]), index), text))
                return 1;
    return 0;
}

int search_notes(const char *text) {
    if (!cpg || !text || !text[0] || page_row_count < 1) return 0;
    int first = day_index(cpg->jd), days = cpg->ndays;
    if (days < 1) return 0;
    // Turned into an offset from the page's first day, so that stepping to the next day can wrap
    // around with a remainder. A cursor column outside the page's days starts the search at offset
    // 0.
    int start = cursor_col >= 1 ? column_day_index(cursor_col) - first : 0;
    if (start < 0 || start >= days) start = 0;
    int rows = page_row_count;
    int d = start, r = cursor_row < 1 ? 1 : cursor_row;
    for (int step = 0; step < NOTE_SEARCH_STEPS; step++) {
        // Rows advance first, then days. With 10 rows, 28 days and the cursor on row 4 at offset
        // 5, rows 5 to 10 of that day come first, then offsets 6 to 27, then 0 to 4. The step
        // limit ends the search on very large pages.
        if (++r > rows) {
            r = 1;
            d = (d + 1) % days;
            if (d == start) break; // back at the start day: its rows above the cursor stay unvisited
        }
        int index = first + d;
        if (index < 1 || index > DAY_LAST_INDEX) continue;
        if (cell_note_holds(cell_obj(0, r), index, text)) {
            // A hit on a day that has no column can't be shown, so the search carries on past it.
            int col = day_to_column(day_of_index(index));
            if (col >= 1) return goto_cell(col, r), 1;
        }
    }
    // The start day's rows below the cursor were visited first.
    term_printf("String not found!\n");
    return 0;
}

// ============================================================================
// Moving residents to another staff type
// ============================================================================

int move_staff_to_page(int type) {
    if (!cpg || !acad_sched || cursor_row < 1) return 0;
    if (key_modifiers() & KEY_MOD_CTRL) return move_all_staff_to_page(type);
    int r1 = cursor_row, r2 = cursor_row;
    if (sel_state == 1) {
        // The selection may have been drawn upwards. An anchor on row 9 and an end on row 4 give
        // rows 4 to 9 and a count of 6.
        r1 = sel_anchor_row < sel_end_row ? sel_anchor_row : sel_end_row;
        r2 = sel_anchor_row < sel_end_row ? sel_end_row : sel_anchor_row;
        if (r1 < 1) r1 = 1;
    }
    obj_rec *first = cell_obj(0, r1);
    if (!first) return 0;
    int count = r2 - r1 + 1;
    char who[160], q[400];
    if (count > 1)
        snprintf(who, sizeof who, "the %d selected resident%s", count, plural_s(count));
    else
        snprintf(who, sizeof who, "%s", first->name);
    snprintf(q, sizeof q, "Move %s from %s to %s?", who, skill_name(first->kind_field), skill_name(type));
    if (ask_yes_no(q) != 1) return 0;
    // One undo step for the whole move: one person's step for one, a
    // snapshot of the schedule for several.
    if (count == 1)
        undo_push(UNDO_ONE_PERSON, first, first->kind_field, 0);
    else
        undo_push(UNDO_REMOVE_UNUSED, nullptr, 0, 0);
    int moved = 0;
    for (int i = 0; i < count; i++) {
        obj_rec *p = cell_obj(0, r1); // each moved person leaves the page
        if (!p || p->kind_field == type) break;
        p->kind_field = type;
        moved++;
        // The recount must stay inside the loop: it closes the gap so that the next selected
        // person slides up into row r1. Without it the same person could come up again, already of
        // the new type, and the test above would end the move after one.
        count_page_rows();
    }
    clear_range_selection(0);
    sel_state = 0;
    if (cursor_row > page_row_count) cursor_row = page_row_count > 0 ? page_row_count : 1;
    mark_modified();
    redraw_below_row(r1 > 1 ? r1 - 1 : 0);
    full_redraw();
    refresh_all_views();
    return moved;
}

int move_all_staff_to_page(int type) {
    if (!cpg || !acad_sched) return 0;
    int from = cpg->staff_type;
    char q[300];
    snprintf(q, sizeof q, "Move all %s staff to the %s page?", skill_name(from), skill_name(type));
    if (ask_yes_no(q) != 1) return 0;
    int clear = ask_yes_no("Clear everyone's schedules?") == 1;
    // Answering no to clearing keeps the schedules, whereas cancelling that second question ends
    // the move. Nothing has been changed up to here.
    if (cancelled) return 0;
    static int old_index[MAX_BLOCKS];
    int cols = cpg->cols < MAX_BLOCKS - 1 ? cpg->cols : MAX_BLOCKS - 2;
    // Records the first day index of each old column, plus the one after the last, before the
    // page's units change. cols is capped at MAX_BLOCKS - 2 so that cols + 1 still fits the array.
    // remap_block_assignments needs these old positions later.
    for (int n = 0; n <= cols + 1 && n < MAX_BLOCKS; n++) old_index[n] = n >= 1 ? column_day_index(n) : 0;
    undo_push(UNDO_REMOVE_UNUSED, nullptr, 0, 0);
    int moved = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        if (o->kind_field != from) continue;
        o->kind_field = type;
        moved++;
        if (!clear) continue;
        staff_rec *p = (staff_rec *)o;
        for (day_array_rec *a : {p->days, p->xc_days})
            if (a)
                for (int i = 1; i <= DAY_LAST_INDEX; i++) a->v[i] = 0;
        memset(p->block_svc, 0, sizeof p->block_svc);
        memset(p->block_svc2, 0, sizeof p->block_svc2);
        memset(p->xc_block_svc, 0, sizeof p->xc_block_svc);
        memset(p->xc_block_svc2, 0, sizeof p->xc_block_svc2);
    }
    mark_modified();
    page_rec *target = find_skill_page(type);
    if (target) {
        // The target's units must be current before the blocks are remapped to its columns, and
        // the page is shown after that. Cleared schedules have no blocks left to remap.
        set_cur_page_units(target, 1);
        if (!clear)
            remap_block_assignments(1, target->cols < MAX_BLOCKS ? target->cols : MAX_BLOCKS - 1, old_index);
        goto_page(target, 1);
    } else {
        full_redraw();
        refresh_all_views();
    }
    return moved;
}
