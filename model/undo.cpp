// Undo and redo: the two stacks of steps, recording, taking back and the
// snapshot files of the whole-schedule steps.
//
// Index (each part begins at its banner below):
//   - Records by kind and id
//   - Snapshot files
//   - Coded rows
//   - The stacks
//   - Counting
//   - Recording
//   - Taking back
#include "model/undo.h"

#include "model/clinic_times.h"
#include "model/day_array.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "model/abbr.h"
#include "model/blocks.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/clinic_times.h"
#include "model/cross_cover.h"
#include "model/day_array.h"
#include "model/load_mode.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/row_code.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/seq_rules.h"
#include "model/sort_rows.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "platform/system.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "model/change_hooks.h"

static undo_rec *stack_a[UNDO_DEPTH], *stack_b[UNDO_DEPTH];
undo_rec **undo_stack = stack_a, **redo_stack = stack_b;
unsigned char undo_top, redo_top;
undo_font_hooks_rec undo_font_hooks;
undo_file_hooks_rec undo_file_hooks;
unsigned char undo_enabled = 1;
unsigned char change_count;
unsigned char redo_level;
unsigned char undo_snapshot_writing;
unsigned char undo_bulk_running;

static unsigned char next_snap = 1; // the number tried first for the next snapshot
static unsigned char chain_pending;

// Sizes of the fixed payloads.
enum {
    NAMES_LEN = NAME_SIZE + 2 * ABBR_SIZE,
    WIDTHS_LEN = 3 * VIEW_SLOTS * 4,
};
// A requirement's rows up to the block rows, which are kept apart.
static const size_t REQ_ROWS_BYTES = offsetof(staff_req_rec, block_rows);

// ---- Records by kind and id ----

// The list kind of a record, -1 when it is in no list.
static int kind_of(const obj_rec *r) {
    if (!r) return -1;
    for (int k = 0; k < OBJ_KINDS; k++) {
        if (!obj_lists[k]) continue;
        for (obj_rec *p = *obj_lists[k]; p; p = p->next)
            if (p == r) return k;
    }
    return -1;
}

static obj_rec *step_object(const undo_rec *u) {
    if (u->obj_id <= 0 || u->obj_kind < 0) return nullptr;
    return find_obj(u->obj_kind, u->obj_id);
}

// ---- Snapshot files ----

void undo_file_name(char *buf, int size, int number) {
    snprintf(buf, (size_t)size, "%srs_und%ld_%02d.tmp", data_dir ? data_dir : "", plat_process_id(), number);
}

static int is_snapshot_kind(int kind) {
    switch (kind) {
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 20:
    case 25:
    case 26:
    case 28:
        return 1;
    default:
        return 0;
    }
}

static int number_in_use(int n) {
    for (int i = 0; i < undo_top; i++)
        if (is_snapshot_kind(undo_stack[i]->kind) && (int)undo_stack[i]->flags == n) return 1;
    for (int i = 0; i < redo_top; i++)
        if (is_snapshot_kind(redo_stack[i]->kind) && (int)redo_stack[i]->flags == n) return 1;
    return 0;
}

int undo_snapshot_files() {
    int n = 0;
    for (int i = 1; i <= UNDO_SNAP_NUMBERS; i++) {
        char name[PATH_SIZE];
        undo_file_name(name, sizeof name, i);
        FILE *f = fopen(name, "rb");
        if (f) {
            n++;
            fclose(f);
        }
    }
    return n;
}

// Writes the whole schedule to a fresh file; returns its number (its size
// in *bytes), or 0 when no complete snapshot could be written.
static int undo_save_snapshot(long *bytes) {
    for (int tries = 0; tries < UNDO_SNAP_NUMBERS; tries++) {
        int n = next_snap;
        next_snap = (unsigned char)(next_snap % UNDO_SNAP_NUMBERS + 1);
        if (number_in_use(n)) continue;
        char name[PATH_SIZE];
        undo_file_name(name, sizeof name, n);
        remove(name); // a file of ours that no step refers to any more
        FILE *f = fopen(name, "wbx");
        if (!f) continue;
        if (cpg) {
            cpg->cur_col = cursor_col;
            cpg->cur_row = cursor_row;
        }
        // The hook writes every record (the snapshot is the whole schedule)
        // without the records' marks, which stay as they are.
        undo_snapshot_writing = 1;
        int errors = undo_file_hooks.write_snapshot ? undo_file_hooks.write_snapshot(f) : 1;
        undo_snapshot_writing = 0;
        long size = ftell(f);
        if (fclose(f) != 0) errors++;
        if (errors || size <= 0) {
            remove(name);
            term_printf("undo snapshot not written: %s\n", name);
            return 0;
        }
        *bytes = size;
        return n;
    }
    return 0;
}

