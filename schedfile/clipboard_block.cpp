// The native clipboard block: its fields, the memory it lives in, the
// clipboard routines for blocks and text, and the copy of cells.
//
// A copy walks the copied rows once and writes, per row, the record's image
// and the day arrays the record has; paste steps over the row blocks in the
// same order, so the two must agree on what a row block holds: the image,
// the day array when the image's `days` is set, on block pages the
// cross-cover array when the image's `xc_days` is set, and in a clinic copy
// (first 100 rows) one array per clinic layer. The image is this build's
// own record with every pointer field replaced by a marker, 1 where the
// record had something and 0 where it had nothing, so that no address of
// this process leaves it; paste reads from the image only the markers of
// those two arrays and a person's per-block services.
#include "schedfile/clipboard.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/block_window.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/range_sel.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/term.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "platform/clipboard.h"
#include "shell/messages.h"

// Builds the byte blocks that carry copied cells, moves blocks and text between the program and
// the clipboard, and keeps the fallback copy in cb_copy. A copy computes an upper bound for the
// whole block first, allocates it once, fills it front to back and then gives it either to the
// clipboard or to cb_copy. The readers leave the clipboard open under cb_opened until cb_close,
// while the writers open and close it themselves unless cb_opened is already set. A block handed
// over successfully must not be freed here; one that was refused still belongs to the caller.
gmem_rec *cb_copy;
unsigned char cb_opened;
int32_t locked_paste_count;
int paste_old_id = -1;
unsigned char clinic_copy_mode;
int clinic_data_mark;
int text_paste_lines, text_paste_width;

// ---- Fields ----

int32_t cb_get32(const uint8_t *p, int at) {
    // Each byte is widened to unsigned before its shift, since a top byte of 128 or more shifted
    // as a plain int would run into the sign bit. The final cast brings negative values back.
    return (int32_t)((uint32_t)p[at] | (uint32_t)p[at + 1] << 8 | (uint32_t)p[at + 2] << 16 |
                     (uint32_t)p[at + 3] << 24);
}

int cb_get16(const uint8_t *p, int at) {
    // The cast through int16_t extends the sign: bytes FF FF read as -1, not 65535.
    return (int16_t)(uint16_t)(p[at] | p[at + 1] << 8);
}

void cb_put32(uint8_t *p, int at, int32_t v) {
    uint32_t u = (uint32_t)v;
    // The lowest byte goes first whatever the machine's own order: 0x01020304 is stored as 04 03
    // 02 01.
    for (int i = 0; i < 4; i++) p[at + i] = (uint8_t)(u >> (8 * i));
}

void cb_put16(uint8_t *p, int at, int v) {
    p[at] = (uint8_t)(v & 255);
    p[at + 1] = (uint8_t)((v >> 8) & 255);
}

int cb_format() {
    static int id;
    // An id of 0 is not kept as a result, so a failed registration is tried again on the next
    // call; cb_lock_format treats 0 as an absent format.
    if (!id) id = clip_register_format("rsNative");
    return id;
}

// ---- Memory ----

gmem_rec *get_cb_mem(size_t size, uint8_t **out) {
    // On success the block comes back locked, and the caller must unlock it before handing it on.
    // On failure nothing stays allocated and *out is null.
    gmem_rec *b = gmem_alloc(size);
    uint8_t *p = b ? (uint8_t *)gmem_lock(b) : nullptr;
    if (!p) {
        if (b) gmem_free(b);
        msg_ok("Memory allocation problem. (get_cb_mem)");
        if (out) *out = nullptr;
        return nullptr;
    }
    if (out) *out = p;
    return b;
}

void *cb_copy_block(const uint8_t *block, size_t size) {
    if (!block || size < CB_HEAD_SIZE) return nullptr;
    size_t total = (size_t)(uint32_t)cb_get32(block, CB_TOTAL);
    // The total comes from the block itself, so it counts only when it lies between the header
    // size and the bytes really there. A negative total turns into a huge unsigned number, fails
    // the upper test and gives way to size.
    if (total < CB_HEAD_SIZE || total > size) total = size;
    void *copy = local_alloc(total);
    if (copy) memcpy(copy, block, total);
    return copy;
}

