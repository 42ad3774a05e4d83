// The cursor-cell setter of the native clipboard.
//
// An entry typed or pasted into a cell is first written tentatively, so
// that the record it names is found or created and a split text fills the
// block's halves; the cell as it then stands is copied into the internal
// copy, the row is put back as it was, and the copy is pasted through the
// paste path, which records the one undo step and honours locked rotations
// and the block rules. Only a line of a combined service with its VONS
// setting (call and shift schedules) takes the entry directly.
#include "schedfile/paste_setter.h"

#include <cstring>
#include <vector>

#include "model/block_window.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/day_array.h"
#include "model/day_marks.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "schedfile/clipboard.h"
#include "schedfile/rule_hooks.h"
#include "model/change_hooks.h"

// The linked groups of lines are the rules' (schedfile/rule_hooks.h).
static int link_position(const service_rec *line) {
    return file_rule_hooks.link_position ? file_rule_hooks.link_position(line) : 0;
}
static int holds_cursor_shift(int staff_id) {
    return file_rule_hooks.holds_cursor_shift ? file_rule_hooks.holds_cursor_shift(staff_id) : 0;
}

enum { UNDO_ROW = 1 };

extern unsigned char text_paste_running;

int set_cell_by_entry_text(const char *text) {
    unsigned char keep = abbr_match;
    abbr_match = 1;
    int r = set_cell_by_text(text);
    abbr_match = keep;
    return r;
}

// A row as it stood before the tentative entry: its day array, a person's
// cross-cover layer and per-block services.
struct row_keep_rec {
    day_array_rec *days = nullptr;
    std::vector<int16_t> values, xc;
    staff_rec *person = nullptr;
    std::vector<uint8_t> blocks;
};

static void keep_row(row_keep_rec &k, day_array_rec *d, obj_rec *r) {
    k.days = d;
    if (d) k.values.assign(d->v, d->v + DAY_ARRAY_LEN);
    for (obj_rec *o = staff_list; o; o = o->next)
        if (o == r) k.person = (staff_rec *)r;
    if (!k.person) return;
    if (k.person->xc_days) k.xc.assign(k.person->xc_days->v, k.person->xc_days->v + DAY_ARRAY_LEN);
    staff_rec *p = k.person;
    k.blocks.resize(sizeof p->block_svc * 4 + sizeof p->block_split * 2);
    uint8_t *b = k.blocks.data();
    for (auto *f : {(uint8_t *)p->block_svc, (uint8_t *)p->block_svc2, (uint8_t *)p->xc_block_svc,
                    (uint8_t *)p->xc_block_svc2}) {
        memcpy(b, f, sizeof p->block_svc);
        b += sizeof p->block_svc;
    }
    memcpy(b, p->block_split, sizeof p->block_split);
    memcpy(b + sizeof p->block_split, p->xc_block_split, sizeof p->block_split);
}

static void restore_row(const row_keep_rec &k) {
    if (k.days && !k.values.empty()) memcpy(k.days->v, k.values.data(), sizeof k.days->v);
    staff_rec *p = k.person;
    if (!p) return;
    if (p->xc_days && !k.xc.empty()) memcpy(p->xc_days->v, k.xc.data(), sizeof p->xc_days->v);
    const uint8_t *b = k.blocks.data();
    for (auto *f : {(uint8_t *)p->block_svc, (uint8_t *)p->block_svc2, (uint8_t *)p->xc_block_svc,
                    (uint8_t *)p->xc_block_svc2}) {
        memcpy(f, b, sizeof p->block_svc);
        b += sizeof p->block_svc;
    }
    memcpy(p->block_split, b, sizeof p->block_split);
    memcpy(p->xc_block_split, b + sizeof p->block_split, sizeof p->block_split);
}