static long file_size(const char *path) {
    FILE *f = fopen(path, "rb");
    if (!f) return -1;
    long size = -1;
    if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
    fclose(f);
    return size;
}

// Reads a snapshot back into the open document; 0 when it was read.
static int undo_load_snapshot(const undo_rec *u, int mode) {
    char name[PATH_SIZE];
    undo_file_name(name, sizeof name, (int)u->flags);
    long expect = u->aux;                     // the snapshot's size when it was written
    if (file_size(name) != expect) return -1; // missing or changed: never read a partial file
    if (mode == 2) cursor_col = cursor_row = 0;
    if (mode != 1) load_depth++;
    int r = undo_file_hooks.read_snapshot ? undo_file_hooks.read_snapshot(name) : -1;
    load_depth = 0;
    // The block view reads the cross-cover block values; the file keeps the days.
    if (block_page)
        for (obj_rec *o = staff_list; o; o = o->next)
            if (!cpg || !cpg->staff_type || o->kind_field == cpg->staff_type)
                xc_blocks_from_days((staff_rec *)o);
    if (cpg) {
        cursor_col = cpg->cur_col;
        cursor_row = cpg->cur_row;
    }
    if (mode == 2) number_rows(1 | 4);
    if (mode == 4 || mode == 5) full_redraw();
    refresh_all_views();
    return r;
}

// ---- Coded rows ----

// Appends the coded form of values[0..1164] (header, then code bytes) to
// out; returns the bytes added. A missing array codes as all zeros.
static int code_row(const int16_t *values, uint8_t *out) {
    static int16_t zeros[UNDO_ROW_VALUES];
    row_code_rec hdr;
    int len = encode_day_row(values ? values : zeros, UNDO_ROW_VALUES, &hdr, out + sizeof hdr, nullptr);
    (void)len;
    memcpy(out, &hdr, sizeof hdr);
    return (int)sizeof hdr + hdr.bytes;
}

// Decodes a coded row over target[0..1164], widening *lo..*hi to the indexes
// that differed. Nothing happens without a target.
static void undo_row_restore(int16_t *target, const uint8_t *coded, int avail, int *lo, int *hi) {
    if (!target || avail < (int)sizeof(row_code_rec)) return;
    row_code_rec hdr;
    memcpy(&hdr, coded, sizeof hdr);
    int16_t scratch[UNDO_ROW_VALUES + 2];
    int bytes = hdr.bytes < avail - (int)sizeof hdr ? hdr.bytes : avail - (int)sizeof hdr;
    decode_row_code(&hdr, coded + sizeof hdr, bytes, scratch, UNDO_ROW_VALUES, nullptr);
    for (int i = 0; i < UNDO_ROW_VALUES; i++) {
        if (target[i] == scratch[i]) continue;
        target[i] = scratch[i];
        if (i < *lo) *lo = i;
        if (i > *hi) *hi = i;
    }
}

// The half-day of a step's clinic layer flags (0 AM, 1 PM, 2 evening).
static int clinic_times_half(uint32_t flags) {
    return (flags & 0x10) ? 0 : (flags & 0x20) ? 1 : (flags & 0x40) ? 2 : 0;
}

static int16_t *clinic_layer_row(obj_rec *r, uint32_t flags) {
    staff_rec *p = (staff_rec *)r;
    day_array_rec *d = (flags & 0x10) ? p->clinic_am : (flags & 0x20) ? p->clinic_pm : p->clinic_eve;
    return d ? d->v : nullptr;
}

static int16_t *day_row(obj_rec *r) {
    return r && r->days ? r->days->v : nullptr;
}

// ---- The stacks ----

