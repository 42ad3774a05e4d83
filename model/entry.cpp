// Typed entry into the cursor cell.
//
// The text the in-place editor returns is cleaned (unprintable characters
// blanked, trailing blanks dropped) and matched against the InfoBox
// selection list of the cell by the beginning of an entry's name or shown
// abbreviation, ignoring case; a text that begins exactly one entry stands
// for that entry (its name replaces the text), any other text is taken as
// typed (an exact name, a split "A/B", a new entry). Where typed entries must match (call and
// shift pages; block and clinic pages of academic schedules from the 29th
// day of the year with the in-year option) a text that matches nothing is
// refused. On the row heading the text renames the row's record. On block
// pages the entry goes to the cursor-cell setter; on call, shift and
// clinic pages one kind-1 undo step records the row and assign_cells
// spreads the person over the span, the cell being set directly when that
// changes nothing.
#include "model/entry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/abbr.h"
#include "model/assign.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "shell/ask_dialog.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/change_hooks.h"

// The rule engine's header clashes with the cell kinds' names (both have
// CK_ constants), so its one routine used here is declared on its own.
void reset_rule_caches();

unsigned char must_match_in_year;
unsigned char rename_from_cell;
unsigned char entry_must_match;
obj_rec *last_matched_obj;
[[maybe_unused]] static const int last_matched_obj_watched = watch_record(&last_matched_obj);
entry_hooks_rec entry_hooks;

// The boxes, the cell writer and the editor, through entry_hooks (entry.h).
static int infobox_is_open() {
    return entry_hooks.infobox_is_open ? entry_hooks.infobox_is_open() : 0;
}
static int show_infobox() {
    return entry_hooks.show_infobox ? entry_hooks.show_infobox() : 0;
}
static int set_cursor_cell(int id, const char *text, int prereq_check) {
    return entry_hooks.set_cursor_cell ? entry_hooks.set_cursor_cell(id, text, prereq_check) : 0;
}
static int set_cell_by_entry_text(const char *text) {
    return entry_hooks.set_cell_by_entry_text ? entry_hooks.set_cell_by_entry_text(text) : 0;
}
static int editor_forward_pending() {
    return entry_hooks.forward_pending ? entry_hooks.forward_pending() : 0;
}

enum {
    UNDO_ROW = 1,
    UNDO_RECORD = 6,
    GUARD_SECONDS = 3,
    ENTRY_MAX = 100,      // characters a cell text holds
    ENTRY_CAPACITY = 120, // the buffer the editor writes into
};

namespace {

// The last guarded entry: its page, cell and time.
struct typed_guard {
    int page_id, col, row;
    int64_t time;
} guard;

// The kind the cursor cell's entries belong to: the row heading's kind in
// column 0, else the cell's.
int entry_kind() {
    if (cursor_col == 0) return obj_kind_of_cell(row_heading_kind());
    return obj_kind_of_cell(cursor_cell_kind());
}

void clean_text(const char *typed, char *out, int size) {
    str_copy_n(typed ? typed : "", out, size - 1);
    for (char *p = out; *p; p++)
        if ((unsigned char)*p < ' ' || (unsigned char)*p == 127) *p = ' ';
    str_trim_right(out);
}

int in_year_must_match() {
    if (!acad_sched || !must_match_in_year || !(block_page || clinic_page)) return 0;
    int start = day_number(1, acad_start_month, sched_year);
    return today_jd >= start + 29;
}

int guard_blocks() {
    if (!cpg) return 0;
    return guard.page_id == cpg->id && guard.col == cursor_col && guard.row == cursor_row &&
           clock_now() - guard.time < GUARD_SECONDS;
}

void set_guard() {
    guard.page_id = cpg ? cpg->id : 0;
    guard.col = cursor_col;
    guard.row = cursor_row;
    guard.time = clock_now();
}

void refuse_unmatched() {
    const char *what = block_page ? "service" : clinic_page ? "clinic" : "person";
    char text[400];
    snprintf(text, sizeof text, "You must choose a %s from the Infobox selection list.", what);
    int infobox_open = infobox_is_open();
    if (!infobox_open) {
        char more[500];
        snprintf(more, sizeof more, "%s\r\rOpen the Infobox to see the %s.", text,
                 block_page ? "service list" : "available staff");
        str_copy_n(more, text, sizeof text - 1);
    }
    if (!block_page && !clinic_page) {
        msg_ok(text);
        return;
    }
    // On block and clinic pages the box offers the InfoBox and a new entry.
    intptr_t answer = ask_dialog(infobox_open ? "MUSTM1" : "MUSTM2", ASK_MESSAGE_ITEM, text);
    if (cancelled) {
        cancelled = 0;
        return;
    }
    if (answer == 1)
        show_infobox();
    else if (answer == 0)
        if (entry_hooks.show_entry_setup) entry_hooks.show_entry_setup(clinic_page ? 1 : 0);
}

// Row heading: rename the row's record, or replace its name's case.
int enter_heading(const char *text, int matched_id, int end_code) {
    obj_rec *r = cur_row;
    if (!r || str_equal(text, r->name)) return 0;
    int kind = entry_kind();
    int other = kind >= 0 ? find_obj_by_text(kind, text) : 0;
    if (other == r->id) {
        undo_push(UNDO_RECORD, r, 0, 0);
        str_copy_n(text, r->name, NAME_SIZE - 1);
        mark_modified();
        return 1;
    }
    if (other || (matched_id && matched_id != r->id && kind >= 0 &&
                  str_equal_nocase(obj_name(kind, matched_id), text))) {
        msg_ok("There's already an entry with this name.\r\rTo rearrange rows, click and drag a cell in "
               "column 1 up "
               "or down.");
        return 0;
    }
    int was_placeholder = is_placeholder_name(r->name);
    int was_empty_row = str_equal(r->name, "<>");
    int renamed = add_or_rename_entry(text, r, 0, 1);
    if (renamed && block_page && cursor_row == page_row_count &&
        ((was_empty_row && end_code == 1) || end_code == 2)) {
        if (entry_hooks.add_empty_row) entry_hooks.add_empty_row();
    } else if (renamed && was_placeholder && end_code == 1 && cursor_row < page_row_count) {
        cursor_row++;
    }
    return renamed;
}

} // namespace