gmem_rec *cb_lock_format(uint8_t **out, int format, int close_now) {
    *out = nullptr;
    if (!format || !clip_format_available(format)) return nullptr;
    // A clipboard that is already open is used as it is; opening it here sets cb_opened so that
    // cb_close knows there is something to close.
    if (!cb_opened) {
        if (!clip_open(main_hwnd)) return nullptr;
        cb_opened = 1;
    }
    gmem_rec *b = clip_get_data(format);
    uint8_t *p = b ? (uint8_t *)gmem_lock(b) : nullptr;
    if (!p) {
        cb_close();
        return nullptr;
    }
    *out = p;
    // The clipboard's block is valid only while the clipboard is open, so it
    // stays open (cb_opened) until the caller's cb_close even with close_now.
    (void)close_now;
    return b;
}

void cb_close() {
    // The flag makes a second call harmless. It is set by cb_lock_format only, so the writing
    // routines below close with clip_close directly.
    if (!cb_opened) return;
    clip_close();
    cb_opened = 0;
}

void Zap_cb_data() {
    // The clipboard owns the blocks handed to it and frees them itself when
    // it is emptied; the program keeps nothing for them.
}

void clear_clipboard() {
    if (!clip_open(main_hwnd)) return;
    clip_empty();
    clip_close();
}

// Opens and empties the clipboard unless a caller holds it open; returns
// whether this call opened it.
static int open_for_writing(int *opened_here) {
    *opened_here = 0;
    // With the clipboard already held open, nothing is emptied and *opened_here stays 0, which
    // tells the caller to leave the closing to the holder.
    if (cb_opened) return 1;
    if (!clip_open(main_hwnd)) return 0;
    // A clipboard that cannot be emptied is closed again before failure is reported, so callers
    // have nothing to undo.
    if (!clip_empty()) {
        clip_close();
        return 0;
    }
    *opened_here = 1;
    return 1;
}

// ---- Text ----

gmem_rec *file_to_clipboard(const char *path) {
    // Binary mode keeps the bytes as they are, so the count made in the first pass fits what the
    // second pass writes.
    FILE *f = path ? fopen(path, "rb") : nullptr;
    if (!f) return nullptr;
    long bytes = 0, lfs = 0;
    int c;
    while ((c = fgetc(f)) != EOF) {
        bytes++;
        if (c == '\n') lfs++;
    }
    uint8_t *p;
    // One extra byte per LF makes room for its CR. Four bytes with two LFs give a block of 10: six
    // are written and the terminator follows at index 6.
    gmem_rec *b = get_cb_mem((size_t)(bytes + lfs + 4), &p);
    if (!b) {
        fclose(f);
        return nullptr;
    }
    rewind(f);
    // The limit stops one byte short of the block's end, so the terminator fits even if the file
    // has grown between the two passes.
    long n = 0, limit = bytes + lfs + 3;
    while ((c = fgetc(f)) != EOF && n < limit) {
        if (c == '\n') p[n++] = '\r';
        if (n < limit) p[n++] = (uint8_t)c;
    }
    p[n] = 0;
    fclose(f);
    gmem_unlock(b);
    int opened_here;
    // Until clip_set_data succeeds the block is still this routine's to free. Afterwards the
    // returned pointer serves as a sign of success and must not be freed.
    if (!open_for_writing(&opened_here) || !clip_set_data(CLIP_TEXT, b)) {
        if (opened_here) clip_close();
        gmem_free(b);
        return nullptr;
    }
    if (opened_here) clip_close();
    return b;
}