static void undo_record_free(undo_rec *u) {
    if (!u) return;
    if (u->kind == 20 && u->block) local_free(u->block);
    if (is_snapshot_kind(u->kind) && u->flags && !number_in_use((int)u->flags)) {
        char name[PATH_SIZE];
        undo_file_name(name, sizeof name, (int)u->flags);
        remove(name);
    }
    local_free(u);
}

static void undo_swap() {
    undo_rec **s = undo_stack;
    undo_stack = redo_stack;
    redo_stack = s;
    unsigned char t = undo_top;
    undo_top = redo_top;
    redo_top = t;
}

static void undo_drop_oldest(int n) {
    while (n-- > 0 && undo_top) {
        undo_rec *u = undo_stack[0];
        memmove(undo_stack, undo_stack + 1, sizeof(undo_rec *) * (size_t)(undo_top - 1));
        undo_stack[--undo_top] = nullptr;
        undo_record_free(u);
    }
}

int undo_pop() {
    if (!undo_top) return 0;
    undo_rec *u = undo_stack[--undo_top];
    undo_stack[undo_top] = nullptr;
    undo_record_free(u);
    return undo_top;
}

void undo_clear() {
    while (undo_top) undo_pop();
}

void redo_clear() {
    undo_swap();
    undo_clear();
    undo_swap();
}

void undo_remove_files() {
    for (int i = 1; i <= UNDO_SNAP_NUMBERS; i++) {
        if (number_in_use(i)) continue;
        char name[PATH_SIZE];
        undo_file_name(name, sizeof name, i);
        remove(name);
    }
    next_snap = 1;
}

void undo_mark_saved() {
    for (int i = 0; i < undo_top; i++) undo_stack[i]->pre_save = 1;
    for (int i = 0; i < redo_top; i++) redo_stack[i]->pre_save = 1;
}

// ---- Counting ----

void mark_modified() {
    if (load_depth) return;
    if (!redo_level && change_count < UNDO_MAX_COUNT) {
        change_count++;
        if (change_count == 1 && undo_file_hooks.retitle)
            undo_file_hooks.retitle(); // an untitled one shows " *" too
    }
}

// ---- Recording ----