void clear_typed_guard() {
    guard = typed_guard{};
}

int is_placeholder_name(const char *name) {
    if (!block_page || svc_rows) return 0;
    if (!name) return 1;
    return str_equal(name, "<>") || str_len(name) < 3 || str_count_digits(name) > 0;
}

int add_or_rename_entry(const char *text, obj_rec *r, int abbreviate, int no_add) {
    if (!text || !text[0]) {
        if (cpg && cursor_col > 0 && cursor_row > 0) set_cursor_cell(0, nullptr, 0);
        return 0;
    }
    if (!r) return 0;
    int ck = cursor_col == 0 ? row_heading_kind() : cursor_cell_kind();
    if (ck == CK_SERVICE && str_find_char(text, '/') >= 0) {
        msg_ok("You cannot use ' / ' as part of a rotation name.\r\rIf you're trying to enter a split block, "
               "click "
               "on the schedule\rand type the rotations right into a cell, e.g. \"ER/Vac\".");
        return 0;
    }
    int yes = 1;
    if (!str_equal(text, abbreviate ? r->abbr : r->name) && !is_placeholder_name(r->name)) {
        char q[300];
        snprintf(q, sizeof q, abbreviate ? "Abbreviate \"%s\" as \"%s\"?" : "Rename \"%s\" to \"%s\"?",
                 r->name, text);
        yes = ask_yes_no_cancel(q, nullptr, 0) == 1;
    }
    int renamed = 0;
    if (yes) {
        undo_push(UNDO_RECORD, r, 0, 0);
        int kind = entry_kind();
        if (abbreviate) {
            set_abbr(r, text);
        } else {
            // The abbreviation follows the name when it was the derived one.
            int derived = 0;
            if (kind >= 0) {
                char old_derived[ABBR_SIZE];
                derived_abbr(r, kind, old_derived);
                derived = str_equal(r->abbr, old_derived);
            }
            str_copy_n(text, r->name, NAME_SIZE - 1);
            if (derived) assign_abbr(r, kind);
            if (kind == OBJ_STAFF) assign_abbr(r, -1);
        }
        renamed = 1;
        lists_changed = 1;
        mark_modified();
        if (cpg && cursor_row > 0) redraw_cells(0, cursor_row, page_col_count, cursor_row);
    } else if (!cancelled) {
        cancelled = 1;
    }
    if (!renamed && !no_add && cursor_col != 0 && block_page) {
        const char *section = transposed_view ? "staff" : "service";
        char q[300];
        snprintf(q, sizeof q, "Add \"%s\" to the %s list?", text, section);
        if (ask_yes_no(q) == 1) set_cursor_cell(0, text, 1);
    }
    return renamed;
}