int cb_text_to_file(const char *path) {
    uint8_t *p;
    // Remembering whether the clipboard was open lets this routine close only what it opened
    // itself.
    int was_open = cb_opened;
    gmem_rec *b = cb_lock_format(&p, CLIP_TEXT, 0);
    // The file is created or cut to nothing even when the clipboard holds no text, so a result of
    // 0 can leave an empty file behind.
    FILE *f = path ? fopen(path, "wb") : nullptr;
    if (!f) term_printf("Couldn't open cb file:  %s\n", path ? path : "");
    int n = 0;
    if (b && f) {
        // The search for the terminator is bounded by the block's size, because text from another
        // program may lack one.
        size_t size = gmem_size(b);
        while ((size_t)n < size && p[n]) n++;
        // A partial write is reported as 0, the same as no text at all.
        if (fwrite(p, 1, (size_t)n, f) != (size_t)n) n = 0;
    }
    if (f) fclose(f);
    if (b) gmem_unlock(b);
    if (!was_open) cb_close();
    return n;
}

int text_to_clipboard(const char *text) {
    int len = str_len(text);
    uint8_t *p;
    // The 100 spare bytes are zero from the allocation and so terminate the text without an
    // explicit write.
    gmem_rec *b = get_cb_mem((size_t)len + 100, &p);
    if (!b) return 0;
    if (len) memcpy(p, text, (size_t)len);
    gmem_unlock(b);
    int opened_here;
    if (!open_for_writing(&opened_here) || !clip_set_data(CLIP_TEXT, b)) {
        if (opened_here) clip_close();
        gmem_free(b);
        return 0;
    }
    if (opened_here) clip_close();
    return 1;
}

int clipboard_text(char *buf, int n, char **heap) {
    // The buffer is made an empty string first, so it is valid on the early return without text as
    // well.
    if (buf && n > 0) buf[0] = 0;
    uint8_t *p;
    int was_open = cb_opened;
    gmem_rec *b = cb_lock_format(&p, CLIP_TEXT, 0);
    if (!b) return 0;
    size_t size = gmem_size(b), len = 0;
    while (len < size && p[len]) len++;
    int copied = 0;
    if (n > 0 && buf) {
        // One place is kept for the terminator: with n 5, the text "abcdefg" gives "abcd" and a
        // result of 4.
        copied = (int)(len < (size_t)n - 1 ? len : (size_t)n - 1);
        memcpy(buf, p, (size_t)copied);
        buf[copied] = 0;
    } else if (heap) {
        // Without a buffer, the whole text goes to *heap. If memory runs out, *heap is left alone
        // and the result is 0.
        char *t = (char *)local_alloc(len + 1);
        if (t) {
            memcpy(t, p, len);
            t[len] = 0;
            str_set(t, heap);
            local_free(t);
            copied = (int)len;
        }
    }
    gmem_unlock(b);
    if (!was_open) cb_close();
    return copied;
}

int (*view_text_export)();
int (*view_picture_export)();

int copy_view_to_clipboard(int mode) {
    int ok = 1;
    if (mode & 1) ok = view_text_export ? view_text_export() : 0;
    // The picture export stands left of the && so that it runs even when the text export has
    // failed; the result is 1 only if both worked.
    if (mode & 2) ok = (view_picture_export ? view_picture_export() : 0) && ok;
    return ok;
}

// ---- Copy ----

// The size of one record image of a row's record.
static int record_size(const obj_rec *r) {
    if (!r) return 0;
    // The kind of record is found by its address in staff_list, not by a field in it. A record not
    // found there is measured as a service_rec.
    for (obj_rec *o = staff_list; o; o = o->next)
        if (o == r) return (int)sizeof(staff_rec);
    return (int)sizeof(service_rec);
}

static int is_person(const obj_rec *r) {
    for (obj_rec *o = staff_list; o; o = o->next)
        if (o == r) return 1;
    return 0;
}