int undo_push(int kind, obj_rec *object, int arg, int flags) {
    int okind = kind_of(object);
    if (kind == 1 && !redo_level && object && okind == OBJ_LINE && (call_page || shift_page) &&
        !person_view && (((service_rec *)object)->hbyd & 1)) {
        // The line's hours by day go with it (the step takes them from the line).
        if (undo_push(30, object, 0, 0)) flags |= UF_CHAINED;
    }
    if (load_depth || undo_bulk_running || load_mode || !undo_enabled || !cpg) return 0;
    if (!redo_level) {
        obj_rec *keep_row = cur_row;
        if (undo_file_hooks.backup) undo_file_hooks.backup();
        cur_row = keep_row;
        redo_clear();
    }
    if (undo_top == UNDO_DEPTH) undo_drop_oldest(1);

    static uint8_t payload[sizeof(staff_req_rec) + sizeof(block_req_rows_rec) + 2 * (ROW_CODE_MAX + 32)];
    int len = 0, aux = 0;
    switch (kind) {
    case 30:
        if (object && okind == OBJ_LINE) {
            // The line's default hours go with its custom hours, taken from
            // the line itself (start + 1 in the low 16 bits, end + 1 above).
            service_rec *l = (service_rec *)object;
            len = code_row(l->custom_times, payload);
            arg = (int)(((uint32_t)(l->shift_end + 1) << 16) | (uint16_t)(l->shift_start + 1));
        }
        if (object && okind == OBJ_STAFF) {
            // A person's custom clinic hours of one half-day, and the hours
            // of that half-day that the clinic (id arg) gives.
            if (!redo_level) flags |= UF_CLINIC_AM << (clinic_half < 3 ? clinic_half : 0);
            int half = clinic_times_half((uint32_t)flags);
            day_array_rec *t = ((staff_rec *)object)->clinic_times[half];
            aux = len = code_row(t ? t->v : nullptr, payload);
            int32_t code = clinic_default_code((service_rec *)find_obj(OBJ_CLINIC, arg), half);
            memcpy(payload + len, &code, sizeof code);
            len += (int)sizeof code;
        }
        break;
    case 1:
        if (!object) break;
        if (clinic_page && clinic_layer && okind == OBJ_STAFF) {
            if (!redo_level) flags |= UF_CLINIC_AM << (clinic_half < 3 ? clinic_half : 0);
            len = code_row(clinic_layer_row(object, (uint32_t)flags), payload);
        } else {
            if (block_page && okind == OBJ_STAFF) {
                day_array_rec *xc = ((staff_rec *)object)->xc_days;
                aux = len = code_row(xc ? xc->v : nullptr, payload);
            }
            len += code_row(day_row(object), payload + len);
        }
        break;
    case 4:
        if (object) aux = object->next ? object->next->id : 0;
        break;
    case 6:
        if (object) {
            memcpy(payload, object->name, NAME_SIZE);
            memcpy(payload + NAME_SIZE, object->abbr, ABBR_SIZE);
            memcpy(payload + NAME_SIZE + ABBR_SIZE, object->abbr2, ABBR_SIZE);
            len = NAMES_LEN;
        }
        break;
    case 7:
        if (object && okind == OBJ_STAFF) {
            memcpy(payload, ((staff_rec *)object)->clinic_flags, 10);
            len = 10;
        }
        break;
    case 8:
        if (object && okind != OBJ_STAFF) {
            memcpy(payload, ((service_rec *)object)->standby, sizeof(int16_t) * MAX_STANDBY);
            len = (int)sizeof(int16_t) * MAX_STANDBY;
        }
        break;
    case 9:
        if (object && okind != OBJ_STAFF) {
            // The rows, then the block rows where the record has them.
            const staff_req_rec &q = ((service_rec *)object)->req;
            len = (int)REQ_ROWS_BYTES;
            memcpy(payload, &q, REQ_ROWS_BYTES);
            if (q.block_rows) {
                memcpy(payload + len, q.block_rows, sizeof(block_req_rows_rec));
                len += (int)sizeof(block_req_rows_rec);
            }
        }
        break;
    case 10:
        if (object && okind != OBJ_STAFF) arg = ((service_rec *)object)->xcov;
        break;
    case 11:
        if (object && okind != OBJ_STAFF) arg = ((service_rec *)object)->call_type;
        break;
    case 12:
        memcpy(payload, cpg->col_width, sizeof cpg->col_width);
        memcpy(payload + 32, cpg->name_width, sizeof cpg->name_width);
        memcpy(payload + 64, cpg->row_height, sizeof cpg->row_height);
        len = WIDTHS_LEN;
        break;
    case 19:
        if (object) arg = object->kind_bytes[KB_BIU];
        break;
    case 21: {
        arg = undo_font_hooks.size ? undo_font_hooks.size() : 0;
        const char *face = undo_font_hooks.face ? undo_font_hooks.face() : nullptr;
        len = snprintf((char *)payload, 100, "%s", face ? face : "") + 1;
        if (len > 100) len = 100;
        break;
    }
    case 22:
        if (object) arg = object->kind_field;
        break;
    case 23:
        if (arg >= 0 && arg < OBJ_KINDS && obj_lists[arg]) {
            int16_t ids[UNDO_ROW_VALUES + 1];
            int n = 0;
            for (obj_rec *r = *obj_lists[arg]; r && n < UNDO_ROW_VALUES; r = r->next)
                ids[n++] = (int16_t)r->id;
            ids[n++] = 0;
            len = n * 2;
            memcpy(payload, ids, (size_t)len);
        }
        break;
    case 24:
        // The block starts, then the column count; the block count in flags.
        memcpy(payload, cpg->block_starts, sizeof cpg->block_starts);
        memcpy(payload + sizeof cpg->block_starts, &cpg->cols, sizeof cpg->cols);
        len = (int)(sizeof cpg->block_starts + sizeof cpg->cols);
        flags = cpg->block_count;
        break;
    case 29:
        // One day of a line's split: partner, takeover, third person and
        // second takeover of the day index in the low half of flags.
        if (object && okind == OBJ_LINE) {
            service_rec *l = (service_rec *)object;
            int day = flags & 0xFFFF;
            if (day < 1 || day > DAY_LAST_INDEX) break;
            int16_t v[4] = {l->spid ? l->spid[day] : (int16_t)0, l->sptm ? l->sptm[day] : (int16_t)0,
                            l->twsi ? l->twsi[day] : (int16_t)0, l->twtm ? l->twtm[day] : (int16_t)0};
            memcpy(payload, v, sizeof v);
            len = (int)sizeof v;
        }
        break;
    case 27:
        if (object && okind == OBJ_STAFF) {
            memcpy(payload, ((staff_rec *)object)->sites, sizeof(int16_t) * MAX_SITES);
            len = (int)sizeof(int16_t) * MAX_SITES;
        }
        break;
    default:
        break;
    }
    if (is_snapshot_kind(kind)) {
        long size = 0;
        int n = undo_save_snapshot(&size);
        if (!n) {
            // No complete snapshot: the step is not recorded; the change is still counted.
            return 0;
        }
        flags = n;
        aux = (int)size;
        undo_file_name((char *)payload, 64, n);
        len = (int)strlen((char *)payload) + 1;
    }

    if (kind == 1 || kind == 30 || is_snapshot_kind(kind)) assign_change_count++;
    if (kind == 4) list_change_count++;
    if (kind == 15) {
        list_change_count++;
        record_change_count++;
    }
    if (kind == 11 || kind == 18) {
        list_change_count++;
        record_change_count++;
        if (svc_rows) assign_change_count++;
    }

    undo_rec *u = (undo_rec *)local_alloc(sizeof(undo_rec) + (size_t)len);
    int stored = 0;
    if (u) {
        memset(u, 0, sizeof(undo_rec));
        u->kind = kind;
        u->arg = arg;
        u->flags = (uint32_t)flags;
        u->cursor_col = cursor_col;
        u->cursor_row = cursor_row;
        u->page_id = cpg->id;
        u->obj_kind = okind;
        u->obj_id = object && okind >= 0 ? object->id : 0;
        u->block = kind == 20 ? (void *)object : nullptr;
        if (kind == 20) u->obj_kind = -1, u->obj_id = 0;
        u->aux = aux;
        u->len = (uint32_t)len;
        u->change_count = change_count;
        if (len) memcpy(u->payload, payload, (size_t)len);
        undo_stack[undo_top++] = u;
        stored = 1;
    } else if (is_snapshot_kind(kind)) {
        char name[PATH_SIZE];
        undo_file_name(name, sizeof name, flags);
        remove(name);
    }
    // The caller counts the change (mark_modified) once it is made.
    return stored;
}

