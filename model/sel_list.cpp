// The InfoBox selection list.
//
// The people who may take a call or shift cell are, in a provider-group
// schedule, every person the line's rules, availability, day-after rules,
// staff types and pattern let work that day; in other schedules the line's
// Staff-by rule's people when it has one, else the persons of the line's
// allowed staff types. The filters that follow, in their fixed order,
// remove the people the fill, the line, its site, the weekend pairing,
// the pools and conflicting shifts rule out.
#include "model/sel_list.h"

#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/rule_types.h"
#include "model/view_flags.h"

// Shared state that each builder appends to through sel_list_add and that sel_list_remove closes
// up. build_sel_list starts from an empty list, gathers candidates according to the kind of page,
// hands the people of a line to sel_filter_for_line, and last puts back the record in the cursor
// cell. Walking the rows changes cur_row, so the cursor row is selected again before the filters
// run.
int sel_ids[SEL_MAX + 1];
obj_rec *sel_objs[SEL_MAX];
int16_t sel_side[SEL_MAX];
int sel_count;

unsigned char sel_list_mode = SEL_MAY_TAKE;
unsigned char infobox_all_staff;
unsigned char xcov_selection;
unsigned char sel_internal;
unsigned char sel_block_selection;
unsigned char sel_pref_byte;
unsigned char sel_auto_fill;
unsigned char sel_fill_avail;
unsigned char sel_avail_check;
unsigned char sel_pattern_fill;
unsigned char sel_rule_mode;
unsigned char sel_conflict_option;
int sel_weekend_pair;

int typed_match_index = -1;
unsigned char typed_match_a = 255, typed_match_b = 255;

// The cache key of the last build in a block schedule.
enum { CACHE_KEYS = 12 };
// Only the first sizeof key bytes are written and compared, so the ten values in use fit within
// the twelve slots.
static int cache_key[CACHE_KEYS];
static int cache_valid;

// The cache is dropped too; otherwise a repeated build in a block schedule would match the old key
// and return the emptied list.
void sel_list_clear() {
    sel_count = 0;
    sel_ids[0] = 0;
    cache_valid = 0;
}

// Returns 0 for a null record or a full list. With 500 entries the closing 0 goes to sel_ids[500],
// the extra element of that array. Duplicates are not checked here.
int sel_list_add(obj_rec *r, int side) {
    if (!r || sel_count >= SEL_MAX) return 0;
    sel_objs[sel_count] = r;
    sel_ids[sel_count] = r->id;
    sel_side[sel_count] = (int16_t)side;
    sel_count++;
    sel_ids[sel_count] = 0;
    return 1;
}

static int holds(const obj_rec *r) {
    for (int i = 0; i < sel_count; i++)
        if (sel_objs[i] == r) return 1;
    return 0;
}

// Later entries move down one place, so their order is kept. A caller's own side array is shifted
// along with the list and must be as long; sel_side is already shifted by the line before, hence
// the test.
void sel_list_remove(int index, int16_t *side) {
    if (index < 0 || index >= sel_count) return;
    for (int i = index; i + 1 < sel_count; i++) {
        sel_objs[i] = sel_objs[i + 1];
        sel_ids[i] = sel_ids[i + 1];
        sel_side[i] = sel_side[i + 1];
        if (side && side != sel_side) side[i] = side[i + 1];
    }
    sel_count--;
    sel_ids[sel_count] = 0;
}

void sel_list_drop_obj(const obj_rec *r) {
    for (int i = 0; i < sel_count; i++)
        if (sel_objs[i] == r) {
            sel_list_remove(i, nullptr);
            return;
        }
}

// Walks backward so that a removal moves only entries already examined and side[i] still belongs
// to entry i. Entries before from stay, and a line with no staff types listed removes nobody. The
// caller's array is read but not shifted.
void sel_list_keep_types(const int16_t *side, int from) {
    const service_rec *line = cur_row ? (const service_rec *)cur_row : nullptr;
    if (!line || !side) return;
    for (int i = sel_count - 1; i >= from && i >= 0; i--) {
        int type = side[i], ok = !line->standby[0];
        for (int k = 0; k < MAX_STANDBY && line->standby[k] && !ok; k++) ok = line->standby[k] == type;
        if (!ok) sel_list_remove(i, nullptr);
    }
}

void sel_list_add_kind(int kind, int key, int use_key) {
    for (obj_rec *r = first_obj(kind); r && sel_count < SEL_MAX; r = r->next)
        if (!use_key || r->kind_field == key) sel_list_add(r, 0);
}

void sel_list_add_site_staff(int kind) {
    for (obj_rec *r = first_obj(kind); r && sel_count < SEL_MAX; r = r->next)
        if (kind != OBJ_STAFF || staff_at_site((staff_rec *)r, cur_site_id)) sel_list_add(r, 0);
}

// Leaves the last visited row current, so a caller that needs the cursor row must select it again.
void sel_list_add_rows() {
    select_row(ROW_COUNT_ONLY);
    int rows = page_row_count;
    for (int n = 1; n <= rows && sel_count < SEL_MAX; n++) {
        select_row(n);
        if (cur_row) sel_list_add(cur_row, 0);
    }
}

// The cursor day's index.
static int cursor_day_index() {
    return column_day_index(cursor_col);
}

// The low 12 bits of a day value are the person's id: 0x3025 gives 0x025, person 37. Someone
// standing in several rows is listed once.
void sel_list_add_day_workers() {
    int index = cursor_day_index();
    if (index < 1 || index > DAY_LAST_INDEX) return;
    select_row(ROW_COUNT_ONLY);
    int rows = page_row_count;
    for (int n = 1; n <= rows && sel_count < SEL_MAX; n++) {
        day_array_rec *d = select_row(n);
        if (!d) continue;
        obj_rec *p = find_obj(OBJ_STAFF, d->v[index] & 0x0fff);
        if (p && !holds(p)) sel_list_add(p, 0);
    }
}