// Enters the id, or the record the text names, into the cursor cell.
static void enter_entry(int id, const char *text) {
    int kind = cursor_cell_kind();
    if (!id && text && text[0] && svc_rows) {
        int k = kind == CK_PERSON ? OBJ_STAFF : kind == CK_CLINIC ? OBJ_CLINIC : OBJ_SERVICE;
        if (!find_id_by_name(k, text)) {
            unsigned char keep = abbr_match;
            abbr_match = 1;
            id = find_obj_by_text(k, text);
            abbr_match = keep;
        }
    }
    if (id || !text || !text[0])
        set_cell(cursor_col, cursor_row, id);
    else
        set_cell_by_entry_text(text);
}

// The member line of a condensed row that the entry changes, when it is
// not the row's own line (null otherwise).
static service_rec *entry_member(obj_rec *row, int entering) {
    if (!row || !(call_page || shift_page) || find_obj(OBJ_LINE, row->id) != row) return nullptr;
    service_rec *first = (service_rec *)row;
    if (link_position(first) != 1 || !file_rule_hooks.link_member_for_entry) return nullptr;
    service_rec *m = file_rule_hooks.link_member_for_entry(first, column_day_index(cursor_col), entering);
    return m && m != first ? m : nullptr;
}

// Enters into a condensed row's member line directly: one step of that
// line, the entry written there as if it were the cursor row.
static int enter_into_member(service_rec *member, int id, const char *text) {
    if (!member->days) member->base_days = member->days = new_day_array(member->id);
    if (!member->days) return 0;
    refresh_hold++;
    if (!text_paste_running) {
        undo_enabled = 1;
        undo_push(UNDO_ROW, member, 0, 0);
    }
    obj_rec *fixed = fixed_row_obj;
    fixed_row_obj = member;
    enter_entry(id, text);
    fixed_row_obj = fixed;
    mark_modified();
    refresh_hold--;
    tally_single_row(member);
    redraw_cells(cursor_col, 0, cursor_col, page_row_count);
    refresh_all_views();
    return 1;
}

int set_cursor_cell(int id, const char *text, int prereq_check) {
    if (!cpg || cursor_row < 1 || cursor_col < 1) return 0;
    day_array_rec *d = select_row(cursor_row);
    obj_rec *row = cur_row;
    int done = 0;
    // A person may hold one member of a linked group on a day: entering one
    // who already holds the group's shift on its row changes nothing.
    if (row && id > 0 && (call_page || shift_page) && find_obj(OBJ_LINE, row->id) == row &&
        link_position((const service_rec *)row) == 1 && holds_cursor_shift(id))
        row = nullptr;
    int locked = row && (call_page || shift_page) && day_mark_lock(cursor_row, column_day_index(cursor_col));
    // A condensed row's cell gathers the group's lines: an entry fills the
    // next free line, a clearing empties the first line that holds someone.
    if (row && !locked)
        if (service_rec *member = entry_member(row, id > 0 || (text && text[0])))
            return enter_into_member(member, id, text);
    if (row && !locked) {
        int widened = set_block_year_window(0);
        refresh_hold++;
        const service_rec *line = svc_rows && !acad_sched ? (const service_rec *)row : nullptr;
        if (line && master_service_of(line)) {
            // The direct path: one step of the row, the entry written.
            if (!text_paste_running) {
                undo_enabled = 1;
                undo_push(UNDO_ROW, row, 0, 0);
            }
            enter_entry(id, text);
            mark_modified();
            refresh_hold--;
            if (widened) set_block_year_window(1);
            tally_single_row(row);
            redraw_cells(cursor_col, 0, cursor_col, page_row_count);
            refresh_all_views();
            done = 1;
        } else {
            // The entry is the cursor cell's alone, whatever range is selected.
            unsigned char keep_sel = sel_state;
            sel_state = 0;
            row_keep_rec kept;
            keep_row(kept, d, row);
            enter_entry(id, text);
            tally_single_row(row);
            int copied = copy_cells(0);
            select_row(cursor_row);
            restore_row(kept);
            refresh_hold--;
            if (widened) set_block_year_window(1);
            undo_enabled = 1;
            if (copied) done = paste_native(cursor_col, cursor_row, PASTE_UNDO, prereq_check, 0);
            sel_state = keep_sel;
            locked_paste_notice();
        }
    }
    return done;
}