// ---- Taking back ----

// Records the inverse of a step on the other stack: the present state of the
// same data, with the cursor where the step was recorded.
static void undo_push_inverse(const undo_rec *u) {
    int col = cursor_col, row = cursor_row;
    cursor_col = u->cursor_col;
    cursor_row = u->cursor_row;
    redo_level++;
    undo_swap();
    obj_rec *object = u->kind == 20 ? (obj_rec *)u->block : step_object(u);
    int flags = (int)u->flags;
    if (is_snapshot_kind(u->kind)) flags = 0; // a fresh snapshot of the state before the undo
    unsigned char keep_top = undo_top;
    if (object || u->obj_id == 0) undo_push(u->kind, object, u->arg, flags);
    if (undo_top > keep_top) {
        undo_rec *inv = undo_stack[undo_top - 1];
        inv->cursor_col = u->cursor_col;
        inv->cursor_row = u->cursor_row;
        if (u->kind == 24) inv->arg = u->arg;
    }
    undo_swap();
    redo_level--;
    cursor_col = col;
    cursor_row = row;
}

// Whether an away service is shown on the schedule with slot rows.
static bool away_service_shown() {
    for (obj_rec *o = service_list; o; o = o->next) {
        const service_rec *s = (const service_rec *)o;
        if (s->nlines < 0 && s->vons) return true;
    }
    return false;
}