int enter_typed_text(const char *typed, int end_code) {
    cancelled = 0;
    if (!cpg) return 0;
    int on_heading = cursor_col == 0;
    select_row(cursor_row);
    obj_rec *row = cursor_row > 0 ? cur_row : nullptr;
    int count_row = row && is_count_row(row);
    entry_must_match = (call_page || shift_page) && !on_heading && !count_row;
    if ((call_page || shift_page) && row && !on_heading && !cursor_day_open((service_rec *)row)) return 0;
    if (in_year_must_match() && !on_heading) entry_must_match = 1;
    if (entry_must_match && guard_blocks()) return 0;

    char text[ENTRY_MAX + 1];
    clean_text(typed, text, sizeof text);

    if (count_row && !on_heading) {
        int index = column_day_index(cursor_col);
        if (row->days && index >= 1 && index <= DAY_LAST_INDEX) {
            undo_push(UNDO_ROW, row, 0, 0);
            row->days->v[index] = (int16_t)atoi(text);
            mark_modified();
        }
        if (!assign_cells(cursor_col, cursor_row, 0, 1, 1))
            redraw_cells(cursor_col, cursor_row, cursor_col, cursor_row);
        refresh_all_views();
        return 1;
    }

    int kind = entry_kind();
    int matched = 0;
    last_matched_obj = nullptr;
    if (kind >= 0 && text[0]) {
        matched = match_objs(kind, text, 0);
        if (matched) {
            last_matched_obj = find_obj(kind, matched);
            // The typed beginning stands for the one entry it matched: on
            // call and shift pages the person, on block and clinic pages
            // the rotation or clinic (typing "IC" takes ICU, it makes no
            // rotation "IC"). An exact name needs no such help.
            int takes = (call_page || shift_page) ? kind == OBJ_STAFF : !on_heading;
            if (takes && last_matched_obj) str_copy_n(last_matched_obj->name, text, ENTRY_MAX);
        }
    }

    if (acad_sched && rename_from_cell && (call_page || shift_page) && !on_heading && row && text[0] &&
        kind == OBJ_SERVICE) {
        undo_push(UNDO_RECORD, row, 0, 0);
        str_copy_n(text, row->name, NAME_SIZE - 1);
        mark_modified();
        refresh_all_views();
        return 1;
    }

    if (!text[0]) return 0;

    if (entry_must_match && !matched) {
        refuse_unmatched();
        return 0;
    }

    if (on_heading) {
        int r = row ? enter_heading(text, matched, end_code) : 0;
        refresh_all_views();
        return r;
    }

    if (block_page) {
        int r = set_cursor_cell(0, text, 1);
        refresh_all_views();
        return r;
    }
    if (cursor_cell_kind() == CK_GME) return 0;

    // Call, shift and clinic pages.
    if (entry_must_match) set_guard();
    reset_rule_caches();
    int id = matched;
    if (!id && kind == OBJ_STAFF) id = find_id_by_name(OBJ_STAFF, text);
    int before = cell_obj_id(cursor_col, cursor_row);
    // A condensed row stands for every line of its group (the first line's
    // condense byte is 1): once its first line holds someone, a person typed
    // goes where the group's entry puts them, its next free line, as an
    // InfoBox pick or a paste does, and the first line's person stays.
    if (kind == OBJ_STAFF && id && before && row && find_obj(OBJ_LINE, row->id) == row &&
        ((service_rec *)row)->cond == 1) {
        int r = set_cursor_cell(id, nullptr, 1);
        entry_must_match = 0;
        refresh_all_views();
        return r;
    }
    undo_push(UNDO_ROW, row, 0, 0);
    int changed = kind == OBJ_STAFF && id ? assign_cells(cursor_col, cursor_row, id, 1, 1) : 0;
    if (!changed) {
        const char *nm = id && kind >= 0 ? obj_name(kind, id) : nullptr;
        if ((call_page || shift_page) && nm && str_equal(nm, text)) {
            set_cell(cursor_col, cursor_row, id);
        } else {
            set_cell_by_entry_text(text);
        }
        if (site_filter_on && (call_page || shift_page) && id && cell_obj_id(cursor_col, cursor_row) != id)
            set_cell(cursor_col, cursor_row, id);
    }
    int after = cell_obj_id(cursor_col, cursor_row);
    if (after != before || changed) mark_modified();
    entry_must_match = 0;
    if (row) tally_single_row(row);
    redraw_cells(0, cursor_row, page_col_count, cursor_row);
    refresh_all_views();
    return after != before || changed;
}

// Before the editor opens: a day that takes no entry, or a second guarded
// entry in the same cell within 3 s, drops the waiting keys and refuses.
static int entry_may_start() {
    select_row(cursor_row);
    obj_rec *row = cursor_row > 0 ? cur_row : nullptr;
    int on_heading = cursor_col == 0;
    int must = (call_page || shift_page) && !on_heading && !(row && is_count_row(row));
    if ((call_page || shift_page) && row && !on_heading && !cursor_day_open((service_rec *)row)) {
        purge_messages(nullptr, MSG_KEYFIRST, MSG_KEYLAST);
        return 0;
    }
    if (in_year_must_match() && !on_heading) must = 1;
    if (must && guard_blocks()) {
        purge_messages(nullptr, MSG_KEYFIRST, MSG_KEYLAST);
        return 0;
    }
    return 1;
}

void enter_cell_text() {
    cancelled = 0;
    if (!cpg || !entry_may_start()) return;
    char text[ENTRY_CAPACITY] = {0};
    uint8_t end_reason = 0;
    int ok = entry_hooks.edit_cursor_cell &&
             entry_hooks.edit_cursor_cell(text, ENTRY_MAX, settings.keystroke_saver, &end_reason);
    int refused_by_box = cancelled == 'd';
    int edited_col = cursor_col, edited_row = cursor_row;
    if (ok && !cancelled) enter_typed_text(text, end_reason);
    // The edit field goes: the cell and what the text covered are repainted,
    // and the cell the entry moved the cursor to, without and with the cursor.
    redraw_cells(edited_col, edited_row, edited_col, edited_row);
    if (cursor_col != edited_col || cursor_row != edited_row)
        redraw_cells(cursor_col, cursor_row, cursor_col, cursor_row);
    editor_forward_pending();
    if (!refused_by_box) refresh_all_views();
}
