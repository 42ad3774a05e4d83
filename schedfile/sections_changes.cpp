// Change tracking for the changes-only save: record snapshots, the
// comparison that decides which records are written (ndchg), and the
// data-part lines that announce deleted records (DELN) and changed list
// orders (SORT).
//
// A snapshot is a byte copy of the record with its own copy of the day row
// (ROW); rows the snapshot has no copy of are written whole. Each kind
// compares the field groups that make it "changed"; pointers and the work
// fields of other modules (tally stores, caches) never count.
#include <cstddef>
#include <cstring>

#include "model/day_array.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/objects.h"
#include "model/term.h"
#include "schedfile/sections.h"
#include "schedfile/sections_internal.h"
#include "schedfile/writer.h"
#include "shell/settings.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

uint8_t changed_per_kind[OBJ_KINDS];
uint8_t deleted_per_kind[OBJ_KINDS];
uint8_t order_changed[OBJ_KINDS];
uint8_t order_pass_due;
uint8_t order_pass_running;

void clear_change_counters() {
    memset(changed_per_kind, 0, sizeof changed_per_kind);
    memset(deleted_per_kind, 0, sizeof deleted_per_kind);
}

// A byte range [from, to) of a record kind.
struct field_span {
    size_t from, to;
};

#define SPAN(type, first, last)                                                                              \
    field_span {                                                                                             \
        offsetof(type, first), offsetof(type, last) + sizeof(((type *)0)->last)                              \
    }
#define SPAN_TO(type, first, end)                                                                            \
    field_span {                                                                                             \
        offsetof(type, first), offsetof(type, end)                                                           \
    }

static const field_span page_spans[] = {
    SPAN(page_rec, block_starts, split_days),
    SPAN_TO(page_rec, cur_col, blkh),
    SPAN_TO(page_rec, frame, special_days),
    SPAN(page_rec, title, cfpg),
};
static const field_span staff_spans[] = {
    SPAN(staff_rec, kind_field, kind_field),
    SPAN(staff_rec, req.begin, short_name),
};
static const field_span service_spans[] = {
    SPAN(service_rec, avcl, coty),
    SPAN_TO(service_rec, sbru, custom_times),
    SPAN_TO(service_rec, req, req.block_rows),
    SPAN(service_rec, weekdays, shift_len),
    SPAN(service_rec, whrs, xcfa),
};
static const field_span line_spans[] = {
    SPAN(service_rec, vc.vset, vc.avs3),
    SPAN_TO(service_rec, weights, wohd),
    SPAN(service_rec, xwl, xwl),
    SPAN_TO(service_rec, sbru, custom_times),
    SPAN_TO(service_rec, req, req.block_rows),
    SPAN(service_rec, weekdays, shift_len),
    SPAN(service_rec, whrs, xcfa),
};
static const field_span skill_spans[] = {SPAN_TO(skill_rec, color, blocks)};
static const field_span xcov_spans[] = {SPAN(xcov_rec, count, members)};
static const field_span site_spans[] = {SPAN(site_rec, group, lins)};

struct kind_compare {
    const field_span *spans;
    int nspans;
    bool head;               // the head (id, unique id, name, abbreviations) counts
    bool day_row;            // the day row counts
    bool block_rows = false; // the requirement's block rows (kept apart) count
};

static kind_compare compare_of(int kind) {
#define SPANS(a) a, (int)(sizeof a / sizeof a[0])
    switch (kind) {
    case OBJ_PAGE:
        return {SPANS(page_spans), false, true};
    case OBJ_STAFF:
        return {SPANS(staff_spans), true, true};
    case OBJ_SERVICE:
        return {SPANS(service_spans), true, true, true};
    case OBJ_LINE:
        return {SPANS(line_spans), true, true, true};
    case OBJ_SKILL:
        return {SPANS(skill_spans), true, true};
    case OBJ_XCOV:
        return {SPANS(xcov_spans), true, true};
    case OBJ_SITE:
        return {SPANS(site_spans), false, true};
    case OBJ_CLINIC:
        return {nullptr, 0, true, true};
    case OBJ_PATTERN:
        return {nullptr, 0, false, true};
    default:
        return {nullptr, 0, false, false};
    }
#undef SPANS
}

// ---- Comparison routines ----

int ptr_diff(const void *a, const void *b) {
    return a != b;
}