static void apply_rows(undo_rec *u, obj_rec *r) {
    int lo = 1000, hi = 0;
    assign_change_count++;
    // The person shown in the cursor cell before the step.
    int old_person =
        obj_kind_of_cell(cursor_cell_kind()) == OBJ_STAFF ? cell_obj_id(cursor_col, cursor_row) : 0;
    const uint8_t *p = u->payload;
    int avail = (int)u->len;
    if (u->kind == 30 && u->obj_kind == OBJ_STAFF) {
        staff_rec *person = (staff_rec *)r;
        int half = clinic_times_half(u->flags);
        if (!person->clinic_times[half]) person->clinic_times[half] = new_day_array(person->id);
        day_array_rec *t = person->clinic_times[half];
        int16_t owner = t ? t->v[0] : 0;
        undo_row_restore(t ? t->v : nullptr, p, u->aux, &lo, &hi);
        if (t) t->v[0] = owner;
        int32_t code = 0;
        if (avail >= u->aux + (int)sizeof code) memcpy(&code, p + u->aux, sizeof code);
        set_clinic_default_code((service_rec *)find_obj(OBJ_CLINIC, u->arg), half, code);
        cursor_col = u->cursor_col;
        cursor_row = u->cursor_row;
        redraw_cells(0, cursor_row, page_col_count, cursor_row);
        return;
    }
    if (u->kind == 30) {
        service_rec *l = (service_rec *)r;
        undo_row_restore(l->custom_times, p, avail, &lo, &hi);
        l->shift_start = (int)((uint32_t)u->arg & 0xffff) - 1;
        l->shift_end = (int)((uint32_t)u->arg >> 16) - 1;
        return;
    }
    if (u->flags & 0x70) {
        undo_row_restore(clinic_layer_row(r, u->flags), p, avail, &lo, &hi);
    } else {
        if (u->aux > 0 && u->obj_kind == OBJ_STAFF) {
            day_array_rec *xc = ((staff_rec *)r)->xc_days;
            undo_row_restore(xc ? xc->v : nullptr, p, u->aux, &lo, &hi);
            xc_blocks_from_days((staff_rec *)r);
            p += u->aux;
            avail -= u->aux;
        }
        undo_row_restore(day_row(r), p, avail, &lo, &hi);
    }
    // The person of the recorded row is counted again.
    tally_if_needed(u->cursor_row);
    cursor_col = u->cursor_col - ((u->flags & UF_COL_BACK) && !redo_level ? u->arg : 0);
    cursor_row = u->cursor_row;
    if (hi < lo) return;
    // The changed days' columns, and as many more either side as a run of
    // the persons in the old and the new cursor cell may reach, so that
    // the sequence marks around the change follow it.
    int c1 = day_to_column(day_of_index(lo)), c2 = day_to_column(day_of_index(hi));
    if (c1 < 0) c1 = 0;
    if (c2 <= 0 || c2 > page_col_count) c2 = page_col_count;
    // A block page's row shows the person's tallies, counted again, at its
    // right end; where cells stand for other things than a row's days
    // (all staff, the by-service and days-down layouts) the whole row goes,
    // and no rule is read for a margin.
    if (block_page || indirect_cells)
        c1 = 0, c2 = page_col_count;
    else
        widen_by_seq_margin(&c1, &c2, old_person, u->obj_kind == OBJ_LINE ? r->id : 0);
    int row = (u->flags & UF_ROW_ARG) ? u->arg : cursor_row;
    // A person's away days also stand in the slot rows of the away services
    // shown on a page of lines: the changed columns go over every row.
    if (u->obj_kind == OBJ_STAFF && svc_rows && away_service_shown())
        redraw_cells(c1, 1, c2, page_row_count);
    else
        redraw_cells(c1, row, c2, row);
}