// Clinic half-days per day: the evening counts when some person has one.
static int clinic_halves() {
    // One person with an evening array raises the count to 3 for all rows, so every row of a
    // clinic copy holds the same number of layers.
    for (obj_rec *o = staff_list; o; o = o->next)
        if (((staff_rec *)o)->clinic_eve) return 3;
    return 2;
}

// The pointer fields of the records a block carries: where each lies and
// how many pointers it holds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct ptr_field {
    // The count is above 1 for a member that is an array of pointers; mark_fields then steps
    // through its elements.
    size_t at, count;
};
#define PTR_FIELD(T, m)                                                                                      \
    { offsetof(T, m), sizeof(((T *)nullptr)->m) / sizeof(void *) }
// A pointer field added to one of the record types must also be entered in its table here, or its
// raw address would travel in the image.
static const ptr_field record_ptrs[] = {
    PTR_FIELD(obj_rec, next), PTR_FIELD(obj_rec, snapshot), PTR_FIELD(obj_rec, base_days),
    PTR_FIELD(obj_rec, days), PTR_FIELD(obj_rec, scratch),  PTR_FIELD(obj_rec, notes),
    PTR_FIELD(obj_rec, xpay), PTR_FIELD(obj_rec, pajv),     PTR_FIELD(obj_rec, vajv),
};
static const ptr_field person_ptrs[] = {
    PTR_FIELD(staff_rec, xc_days),
    PTR_FIELD(staff_rec, clinic_am),
    PTR_FIELD(staff_rec, clinic_pm),
    PTR_FIELD(staff_rec, clinic_eve),
    PTR_FIELD(staff_rec, clinic_times),
    PTR_FIELD(staff_rec, request_flags),
    PTR_FIELD(staff_rec, clinic_cache_text),
    PTR_FIELD(staff_rec, clinic_layer_cache),
    PTR_FIELD(staff_rec, prior_rot),
    PTR_FIELD(staff_rec, ptgt_list),
    PTR_FIELD(staff_rec, note_text),
    PTR_FIELD(staff_rec, prior_rot_text),
    PTR_FIELD(staff_rec, prior_link),
    PTR_FIELD(staff_rec, contacts),
    PTR_FIELD(staff_rec, gme),
    PTR_FIELD(staff_rec, templates),
    PTR_FIELD(staff_rec, rule_cache),
    PTR_FIELD(staff_rec, day_marks),
    PTR_FIELD(staff_rec, req.note),
};
static const ptr_field service_ptrs[] = {
    PTR_FIELD(service_rec, wohd),         PTR_FIELD(service_rec, fill_work),
    PTR_FIELD(service_rec, custom_times), PTR_FIELD(service_rec, custom_offsets),
    PTR_FIELD(service_rec, spid),         PTR_FIELD(service_rec, sptm),
    PTR_FIELD(service_rec, twsi),         PTR_FIELD(service_rec, twtm),
    PTR_FIELD(service_rec, finl),         PTR_FIELD(service_rec, named_templates),
    PTR_FIELD(service_rec, tally_work),   PTR_FIELD(service_rec, spgr),
    PTR_FIELD(service_rec, gmri),         PTR_FIELD(service_rec, fnot),
    PTR_FIELD(service_rec, cemo),         PTR_FIELD(service_rec, overflow_days),
    PTR_FIELD(service_rec, link_marks),   PTR_FIELD(service_rec, saved_days),
    PTR_FIELD(service_rec, day_marks),    PTR_FIELD(service_rec, tpl.tplt),
    PTR_FIELD(service_rec, tpl.tptm),     PTR_FIELD(service_rec, tpl.tpsp),
    PTR_FIELD(service_rec, tpl.tpst),     PTR_FIELD(service_rec, tpl.tp3i),
    PTR_FIELD(service_rec, tpl.tp3t),     PTR_FIELD(service_rec, req.block_rows),
};
#undef PTR_FIELD
#pragma GCC diagnostic pop

