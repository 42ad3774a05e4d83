// Editing cross cover. See xcover_edit.h.
//
// A person's cross-cover value lives twice on a block page: per block (the
// block arrays the block view reads) and per day (the day layer the day
// views read and undo keeps). Writes go to both.
#include "rules/xcover_edit.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "model/change_hooks.h"

int xc_service;
unsigned char xc_halves;
unsigned char xc_half = 1;
unsigned char xc_chosen[XC_GROUP_BASE];

static service_rec *rotation_of(int id) {
    return id > 0 && id < XC_GROUP_BASE ? (service_rec *)find_obj(OBJ_SERVICE, id) : nullptr;
}

static int is_to(int id) {
    const service_rec *s = rotation_of(id);
    return s && s->xcov == XC_TO;
}

// The person of the cursor row on a block page, or null.
static staff_rec *cursor_person() {
    if (!block_page || cursor_row < 1) return nullptr;
    select_row(cursor_row);
    if (!cur_row || find_obj(OBJ_STAFF, cur_row->id) != cur_row) return nullptr;
    return (staff_rec *)cur_row;
}

// Whether a rotation reads the second half of the cursor block.
static int read_half() {
    return xc_halves == 2 || (!xc_halves && xc_half == 2);
}

service_rec *xcover_cursor_rotation() {
    staff_rec *p = cursor_person();
    if (!p || cursor_col < 1) return nullptr;
    return rotation_of(main_value_of(p, cursor_col, read_half()));
}

// Whether a giver's own rotation passes the kind filter.
static int kind_passes(const service_rec *s, int kind) {
    if (kind == 3) return 1;
    int shift = s->call_type > 0 || is_shift_svc(s);
    return kind == 2 ? shift : !shift && kind == 1;
}

int xcover_givers(int16_t *out, int max, int kind, int16_t *ids_out) {
    if (!out || max <= 0) return 0;
    out[0] = 0;
    if (ids_out) ids_out[0] = 0;
    int n = 0;
    if (block_page && !svc_rows) {
        staff_rec *p = cursor_person();
        service_rec *rot = xcover_cursor_rotation();
        if (!p || !rot) return 0;
        n = xcover_services(out, max - 1, rot, p, cursor_col, read_half());
        out[n] = 0;
        return n;
    }
    if (!svc_rows || !cpg || cursor_col < 1 || cursor_row < 1) return 0;
    select_row(cursor_row);
    obj_rec *row = cur_row;
    if (row && find_obj(OBJ_LINE, row->id) == row) row = find_obj(OBJ_SERVICE, ((service_rec *)row)->parent);
    const service_rec *from = row && find_obj(OBJ_SERVICE, row->id) == row ? (service_rec *)row : nullptr;
    if (!from || from->xcov != XC_FROM) return 0;
    int span[2];
    col_day_span(cursor_col, 0, span);
    int day = span[0];
    if (day < 1 || day > DAY_LAST_INDEX) return 0;
    for (obj_rec *o = staff_list; o && n < max - 1; o = o->next) {
        staff_rec *s = (staff_rec *)o;
        // Read by day whatever the column unit.
        if (!s->xc_days || !s->days || !id_in_group_list(s->xc_days->v[day], from->id)) continue;
        const service_rec *own = rotation_of(s->days->v[day]);
        if (!own || own->xcov != XC_TO || !kind_passes(own, kind)) continue;
        if (ids_out) ids_out[n] = (int16_t)own->id;
        out[n++] = (int16_t)s->id;
        sel_list_add(s, 0);
    }
    out[n] = 0;
    if (ids_out) ids_out[n] = 0;
    return n;
}

// The value for a list of rotations: none, the one, or their group.
static int value_for(const int16_t *ids, int n) {
    return n <= 0 ? 0 : n == 1 ? ids[0] : find_or_make_group(ids, n);
}

// Writes a person's cross-cover value over the cursor column (or a half of
// it; XC_HALF_DAYS: only the days the person is on a "To" rotation).
static void write_value(staff_rec *p, int col, int value, int half) {
    if (!p->xc_days) p->xc_days = new_day_array(p->id);
    if (!p->xc_days || col < 1 || col >= MAX_BLOCKS) return;
    if (half == XC_HALF_DAYS) {
        int span[2];
        col_day_span(col, 0, span);
        for (int i = span[0] < 1 ? 1 : span[0]; i < span[1] && i <= DAY_LAST_INDEX; i++)
            if (p->days && is_to(p->days->v[i])) p->xc_days->v[i] = (int16_t)value;
        p->xc_block_svc[col] = (int16_t)value;
        return;
    }
    set_day_span(col, p->xc_days, value, half);
    if (half == 0) {
        p->xc_block_svc[col] = p->xc_block_svc2[col] = (int16_t)value;
        p->xc_block_split[col] = 0;
        return;
    }
    if (p->xc_block_split[col] != 2) p->xc_block_svc2[col] = p->xc_block_svc[col];
    (half == 1 ? p->xc_block_svc : p->xc_block_svc2)[col] = (int16_t)value;
    p->xc_block_split[col] = 2;
}

// Records a kind-1 step for a person as the cursor row's record.
static void push_person_step(staff_rec *p) {
    if (undo_push(1, p, 0, 0)) mark_modified();
}