int note_changed(note_rec *note) {
    if (!note) return 0;
    // A setting changed without the flag still counts; the flag then keeps it.
    if (memcmp(note->saved, note, NOTE_SETTINGS_SIZE) != 0) {
        memcpy(note->saved, note, NOTE_SETTINGS_SIZE);
        note->changed = 1;
    }
    return note->changed;
}

int notes_differ(note_rec **chains, note_rec **base_chains, int count) {
    if (!chains && !base_chains) return 0;
    for (int d = 0; d < count; d++) {
        note_rec *head = chains ? chains[d] : nullptr;
        // A day whose chain came or went is a change; the notes themselves
        // are shared with the snapshot, so only their flags tell the rest.
        if (ptr_diff(head, base_chains ? base_chains[d] : nullptr)) return 1;
        for (note_rec *n = head; n; n = n->next)
            if (note_changed(n)) return 1;
    }
    return 0;
}

int copy_note_table(note_rec **chains, note_rec ***base_holder, int count) {
    if (!chains) {
        local_free(*base_holder);
        *base_holder = nullptr;
        return 0;
    }
    if (!*base_holder) *base_holder = (note_rec **)local_alloc(NOTE_DAYS * sizeof(note_rec *));
    if (!*base_holder) return 0;
    memcpy(*base_holder, chains, (size_t)count * sizeof(note_rec *));
    for (int d = 0; d < count; d++)
        for (note_rec *n = chains[d]; n; n = n->next) {
            n->changed = 0;
            memcpy(n->saved, n, NOTE_SETTINGS_SIZE);
        }
    return 1;
}

int copy_day_row(const day_array_rec *row, day_array_rec **base_holder, int count) {
    if (!row) return 0;
    if (!*base_holder) *base_holder = new_day_array(row->v[0]);
    if (!*base_holder) return 0;
    memcpy((*base_holder)->v, row->v, (size_t)count * sizeof row->v[0]);
    return 1;
}

int rows_differ(const day_array_rec *row, const day_array_rec *base_row, int count) {
    if (!row || !base_row) return ptr_diff(row, base_row);
    return memcmp(row->v, base_row->v, (size_t)count * sizeof row->v[0]) != 0;
}

// Takes (or refreshes) the snapshot of a record: a byte copy with its own
// copies of the day row (ROW) and of the table of note chains (the notes
// are shared); the other row pointers of the copy are cleared, so those
// rows are written whole against it.
static int take_snapshot(obj_rec *r, int kind) {
    int size = obj_size(kind);
    if (size <= 0) return 0;
    note_rec **notes = nullptr;
    if (!r->snapshot) {
        r->snapshot = (obj_rec *)local_alloc(size);
        if (!r->snapshot) return 0;
    } else {
        obj_rec *old = r->snapshot;
        if (kind == OBJ_SERVICE || kind == OBJ_LINE || kind == OBJ_CLINIC)
            free_block_req_rows(((service_rec *)old)->req);
        if (old->days && old->days != old->base_days) far_free(old->days);
        far_free(old->base_days);
        notes = old->notes;
    }
    obj_rec *s = r->snapshot;
    memcpy((void *)s, (const void *)r, size);
    s->snapshot = nullptr;
    s->notes = notes;
    copy_note_table(r->notes, &s->notes, NOTE_DAYS);
    s->xpay = s->pajv = nullptr;
    s->vajv = nullptr;
    s->base_days = s->days = nullptr;
    if (copy_day_row(r->base_days, &s->base_days, DAY_ARRAY_LEN)) s->days = s->base_days;
    switch (kind) {
    case OBJ_PAGE:
        ((page_rec *)s)->special_days = nullptr;
        break;
    case OBJ_STAFF: {
        staff_rec *p = (staff_rec *)s;
        p->xc_days = p->clinic_am = p->clinic_pm = p->clinic_eve = p->prior_rot = p->request_flags = nullptr;
        p->clinic_times[0] = p->clinic_times[1] = p->clinic_times[2] = nullptr;
        break;
    }
    case OBJ_SERVICE:
    case OBJ_LINE:
    case OBJ_CLINIC: {
        service_rec *l = (service_rec *)s;
        l->custom_times = l->custom_offsets = l->spid = l->sptm = l->twsi = l->twtm = l->finl = nullptr;
        // Block rows changed later must show against the copy: it has its
        // own (without the memory the record counts as changed).
        l->req.block_rows = nullptr;
        copy_block_req_rows(((service_rec *)r)->req, l->req);
        break;
    }
    default:
        break;
    }
    return 0;
}