// With test set the side value is 1, otherwise the person's staff type. The loop condition ensures
// that the add succeeded, so sel_count - 1 is the entry just appended.
void sel_list_add_rule_staff(const service_rec *line, int16_t *side, int test) {
    if (!line || !staffby_rule_active(line)) return;
    int jd = c2jd(cursor_col);
    for (obj_rec *r = staff_list; r && sel_count < SEL_MAX; r = r->next) {
        staff_rec *p = (staff_rec *)r;
        if (!eval_staffby_rule(jd, line->sbru, p, line)) continue;
        if (test) {
            sel_list_add(r, 1);
            continue;
        }
        sel_list_add(r, p->kind_field);
        if (side && side != sel_side) side[sel_count - 1] = (int16_t)p->kind_field;
    }
}

// The people who may take the cursor cell of a line.
static void add_may_take(const service_rec *line) {
    if (!line) return;
    // An active rule replaces the staff types entirely: if nobody satisfies it, the list stays
    // empty.
    if (staffby_rule_active(line)) {
        sel_list_add_rule_staff(line, sel_side, 0);
        return;
    }
    for (obj_rec *r = staff_list; r && sel_count < SEL_MAX; r = r->next)
        if (staff_type_allowed((staff_rec *)r, line)) sel_list_add(r, 0);
}

int build_sel_list(int kind) {
    if (!cpg) {
        sel_count = 0;
        sel_ids[0] = 0;
        return 0;
    }
    // The person view lists all staff; elsewhere "all staff" counts as the
    // people who may take the cell.
    int mode = sel_list_mode;
    // As a result the all-staff branch further down is reached only in the person view.
    if (person_view)
        mode = SEL_ALL_STAFF;
    else if (mode == SEL_ALL_STAFF)
        mode = SEL_MAY_TAKE;
    if (acad_sched) {
        int key[10] = {kind,           cpg->id,           cursor_col, cursor_row, sel_list_mode,
                       xcov_selection, infobox_all_staff, cpg->jd,    cpg->ndays, sel_pref_byte};
        // A hit returns before any row is selected, so cur_row stays as the caller left it. A set
        // lists_changed forces a rebuild, which then clears it.
        if (cache_valid && !lists_changed && memcmp(key, cache_key, sizeof key) == 0) return sel_count;
        memcpy(cache_key, key, sizeof key);
        cache_valid = 1;
    }
    sel_count = 0;
    sel_ids[0] = 0;
    lists_changed = 0;
    if (kind < 0 || kind >= OBJ_KINDS || !obj_lists[kind]) return 0;
    const service_rec *line = nullptr;
    if (kind == OBJ_PAGE || kind == OBJ_SKILL || kind == OBJ_CLINIC) {
        sel_list_add_kind(kind, 0, 0);
    } else if (block_page || sel_block_selection) {
        if (kind == OBJ_STAFF)
            sel_list_add_kind(OBJ_STAFF, cpg->staff_type, !infobox_all_staff);
        else if (kind == OBJ_SERVICE || kind == OBJ_SITE)
            sel_list_add_kind(kind, 0, 0);
    } else if (clinic_page) {
        if (kind == OBJ_STAFF) {
            select_row(cursor_row);
            // Comparing the pointers makes sure the row's record is the person, not a record of
            // another kind with the same id.
            obj_rec *p = cur_row && find_in_list(cur_row->id, staff_list) == cur_row ? cur_row : nullptr;
            if (p) sel_list_add(p, 0);
        }
    } else if (svc_rows) {
        select_row(cursor_row);
        line = (const service_rec *)cur_row;
        if (kind == OBJ_SERVICE) {
            sel_list_add_rows();
        } else if (kind == OBJ_STAFF) {
            if (mode == SEL_ALL_STAFF)
                sel_list_add_site_staff(OBJ_STAFF);
            else if (mode == SEL_DAY_WORKERS)
                sel_list_add_day_workers();
            else if (provider_group)
                sel_add_group_may_take((service_rec *)line, mode);
            else
                add_may_take(line);
        }
        // The row walks above may leave another row current, so the line is fetched again for the
        // filters.
        select_row(cursor_row);
        line = (const service_rec *)cur_row;
    }
    // Filters of the persons offered for a line.
    if (kind == OBJ_STAFF && svc_rows && !clinic_page) {
        // Only sel_list_add_rule_staff stores staff types as side values, so they are kept just
        // for may-take lists under an active rule. This comes before the filters, whose removals
        // shift sel_side.
        if (mode != SEL_MAY_TAKE || !staffby_rule_active(line)) memset(sel_side, 0, sizeof sel_side);
        sel_filter_for_line(line, mode);
    }
    // Runs after the filters, so the present occupant of the cell stays on offer even when a
    // filter removed them. The lookup skips a cell whose record is of another kind.
    if (!sel_internal) {
        obj_rec *here = cur_cell_obj();
        if (here && find_in_list(here->id, first_obj(kind)) == here && !holds(here)) sel_list_add(here, 0);
    }
    sel_ids[sel_count] = 0;
    return sel_count;
}

// The cursor column is restored, but the list keeps the other day's people. In a block schedule
// the column is part of the cache key, so two days do not share a result.
int staff_sel_list_for_day(int jd) {
    int col = cursor_col;
    cursor_col = day_to_column(jd);
    int n = build_sel_list(OBJ_STAFF);
    cursor_col = col;
    return n;
}

void reset_typed_match() {
    typed_match_index = -1;
    typed_match_a = typed_match_b = 255;
}