int apply_xcover_choice(int write) {
    service_rec *rot = rotation_of(xc_service);
    if (!rot || !block_page || !cpg || cursor_col < 1 || cursor_col >= MAX_BLOCKS) return 0;
    int16_t ids[XC_CHOICE_MAX];
    int n = 0;
    for (obj_rec *o = service_list; o && n < XC_CHOICE_MAX; o = o->next)
        if (o->id > 0 && o->id < XC_GROUP_BASE && xc_chosen[o->id]) ids[n++] = (int16_t)o->id;
    staff_rec *row_person = cursor_person();
    int col = cursor_col;
    // Day by day: only the days on a "To" rotation. A block split in halves
    // takes the half chosen (or the last one used); a whole block the half
    // the check boxes ask for, else all of it.
    int split = row_person ? row_person->block_split[col] : 0;
    int half = xc_halves == 1 || xc_halves == 2 ? xc_halves : split == 2 ? xc_half : 0;
    if (split == 1) half = XC_HALF_DAYS;
    if (half == 1 || half == 2) xc_half = (unsigned char)half;
    int reading = half == 2;
    if (rot->xcov == XC_TO) {
        if (!row_person) return n;
        row_person->mark = 1;
        if (write) {
            push_person_step(row_person);
            write_value(row_person, col, value_for(ids, n), half);
        }
    } else if (rot->xcov == XC_FROM) {
        if (write && undo_push(17, rot, 0, 0)) mark_modified();
        int type = cpg->staff_type;
        for (obj_rec *o = staff_list; o; o = o->next) {
            staff_rec *s = (staff_rec *)o;
            if (type && s->kind_field != type) continue;
            int own = main_value_of(s, col, reading);
            if (!is_to(own)) continue;
            int16_t have[XC_GROUP_MAX + 1];
            int m = expand_group(xc_value_of(s, col, reading), have, 0, XC_GROUP_MAX);
            int chosen = 0;
            for (int i = 0; i < n && !chosen; i++) chosen = ids[i] == own;
            int at = -1;
            for (int i = 0; i < m && at < 0; i++)
                if (have[i] == rot->id) at = i;
            if (chosen == (at >= 0)) continue;
            if (chosen) {
                m = add_unique(have, m, rot->id, XC_GROUP_MAX);
            } else {
                memmove(have + at, have + at + 1, sizeof have[0] * (m - at - 1));
                m--;
            }
            s->mark = 1;
            if (write) write_value(s, col, value_for(have, m), half);
        }
    }
    if (write && settings.xcov_markers) {
        if (rot->xcov == XC_TO && settings.xcov_markers == 1)
            redraw_cells(col, cursor_row, col, cursor_row);
        else
            redraw_cells(col, 0, col, page_row_count);
    }
    return n;
}

// One pass over the cells of the rotation on the current page; returns the
// cells applied.
static int apply_on_page(int rot_id, int write) {
    int applied = 0;
    select_row(ROW_COUNT_ONLY);
    int rows = page_row_count, cols = cpg->cols;
    for (int r = 1; r <= rows; r++) {
        select_row(r);
        if (!cur_row || find_obj(OBJ_STAFF, cur_row->id) != cur_row) continue;
        staff_rec *p = (staff_rec *)cur_row;
        for (int c = 1; c <= cols && c < MAX_BLOCKS; c++) {
            if (main_value_of(p, c, 0) != rot_id && main_value_of(p, c, 1) != rot_id) continue;
            cursor_col = c;
            cursor_row = r;
            apply_xcover_choice(write);
            applied++;
            select_row(r);
        }
    }
    return applied;
}

int xcover_apply_everywhere(int all) {
    service_rec *rot = rotation_of(xc_service);
    if (!rot || !cpg || !block_page) return 0;
    page_rec *home = cpg;
    int col = cursor_col, row = cursor_row;
    unsigned char markers = settings.xcov_markers;
    settings.xcov_markers = 0; // no repaint per cell: every cell is repainted at the end
    for (obj_rec *o = first_obj(OBJ_STAFF); o; o = o->next) o->mark = 0;
    int applied = 0;
    for (int pass = 0; pass < 2; pass++) {
        if (pass == 1) {
            if (undo_push(16, rot, 0, 0)) mark_modified();
            undo_bulk_running = 1;
        }
        applied = 0;
        for (obj_rec *o = page_list; o; o = o->next) {
            page_rec *pg = (page_rec *)o;
            if (pg != home && (!all || pg->kind_field != PAGE_BLOCK)) continue;
            if (pg != cpg) goto_page(pg, 0);
            if (!block_page) continue;
            applied += apply_on_page(rot->id, pass);
        }
        if (cpg != home) goto_page(home, 0);
    }
    undo_bulk_running = 0;
    settings.xcov_markers = markers;
    cursor_col = col;
    cursor_row = row;
    number_rows(0);
    compute_tallies(block_view);
    full_redraw();
    return applied;
}

int xcover_set_apply(int pos) {
    service_rec *rot = rotation_of(xc_service);
    if (!rot || !cpg) return 0;
    for (int k = 0; k < OBJ_KINDS; k++)
        for (obj_rec *o = first_obj(k); o; o = o->next) o->mark = 0;
    char all_item[NAME_SIZE + 8], type_item[2 * NAME_SIZE + 8];
    snprintf(all_item, sizeof all_item, "&all %s", rot->name);
    const obj_rec *type = find_obj(OBJ_SKILL, cpg->staff_type);
    char plain[2 * NAME_SIZE + 4];
    snprintf(plain, sizeof plain, "%s %s", type ? type->name : "", rot->name);
    // The first letter that is not "a" becomes the hot letter.
    int at = 0;
    while (plain[at] && (plain[at] == ' ' || plain[at] == 'a' || plain[at] == 'A')) at++;
    snprintf(type_item, sizeof type_item, "%.*s&%s", at, plain, plain + at);
    const char *items[] = {all_item, type_item, nullptr};
    popup_pos = pos;
    int c = popup_menu_titled("Apply to all", items, nullptr);
    if (!c) return 0;
    return xcover_apply_everywhere(c == 'a');
}