static void mark_fields(uint8_t *img, size_t size, const ptr_field *f, size_t n) {
    for (size_t i = 0; i < n; i++)
        for (size_t k = 0; k < f[i].count; k++) {
            size_t at = f[i].at + k * sizeof(void *);
            // A row's image may be cut to the first row's record size; a pointer not wholly inside
            // it is skipped so that nothing past the end is touched.
            if (at + sizeof(void *) > size) continue;
            void *ptr;
            // Reading and writing through memcpy avoids any demand on the alignment of the bytes.
            // The marker is as wide as a pointer, so no part of the address remains.
            memcpy(&ptr, img + at, sizeof ptr);
            uintptr_t marker = ptr ? 1 : 0;
            memcpy(img + at, &marker, sizeof marker);
        }
}

static void neutral_image_pointers(uint8_t *img, size_t size, int person) {
    mark_fields(img, size, record_ptrs, sizeof record_ptrs / sizeof record_ptrs[0]);
    if (person)
        mark_fields(img, size, person_ptrs, sizeof person_ptrs / sizeof person_ptrs[0]);
    else
        mark_fields(img, size, service_ptrs, sizeof service_ptrs / sizeof service_ptrs[0]);
}

static void put_array(uint8_t *p, int at, const int16_t *v) {
    // The full 1165 values are written in every case, zeros for a missing array, so the caller can
    // always advance by CB_ARRAY_BYTES.
    for (int i = 0; i < CB_ARRAY_VALUES; i++) cb_put16(p, at + 2 * i, v ? v[i] : 0);
}