int ndchg(obj_rec *r, int kind, int take) {
    // Records the service marked read-only are neither compared nor sent.
    if (r->read_only) return 0;
    if (take) return take_snapshot(r, kind);
    if (sch_info.form != SCH_CHANGES || !r->snapshot) {
        if (kind >= 0 && kind < OBJ_KINDS && changed_per_kind[kind] < 255) changed_per_kind[kind]++;
        return 4;
    }
    kind_compare c = compare_of(kind);
    const obj_rec *s = r->snapshot;
    int result = 0;
    if (c.head && memcmp(r, s, offsetof(obj_rec, next)) != 0) result = 1;
    for (int i = 0; i < c.nspans && !result; i++)
        if (memcmp((const char *)r + c.spans[i].from, (const char *)s + c.spans[i].from,
                   c.spans[i].to - c.spans[i].from) != 0)
            result = 1;
    if (c.block_rows && !result &&
        block_req_rows_differ(((const service_rec *)r)->req, ((const service_rec *)s)->req))
        result = 1;
    if (c.day_row && rows_differ(r->base_days, s->base_days, DAY_ARRAY_LEN)) result += 2;
    if (!(result & 2) && notes_differ(r->notes, s->notes, NOTE_DAYS)) result += 2;
    if (result && kind >= 0 && kind < OBJ_KINDS && changed_per_kind[kind] < 255) changed_per_kind[kind]++;
    return result;
}

int snapshot_records() {
    if (!settings.track_chgs) return 0;
    static const int kinds[] = {OBJ_PAGE,    OBJ_STAFF,  OBJ_SERVICE, OBJ_SKILL, OBJ_LINE,
                                OBJ_PATTERN, OBJ_CLINIC, OBJ_XCOV,    OBJ_SITE,  OBJ_RULE};
    for (int kind : kinds)
        for (obj_rec *r = *obj_lists[kind]; r; r = r->next) ndchg(r, kind, 1);
    return 1;
}

// ---- DELN and SORT ----

static void write_deleted_lines() {
    for (obj_rec *r = held_list; r; r = r->next) {
        if (!r->snapshot) continue;
        int kind = r->kind_field;
        sch_printf("DELN=%d %d %d {", kind, r->id, r->unid);
        sch_put_text(r->name);
        sch_write("}\n", 2);
        if (kind >= 0 && kind < OBJ_KINDS && deleted_per_kind[kind] < 255) deleted_per_kind[kind]++;
    }
}

// A list's order differs from the snapshot's when a record has no snapshot,
// or its next link differs from the snapshot's.
static const obj_rec *order_break(int kind) {
    for (obj_rec *r = *obj_lists[kind]; r; r = r->next) {
        if (!r->snapshot || r->snapshot->next != r->next) return r;
    }
    return nullptr;
}

static void write_sort_lines() {
    for (int kind = 0; kind < OBJ_KINDS; kind++) {
        if (!kind_has_unid(kind) || !obj_lists[kind]) continue;
        const obj_rec *brk = order_break(kind);
        if (!brk) continue;
        term_printf("NewSortOrd:  %d    %d  %x %x   %d  %s\n", kind, brk->id, (unsigned)(uintptr_t)brk->next,
                    brk->snapshot ? (unsigned)(uintptr_t)brk->snapshot->next : 0u, brk->unid, brk->name);
        if (!order_pass_running) {
            sch_printf("SORT=%d >\n", kind);
            order_changed[kind] = 1;
            order_pass_due = 1;
            continue;
        }
        sch_printf("SORT=%d <\n", kind);
        for (obj_rec *r = *obj_lists[kind]; r; r = r->next) {
            uint8_t b[2] = {(uint8_t)(r->unid & 0xFF), (uint8_t)((r->unid >> 8) & 0xFF)};
            sch_write(b, 2);
        }
        sch_write("\xFF\xFF>\n", 4);
    }
}

void write_change_lines() {
    if (!sch_info.track_chgs || sch_info.backup_copy) return;
    if (sch_info.form == SCH_CHANGES) write_deleted_lines();
    write_sort_lines();
}