void undo_apply() {
    if (!undo_top) return;
    undo_rec *u = undo_stack[--undo_top];
    undo_stack[undo_top] = nullptr;

    page_rec *page = u->page_id ? (page_rec *)find_obj(OBJ_PAGE, u->page_id) : nullptr;
    if (page && page != cpg && u->kind != 13) goto_page(page, 1);
    // Where the cursor stood before the step put it back on its own cell.
    page_rec *cursor_page = cpg;
    int cursor_was_col = cursor_col, cursor_was_row = cursor_row;
    if (u->kind != 25) undo_push_inverse(u);

    unsigned char keep_mode = load_mode;
    load_mode = 1;
    obj_rec *r = step_object(u);
    int chained = 0;
    switch (u->kind) {
    case 1:
    case 30:
        if (!r) break;
        apply_rows(u, r);
        if ((u->flags & UF_CHAINED) && undo_top) {
            chained = 1;
            undo_rec *inv = redo_stack[redo_top ? redo_top - 1 : 0];
            if (redo_top && !(u->flags & UF_CHAIN_KEEP)) inv->flags &= ~(uint32_t)UF_CHAINED;
            chain_pending = 1;
            load_mode = 0;
            undo_apply();
            load_mode = 1;
        } else if (chain_pending) {
            if (redo_top) redo_stack[redo_top - 1]->flags |= UF_CHAINED;
            chain_pending = 0;
        }
        if (!chained) refresh_all_views();
        break;
    case 4:
        if (!r) break;
        move_obj(u->arg, r->id, u->aux, 0, u->cursor_row);
        if (u->arg != 0) cursor_col = 0;
        break;
    case 6:
        if (!r) break;
        memcpy(r->name, u->payload, NAME_SIZE);
        memcpy(r->abbr2, u->payload + NAME_SIZE + ABBR_SIZE, ABBR_SIZE);
        r->name[NAME_SIZE - 1] = r->abbr2[ABBR_SIZE - 1] = 0;
        {
            char abbr[ABBR_SIZE];
            memcpy(abbr, u->payload + NAME_SIZE, ABBR_SIZE);
            abbr[ABBR_SIZE - 1] = 0;
            set_abbr(r, abbr);
        }
        // The old name is shown again: on the row heading the record's own
        // row, in the grid every cell (any of them may show the record).
        if (cursor_col == 0 && cursor_row > 0) {
            obj_rec *was = cur_row;
            int row = row_of_obj(r->id);
            cur_row = was;
            if (row > 0) redraw_row(row);
        } else if (cursor_col > 0) {
            redraw_all_cells();
        }
        refresh_all_views();
        break;
    case 7:
        if (r && u->len == 10) {
            memcpy(((staff_rec *)r)->clinic_flags, u->payload, 10);
            // The person's row shows the pattern in its clinic column, at
            // the row's right end; the Weekly clinics box shows its checks.
            obj_rec *was = cur_row;
            int row = row_of_obj(r->id);
            cur_row = was;
            if (row > 0) redraw_cells(0, row, page_col_count, row);
        }
        refresh_all_views();
        break;
    case 8:
        if (r && u->len) memcpy(((service_rec *)r)->standby, u->payload, u->len);
        refresh_all_views();
        break;
    case 9:
        if (r && (u->len == REQ_ROWS_BYTES || u->len == REQ_ROWS_BYTES + sizeof(block_req_rows_rec))) {
            staff_req_rec &q = ((service_rec *)r)->req;
            memcpy((void *)&q, u->payload, REQ_ROWS_BYTES);
            if (u->len == REQ_ROWS_BYTES)
                free_block_req_rows(q);
            else if (edit_block_req_rows(q))
                memcpy(q.block_rows, u->payload + REQ_ROWS_BYTES, sizeof(block_req_rows_rec));
            // The line's row shows its staffing, the box its counts: both
            // are brought back with it. Finding the row moves cur_row.
            obj_rec *was = cur_row;
            int row = row_of_obj(r->id);
            cur_row = was;
            if (row > 0) redraw_row(row);
            refresh_all_views();
        }
        break;
    case 10:
        if (r) set_xcover_mode((service_rec *)r, u->arg);
        refresh_all_views(); // the cross-cover box shows the direction
        break;
    case 11:
        if (r) {
            // The class follows the call type; on a page of service rows
            // the rows a call or shift service shows follow the class.
            ((service_rec *)r)->call_type = u->arg;
            classify_svc((service_rec *)r);
            if (svc_rows) number_rows(NR_REPAINT);
        }
        refresh_all_views();
        break;
    case 12:
        if (cpg && u->len == WIDTHS_LEN) {
            memcpy(cpg->col_width, u->payload, 32);
            memcpy(cpg->name_width, u->payload + 32, 32);
            memcpy(cpg->row_height, u->payload + 64, 32);
            cursor_col = u->cursor_col;
            cursor_row = u->cursor_row;
            full_redraw();
        }
        break;
    case 19:
        if (r) r->kind_bytes[KB_BIU] = (uint8_t)u->arg;
        refresh_all_views();
        break;
    case 21:
        if (undo_font_hooks.apply && u->len) undo_font_hooks.apply((const char *)u->payload, u->arg);
        break;
    case 22:
        if (r) {
            // The person comes back onto the page (or leaves it again): the
            // rows are counted again and the page laid out for them anew,
            // as the move itself does, so that no row is left off its end.
            r->kind_field = u->arg;
            tally_single_row(r);
            count_page_rows();
            // The cursor goes back to the step's cell, kept inside the rows.
            cursor_col = u->cursor_col;
            cursor_row = u->cursor_row <= page_row_count ? u->cursor_row
                         : page_row_count > 0            ? page_row_count
                                                         : 1;
            full_redraw();
        }
        refresh_all_views();
        break;
    case 23:
        if (u->len >= 2 && ((const int16_t *)u->payload)[u->len / 2 - 1] == 0)
            list_order_restore(u->arg, (const int16_t *)u->payload);
        break;
    case 24:
        if (cpg && u->len == sizeof cpg->block_starts + sizeof cpg->cols) {
            // A step that names the old column unit (arg = unit + 1) also
            // moved the people's block values: they go back onto the old
            // blocks with it.
            int old_index[MAX_BLOCKS + 1];
            for (int c = 0; c < MAX_BLOCKS; c++) old_index[c] = column_day_index(c);
            old_index[MAX_BLOCKS] = old_index[MAX_BLOCKS - 1];
            memcpy(cpg->block_starts, u->payload, sizeof cpg->block_starts);
            memcpy(&cpg->cols, u->payload + sizeof cpg->block_starts, sizeof cpg->cols);
            cpg->block_count = (int32_t)u->flags;
            if (u->arg > 0) {
                cpg->col_unit = (uint8_t)(u->arg - 1);
                set_cur_page_units(nullptr, 1);
                remap_block_assignments(1, cpg->block_count, old_index);
                compute_tallies(cpg->col_unit);
            }
            full_redraw();
        }
        break;
    case 27:
        if (r && u->len) memcpy(((staff_rec *)r)->sites, u->payload, u->len);
        refresh_all_views();
        break;
    case 29:
        if (r && u->len == 4 * sizeof(int16_t)) {
            service_rec *l = (service_rec *)r;
            int day = (int)(u->flags & 0xFFFF);
            int16_t v[4];
            memcpy(v, u->payload, sizeof v);
            int16_t **arrays[4] = {&l->spid, &l->sptm, &l->twsi, &l->twtm};
            for (int k = 0; k < 4; k++) {
                if (!*arrays[k] && v[k]) {
                    *arrays[k] = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
                    if (*arrays[k]) memset(*arrays[k], 0, DAY_ARRAY_LEN * sizeof(int16_t));
                }
                if (*arrays[k]) (*arrays[k])[day] = v[k];
            }
            cursor_col = u->cursor_col;
            cursor_row = u->cursor_row;
            redraw_cursor_cell();
            refresh_all_views();
        }
        break;
    default:
        if (is_snapshot_kind(u->kind)) {
            int mode = (u->kind == 15 && !svc_rows) || u->kind == 20 ? 0
                       : (u->kind == 16 || u->kind == 28)            ? 5
                       : u->kind == 17                               ? 4
                                                                     : 2;
            undo_load_snapshot(u, mode);
            cursor_col = u->cursor_col;
            cursor_row = u->cursor_row;
        }
        break; // kinds 2, 3, 5 and any other apply nothing
    }

    // The count of the state taken back to; a step from before the last save
    // leaves the document changed against its file.
    change_count = u->pre_save && u->change_count == 0 ? 1 : u->change_count;
    if (change_count <= 1 && undo_file_hooks.retitle) undo_file_hooks.retitle();
    if (u->kind == 20 && redo_top && redo_stack[redo_top - 1]->kind == 20) u->block = nullptr; // handed on
    undo_record_free(u);
    load_mode = keep_mode;
    // The cell the cursor left is drawn again without it, and the cell the
    // step put it on with it: the steps repaint only what they changed, so
    // the old cursor cell went on showing as a second cursor, and a cursor
    // put back on a row heading (outside the changed days) was not drawn.
    if (cpg && cpg == cursor_page && (cursor_col != cursor_was_col || cursor_row != cursor_was_row)) {
        redraw_cells(cursor_was_col, cursor_was_row, cursor_was_col, cursor_was_row);
        redraw_cells(cursor_col, cursor_row, cursor_col, cursor_row);
    }
}

void redo_apply() {
    redo_level++;
    undo_swap();
    undo_apply();
    undo_swap();
    redo_level--;
}