int copy_cells(int to_clipboard) {
    if (!cpg) return 0;
    // The order is left, top, right, bottom. It starts as the cursor cell alone, which is what
    // gets copied when range_selection leaves it unchanged.
    int area[4] = {cursor_col, cursor_row, cursor_col, cursor_row};
    range_selection(area);
    if (area[0] < 1 || area[1] < 1) return 0;
    // Both ends belong to the range: columns 3 to 5 make 3.
    int rows = area[3] - area[1] + 1, cols = area[2] - area[0] + 1;

    int keep_row = cursor_row;
    select_row(area[1]);
    obj_rec *first = cur_row;
    if (!first) return 0;

    int opened_here = 0;
    // If the clipboard cannot be opened, the copy is still made and ends up in cb_copy.
    if (to_clipboard && !open_for_writing(&opened_here)) to_clipboard = 0;

    // A clinic copy takes each person's clinic layers along.
    int mode = 0, layers = 0;
    unsigned char keep_half = clinic_half;
    // The popup's clinic_copy_mode takes the layers along even for one cell; otherwise it needs a
    // shown clinic layer and more than one cell.
    if ((clinic_copy_mode || (acad_sched && clinic_layer && (rows > 1 || cols > 1))) && first) {
        mode = clinic_copy_mode ? clinic_copy_mode : 1;
        layers = clinic_halves();
    }
    int staff_table = !acad_sched && svc_rows;
    int nstaff = 0;
    if (staff_table)
        for (obj_rec *o = staff_list; o; o = o->next) nstaff++;

    // The first row's record sets the image size for all rows, since the header has room for one
    // size only.
    int rec = record_size(first);
    // This is the most a row can need, as absent arrays are not written. With three layers on a
    // block page it is the image plus 5 arrays of 2330 bytes, 11650 in all.
    int reserved = rec + CB_ARRAY_BYTES * (layers + (block_page ? 2 : 1));
    // The tables start after the space reserved for the rows, not after the bytes used, so their
    // offsets are known before any row is written. A gap between them is harmless because readers
    // go by the offsets.
    size_t staff_at = CB_HEAD_SIZE + (size_t)rows * (size_t)reserved;
    size_t custom_at = staff_at + (size_t)nstaff * CB_STAFF_ENTRY_SIZE;
    size_t total = custom_at + (staff_table ? (size_t)rows * CB_ARRAY_BYTES : 0);
    uint8_t *p;
    gmem_rec *b = get_cb_mem(total, &p);
    if (!b) {
        if (opened_here) clip_close();
        return 0;
    }
    cb_put32(p, CB_FIRST_COL, area[0]);
    cb_put32(p, CB_ROWS, rows);
    cb_put32(p, CB_COLS, cols);
    cb_put32(p, CB_YEAR, sched_year);
    cb_put32(p, CB_TOTAL, (int32_t)total);
    cb_put32(p, CB_REC_SIZE, rec);
    p[CB_CELL_KIND] = (uint8_t)cursor_cell_kind();
    p[CB_PAGE_TYPE] = (uint8_t)cpg->kind_field;
    if (mode) {
        p[CB_CLINIC_MODE] = (uint8_t)mode;
        cb_put32(p, CB_FIRST_SVC_UNID, service_list ? service_list->unid : 0);
        cb_put32(p, CB_CLINIC_ROW_ID, first->id);
        p[CB_CLINIC_LAYERS] = (uint8_t)layers;
        // The block records the value clinic_half had before it is set to 0 for the walk over the
        // rows; it is put back after the tables are written.
        p[CB_CLINIC_LAYER] = keep_half;
        cb_put32(p, CB_CLINIC_DIST, CB_ARRAY_BYTES);
        clinic_half = 0;
    }

    // The column lengths, day indexes and rows below are all read under this window. The call with
    // 1 further down undoes it, and only when this one reported a change.
    int widened = set_block_year_window(0);
    int unit = calendar_view ? 0 : cpg->col_unit;
    p[CB_UNIT] = (uint8_t)unit;
    if (unit) {
        int ncols = page_col_count > area[2] ? page_col_count : area[2];
        if (cpg->cols > ncols) ncols = cpg->cols;
        // Both column tables have 326 entries with entry 0 unused here, so column 325 is the last
        // that fits: its length lies at 12 + 650 = 662, just before the next table at 664.
        for (int c = 1; c <= ncols && c <= CB_MAX_COLS; c++) {
            cb_put16(p, CB_COL_DAYS + 2 * c, block_length(c));
            cb_put16(p, CB_COL_FIRST + 2 * c, column_day_index(c));
        }
    } else {
        cb_put16(p, CB_COL_FIRST, column_day_index(area[0]));
    }

    size_t at = CB_ROWS_AT;
    int clinic_data = 0;
    for (int i = 0; i < rows; i++) {
        // select_row returns the day array to copy and also sets cur_row, which must be read after
        // the call.
        day_array_rec *d = select_row(area[1] + i);
        obj_rec *r = cur_row;
        if (!r) break;
        // The image: the record as this build holds it, its days pointer
        // naming the array actually copied (a clinic layer in layer views).
        std::vector<uint64_t> store((size_t)rec / 8 + 1, 0);
        // Only the smaller of the two sizes is copied: a shorter record leaves zeros behind it, a
        // longer one is cut. The store is made of 64-bit words so that it can be addressed as a
        // record.
        memcpy(store.data(), r, (size_t)record_size(r) < (size_t)rec ? (size_t)record_size(r) : (size_t)rec);
        obj_rec *img = (obj_rec *)store.data();
        // The marker made from this field must say whether an array follows the image, so it is
        // taken from d and not from the record's own pointer.
        img->days = d;
        staff_rec *person = is_person(r) ? (staff_rec *)r : nullptr;
        // Off block pages no cross-cover array is written, so its marker has to be 0, or paste
        // would step over an array that is not there.
        if (person && !block_page) ((staff_rec *)img)->xc_days = nullptr;
        size_t own = (size_t)record_size(r) < (size_t)rec ? (size_t)record_size(r) : (size_t)rec;
        // This has to follow the two assignments above, as it turns their pointers into the
        // markers.
        neutral_image_pointers((uint8_t *)store.data(), own, person != nullptr);
        memcpy(p + at, store.data(), (size_t)rec);
        at += (size_t)rec;
        if (d) {
            put_array(p, (int)at, d->v);
            at += CB_ARRAY_BYTES;
        }
        // The test matches the one that cleared xc_days, which keeps the marker and the array in
        // step.
        if (block_page && person && person->xc_days) {
            put_array(p, (int)at, person->xc_days->v);
            at += CB_ARRAY_BYTES;
        }
        if (mode && i < CB_CLINIC_ROWS) {
            // Adding CB_CLINIC_DIST to this offset gives the row's first clinic array: at 10000,
            // 7670 is stored and 7670 + 2330 leads back to 10000. The table's 100 entries fill
            // bytes 1724 to 2123, hence the row limit.
            cb_put32(p, CB_ROW_OFFSETS + 4 * i, (int32_t)(at - CB_ARRAY_BYTES));
            day_array_rec *half[3] = {person ? person->clinic_am : nullptr,
                                      person ? person->clinic_pm : nullptr,
                                      person ? person->clinic_eve : nullptr};
            for (int k = 0; k < layers; k++) {
                // A missing layer is written as zeros rather than left out, because these arrays
                // have no marker of their own.
                put_array(p, (int)at, half[k] ? half[k]->v : nullptr);
                at += CB_ARRAY_BYTES;
            }
        }
        if (person && (person->clinic_am || person->clinic_pm)) clinic_data = 1;
    }
    // The mark depends on the persons' morning and afternoon arrays, not on whether the layers
    // were copied: 2 rows by 3 columns with such data give 2, a single cell gives 1.
    clinic_data_mark = !clinic_data ? 0 : rows * cols > 1 ? 2 : 1;

    if (staff_table) {
        cb_put32(p, CB_STAFF_COUNT, nstaff);
        p[CB_STAFF_ENTRY] = CB_STAFF_ENTRY_SIZE;
        cb_put32(p, CB_STAFF_AT, (int32_t)staff_at);
        size_t s = staff_at;
        for (obj_rec *o = staff_list; o; o = o->next, s += CB_STAFF_ENTRY_SIZE) {
            cb_put32(p, (int)s, o->id);
            cb_put32(p, (int)s + 4, o->unid);
            // Id and unique id take the first 8 of the entry's 18 bytes, which leaves 10 for the
            // abbreviation, more than the limit of 9 passed here.
            str_copy_n(o->abbr, (char *)p + s + 8, 9);
        }
        cb_put32(p, CB_CUSTOM_AT, (int32_t)custom_at);
        cb_put32(p, CB_CUSTOM_SIZE, CB_ARRAY_BYTES);
        // The rows are walked a second time for one array each. A row without a record or custom
        // times still gets its place, filled with zeros, so row i lies at i times 2330.
        for (int i = 0; i < rows; i++) {
            select_row(area[1] + i);
            const service_rec *l = cur_row ? (const service_rec *)cur_row : nullptr;
            put_array(p, (int)(custom_at + (size_t)i * CB_ARRAY_BYTES), l ? l->custom_times : nullptr);
        }
    }

    if (widened) set_block_year_window(1);
    // The clinic half is restored before the cursor's row is selected again, so that row is read
    // under the setting it had before the copy.
    clinic_half = keep_half;
    select_row(keep_row);

    // All writing through p has to be finished by here, since the block now changes hands.
    gmem_unlock(b);
    // The older internal copy goes even when the new block is meant for the clipboard, so cb_copy
    // cannot hold cells from an earlier copy.
    if (cb_copy) {
        gmem_free(cb_copy);
        cb_copy = nullptr;
    }
    if (to_clipboard && clip_set_data(cb_format(), b)) {
        // The block is the clipboard's now.
    } else {
        // A block the clipboard refused, or one never meant for it, is kept here and freed by the
        // next successful copy; the result is 1 either way.
        cb_copy = b;
    }
    if (opened_here) clip_close();
    return 1;
}
